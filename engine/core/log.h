// The engine's log: information and error lines. Lines go to standard error
// as they are written and are also kept in memory so that the automation can
// read the lines written since it last asked. A line is kept as written,
// except that control characters and bytes that are not well-formed UTF-8
// are written \xNN, so that no line can break into two, move a terminal's
// cursor or garble what reads it. Main thread only, like everything a
// behaviour sees; other threads hand their messages to the main thread
// first.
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

// Text that came from outside the game (a web reply, a line of a settings
// file or a script, a field of a request), for putting into a log line:
// control characters, backslashes and bytes that are not well-formed UTF-8
// are written \xNN, and text longer than `most` bytes is cut before a
// character and marked with its length, "...(5000 bytes)". Pure; any thread.
std::string outside_text(std::string_view text, std::size_t most = 200);

void log_info(std::string_view text);
void log_error(std::string_view text);

// Lines written since the last call, oldest first; the buffer is emptied.
std::vector<log_line> take_log_lines();

// Echo to standard error (on by default). Tests and quiet tools turn it off.
void set_log_echo(bool on);

}  // namespace engine
