/*
 * Checks what a store does when it cannot open, read or write: reads fall back to defaults or to
 * the old value, sets return false, and the log names the key and the reason. Each test works in
 * the fixture's own temporary folder and provokes one kind of failure with odd files, a second
 * SQLite connection, file modes or a size limit. Limits and dropped privileges cannot be taken
 * back, so those cases run in a forked child that sends a small report to the parent. Taking the
 * log lines between steps keeps the counts apart.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::preference_store;
using prefs_test::run_in_child;
using prefs_test::temp_folder;

// How many of the error lines contain every fragment.
int errors_with(const std::vector<engine::log_line>& lines,
                std::initializer_list<std::string> fragments) {
  int n = 0;
  for (const auto& line : lines) {
    // Lines below error level start as false and so are never counted, whatever their text.
    bool all = line.level == engine::log_level::error;
    for (const auto& f : fragments) all = all && line.text.find(f) != std::string::npos;
    n += all;
  }
  return n;
}

std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // The empty braces are the end-of-stream iterator. A file that cannot be opened reads as an
  // empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& p, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // store looks at the file.
  std::ofstream(p, std::ios::binary) << text;
}

class failures : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::set_log_echo(false);
    // Drops lines logged earlier, so that a test counts only its own.
    engine::take_log_lines();
  }
  fs::path database() const { return folder.path() / "prefs.sqlite3"; }
  // Creates the database with one row and closes it again on return, leaving no connection open
  // for a later fork. A failed ASSERT leaves only this helper, not the calling test.
  void store_money(const char* text) {
    preference_store s;
    ASSERT_TRUE(s.open(folder.path()));
    ASSERT_TRUE(s.set_text("MONEY", text));
  }

  temp_folder folder;
};

TEST_F(failures, a_store_that_cannot_open_answers_defaults_and_logs_every_set) {
  struct unopenable_case {
    const char* name;
    std::function<fs::path(const fs::path& root)> prepare;  // gives the folder to open
    const char* reason;
  };
  // A SQLite file starts with a fixed header, which a run of x does not have.
  const std::string not_a_database(4096, 'x');
  const unopenable_case cases[] = {
      {"a file where the folder should be",
       [](const fs::path& root) {
         // A path that passes through a plain file cannot be created, even by root, so this case
         // needs no change of permissions.
         write_file(root / "blocker", "x");
         return root / "blocker" / "pelmo";
       },
       "cannot create folder"},
      {"a folder where the database should be",
       [](const fs::path& root) {
         fs::create_directories(root / "taken" / "prefs.sqlite3");
         return root / "taken";
       },
       "unable to open"},
      {"a database file that is not a database",
       [&](const fs::path& root) {
         fs::create_directories(root / "garbage");
         write_file(root / "garbage" / "prefs.sqlite3", not_a_database);
         return root / "garbage";
       },
       "not a database"},
      {"no folder at all", [](const fs::path&) { return fs::path(); }, "no data folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = c.prepare(folder.path());
    preference_store store;
    EXPECT_FALSE(store.open(dir));
    EXPECT_FALSE(store.is_open());
    // Exactly one line for the failed open. Taking the lines here also keeps them out of the
    // counts for the sets below.
    EXPECT_EQ(errors_with(engine::take_log_lines(), {"preference store", c.reason}), 1);

    EXPECT_EQ(store.get_text("A", "HA"), "HA");
    EXPECT_EQ(store.get_int("LastGetDate", 0), 0);
    EXPECT_FALSE(store.has_key("A"));
    EXPECT_FALSE(store.set_text("A", "-1,"));
    EXPECT_FALSE(store.set_float("TEST", 1.0f));
    const auto lines = engine::take_log_lines();
    // The reason the open failed is repeated for each lost set, so a single log line is enough to
    // explain it.
    EXPECT_EQ(errors_with(lines, {"cannot store \"A\"", c.reason}), 1);
    EXPECT_EQ(errors_with(lines, {"cannot store \"TEST\"", c.reason}), 1);
    EXPECT_FALSE(store.flush());
  }
  // The player's unreadable file is left for them to rescue, not replaced.
  EXPECT_EQ(file_text(folder.path() / "garbage" / "prefs.sqlite3"), not_a_database);
}

TEST_F(failures, a_hand_edited_value_that_does_not_fit_its_type_reads_as_absent) {
  // Also creates the prefs table that the INSERT below needs.
  store_money("1500");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(database().c_str(), &other), SQLITE_OK);
  // Each row pairs a type name with a value the store must refuse under it. For example,
  // 1099511627776 is 2 to the power of 40, beyond a 32-bit int, and 'blob' is not a type the store
  // reads.
  ASSERT_EQ(sqlite3_exec(other,
                         "INSERT INTO prefs VALUES"
                         " ('word as int', 'int', 'abc'), ('too big', 'int', 1099511627776),"
                         " ('real as float', 'float', 1.5), ('negative bits', 'float', -1),"
                         " ('number as text', 'text', 5), ('no such type', 'blob', x'00'),"
                         " ('null', 'text', NULL)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);

  preference_store store;
  ASSERT_TRUE(store.open(folder.path()));
  for (const char* key : {"word as int", "too big", "real as float", "negative bits",
                          "number as text", "no such type", "null"}) {
    EXPECT_FALSE(store.lookup(key)) << key;
    EXPECT_EQ(store.get_int(key, -5), -5) << key;
    EXPECT_EQ(store.get_float(key, 0.5f), 0.5f) << key;
    EXPECT_EQ(store.get_text(key, "HA"), "HA") << key;
    // One line for each of the four reads above: lookup, int, float and text. The quotes around
    // the key make the fragment match the whole name and not a part of it.
    EXPECT_EQ(
        errors_with(engine::take_log_lines(), {"\"" + std::string(key) + "\"", "does not fit"}), 4)
        << key;
  }
  EXPECT_EQ(store.get_text("MONEY", ""), "1500");
  // Such a row is there, and can be kept aside exactly as it is.
  EXPECT_TRUE(store.has_row("word as int"));
  EXPECT_FALSE(store.has_row("never stored"));
  // The copy goes under a new key and leaves the damaged row in place; with no source row the call
  // returns false.
  EXPECT_TRUE(store.copy_row("word as int", "word as int.damaged"));
  EXPECT_FALSE(store.copy_row("never stored", "never stored.damaged"));
  // The copy is read with plain SQLite, because the store's own getters would treat it as absent
  // just like the original.
  ASSERT_EQ(sqlite3_open(database().c_str(), &other), SQLITE_OK);
  sqlite3_stmt* row = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT type, value FROM prefs WHERE key = 'word as int.damaged'",
                               -1, &row, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)), "int");
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)), "abc");
  sqlite3_finalize(row);
  sqlite3_close(other);
  EXPECT_TRUE(store.set_int("too big", 7));  // a set repairs the key
  EXPECT_EQ(store.get_int("too big", 0), 7);
}

TEST_F(failures, a_store_never_opened_says_so) {
  preference_store store;
  EXPECT_EQ(store.get_float("TEST3", 2.0f), 2.0f);
  EXPECT_FALSE(store.set_int("LastGetDate", 1));
  // The read above may log as well, but only a failed set has the "cannot store" fragment.
  EXPECT_EQ(errors_with(engine::take_log_lines(), {"cannot store \"LastGetDate\"", "never opened"}),
            1);
  EXPECT_FALSE(store.flush());
}

TEST_F(failures, a_write_while_another_process_holds_the_lock_fails_and_keeps_the_old_value) {
  store_money("1500");
  preference_store store;
  ASSERT_TRUE(store.open(folder.path()));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(database().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once instead of at the first write. SQLite locks between
  // connections, so a second one in this process does the work of another process.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(store.set_text("MONEY", "1400"));
  EXPECT_EQ(errors_with(engine::take_log_lines(),
                        {"cannot store \"MONEY\"", database().string(), "locked"}),
            1);
  // In write-ahead mode a writer does not block readers, so the old value can be read while the
  // lock is still held.
  EXPECT_EQ(store.get_text("MONEY", ""), "1500");
  // The lost set makes flush answer false; after the lock is gone and the set is repeated, flush
  // answers true again.
  EXPECT_FALSE(store.flush());

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(store.set_text("MONEY", "1400"));
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(store.get_text("MONEY", ""), "1400");
}

TEST_F(failures, a_write_that_runs_out_of_disk_keeps_the_old_value) {
  const std::string old_table(600, '1');
  const std::string new_table(40000, '2');  // many pages: a half-written value would show
  store_money("1500");
  // Crosses the pipe as raw bytes, so it holds only plain values. The defaults are chosen so that
  // a child returning early fails the checks.
  struct report {
    bool first_set = false;
    bool failed_set = false;
    bool reads_old_value = false;
    bool flush_failed = false;
    int errors = 0;
  };
  // The file size limit stands in for a full disk: writes past it fail.
  const auto outcome = run_in_child<report>([&] {
    report r;
    // The fork copied the parent's log lines too; they must not be counted here.
    engine::take_log_lines();
    preference_store store;
    if (!store.open(folder.path())) return r;
    r.first_set = store.set_text("A", old_table) && store.flush();
    // By default this signal ends the process. Ignored, it lets the write fail with an error the
    // store can handle.
    signal(SIGXFSZ, SIG_IGN);
    // With the limit at the log's present size, the old table can still be read but new frames
    // cannot be appended.
    const auto size = static_cast<rlim_t>(fs::file_size(folder.path() / "prefs.sqlite3-wal"));
    const rlimit limit{size, size};
    setrlimit(RLIMIT_FSIZE, &limit);
    r.failed_set = !store.set_text("A", new_table);
    // Compared here, since a string cannot be sent through the pipe. The size limit applies to
    // files and not to pipes, so the report still gets out.
    r.reads_old_value = store.get_text("A", "") == old_table;
    r.flush_failed = !store.flush();
    r.errors = errors_with(engine::take_log_lines(), {"cannot store \"A\""});
    return r;
  });
  ASSERT_TRUE(outcome.result) << "child status " << outcome.status;
  EXPECT_TRUE(outcome.result->first_set);
  EXPECT_TRUE(outcome.result->failed_set);
  EXPECT_TRUE(outcome.result->reads_old_value);
  EXPECT_TRUE(outcome.result->flush_failed);
  EXPECT_EQ(outcome.result->errors, 1);

  // The limit ended with the child, so the parent opens the database normally.
  preference_store after;
  ASSERT_TRUE(after.open(folder.path()));
  EXPECT_EQ(after.get_text("A", ""), old_table);
  EXPECT_EQ(after.get_text("MONEY", ""), "1500");
}

// A store that cannot write still reads what is stored (a launch then does
// not look like a first run), writes nothing, and says it is read-only. A
// set of the value already stored succeeds, as there is nothing to write.
TEST_F(failures, a_read_only_folder_or_file_or_a_full_disk_still_reads_what_is_stored) {
  struct read_only_case {
    const char* name;
    fs::perms folder_mode;
    fs::perms file_mode;
    bool full_disk;  // the file size limit at 0 stands in for it
  };
  using p = fs::perms;
  const read_only_case cases[] = {
      {"read-only folder", p::owner_read | p::owner_exec | p::others_read | p::others_exec,
       p::owner_read | p::owner_write | p::others_read, false},
      {"read-only file", p::all, p::owner_read | p::others_read, false},
      {"full disk", p::all, p::all, true},
  };
  struct report {
    bool finished = false;
    bool opened = false;
    bool read_only = false;
    char money[8] = {};
    bool same_set_kept = false;
    bool set_failed = false;
    bool flush_failed = false;
    int errors = 0;
  };
  // Permissions do not bind root, so a root test run drops to nobody in a
  // child; the folder and file are opened to others for that.
  fs::permissions(folder.path(), p::owner_all | p::others_read | p::others_exec);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, while the modes still allow it.
    store_money("1500");
    fs::permissions(database(), c.file_mode);
    fs::permissions(folder.path(), c.folder_mode);
    const auto outcome = run_in_child<report>([&] {
      report r;
      // The group goes first, as after setuid the process no longer has the right to change it. A
      // failure returns with finished still false.
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return r;
      if (c.full_disk) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
      }
      engine::take_log_lines();
      preference_store store;
      r.opened = store.open(folder.path());
      r.read_only = store.read_only();
      // Copies at most 7 characters into a zeroed array of 8, so the text stays terminated; "1500"
      // takes 4.
      store.get_text("MONEY", "").copy(r.money, sizeof r.money - 1);
      // This must come before the failing set, after which flush answers false.
      r.same_set_kept = store.set_text("MONEY", "1500") && store.flush();
      r.set_failed = !store.set_text("MONEY", "1400");
      r.flush_failed = !store.flush();
      r.errors = errors_with(engine::take_log_lines(), {"preference store", database().string()});
      // Set last, so the parent can tell a full run from an early return.
      r.finished = true;
      return r;
    });
    // Restored before the ASSERT, so that a failure cannot leave the folder locked against
    // clean-up, and the next case can write again.
    fs::permissions(folder.path(), p::owner_all | p::others_read | p::others_exec);
    fs::permissions(database(), p::owner_read | p::owner_write);
    ASSERT_TRUE(outcome.result) << "child status " << outcome.status;
    EXPECT_TRUE(outcome.result->finished);
    EXPECT_TRUE(outcome.result->opened);
    EXPECT_TRUE(outcome.result->read_only);
    EXPECT_STREQ(outcome.result->money, "1500");
    EXPECT_TRUE(outcome.result->same_set_kept);
    EXPECT_TRUE(outcome.result->set_failed);
    EXPECT_TRUE(outcome.result->flush_failed);
    EXPECT_EQ(outcome.result->errors, 2);  // that it cannot write, and the set

    preference_store after;
    ASSERT_TRUE(after.open(folder.path()));
    // Read-only is not a lasting mark on the database: once the modes are back, a new store can
    // write. The value shows that 1400 never reached the file.
    EXPECT_FALSE(after.read_only());
    EXPECT_EQ(after.get_text("MONEY", ""), "1500");
  }
}

}  // namespace
