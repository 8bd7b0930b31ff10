#include "server/site.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "server/byte_range.h"

namespace server {
namespace {

struct route {
  std::string_view path;
  const char* file;  // in the content folder; null for the date
  const char* content_type;
};

constexpr route routes[] = {
    {"/date.php", nullptr, "text/plain; charset=utf-8"},
    {"/app/pelmo.png", "app/pelmo.png", "image/png"},
    {"/app/pelmo.txt", "app/pelmo.txt", "text/plain; charset=utf-8"},
    // The game's browser build, when the maker puts it in the content
    // folder as play/: the page then asks the date from its own origin.
    {"/play/", "play/index.html", "text/html; charset=utf-8"},
    {"/play/index.html", "play/index.html", "text/html; charset=utf-8"},
    {"/play/pelmo.js", "play/pelmo.js", "text/javascript; charset=utf-8"},
    {"/play/pelmo.wasm", "play/pelmo.wasm", "application/wasm"},
    {"/play/pelmo.data", "play/pelmo.data", "application/octet-stream"},
    {"/play/pelmo-data.js", "play/pelmo-data.js", "text/javascript; charset=utf-8"},
    {"/play/pelmo-icon.png", "play/pelmo-icon.png", "image/png"},
};

reply text_reply(int status, std::string body) {
  reply r;
  r.status = status;
  r.content_type = "text/plain; charset=utf-8";
  r.body = std::move(body);
  return r;
}

reply not_found() { return text_reply(404, "Not Found\n"); }

// Where an open file really is, every link resolved.
std::filesystem::path real_path_of(int fd, const std::filesystem::path& opened_as) {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  if (!ec) return path;
  // Without /proc the name is resolved again, which a swap in between could
  // fool; /proc is there on every Linux the server runs on.
  path = std::filesystem::canonical(opened_as, ec);
  return ec ? std::filesystem::path{} : path;
}

bool lies_inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const std::string& f = file.native();
  const std::string& d = folder.native();
  return !d.empty() && f.size() > d.size() && f.compare(0, d.size(), d) == 0 &&
         (d.back() == '/' || f[d.size()] == '/');
}

}  // namespace

open_file::~open_file() {
  if (fd_ >= 0) ::close(fd_);
}

site::site(const date_clock& clock, std::filesystem::path content_dir)
    : clock_(clock), content_dir_(std::move(content_dir)) {}

reply site::answer(std::string_view method, std::string_view path, std::string_view range) const {
  for (const route& r : routes) {
    if (path != r.path) continue;
    if (method != "GET" && method != "HEAD") return text_reply(405, "Method Not Allowed\n");
    if (!r.file) {
      reply date = text_reply(200, clock_.now_text());
      date.no_store = true;
      return date;
    }
    return serve_file(r.file, r.content_type, range);
  }
  return not_found();
}

reply site::serve_file(const char* name, const char* content_type, std::string_view range) const {
  std::error_code ec;
  const auto folder = std::filesystem::canonical(content_dir_, ec);
  if (ec) return not_found();
  const auto path = content_dir_ / name;
  // Non-blocking, so that a pipe put in a file's place cannot stall the
  // opening thread.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    return errno == ENOENT || errno == ENOTDIR || errno == ELOOP
               ? not_found()
               : text_reply(500, "Internal Server Error\n");
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return not_found();
  }
  auto file = std::make_shared<const open_file>(fd, static_cast<std::uint64_t>(info.st_size));
  if (!lies_inside(real_path_of(fd, path), folder)) return not_found();

  reply r;
  r.content_type = content_type;
  r.accepts_ranges = true;
  const std::string size_text = std::to_string(file->size());
  const byte_range part = read_byte_range(range, file->size());
  switch (part.what) {
    case byte_range::kind::whole_file:
      r.status = 200;
      r.length = file->size();
      break;
    case byte_range::kind::part:
      r.status = 206;
      r.first = part.first;
      r.length = part.length;
      r.content_range = "bytes " + std::to_string(part.first) + "-" +
                        std::to_string(part.first + part.length - 1) + "/" + size_text;
      break;
    case byte_range::kind::unsatisfiable: {
      reply refused = text_reply(416, "Range Not Satisfiable\n");
      refused.content_range = "bytes */" + size_text;
      return refused;
    }
  }
  r.file = std::move(file);
  return r;
}

}  // namespace server
