/*
 * Takes a non-blocking exclusive flock on a file in the data folder and keeps its descriptor as
 * proof of ownership. The constructor ends in one of three states: held, taken by another, or a
 * problem text.
 */
#include "engine/prefs/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/prefs/data_folder.h"

namespace engine {

folder_lock::folder_lock(const std::filesystem::path& dir) {
  if (std::string error = make_private_folder(dir); !error.empty()) {
    problem_ = error;
    return;
  }
  const auto file = dir / file_name;
  // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and holding the lock
  // on; O_NOFOLLOW refuses a symbolic link as the lock file.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // flock needs no write access: a lock file left in a folder that has
  // become read-only still locks.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    problem_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) taken_by_another_ = true;
    else problem_ = "cannot lock " + file.string() + ": " + std::strerror(error);
    return;
  }
  fd_ = fd;
}

folder_lock::~folder_lock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

folder_lock::folder_lock(folder_lock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      taken_by_another_(other.taken_by_another_),
      problem_(std::move(other.problem_)) {}

folder_lock& folder_lock::operator=(folder_lock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // The source is left with -1, so its destructor cannot close the descriptor that now belongs
    // here.
    fd_ = std::exchange(other.fd_, -1);
    taken_by_another_ = other.taken_by_another_;
    problem_ = std::move(other.problem_);
  }
  return *this;
}

}  // namespace engine
