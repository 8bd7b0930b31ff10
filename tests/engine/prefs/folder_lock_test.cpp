// One game per data folder: the second is refused while the first lives,
// and a game that is gone, even killed, leaves no lock behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "child_process.h"
#include "engine/prefs/folder_lock.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::folder_lock;
using prefs_test::temp_folder;

TEST(folder_lock, a_second_taker_is_refused_until_the_first_lets_go) {
  temp_folder folder;
  const fs::path dir = folder.path() / "pelmo";  // made by the lock
  {
    folder_lock first(dir);
    ASSERT_TRUE(first.held()) << first.problem();
    // A second lock in the same process is refused as well, so it does not take two processes to
    // see the conflict.
    folder_lock second(dir);
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.taken_by_another());
    // Being refused is a normal answer and not a problem; that text is for a lock that could not
    // be tried.
    EXPECT_TRUE(second.problem().empty());
    folder_lock moved = std::move(first);
    EXPECT_TRUE(moved.held());
    // The lock went along with the move: the emptied object has not released it.
    EXPECT_TRUE(folder_lock(dir).taken_by_another());
  }
  // Leaving the block destroyed the holder, which frees the folder.
  EXPECT_TRUE(folder_lock(dir).held());
}

TEST(folder_lock, a_killed_holder_leaves_no_lock_behind) {
  temp_folder folder;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // Forked by hand, because run_in_child waits for the child to end and this test needs it alive.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    folder_lock lock(folder.path());
    const char held = lock.held() ? 'y' : 'n';
    if (write(ready[1], &held, 1) != 1) _exit(1);
    // Keeps the lock held until the signal arrives.
    pause();
    _exit(0);
  }
  // With the parent's write end closed, a child that dies early makes the read return 0 instead of
  // blocking forever.
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  EXPECT_EQ(held, 'y');
  EXPECT_TRUE(folder_lock(folder.path()).taken_by_another());
  kill(child, SIGKILL);
  int status = 0;
  // Waiting makes sure the child is gone, and its lock with it, before the next attempt.
  waitpid(child, &status, 0);
  EXPECT_TRUE(folder_lock(folder.path()).held());
}

TEST(folder_lock, a_read_only_folder_locks_with_its_lock_file_and_says_why_without_one) {
  temp_folder folder;
  const fs::path with_file = folder.path() / "with";
  const fs::path without = folder.path() / "without";
  { folder_lock made(with_file); }
  fs::create_directories(without);
  // Permissions do not bind root, so a root test run drops to nobody in a
  // child; the folders and the lock file are opened to others for reading.
  using p = fs::perms;
  fs::permissions(folder.path(), p::owner_all | p::others_read | p::others_exec);
  fs::permissions(with_file / folder_lock::file_name, p::owner_read | p::owner_write | p::others_read);
  for (const auto& d : {with_file, without})
    fs::permissions(d, p::owner_read | p::owner_exec | p::others_read | p::others_exec);
  // The two that must end up false start as true, so an untouched report cannot pass.
  struct report {
    bool finished = false, with_held = false, without_held = true, without_taken = true,
         without_says_why = false;
  };
  const auto outcome = prefs_test::run_in_child<report>([&] {
    report r;
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return r;
    r.with_held = folder_lock(with_file).held();
    // Kept in a variable so that the three answers come from the same attempt.
    folder_lock unlocked(without);
    r.without_held = unlocked.held();
    r.without_taken = unlocked.taken_by_another();
    r.without_says_why = unlocked.problem().find(folder_lock::file_name) != std::string::npos;
    r.finished = true;
    return r;
  });
  ASSERT_TRUE(outcome.result && outcome.result->finished) << "child status " << outcome.status;
  EXPECT_TRUE(outcome.result->with_held);
  EXPECT_FALSE(outcome.result->without_held);
  // Neither held nor taken: the lock failed for a reason of its own, which problem gives by naming
  // the lock file.
  EXPECT_FALSE(outcome.result->without_taken);
  EXPECT_TRUE(outcome.result->without_says_why);
}

}  // namespace
