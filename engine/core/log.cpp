#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {

struct log_state {
  std::vector<log_line> pending;
  bool echo = true;
};

log_state& state() {
  static log_state s;
  return s;
}

void write(log_level level, std::string_view text) {
  auto& s = state();
  // A windowed run never reads the buffer; keep only the newest lines.
  constexpr std::size_t keep = 20000;
  if (s.pending.size() >= keep) s.pending.erase(s.pending.begin(), s.pending.begin() + keep / 2);
  s.pending.push_back({level, std::string(text)});
  if (s.echo) {
    std::fprintf(stderr, "[%s] %.*s\n", level == log_level::info ? "info" : "error",
                 static_cast<int>(text.size()), text.data());
  }
}

}  // namespace

void log_info(std::string_view text) { write(log_level::info, text); }
void log_error(std::string_view text) { write(log_level::error, text); }

std::vector<log_line> take_log_lines() {
  std::vector<log_line> out;
  out.swap(state().pending);
  return out;
}

void set_log_echo(bool on) { state().echo = on; }

}  // namespace engine
