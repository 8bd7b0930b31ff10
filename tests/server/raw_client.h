// A client of the maker's server that sends exactly the bytes it is given,
// as an attacker would: from a chosen loopback address, over TLS (of a chosen
// version) or plain TCP, at whatever pace the caller likes. Blocking sockets
// with timeouts, so that every call returns within its wait.
// Shared by the server's tests and its load benchmark.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace pelmo_test {

struct raw_reply {
  int status = 0;
  std::string headers;  // the status line and headers, as sent
  std::string body;
  std::string header(std::string_view name) const {
    const std::string key = "\r\n" + std::string(name) + ": ";
    const auto at = headers.find(key);
    if (at == std::string::npos) return {};
    const auto start = at + key.size();
    return headers.substr(start, headers.find("\r\n", start) - start);
  }
};

class raw_client {
 public:
  struct settings {
    std::string source = "127.0.0.1";  // the loopback address the client comes from
    bool tls = true;                   // false: plain TCP, no handshake at all
    int tls_version = 0;               // e.g. TLS1_VERSION: offer only this version
    std::chrono::milliseconds wait{5000};
    int receive_buffer = 0;  // bytes; 0: the system's own
  };

  raw_client(int port, settings s) : settings_(std::move(s)) {
    // A write to a connection the server has closed must fail, not kill.
    signal(SIGPIPE, SIG_IGN);
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    set_wait(settings_.wait);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, settings_.source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (settings_.receive_buffer > 0) {
      setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &settings_.receive_buffer,
                 sizeof settings_.receive_buffer);
    }
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
      return;
    }
    if (!settings_.tls) {
      connected_ = true;
      return;
    }
    ctx_ = SSL_CTX_new(TLS_client_method());
    if (settings_.tls_version) {
      // Old versions are refused by OpenSSL's default level; allow them here
      // so that it is the server that refuses.
      SSL_CTX_set_security_level(ctx_, 0);
      SSL_CTX_set_min_proto_version(ctx_, settings_.tls_version);
      SSL_CTX_set_max_proto_version(ctx_, settings_.tls_version);
    }
    ssl_ = SSL_new(ctx_);
    SSL_set_fd(ssl_, fd_);
    connected_ = SSL_connect(ssl_) == 1;
  }
  ~raw_client() {
    if (ssl_) SSL_free(ssl_);
    if (ctx_) SSL_CTX_free(ctx_);
    if (fd_ >= 0) ::close(fd_);
  }
  raw_client(const raw_client&) = delete;
  raw_client& operator=(const raw_client&) = delete;

  // Connected, and the handshake (if any) done.
  bool connected() const { return connected_; }

  void set_wait(std::chrono::milliseconds wait) {
    timeval tv{static_cast<time_t>(wait.count() / 1000),
               static_cast<suseconds_t>(wait.count() % 1000 * 1000)};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  }

  // Sends the bytes; returns how many went before the connection failed.
  std::size_t send(std::string_view bytes) {
    std::size_t sent = 0;
    while (connected_ && sent < bytes.size()) {
      const int n =
          ssl_ ? SSL_write(ssl_, bytes.data() + sent, static_cast<int>(bytes.size() - sent))
               : static_cast<int>(
                     ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL));
      if (n <= 0) {
        ERR_clear_error();
        connected_ = false;
        break;
      }
      sent += static_cast<std::size_t>(n);
    }
    return sent;
  }

  // Reads one reply (headers and Content-Length bytes); empty when the
  // connection ended or the wait passed first. A pause between reads makes
  // a slow reader.
  std::optional<raw_reply> read_reply(std::chrono::milliseconds pause = {}) {
    std::size_t header_end;
    while ((header_end = pending_.find("\r\n\r\n")) == std::string::npos) {
      if (!read_some()) return std::nullopt;
    }
    raw_reply r;
    r.headers = pending_.substr(0, header_end + 2);
    if (r.headers.size() > 12) r.status = std::atoi(r.headers.c_str() + 9);
    const std::size_t length =
        static_cast<std::size_t>(std::atoll(r.header("Content-Length").c_str()));
    const bool head_only = last_was_head_;
    const std::size_t want = header_end + 4 + (head_only ? 0 : length);
    while (pending_.size() < want) {
      if (pause.count() > 0) std::this_thread::sleep_for(pause);
      if (!read_some()) return std::nullopt;
    }
    r.body = pending_.substr(header_end + 4, want - header_end - 4);
    pending_.erase(0, want);
    return r;
  }

  // A whole request and its reply.
  std::optional<raw_reply> ask(std::string_view request) {
    last_was_head_ = request.rfind("HEAD ", 0) == 0;
    if (send(request) != request.size()) return std::nullopt;
    return read_reply();
  }

  // Reads until the server ends the connection; true when it did so within
  // the wait. What arrived meanwhile is dropped, and counted.
  bool ended_by_server() {
    while (read_some()) {
      dropped_ += pending_.size();
      pending_.clear();
    }
    return ended_;
  }
  std::size_t dropped_bytes() const { return dropped_; }

 private:
  // False when the connection ended (or failed) or the wait passed.
  bool read_some() {
    if (fd_ < 0 || ended_) return false;
    char chunk[16384];
    errno = 0;
    const int n = ssl_ ? SSL_read(ssl_, chunk, sizeof chunk)
                       : static_cast<int>(::recv(fd_, chunk, sizeof chunk, 0));
    if (n > 0) {
      pending_.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    const bool would_block = errno == EAGAIN || errno == EWOULDBLOCK;
    bool timed_out = n < 0 && would_block;
    if (ssl_) {
      const int error = SSL_get_error(ssl_, n);
      timed_out = error == SSL_ERROR_WANT_READ || (error == SSL_ERROR_SYSCALL && would_block);
    }
    ERR_clear_error();
    // A wait that passed is not an end; anything else (close, reset) is.
    if (!timed_out) ended_ = true;
    return false;
  }

  settings settings_;
  int fd_ = -1;
  SSL_CTX* ctx_ = nullptr;
  SSL* ssl_ = nullptr;
  bool connected_ = false;
  bool ended_ = false;
  bool last_was_head_ = false;
  std::string pending_;
  std::size_t dropped_ = 0;
};

}  // namespace pelmo_test
