// The Range header of a file request. One range is served as a part of the
// file (206); several ranges, or a header that cannot be read, are ignored and
// the whole file is served (200), as static servers with a limit of one range
// do. A range that starts past the end is unsatisfiable (416).
#pragma once

#include <cstdint>
#include <string_view>

namespace server {

struct byte_range {
  enum class kind { whole_file, part, unsatisfiable };
  kind what = kind::whole_file;
  std::uint64_t first = 0;   // for a part: the first byte served
  std::uint64_t length = 0;  // for a part: how many bytes
};

// `header` is the Range header's value (empty when there is none).
byte_range read_byte_range(std::string_view header, std::uint64_t file_size);

}  // namespace server
