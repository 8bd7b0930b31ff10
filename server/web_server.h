// The maker's web server over TLS: serves the site (date service and
// promotion files) on a background thread and writes one log line per
// request ("GET /date.php 200").
//
// Threads: start(), port() and stop() belong to the thread that owns the
// server. Requests are answered on the server's own threads; the log sink is
// called from them, one call at a time. Those threads block every signal, so
// a signal such as SIGTERM reaches the owner's threads and a client that
// hangs up never raises SIGPIPE in the process.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/server_options.h"

namespace server {

class web_server {
 public:
  using log_sink = std::function<void(std::string_view line)>;

  web_server(server_options options, log_sink log);
  ~web_server();  // stops and waits for the server's threads
  web_server(const web_server&) = delete;
  web_server& operator=(const web_server&) = delete;

  // Reads the certificate and key, binds, and serves from then on. Returns
  // an empty text on success, or what went wrong. Call once.
  std::string start();

  // The bound port (the chosen one when the options asked for port 0).
  int port() const { return port_; }

  // Stops accepting and waits until the server's threads are gone.
  void stop();

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
  int port_ = 0;
};

// A request's path as printed in the log: bytes that could break or forge a
// log line (control characters, non-ASCII) are written as \xNN.
std::string printable_path(std::string_view path);

}  // namespace server
