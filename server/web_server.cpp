#include "server/web_server.h"

#include <openssl/ssl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "server/connection_limits.h"
#include "server/file_part_body.h"
#include "server/site.h"

namespace server {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;

// Descriptors kept free beside the connections: promotion files being sent,
// the listening socket, the log.
constexpr std::size_t spare_descriptors = 64;
// How long, and how much, a closing connection still takes (and drops) of
// what its client sends, so that the client reads the reply before the
// connection is reset.
constexpr auto closing_grace = 1s;
constexpr std::size_t closing_drain_bytes = 64 * 1024;

std::string_view view(beast::string_view s) { return {s.data(), s.size()}; }

std::string readable_file_problem(const std::filesystem::path& file, const char* what) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return std::string("cannot read the ") + what + " file " + file.string();
  return {};
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The request target's path without its query, %XX decoded; a % that starts
// no escape stays as it is.
std::string decoded_path(std::string_view target) {
  target = target.substr(0, target.find('?'));
  std::string path;
  path.reserve(target.size());
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i] == '%' && i + 2 < target.size() && hex_value(target[i + 1]) >= 0 &&
        hex_value(target[i + 2]) >= 0) {
      path += static_cast<char>(hex_value(target[i + 1]) * 16 + hex_value(target[i + 2]));
      i += 2;
    } else {
      path += target[i];
    }
  }
  return path;
}

// Raises the soft open-file limit towards what `connections` need; returns
// the limit in force.
std::size_t raise_open_file_limit(std::size_t connections) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  const rlim_t wanted = static_cast<rlim_t>(connections + spare_descriptors * 2);
  if (limit.rlim_cur < wanted && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  return static_cast<std::size_t>(limit.rlim_cur);
}

// Everything the server's connections share.
struct server_state {
  server_state(server_options o, web_server::log_sink sink)
      : options(std::move(o)),
        log(std::move(sink)),
        clock(options.clock),
        pages(clock, options.content_dir) {}

  void write_log(const std::string& line) {
    if (!log) return;
    std::lock_guard lock(log_mutex);
    log(line);
  }

  void accept_next();

  server_options options;
  web_server::log_sink log;
  std::mutex log_mutex;
  date_clock clock;
  site pages;
  std::optional<connection_limits> caps;
  // Destroyed in this order by stop(): the acceptor and every connection
  // (held by their pending work) before the loop, the loop before the TLS
  // settings that connections use.
  std::unique_ptr<net::ssl::context> tls;
  std::unique_ptr<net::io_context> io;
  std::optional<net::executor_work_guard<net::io_context::executor_type>> keep_running;
  std::optional<tcp::acceptor> acceptor;
  std::optional<net::steady_timer> accept_retry;
  std::vector<std::thread> threads;
};

}  // namespace

struct web_server::impl : server_state {
  using server_state::server_state;
};

namespace {

// One client connection, from its first byte to its close. Its TLS state
// (some 70 KB) is made only once the client has sent something, so that
// connections that never start TLS cost little more than their socket. Every
// step runs under a deadline: the wait for the first byte, the handshake and
// the first request's headers under the header timeout (counted from the
// accept), later requests under the idle timeout, each piece of a reply
// under the reply timeout. A deadline that passes closes the socket, which
// ends whatever step was waiting.
class session : public std::enable_shared_from_this<session> {
 public:
  session(tcp::socket socket, server_state& server, connection_limits::ticket ticket)
      : server_(server),
        limits_(server.options.limits),
        arriving_(std::move(socket)),
        first_byte_deadline_(arriving_.get_executor()),
        buffer_(limits_.max_header_bytes),
        ticket_(std::move(ticket)) {}

