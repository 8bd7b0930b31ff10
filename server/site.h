// What the maker's web server answers: the date service and the two
// promotion files. Request-to-reply logic with no sockets, so that it is
// tested directly.
//
// Only fixed paths exist: the date, the two promotion files and the six
// files of the game's browser build under /play/ (play/index.html, pelmo.js,
// pelmo.wasm, pelmo.data, pelmo-data.js, pelmo-icon.png), when the maker has
// put them there. The files are
// opened in the content folder, as app/pelmo.png, app/pelmo.txt and play/...,
// on every request (so the maker
// can replace them, or the whole folder, while the server runs); a request
// path is never mapped onto the file system. A file is served only if its
// real path, after every link is followed, lies inside the content folder, so
// a link that points elsewhere is not followed out. Files are handed back
// open, to be streamed; nothing is read into memory here.
// Safe to call from several threads at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "server/date_clock.h"

namespace server {

// A file opened for reading; closed when the last holder lets go.
class open_file {
 public:
  open_file(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~open_file();
  open_file(const open_file&) = delete;
  open_file& operator=(const open_file&) = delete;

  int fd() const { return fd_; }
  std::uint64_t size() const { return size_; }

 private:
  int fd_;
  std::uint64_t size_;
};

struct reply {
  int status = 404;
  std::string content_type;
  std::string body;       // the answer, unless it is a file
  bool no_store = false;  // the answer changes every second: never cache it
  // A file answer: bytes [first, first + length) of `file`.
  std::shared_ptr<const open_file> file;
  std::uint64_t first = 0;
  std::uint64_t length = 0;
  std::string content_range;  // for a part (206) and an unsatisfiable range (416)
  bool accepts_ranges = false;

  std::uint64_t content_length() const { return file ? length : body.size(); }
};

class site {
 public:
  // The clock must outlive the site.
  site(const date_clock& clock, std::filesystem::path content_dir);

  // `path` is the decoded path of the request, without its query; `range`
  // the value of its Range header, if any.
  reply answer(std::string_view method, std::string_view path, std::string_view range = {}) const;

 private:
  reply serve_file(const char* name, const char* content_type, std::string_view range) const;

  const date_clock& clock_;
  std::filesystem::path content_dir_;
};

}  // namespace server
