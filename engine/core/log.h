// The engine's log: information and error lines, each kept with its exact
// text. Lines go to standard error as they are written and are also kept in
// memory so that the automation can read the lines written since it last
// asked. Main thread only, like everything a behaviour sees; other threads
// hand their messages to the main thread first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class log_level { info, error };

struct log_line {
  log_level level;
  std::string text;
};

void log_info(std::string_view text);
void log_error(std::string_view text);

// Lines written since the last call, oldest first; the buffer is emptied.
std::vector<log_line> take_log_lines();

// Echo to standard error (on by default). Tests and quiet tools turn it off.
void set_log_echo(bool on);

}  // namespace engine
