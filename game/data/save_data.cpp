/*
 * Builds the first-run contents of both tables at compile time and hands them out as arrays, as
 * text and as the fallback for unreadable entries. It also forms the backup key, so that the copy
 * and its log line name the same place.
 */
#include "game/data/save_data.h"

#include "engine/core/log.h"

namespace pelmo {
namespace {

// The fill has to be -1, because the opening rule takes 0 as caught: a zeroed table would open
// stages 2 to 9.
constexpr std::array<int, prize_count_entries> make_first_run_prize_counts() {
  std::array<int, prize_count_entries> t{};
  t.fill(-1);
  return t;
}

// The opening rule sets only entries 1 to 8, so entry 0 has to start as 1 here.
constexpr std::array<int, unlock_entries> make_first_run_unlocks() {
  std::array<int, unlock_entries> t{};
  t[0] = 1;
  return t;
}

constexpr auto prize_counts_at_first_run = make_first_run_prize_counts();
constexpr auto unlocks_at_first_run = make_first_run_unlocks();

}  // namespace

const std::array<int, prize_count_entries>& first_run_prize_counts() {
  return prize_counts_at_first_run;
}

const std::array<int, unlock_entries>& first_run_unlocks() { return unlocks_at_first_run; }

std::string first_run_prize_count_text() { return write_table_text(prize_counts_at_first_run); }

std::string first_run_unlock_text() { return write_table_text(unlocks_at_first_run); }

table_text_read read_prize_counts(std::string_view text, std::span<int> gomi) {
  return read_table_text(text, gomi, prize_counts_at_first_run);
}

table_text_read read_unlocks(std::string_view text, std::span<int> lomi) {
  return read_table_text(text, lomi, unlocks_at_first_run);
}

std::string damaged_backup_key(std::string_view key) {
  return std::string(key) + ".damaged";
}

void log_damaged_text(std::string_view key) {
  engine::log_error("stored text under \"" + std::string(key) +
                    "\" is damaged; unreadable values were reset and the text was kept under \"" +
                    damaged_backup_key(key) + "\"");
}

}  // namespace pelmo
