// What the maker's web server answers: the date service and the two
// promotion files. Pure request-to-reply logic with no sockets, so that it is
// tested directly.
//
// Only three fixed paths exist. The promotion files are read from the
// content folder, as app/pelmo.png and app/pelmo.txt, on every request (so the maker can
// replace them while the server runs); a request path is never mapped onto
// the file system, so nothing outside those two files can be reached.
// Safe to call from several threads at once.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "server/date_clock.h"

namespace server {

struct reply {
  int status = 404;
  std::string content_type;
  std::string body;
  bool no_store = false;  // the answer changes every second: never cache it
};

class site {
 public:
  // The clock must outlive the site.
  site(const date_clock& clock, std::filesystem::path content_dir);

  // `path` is the decoded path of the request, without its query.
  reply answer(std::string_view method, std::string_view path) const;

 private:
  reply serve_file(const char* name, const char* content_type) const;

  const date_clock& clock_;
  std::filesystem::path content_dir_;
};

}  // namespace server
