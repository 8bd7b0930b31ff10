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

// The length of the well-formed UTF-8 sequence that starts text[i], or 0:
// no overlong forms, no surrogates, nothing beyond U+10FFFF.
std::size_t utf8_sequence(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the second byte's range
  if (b0 >= 0xc2 && b0 <= 0xdf) length = 2;
  else if (b0 == 0xe0) length = 3, low = 0xa0;
  else if (b0 == 0xed) length = 3, high = 0x9f;
  else if (b0 >= 0xe1 && b0 <= 0xef) length = 3;
  else if (b0 == 0xf0) length = 4, low = 0x90;
  else if (b0 == 0xf4) length = 4, high = 0x8f;
  else if (b0 >= 0xf1 && b0 <= 0xf3) length = 4;
  else return 0;
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
  return length;
}

void append_escaped(std::string& out, unsigned char byte) {
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
  out += escaped;
}

// Control characters (C0, DEL, C1) and bytes outside well-formed UTF-8
// become \xNN; with `backslash`, a backslash does too, so that what came in
// can be told from the escapes.
std::string escaped(std::string_view text, bool backslash) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    const std::size_t n = utf8_sequence(text, i);
    const bool c1 = n == 2 && b0 == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0;
    if (n == 0 || c1 || b0 < 0x20 || b0 == 0x7f || (backslash && b0 == '\\')) {
      const std::size_t bad = n == 0 ? 1 : n;
      for (std::size_t k = 0; k < bad; ++k) append_escaped(out, static_cast<unsigned char>(text[i + k]));
      i += bad;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
}

void write(log_level level, std::string_view text) {
  auto& s = state();
  // A windowed run never reads the buffer; keep only the newest lines.
  constexpr std::size_t keep = 20000;
  if (s.pending.size() >= keep) s.pending.erase(s.pending.begin(), s.pending.begin() + keep / 2);
  // Whatever a caller put in, a line stays one line of valid text.
  s.pending.push_back({level, escaped(text, /*backslash=*/false)});
  if (s.echo) {
    const std::string& line = s.pending.back().text;
    std::fprintf(stderr, "[%s] %.*s\n", level == log_level::info ? "info" : "error",
                 static_cast<int>(line.size()), line.data());
  }
}

}  // namespace

std::string outside_text(std::string_view text, std::size_t most) {
  if (text.size() <= most) return escaped(text, /*backslash=*/true);
  std::size_t cut = most;
  // Cut before a character, not inside one.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80 && most - cut < 3) --cut;
  return escaped(text.substr(0, cut), /*backslash=*/true) + "...(" + std::to_string(text.size()) + " bytes)";
}

void log_info(std::string_view text) { write(log_level::info, text); }
void log_error(std::string_view text) { write(log_level::error, text); }

std::vector<log_line> take_log_lines() {
  std::vector<log_line> out;
  out.swap(state().pending);
  return out;
}

void set_log_echo(bool on) { state().echo = on; }

}  // namespace engine
