/*
 * Takes the first variable that names a language and cuts it down to its code.
 */
#include "engine/core/platform_info.h"

#include <cstdlib>
#include <string_view>

namespace engine {

std::string system_language_from_environment() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string_view s(v);
    // LANGUAGE may list several, "ja:en"; the first counts.
    s = s.substr(0, s.find(':'));
    const std::size_t end = s.find_first_of("_.@");
    std::string lang(s.substr(0, end));
    // "C.UTF-8" is cut to "C" and skipped, so a later variable can still decide.
    if (lang.empty() || lang == "C" || lang == "POSIX") continue;
    return lang;
  }
  return "en";
}

}  // namespace engine
