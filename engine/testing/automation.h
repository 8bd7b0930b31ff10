// The automation: one command per line, one answer line per query, for QA,
// players' own tooling and the end-to-end tests (docs/automation.md).
//
//   load SCENE | frames N | seconds S | scene
//   get CLASS.FIELD[i] | get CLASS.FIELD[i,j] | set CLASS.FIELD VALUE
//   call CLASS.OPERATION | find NAME | owner CLASS | log | frame-times
//
// Other parts of the engine and the game add commands in the same grammar
// with add_command. Frames advance exactly 1/60 s of real time each, so runs
// are reproducible whatever the wall clock does.
#pragma once

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace engine {

// A command that cannot be carried out; the message says why.
struct command_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class automation {
 public:
  static constexpr double frame_seconds = 1.0 / 60.0;

  // args: the rest of the line after the command word and one space, kept
  // exactly. Write answer lines to out; throw command_error on failure.
  using handler = std::function<void(std::string_view args, std::ostream& out)>;

  explicit automation(world& w);
  void add_command(std::string name, handler h);

  // Runs every line of `in`; answers are flushed after each command so a
  // script fed through a pipe sees them at once. Returns false at the first
  // failing command, after writing "error: LINE: WHY" to err.
  bool run(std::istream& in, std::ostream& out, std::ostream& err);
  // Runs one line; throws command_error.
  void run_line(std::string_view line, std::ostream& out);

  // Runs one headless frame.
  void frame();

  world& the_world() { return w_; }

 private:
  struct target {
    std::unique_ptr<field_access> access;
    std::string what;
  };
  target resolve_field(std::string_view path);

  world& w_;
  std::map<std::string, handler, std::less<>> commands_;
  // Wall milliseconds of each frame since the last `frame-times`.
  std::vector<double> frame_ms_;
};

// Splits "a b c" at single spaces; empty pieces are kept.
std::vector<std::string_view> split_words(std::string_view s);
// Splits off the first word: "set x y z" -> ("set", "x y z").
std::pair<std::string_view, std::string_view> split_first(std::string_view s);
double parse_number_arg(std::string_view s, const char* what);

}  // namespace engine