  void start() {
    const auto deadline = std::chrono::steady_clock::now() + limits_.header_timeout;
    first_byte_deadline_.expires_at(deadline);
    first_byte_deadline_.async_wait([self = shared_from_this()](beast::error_code ec) {
      beast::error_code ignored;
      if (!ec) self->arriving_.close(ignored);
    });
    // A peek, not a wait for readiness: under load a fresh socket can be
    // woken with nothing to read (an event of a closed socket whose slot in
    // the reactor it reuses), which is no sign of the client's leaving. The
    // peek waits on through such wake-ups and ends only on a byte, the end
    // of the stream or an error.
    arriving_.async_receive(net::buffer(&first_byte_, 1), tcp::socket::message_peek,
                            [self = shared_from_this(), deadline](beast::error_code ec,
                                                                  std::size_t) {
                              self->first_byte_deadline_.cancel();
                              if (ec || !self->arriving_.is_open()) return;
                              self->handshake(deadline);
                            });
  }

 private:
  void handshake(std::chrono::steady_clock::time_point deadline) {
    stream_.emplace(std::move(arriving_), *server_.tls);
    socket().expires_at(deadline);
    stream_->async_handshake(net::ssl::stream_base::server,
                             [self = shared_from_this()](beast::error_code ec) {
                               if (!ec) self->read_request();
                             });
  }

  beast::tcp_stream& socket() { return beast::get_lowest_layer(*stream_); }

