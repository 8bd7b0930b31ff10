/*
 * Checks where player data goes by default and how private the stored files are. The first test
 * sets the environment through scoped guards and compares the default folder with a table of
 * cases. The second opens a store with no umask in force and reads the modes back from disk.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope.
class scoped_env {
 public:
  scoped_env(const char* name, const char* value) : name_(name) {
    // The old value is copied, because the pointer from getenv may no longer hold once setenv
    // changes the variable.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~scoped_env() {
    // A variable that was unset is unset again, while one that was set but empty comes back empty.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the callers pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

unsigned mode_of(const fs::path& p) {
  struct stat info {};
  // A missing file gives 0, which fails the comparison with 0600 or 0700.
  if (::stat(p.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

TEST(data_folder, default_follows_xdg_data_home_then_home) {
  const std::string account_home = getpwuid(getuid())->pw_dir;
  struct env_case {
    const char* xdg_data_home;
    const char* home;
    std::string expected;
  };
  const env_case cases[] = {
      {"/srv/data", "/home/player", "/srv/data/pelmo"},
      {"/srv/data/", "/home/player", "/srv/data/pelmo"},
      {"", "/home/player", "/home/player/.local/share/pelmo"},
      {"relative/data", "/home/player", "/home/player/.local/share/pelmo"},  // relative is invalid
      {nullptr, "/home/player", "/home/player/.local/share/pelmo"},
      {nullptr, nullptr, account_home + "/.local/share/pelmo"},
      {nullptr, "", account_home + "/.local/share/pelmo"},
  };
  for (const auto& c : cases) {
    scoped_env xdg("XDG_DATA_HOME", c.xdg_data_home);
    scoped_env home("HOME", c.home);
    EXPECT_EQ(engine::default_data_dir().lexically_normal(), fs::path(c.expected))
        << (c.xdg_data_home ? c.xdg_data_home : "<unset>") << " / "
        << (c.home ? c.home : "<unset>");
  }
}

TEST(data_folder, new_folders_and_files_are_private_whatever_the_umask) {
  engine::set_log_echo(false);
  prefs_test::temp_folder folder;
  // A umask of 0 strips nothing, so the modes seen below are the ones asked for at creation.
  const mode_t old_mask = umask(0);
  const fs::path dir = folder.path() / "share" / "pelmo";
  {
    engine::preference_store store;
    EXPECT_TRUE(store.open(dir));
    EXPECT_TRUE(store.set_text("A", "-1,"));
    // SQLite removes these two files when the last connection closes, so they are checked while
    // the store is open.
    EXPECT_EQ(mode_of(dir / "prefs.sqlite3-wal"), 0600u);
    EXPECT_EQ(mode_of(dir / "prefs.sqlite3-shm"), 0600u);
  }
  umask(old_mask);
  EXPECT_EQ(mode_of(folder.path() / "share"), 0700u);
  EXPECT_EQ(mode_of(dir), 0700u);
  EXPECT_EQ(mode_of(dir / "prefs.sqlite3"), 0600u);
}

}  // namespace
