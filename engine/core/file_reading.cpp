/*
 * Reads a regular file into a string with POSIX calls, turning failures into a message in `error`.
 */
#include "engine/core/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::string& error) {
  const auto fail = [&](const std::string& why) {
    error = "cannot read " + path.string() + ": " + why;
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  // Opening a folder read-only succeeds, so the type is checked on the open descriptor before any
  // read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const bool folder = S_ISDIR(info.st_mode);
    ::close(fd);
    return fail(folder ? "it is a folder, not a file" : "it is not a regular file");
  }
  std::string bytes;
  // Only a hint: the loop reads until the end, whatever size fstat gave.
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
      bytes.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      // Saved first because close may change errno.
      const int why = errno;
      ::close(fd);
      return fail(std::strerror(why));
    }
  }
  ::close(fd);
  return bytes;
}

}  // namespace engine
