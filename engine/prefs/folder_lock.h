// One process per data folder: an advisory lock (flock) on DIR/pelmo.lock,
// held while the object lives. The system lets go of it when the process
// ends, however it ends (a kill included), so a lock is never left behind
// by a game that is gone. Two games on one folder would overwrite each
// other's progress; the second is refused instead.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class folder_lock {
 public:
  // The lock file's name inside the data folder.
  static constexpr const char* file_name = "pelmo.lock";

  // Tries to take the lock at once, never waiting. Makes the folder (private,
  // as the store would) when it is missing.
  explicit folder_lock(const std::filesystem::path& dir);
  ~folder_lock();
  folder_lock(folder_lock&& other) noexcept;
  folder_lock& operator=(folder_lock&& other) noexcept;
  folder_lock(const folder_lock&) = delete;
  folder_lock& operator=(const folder_lock&) = delete;

  // This process holds the lock.
  bool held() const { return fd_ >= 0; }
  // Another live process holds it.
  bool taken_by_another() const { return taken_by_another_; }
  // Why no lock could be had otherwise (a read-only folder without a lock
  // file, a full disk): nothing can be stored there either, so the game may
  // go on. Empty when held or taken by another.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  bool taken_by_another_ = false;
  std::string problem_;
};

}  // namespace engine
