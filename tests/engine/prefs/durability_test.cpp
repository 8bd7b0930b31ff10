/*
 * Checks that stored preferences outlive a killed process and that the database has the form other
 * programs rely on. The first test stores old values, overwrites them in a forked child that kills
 * itself after a flush, then reads them in the parent. The second writes one value through the
 * store and inspects the file with plain SQLite calls.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <string>

#include "child_process.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "temp_folder.h"

namespace {

using engine::preference_store;
using prefs_test::run_in_child;
using prefs_test::temp_folder;

// Repeats one entry: 3 and "-1," give "-1,-1,-1,".
std::string table_text(int entries, const char* entry) {
  std::string out;
  for (int i = 0; i < entries; ++i) out += entry;
  return out;
}

TEST(durability, a_flushed_set_survives_the_process_being_killed) {
  engine::set_log_echo(false);
  temp_folder folder;
  // Still 200 entries, but the first is now 1, so it differs from the table stored before the
  // fork.
  const std::string caught = "1," + table_text(199, "-1,");
  {
    // The block closes this store before the fork, as run_in_child requires.
    preference_store before;
    ASSERT_TRUE(before.open(folder.path()));
    before.set_text("A", table_text(200, "-1,"));
    before.set_int("LastGetDate", 20240101);
  }

  // The child has no data to report; how it ended is the whole answer.
  struct nothing {};
  const auto outcome = run_in_child<nothing>([&] {
    preference_store store;
    // A child that could not write exits normally, which the parent tells
    // apart from the kill.
    if (!store.open(folder.path())) return nothing{};
    store.set_text("A", caught);
    store.set_int("LastGetDate", 20250502);
    store.set_float("TEST", 0.25f);
    if (!store.flush()) return nothing{};
    // SIGKILL cannot be caught and no destructor runs, so the store is never closed in good order.
    kill(getpid(), SIGKILL);
    return nothing{};
  });
  ASSERT_TRUE(outcome.killed_by(SIGKILL)) << "child status " << outcome.status;

  // The kill left the last commits in the write-ahead log only.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "prefs.sqlite3-wal"));
  // Opening the database again makes SQLite recover the commits from the log.
  preference_store after;
  ASSERT_TRUE(after.open(folder.path()));
  EXPECT_EQ(after.get_text("A", "HA"), caught);
  EXPECT_EQ(after.get_int("LastGetDate", 0), 20250502);
  EXPECT_EQ(after.get_float("TEST", 1.0f), 0.25f);
}

TEST(durability, the_file_is_a_write_ahead_log_database_with_the_prefs_table) {
  // Other tools (the notification service, a player's own scripts) open the
  // same file, so its form is part of what the store promises.
  engine::set_log_echo(false);
  temp_folder folder;
  {
    preference_store store;
    ASSERT_TRUE(store.open(folder.path()));
    store.set_text("nido", "sainara");
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((folder.path() / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY,
                            nullptr),
            SQLITE_OK);
  // Gives the first column of the first row, or an empty string when the statement fails or finds
  // no row, which then fails the comparisons below.
  auto single_text = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    return out;
  };
  // Write-ahead mode is recorded in the file itself, so a fresh connection sees it too.
  EXPECT_EQ(single_text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(single_text("SELECT type || ':' || value FROM prefs WHERE key = 'nido'"),
            "text:sainara");
  EXPECT_NE(single_text("SELECT sql FROM sqlite_schema WHERE name = 'prefs'").find("WITHOUT ROWID"),
            std::string::npos);
  sqlite3_close(db);
}

}  // namespace
