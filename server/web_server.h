// The maker's web server over TLS: serves the site (date service and
// promotion files) and writes one log line per request ("GET /date.php 200").
//
// Event-driven on Boost.Beast and Asio: a few threads (one per core) serve
// every connection, so thousands of idle or slow clients cost memory, not
// threads. Each client is held to the limits of its options: the size of a
// request's headers, a deadline for them, an idle deadline between requests,
// a deadline for a reply, and caps on connections in all and per address.
// Requests never carry a body: one that announces a body is answered and its
// connection closed without reading on.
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

#include "server/request_log.h"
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
  // an empty text on success, or what went wrong. Call once. Raises the
  // process's open-file limit as far as the connection cap needs.
  std::string start();

  // The bound port (the chosen one when the options asked for port 0).
  int port() const { return port_; }

  // Stops at once: closes every connection, whatever its clients are doing,
  // and waits until the server's threads are gone.
  void stop();

  // Connections open at this moment.
  std::size_t open_connections() const;

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
  int port_ = 0;
};

}  // namespace server
