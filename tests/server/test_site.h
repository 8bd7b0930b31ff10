// A content folder for the maker's web server in a fresh temporary folder,
// with a file beside it that no request may reach, and a running server on a
// random loopback port that keeps its request log lines for the test to read.
#pragma once

#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/site.h"
#include "server/web_server.h"
#include "tests/server/test_pki.h"

namespace pelmo_test {

// A real 1x1 PNG: binary bytes, NULs included.
inline const std::string& tiny_png() {
  static const std::string png = [] {
    const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0xf8, 0xcf, 0xd0, 0xf0, 0x1f, 0x00, 0x06, 0x00, 0x02, 0x7f, 0x21, 0x02,
        0x73, 0x3b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }();
  return png;
}

inline const std::string promotion_text = "https://example.com/store/pelmo,second field\n";

struct content_folder {
  std::filesystem::path top;      // holds secret.txt and content/
  std::filesystem::path content;  // app/pelmo.png and app/pelmo.txt
  std::filesystem::path app;      // content/app

  content_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmo-site-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    top = pattern;
    content = top / "content";
    app = content / "app";
    std::filesystem::create_directories(app);
    std::ofstream(app / "pelmo.png", std::ios::binary) << tiny_png();
    std::ofstream(app / "pelmo.txt", std::ios::binary) << promotion_text;
    std::ofstream(content / "secret.txt") << "not for the web\n";
    std::ofstream(top / "secret.txt") << "not for the web\n";
  }
  ~content_folder() {
    std::error_code ec;
    std::filesystem::remove_all(top, ec);
  }
  content_folder(const content_folder&) = delete;
  content_folder& operator=(const content_folder&) = delete;
};

// What a reply sends: its text, or the part of its file that it streams.
inline std::string body_of(const server::reply& r) {
  if (!r.file) return r.body;
  std::string bytes(static_cast<std::size_t>(r.length), '\0');
  const ssize_t got = pread(r.file->fd(), bytes.data(), bytes.size(), static_cast<off_t>(r.first));
  bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return bytes;
}

// A client that checks the server's certificate against the test CA.
inline std::unique_ptr<httplib::SSLClient> verified_client(int port,
                                                           const char* host = "127.0.0.1") {
  auto client = std::make_unique<httplib::SSLClient>(host, port);
  client->set_ca_cert_path(shared_pki().ca_file.c_str());
  client->enable_server_certificate_verification(true);
  client->set_connection_timeout(5);
  client->set_read_timeout(5);
  return client;
}

// Options for a server on 127.0.0.1, any free port.
inline server::server_options server_options_for(
    const std::filesystem::path& content, std::filesystem::path cert = shared_pki().server_cert,
    std::filesystem::path key = shared_pki().server_key, server::clock_settings clock = {}) {
  server::server_options o;
  o.port = 0;
  o.cert_file = std::move(cert);
  o.key_file = std::move(key);
  o.content_dir = content;
  o.clock = clock;
  return o;
}

// The maker's server on 127.0.0.1, any free port, with the test certificate
// unless told otherwise.
class running_server {
 public:
  explicit running_server(const std::filesystem::path& content, server::clock_settings clock = {},
                          std::filesystem::path cert = shared_pki().server_cert,
                          std::filesystem::path key = shared_pki().server_key)
      : running_server(server_options_for(content, std::move(cert), std::move(key), clock)) {}

  explicit running_server(server::server_options options)
      : web_(std::move(options), [this](std::string_view line) {
          std::lock_guard lock(mutex_);
          lines_.emplace_back(line);
        }) {
    if (const std::string problem = web_.start(); !problem.empty()) {
      throw std::runtime_error("server did not start: " + problem);
    }
  }

  int port() const { return web_.port(); }
  std::string url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port()) + path;
  }
  server::web_server& server() { return web_; }
  std::vector<std::string> log_lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
  server::web_server web_;
};

}  // namespace pelmo_test