  void read_request() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits_.max_header_bytes));
    // No body is ever read, so none is too large: its size only decides
    // that the connection ends after the reply. (The largest number rather
    // than no limit: this Boost compares a missing limit as smaller.)
    parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
    http::async_read_header(
        *stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_header(ec); });
  }

  void on_header(beast::error_code ec) {
    // The empty body refuses a body as soon as the headers announce one;
    // the headers themselves are whole.
    const bool body_follows = ec == http::error::unexpected_body || (!ec && !parser_->is_done());
    if (ec && !(body_follows && parser_->is_header_done())) return on_unreadable(ec);
    const auto& request = parser_->get();
    // A body is never read: its bytes would be taken for the next request.
    keep_alive_ = request.keep_alive() && !body_follows;
    const std::string path = decoded_path(view(request.target()));
    const std::string_view method = view(request.method_string());
    reply answer = server_.pages.answer(method, path, view(request[http::field::range]));
    server_.write_log(request_log_line(method, path, answer.status));
    send(std::move(answer), request.method() == http::verb::head);
  }

  // The log line of a request cut short with `status`: from its request
  // line if that was read, else from the raw bytes that came.
  std::string unread_log_line(int status) {
    const auto& partial = parser_->get();
    if (!partial.method_string().empty()) {
      return request_log_line(view(partial.method_string()), decoded_path(view(partial.target())),
                              status);
    }
    const auto bytes = buffer_.data();
    return unread_request_log_line({static_cast<const char*>(bytes.data()), bytes.size()}, status);
  }

  void on_unreadable(beast::error_code ec) {
    if (ec == beast::error::timeout) {
      // The socket is closed already; only the log learns of it.
      if (parser_->got_some() || buffer_.size() > 0) server_.write_log(unread_log_line(408));
      return;
    }
    if (ec.category() != beast::error_code(http::error::header_limit).category() ||
        ec == http::error::end_of_stream || ec == http::error::partial_message) {
      return;  // the client went away
    }
    const bool too_large = ec == http::error::header_limit || ec == http::error::buffer_overflow;
    const int status = too_large ? 431 : 400;
    server_.write_log(unread_log_line(status));
    reply refusal;
    refusal.status = status;
    refusal.content_type = "text/plain; charset=utf-8";
    refusal.body = too_large ? "Request Header Fields Too Large\n" : "Bad Request\n";
    keep_alive_ = false;
    send(std::move(refusal), false);
  }

  template <class Body>
  void fill_header(http::response<Body>& response, const reply& answer) {
    response.result(static_cast<unsigned>(answer.status));
    response.set(http::field::content_type, answer.content_type);
    // The game's browser build asks from its own page's origin; every answer
    // is public, so any origin may read it (no credentials are involved).
    response.set(http::field::access_control_allow_origin, "*");
    if (answer.no_store) response.set(http::field::cache_control, "no-store");
    if (answer.status == 405) response.set(http::field::allow, "GET, HEAD");
    if (answer.accepts_ranges) response.set(http::field::accept_ranges, "bytes");
    if (!answer.content_range.empty()) {
      response.set(http::field::content_range, answer.content_range);
    }
    response.content_length(answer.content_length());
    response.keep_alive(keep_alive_);
  }

  void send(reply answer, bool head_only) {
    if (head_only) {
      auto response = std::make_shared<http::response<http::empty_body>>();
      fill_header(*response, answer);
      return write(std::move(response));
    }
    if (answer.file) {
      auto response = std::make_shared<http::response<file_part_body>>();
      fill_header(*response, answer);
      response->body() = {answer.file, answer.first, answer.length};
      return write(std::move(response));
    }
    auto response = std::make_shared<http::response<http::string_body>>();
    fill_header(*response, answer);
    response->body() = std::move(answer.body);
    write(std::move(response));
  }

  template <class Body>
  void write(std::shared_ptr<http::response<Body>> response) {
    write_some(response, std::make_shared<http::response_serializer<Body>>(*response));
  }

  // A piece at a time, each under the reply timeout: a large file to a slow
  // but steady reader goes through, a reader that stops is cut off.
  template <class Response, class Serializer>
  void write_some(std::shared_ptr<Response> response, std::shared_ptr<Serializer> serializer) {
    socket().expires_after(limits_.reply_timeout);
    http::async_write_some(
        *stream_, *serializer,
        [self = shared_from_this(), response, serializer](beast::error_code ec, std::size_t) {
          if (ec) return;
          if (!serializer->is_done()) {
            return self->write_some(response, serializer);
          }
          self->after_reply();
        });
  }

  void after_reply() {
    if (!keep_alive_) return close();
    // An idle connection keeps no read buffer.
    if (buffer_.size() == 0) buffer_.shrink_to_fit();
    socket().expires_after(limits_.idle_timeout);
    read_request();
  }

  // Ends the sending side, then drops what the client still sends for a
  // moment: closing with unread bytes would reset the connection and could
  // destroy the reply before the client has read it.
  void close() {
    beast::error_code ignored;
    socket().socket().shutdown(tcp::socket::shutdown_send, ignored);
    socket().expires_after(
        std::min<std::chrono::milliseconds>(closing_grace, limits_.idle_timeout));
    drain();
  }

  void drain() {
    socket().async_read_some(net::buffer(drain_buffer_),
                             [self = shared_from_this()](beast::error_code ec, std::size_t got) {
                               self->drained_ += got;
                               if (!ec && self->drained_ < closing_drain_bytes) self->drain();
                             });
  }

  server_state& server_;
  const server_limits& limits_;
  tcp::socket arriving_;  // until the client's first byte
  net::steady_timer first_byte_deadline_;
  char first_byte_ = 0;  // peeked at, left for the handshake to read
  std::optional<beast::ssl_stream<beast::tcp_stream>> stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
  connection_limits::ticket ticket_;
  bool keep_alive_ = false;
  std::array<char, 1024> drain_buffer_;
  std::size_t drained_ = 0;
};

void server_state::accept_next() {
  acceptor->async_accept(net::make_strand(*io), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors or memory for a moment: try again shortly rather
      // than spin on the same error.
      accept_retry->expires_after(100ms);
      accept_retry->async_wait([this](beast::error_code wait_ec) {
        if (!wait_ec) accept_next();
      });
      return;
    }
    beast::error_code ignored;
    const auto remote = socket.remote_endpoint(ignored);
    if (auto ticket = caps->enter(remote.address().to_string())) {
      socket.set_option(tcp::no_delay(true), ignored);
      std::make_shared<session>(std::move(socket), *this, std::move(ticket))->start();
    }  // else the socket closes here, before any byte is read
    accept_next();
  });
}

}  // namespace

