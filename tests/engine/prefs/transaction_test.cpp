// Sets kept together: one player action that changes two keys (a sale: the
// balance and the prize counts) is stored whole or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "child_process.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "temp_folder.h"

namespace {

using engine::preference_store;
using prefs_test::run_in_child;
using prefs_test::temp_folder;

class transactions : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::set_log_echo(false);
    engine::take_log_lines();
    preference_store s;
    ASSERT_TRUE(s.open(folder.path()));
    ASSERT_TRUE(s.set_text("MONEY", "1500"));
    ASSERT_TRUE(s.set_text("A", "1,"));
  }
  // What the folder holds, read by a fresh store.
  std::pair<std::string, std::string> stored() const {
    preference_store s;
    s.open(folder.path());
    return {s.get_text("MONEY", ""), s.get_text("A", "")};
  }
  temp_folder folder;
};

// A sale writes the balance, then the prize counts; the process is killed
// at each point of it.
TEST_F(transactions, a_kill_anywhere_in_a_transaction_keeps_both_keys_or_neither) {
  enum class kill_at { after_first_set, after_second_set, after_commit };
  struct kill_case {
    const char* name;
    kill_at when;
    const char* money;
    const char* counts;
  };
  const kill_case cases[] = {
      {"after the balance", kill_at::after_first_set, "1500", "1,"},
      {"after both, before the commit", kill_at::after_second_set, "1500", "1,"},
      {"after the commit", kill_at::after_commit, "1515", "0,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    struct nothing {};
    const auto outcome = run_in_child<nothing>([&] {
      preference_store store;
      if (!store.open(folder.path())) return nothing{};
      preference_store::transaction sale(store);
      if (!store.set_text("MONEY", "1515")) return nothing{};
      if (c.when == kill_at::after_first_set) kill(getpid(), SIGKILL);
      if (!store.set_text("A", "0,")) return nothing{};
      if (c.when == kill_at::after_second_set) kill(getpid(), SIGKILL);
      if (!sale.commit()) return nothing{};
      kill(getpid(), SIGKILL);
      return nothing{};
    });
    ASSERT_TRUE(outcome.killed_by(SIGKILL)) << "child status " << outcome.status;
    EXPECT_EQ(stored(), std::make_pair(std::string(c.money), std::string(c.counts)));
    // Put the folder back for the next case.
    preference_store s;
    ASSERT_TRUE(s.open(folder.path()));
    ASSERT_TRUE(s.set_text("MONEY", "1500"));
    ASSERT_TRUE(s.set_text("A", "1,"));
  }
}

// The file size limit stands in for a disk that fills up on the way: at
// the commit (the sets fit in memory), or within a set too big to wait
// for it, after which the rest of the transaction is refused.
TEST_F(transactions, a_disk_that_fills_on_the_way_keeps_nothing_of_the_transaction) {
  struct fill_case {
    const char* name;
    std::size_t counts_size;
    bool big_set_kept;
  };
  const fill_case cases[] = {
      {"at the commit", 40'000, true},
      {"within a set", 8'000'000, false},
  };
  struct report {
    bool first = false, big = false, last = false, committed = true, flushed = true;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = run_in_child<report>([&] {
      report r;
      preference_store store;
      if (!store.open(folder.path())) return r;
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{1, 1};
      setrlimit(RLIMIT_FSIZE, &limit);
      preference_store::transaction t(store);
      r.first = store.set_text("MONEY", "1515");
      r.big = store.set_text("A", std::string(c.counts_size, '2'));
      r.last = store.set_text("L", "1,");
      r.committed = t.commit();
      r.flushed = store.flush();
      return r;
    });
    ASSERT_TRUE(outcome.result) << "child status " << outcome.status;
    EXPECT_TRUE(outcome.result->first);
    EXPECT_EQ(outcome.result->big, c.big_set_kept);
    EXPECT_EQ(outcome.result->last, c.big_set_kept);
    EXPECT_FALSE(outcome.result->committed);
    EXPECT_FALSE(outcome.result->flushed);
    EXPECT_EQ(stored(), std::make_pair(std::string("1500"), std::string("1,")));
    preference_store s;
    s.open(folder.path());
    EXPECT_FALSE(s.has_key("L"));
  }
}

TEST_F(transactions, uncommitted_or_locked_out_transactions_keep_nothing) {
  preference_store store;
  ASSERT_TRUE(store.open(folder.path()));
  {
    preference_store::transaction abandoned(store);
    EXPECT_TRUE(store.set_text("MONEY", "1515"));
    EXPECT_TRUE(store.set_text("A", "0,"));
  }
  EXPECT_EQ(stored(), std::make_pair(std::string("1500"), std::string("1,")));

  // Another process holds the write lock for longer than the store waits.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder.path() / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    preference_store::transaction locked_out(store);
    EXPECT_FALSE(store.set_text("MONEY", "1515"));
    EXPECT_FALSE(store.set_text("A", "0,"));
    EXPECT_FALSE(locked_out.commit());
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(stored(), std::make_pair(std::string("1500"), std::string("1,")));

  preference_store::transaction sale(store);
  EXPECT_TRUE(store.set_text("MONEY", "1515"));
  EXPECT_TRUE(store.set_text("A", "0,"));
  EXPECT_TRUE(sale.commit());
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(stored(), std::make_pair(std::string("1515"), std::string("0,")));
}

}  // namespace
