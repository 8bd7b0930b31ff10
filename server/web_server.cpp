#include "server/web_server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

#include "server/site.h"

namespace server {
namespace {

std::string readable_file_problem(const std::filesystem::path& file, const char* what) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return std::string("cannot read the ") + what + " file " + file.string();
  return {};
}

}  // namespace

std::string printable_path(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x21 || byte > 0x7e || c == '\\') {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

struct web_server::impl {
  impl(server_options o, log_sink sink)
      : options(std::move(o)),
        log(std::move(sink)),
        clock(options.clock),
        pages(clock, options.content_dir) {}

  server_options options;
  log_sink log;
  std::mutex log_mutex;
  date_clock clock;
  site pages;
  std::unique_ptr<httplib::SSLServer> http;
  std::thread thread;
  std::atomic<bool> loop_ended{false};
};

web_server::web_server(server_options options, log_sink log)
    : impl_(std::make_unique<impl>(std::move(options), std::move(log))) {}

web_server::~web_server() { stop(); }

std::string web_server::start() {
  auto& s = *impl_;
  if (s.http) return "the server was already started";
  if (auto problem = readable_file_problem(s.options.cert_file, "certificate"); !problem.empty()) {
    return problem;
  }
  if (auto problem = readable_file_problem(s.options.key_file, "key"); !problem.empty()) {
    return problem;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(s.options.content_dir, ec)) {
    return "the content folder " + s.options.content_dir.string() + " is not a folder";
  }

  auto http =
      std::make_unique<httplib::SSLServer>(s.options.cert_file.c_str(), s.options.key_file.c_str());
  if (!http->is_valid()) {
    return "the certificate " + s.options.cert_file.string() + " and key " +
           s.options.key_file.string() + " are not a valid PEM pair";
  }

  // Every request goes through the site's exact routes; nothing reaches
  // cpp-httplib's own pattern routing or file mounts.
  http->set_pre_routing_handler([&s](const httplib::Request& req, httplib::Response& res) {
    reply r = s.pages.answer(req.method, req.path);
    res.status = r.status;
    if (r.no_store) res.set_header("Cache-Control", "no-store");
    if (r.status == 405) res.set_header("Allow", "GET, HEAD");
    res.set_content(std::move(r.body), r.content_type.c_str());
    return httplib::Server::HandlerResponse::Handled;
  });
  http->set_logger([&s](const httplib::Request& req, const httplib::Response& res) {
    if (!s.log) return;
    const std::string line =
        req.method + " " + printable_path(req.path) + " " + std::to_string(res.status);
    std::lock_guard lock(s.log_mutex);
    s.log(line);
  });
  // cpp-httplib's default also sets SO_REUSEPORT, which would let a second
  // server share the port silently; a busy port must be an error.
  http->set_socket_options([](socket_t sock) {
    int on = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  });
  // A short keep-alive lets stop() return soon after the last request.
  http->set_keep_alive_timeout(1);

  const int port = s.options.port == 0
                       ? http->bind_to_any_port(s.options.host)
                       : (http->bind_to_port(s.options.host, s.options.port) ? s.options.port : -1);
  if (port < 0) {
    return "cannot listen on " + s.options.host + " port " + std::to_string(s.options.port);
  }
  port_ = port;
  s.http = std::move(http);

  s.thread = std::thread([&s] {
    // Threads made from here on (the request pool) inherit this mask.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    s.http->listen_after_bind();
    s.loop_ended = true;
  });
  // A stop() before the accept loop runs would be lost: wait until it runs.
  while (!s.http->is_running() && !s.loop_ended) std::this_thread::yield();
  return {};
}

void web_server::stop() {
  auto& s = *impl_;
  if (!s.thread.joinable()) return;
  s.http->stop();
  s.thread.join();
}

}  // namespace server
