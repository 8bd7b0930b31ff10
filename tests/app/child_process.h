// Runs the real game binary as a child process with pipes, for end-to-end
// tests of the automation.
#pragma once

#include <string>
#include <vector>

namespace app_test {

struct run_result {
  int exit_code = -1;
  std::string out;
  std::string err;
};

std::string game_binary();
std::string fresh_data_dir(const std::string& tag);

// The lines of a program's output, without their line breaks.
std::vector<std::string> lines_of(const std::string& text);

// Runs the game with args and feeds `script` on standard input.
run_result run_game(const std::vector<std::string>& args, const std::string& script);
// The same for any program (a full path) and its arguments.
run_result run_program(const std::vector<std::string>& program_and_args, const std::string& script);

// A game that keeps running while the test talks to it line by line.
class live_game {
 public:
  explicit live_game(const std::vector<std::string>& args);
  ~live_game();
  void send(const std::string& line);
  // The next answer line (without its line break); empty on end of output.
  std::string read_line();
  void kill_hard();  // SIGKILL
  int wait();

 private:
  int pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
};

}  // namespace app_test
