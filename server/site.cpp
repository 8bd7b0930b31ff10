#include "server/site.h"

#include <fstream>
#include <iterator>
#include <system_error>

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
};

reply text_reply(int status, std::string body) {
  return {status, "text/plain; charset=utf-8", std::move(body), false};
}

}  // namespace

site::site(const date_clock& clock, std::filesystem::path content_dir)
    : clock_(clock), content_dir_(std::move(content_dir)) {}

reply site::answer(std::string_view method, std::string_view path) const {
  for (const route& r : routes) {
    if (path != r.path) continue;
    if (method != "GET" && method != "HEAD") return text_reply(405, "Method Not Allowed\n");
    if (!r.file) return {200, r.content_type, clock_.now_text(), true};
    return serve_file(r.file, r.content_type);
  }
  return text_reply(404, "Not Found\n");
}

reply site::serve_file(const char* name, const char* content_type) const {
  const auto file = content_dir_ / name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return text_reply(404, "Not Found\n");
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return text_reply(500, "Internal Server Error\n");
  std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return text_reply(500, "Internal Server Error\n");
  return {200, content_type, std::move(body), false};
}

}  // namespace server
