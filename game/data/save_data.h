// What the game keeps in the preference store: the keys, the shapes of the
// two progress tables (prize counts `gomi`, unlocks `lomi`), their first-run
// contents, and how a damaged stored text is set aside. docs/save-data.md
// states the rules. Main thread only where logging is involved.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/data/table_text.h"

namespace pelmo {

inline constexpr std::string_view key_money = "MONEY";         // coin balance text
inline constexpr std::string_view key_prize_counts = "A";      // `gomi` as text
inline constexpr std::string_view key_unlocks = "L";           // `lomi` as text
inline constexpr std::string_view key_first_run_mark = "ni";   // written once, never read
inline constexpr std::string_view key_survey_answered = "nido";
inline constexpr std::string_view key_last_bonus_date = "LastGetDate";
inline constexpr std::string_view key_game_speed = "TEST";
inline constexpr std::string_view key_prize_interval = "TEST2";
inline constexpr std::string_view key_quality = "TEST3";

// What "A" and "L" read as when they are absent.
inline constexpr std::string_view absent_text = "HA";

inline constexpr std::size_t prize_count_entries = 200;
inline constexpr std::size_t unlock_entries = 20;
inline constexpr std::int64_t first_run_balance = 1500;

// Every prize never caught (-1); only stage 1 open (entry 0 is 1, others 0).
const std::array<int, prize_count_entries>& first_run_prize_counts();
const std::array<int, unlock_entries>& first_run_unlocks();
std::string first_run_prize_count_text();  // "-1," 200 times
std::string first_run_unlock_text();       // "1," then "0," 19 times

// The table text form with these tables' first-run values standing in for
// entries that cannot be read.
table_text_read read_prize_counts(std::string_view text, std::span<int> gomi);
table_text_read read_unlocks(std::string_view text, std::span<int> lomi);

// Where a damaged stored text is copied before anything overwrites it:
// the key followed by ".damaged" ("A.damaged", "MONEY.damaged").
std::string damaged_backup_key(std::string_view key);

// Logs (error level) that the text stored under key was damaged and where
// its copy went.
void log_damaged_text(std::string_view key);

}  // namespace pelmo
