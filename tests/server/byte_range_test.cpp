/*
 * Checks how the text of a Range header and a file size become one of three answers: a part given
 * by first byte and length, the whole file, or unsatisfiable. One test runs a table of headers
 * through read_byte_range, the other a single header with 2701 ranges.
 */
#include "server/byte_range.h"

#include <gtest/gtest.h>

namespace {

using server::byte_range;
using kind = byte_range::kind;

TEST(byte_range, one_range_is_a_part_and_anything_else_is_the_whole_file_or_refused) {
  struct range_case {
    const char* header;
    std::uint64_t size;
    kind what;
    std::uint64_t first, length;
  };
  // Both ends of a range count, so 10-19 has length 19 - 10 + 1 = 10, while -5 counts back from
  // the end: 100 - 5 = 95. The last row's number is the largest 64 bits hold, so it is read and
  // lies past the end; the 23-digit one does not fit and voids the header.
  const range_case cases[] = {
      {"", 100, kind::whole_file, 0, 0},
      {"bytes=0-0", 100, kind::part, 0, 1},
      {"bytes=10-19", 100, kind::part, 10, 10},
      {"bytes=10-", 100, kind::part, 10, 90},
      {"bytes=90-1000", 100, kind::part, 90, 10},  // the end is cut to the file
      {"bytes=-5", 100, kind::part, 95, 5},
      {"bytes=-500", 100, kind::part, 0, 100},
      {"BYTES = 1-2 ", 100, kind::whole_file, 0, 0},  // no space before '='
      {"Bytes= 1 - 2 ", 100, kind::part, 1, 2},
      {"bytes=99-99", 100, kind::part, 99, 1},
      {"bytes=100-", 100, kind::unsatisfiable, 0, 0},
      {"bytes=100-200", 100, kind::unsatisfiable, 0, 0},
      {"bytes=-0", 100, kind::unsatisfiable, 0, 0},
      {"bytes=0-", 0, kind::unsatisfiable, 0, 0},
      {"bytes=-1", 0, kind::unsatisfiable, 0, 0},
      // Several ranges are never served as such: the whole file instead.
      {"bytes=0-,0-", 100, kind::whole_file, 0, 0},
      {"bytes=0-1,5-6", 100, kind::whole_file, 0, 0},
      // Headers that cannot be read are ignored.
      {"bytes=5-3", 100, kind::whole_file, 0, 0},
      {"bytes=abc", 100, kind::whole_file, 0, 0},
      {"bytes=1", 100, kind::whole_file, 0, 0},
      {"bytes=-", 100, kind::whole_file, 0, 0},
      {"bytes=+1-2", 100, kind::whole_file, 0, 0},
      {"items=0-1", 100, kind::whole_file, 0, 0},
      {"bytes=0-99999999999999999999999", 100, kind::whole_file, 0, 0},
      {"bytes=18446744073709551615-", 100, kind::unsatisfiable, 0, 0},
  };
  for (const range_case& c : cases) {
    const byte_range r = server::read_byte_range(c.header, c.size);
    EXPECT_EQ(r.what, c.what) << c.header;
    // The zeros in the other rows are fillers, not expectations.
    if (c.what == kind::part) {
      EXPECT_EQ(r.first, c.first) << c.header;
      EXPECT_EQ(r.length, c.length) << c.header;
    }
  }
}

TEST(byte_range, thousands_of_ranges_in_one_header_cost_no_more_than_the_file) {
  std::string header = "bytes=0-";
  for (int i = 0; i < 2700; ++i) header += ",0-";
  EXPECT_EQ(server::read_byte_range(header, 132 * 1024).what, kind::whole_file);
}

}  // namespace