web_server::web_server(server_options options, log_sink log)
    : impl_(std::make_unique<impl>(std::move(options), std::move(log))) {}

web_server::~web_server() { stop(); }

std::string web_server::start() {
  auto& s = *impl_;
  if (s.io) return "the server was already started";
  if (auto problem = readable_file_problem(s.options.cert_file, "certificate"); !problem.empty()) {
    return problem;
  }
  if (auto problem = readable_file_problem(s.options.key_file, "key"); !problem.empty()) {
    return problem;
  }
  std::error_code fs_ec;
  if (!std::filesystem::is_directory(s.options.content_dir, fs_ec)) {
    return "the content folder " + s.options.content_dir.string() + " is not a folder";
  }

  auto tls = std::make_unique<net::ssl::context>(net::ssl::context::tls_server);
  SSL_CTX* const ctx = tls->native_handle();
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
  // An idle connection gives its TLS buffers back.
  SSL_CTX_set_mode(ctx, SSL_MODE_RELEASE_BUFFERS);
  beast::error_code ec;
  tls->use_certificate_chain_file(s.options.cert_file.string(), ec);
  if (!ec) tls->use_private_key_file(s.options.key_file.string(), net::ssl::context::pem, ec);
  if (ec || SSL_CTX_check_private_key(ctx) != 1) {
    return "the certificate " + s.options.cert_file.string() + " and key " +
           s.options.key_file.string() + " are not a valid PEM pair";
  }

  auto io = std::make_unique<net::io_context>();
  tcp::acceptor acceptor(*io);
  const std::string listen_problem =
      "cannot listen on " + s.options.host + " port " + std::to_string(s.options.port);
  tcp::resolver resolver(*io);
  const auto found = resolver.resolve(s.options.host, std::to_string(s.options.port),
                                      tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (ec || found.empty()) return listen_problem;
  const tcp::endpoint where = found.begin()->endpoint();
  // Reuse of an address lets a restarted server bind while old connections
  // linger; it never lets two servers share a listening port.
  acceptor.open(where.protocol(), ec);
  if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor.bind(where, ec);
  if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) return listen_problem;
  port_ = acceptor.local_endpoint().port();

  const server_limits& limits = s.options.limits;
  const std::size_t descriptors = raise_open_file_limit(limits.max_connections);
  const std::size_t room =
      descriptors > 2 * spare_descriptors ? descriptors - spare_descriptors : descriptors / 2;
  s.caps.emplace(std::min(limits.max_connections, room), limits.max_connections_per_address);
  s.tls = std::move(tls);
  s.io = std::move(io);
  s.keep_running.emplace(s.io->get_executor());
  s.acceptor.emplace(std::move(acceptor));
  s.accept_retry.emplace(*s.io);
  s.accept_next();

  // The cores this process may run on (a CPU affinity, as taskset sets,
  // narrows them), not all the machine has.
  cpu_set_t usable;
  CPU_ZERO(&usable);
  const int allowed = sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 0;
  const unsigned cores = allowed > 0 ? static_cast<unsigned>(allowed)
                                     : std::max(1u, std::thread::hardware_concurrency());
  const unsigned count = limits.threads ? limits.threads : cores;
  for (unsigned i = 0; i < count; ++i) {
    s.threads.emplace_back([&s] {
      sigset_t all;
      sigfillset(&all);
      pthread_sigmask(SIG_BLOCK, &all, nullptr);
      s.io->run();
    });
  }
  return {};
}

void web_server::stop() {
  auto& s = *impl_;
  if (!s.io) return;
  s.io->stop();
  for (auto& t : s.threads) t.join();
  s.threads.clear();
  s.accept_retry.reset();
  s.acceptor.reset();
  s.keep_running.reset();
  s.io.reset();  // destroys every connection still open
  s.tls.reset();
}

std::size_t web_server::open_connections() const { return impl_->caps ? impl_->caps->open() : 0; }

}  // namespace server
