// The text form of the coin balance stored under "MONEY". The text is the
// same whatever the process locale: "." as decimal point, "-" as sign, no
// grouping. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmo {

// The plain decimal digits of the balance at every size ("1500", "-20",
// "10000000", "3000000001"). Below 10,000,000 this is the text every build
// has written; above, builds that kept the balance as a float read it as
// the nearest float, as they read their own texts.
std::string write_balance_text(std::int64_t money);

// Accepts surrounding white space, a leading sign, a decimal point, an
// exponent ("1.234568E+07", "1e3", as earlier builds wrote large balances)
// and "," group separators in the whole part after its first digit
// ("1,234"). A fraction is dropped ("2.9" reads 2); a value beyond
// `most` in size reads as `most` with its sign. Anything else, the empty
// text, the words "nan" and "inf" and a fraction or exponent form beyond a
// double's range are not a number (std::nullopt).
std::optional<std::int64_t> read_balance_text(std::string_view text, std::int64_t most);

}  // namespace pelmo
