#include "engine/prefs/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {
namespace {

std::filesystem::path home_folder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // A service or a sandbox may run without HOME; the password database still
  // knows the user's home.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

bool is_folder(const std::filesystem::path& p) {
  struct stat info {};
  return ::stat(p.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::filesystem::path default_data_dir() {
  // The XDG base directory rules say a relative XDG_DATA_HOME is invalid and
  // must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    std::filesystem::path p(xdg);
    if (p.is_absolute()) return p / "pelmo";
  }
  std::filesystem::path home = home_folder();
  if (home.empty()) return {};
  return home / ".local" / "share" / "pelmo";
}

std::string make_private_folder(const std::filesystem::path& dir) {
  if (dir.empty()) return "no data folder was given";
  std::filesystem::path prefix;
  for (const auto& part : dir.lexically_normal()) {
    prefix /= part;
    if (part.empty() || is_folder(prefix)) continue;
    if (::mkdir(prefix.c_str(), 0700) == 0) continue;
    const int error = errno;
    if (error == EEXIST && is_folder(prefix)) continue;  // made by someone else meanwhile
    if (error == EEXIST)
      return "cannot create folder " + prefix.string() + ": a file is in the way";
    return "cannot create folder " + prefix.string() + ": " + std::strerror(error);
  }
  return {};
}

}  // namespace engine
