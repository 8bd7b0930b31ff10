// The text form of the stored integer tables (the prize counts under "A",
// the unlocks under "L"): every entry's decimal text followed by ",", so a
// well-formed text ends with a comma and splits into one piece more than the
// table has entries. Pure functions; any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelmo {

// "-1,0,3," for {-1, 0, 3}: no spaces, no grouping.
std::string write_table_text(std::span<const int> entries);

// Splits at every "," and keeps empty pieces: "1,2," gives {"1", "2", ""}.
std::vector<std::string> split_table_text(std::string_view text);

struct table_text_read {
  std::vector<std::string> pieces;  // the split text, as the holders keep it
  bool damaged = false;             // some entry could not be read
};

// Reads pieces 0..N-1 (N = entries.size()) into entries 0..N-1; further
// pieces are ignored. A piece is a decimal 32-bit integer with an optional
// leading sign and optional surrounding white space. An entry whose piece is
// missing or is not such an integer takes first_run[i] instead and the read
// is reported damaged; every readable entry is kept either way. Entries
// beyond the end of first_run fall back to 0.
table_text_read read_table_text(std::string_view text, std::span<int> entries,
                                std::span<const int> first_run);

}  // namespace pelmo
