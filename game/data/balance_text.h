// The text form of the coin balance stored under "MONEY". The text is the
// same whatever the process locale: "." as decimal point, "-" as sign, no
// grouping. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelmo {

// Whole balances below 10,000,000 in size are plain digits ("1500",
// "9999999", "-20"). Any other value is the shortest text that reads back as
// the same float ("12345678", "16777216", "1e+10"), so a balance never
// changes by being stored.
std::string write_balance_text(float money);

// Accepts surrounding white space, a leading sign, a decimal point, an
// exponent ("1.234568E+07", "1e3") and "," group separators in the whole
// part after its first digit ("1,234"). Anything else, the empty text, the
// words "nan" and "inf", and values outside the float range are not a
// number (std::nullopt).
std::optional<float> read_balance_text(std::string_view text);

}  // namespace pelmo
