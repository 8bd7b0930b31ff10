// Load on the maker's web server: requests per second and latency of the
// date service with 1, 100 and 10,000 open connections, and a player's date
// check while hundreds of slow and mute clients hold connections, for the
// server of today (build/app/pelmo-server) and the thread-pool server it
// replaced (cpp-httplib, kept below as it was), in one run, interleaved.
//
//   build/bench/server_load [--rounds N] [--seconds S] [--connections 1,100,10000]
//   taskset -c 0,1 build/bench/server_load     (both servers and the load on 2 cores)
//
// Each server runs as a process of its own (each side then needs only its
// own descriptors), started with default limits. The load comes from one
// thread of this process, its connections spread over 100 loopback source
// addresses, as players come from many; each connection asks for the date
// again as soon as its answer arrives (keep-alive, a new connection when the
// server closes one). Latency counts from the wish to ask to the last byte of
// the answer, reconnecting included.
#include <httplib.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/site.h"
#include "tests/server/raw_client.h"
#include "tests/server/server_process.h"
#include "tests/server/test_pki.h"
#include "tests/server/test_site.h"

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

// ---- The server of old, as it was: cpp-httplib's thread pool ----------------

int serve_legacy(const std::string& cert, const std::string& key, const std::string& content) {
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  server::date_clock clock{{}};
  server::site pages{clock, content};
  httplib::SSLServer http(cert.c_str(), key.c_str());
  http.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    server::reply r = pages.answer(req.method, req.path);
    res.status = r.status;
    if (r.no_store) res.set_header("Cache-Control", "no-store");
    if (r.status == 405) res.set_header("Allow", "GET, HEAD");
    res.set_content(pelmo_test::body_of(r), r.content_type.c_str());  // read whole, as it did
    return httplib::Server::HandlerResponse::Handled;
  });
  http.set_socket_options([](socket_t sock) {
    int on = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  });
  http.set_keep_alive_timeout(1);
  const int port = http.bind_to_any_port("127.0.0.1");
  std::thread loop([&] { http.listen_after_bind(); });
  std::printf("listening on %d\n", port);
  std::fflush(stdout);
  int received = 0;
  sigwait(&stop_signals, &received);
  http.stop();
  loop.join();
  return 0;
}

// ---- The load ---------------------------------------------------------------

struct load_state {
  tcp::endpoint server;
  net::ssl::context tls{net::ssl::context::tls_client};
  bool asking = true;      // connections keep asking
  bool all_in = false;     // past the warm-up: every connection asks again and again
  std::function<void()> start_next;  // opens one more connection, if any is left
  bool measuring = false;  // answers count
  std::atomic<std::size_t> connected{0};
  std::size_t answers = 0;
  std::size_t failures = 0;
  std::size_t reconnects = 0;  // while measuring: the server ended a connection
  std::vector<float> latencies_ms;
};

// One player's connection that asks for the date again and again.
class asker : public std::enable_shared_from_this<asker> {
 public:
  asker(net::io_context& io, load_state& state, net::ip::address source)
      : io_(io), state_(state), source_(source) {
    request_.method(http::verb::get);
    request_.target("/date.php");
    request_.set(http::field::host, "127.0.0.1");
    request_.keep_alive(true);
  }

  void start() { connect(); }

  // Past the warm-up: a connection that has had its first answer asks on.
  void go() {
    if (!parked_) return;
    parked_ = false;
    ask();
  }

 private:
  void connect() {
    if (!state_.asking) return;
    if (!wished_) wish();
    stream_.emplace(net::make_strand(io_), state_.tls);
    auto& socket = beast::get_lowest_layer(*stream_).socket();
    beast::error_code ec;
    socket.open(tcp::v4(), ec);
    socket.bind({source_, 0}, ec);
    beast::get_lowest_layer(*stream_).expires_after(20s);
    beast::get_lowest_layer(*stream_).async_connect(state_.server, [self = shared_from_this()](
                                                                       beast::error_code ec) {
      if (ec) return self->failed();
      self->stream_->async_handshake(net::ssl::stream_base::client, [self](beast::error_code ec) {
        if (ec) return self->failed();
        if (!self->counted_) ++self->state_.connected;
        self->counted_ = true;
        self->ask();
      });
    });
  }

  void wish() {
    wished_ = true;
    asked_at_ = steady::now();
  }

  void ask() {
    if (!state_.asking) return;
    if (!wished_) wish();
    beast::get_lowest_layer(*stream_).expires_after(10s);
    http::async_write(
        *stream_, request_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
          if (ec) return self->failed();
          self->response_.emplace();
          http::async_read(*self->stream_, self->buffer_, *self->response_,
                           [self](beast::error_code ec, std::size_t) { self->answered(ec); });
        });
  }

  void answered(beast::error_code ec) {
    if (ec) return failed();
    if (state_.measuring) {
      ++state_.answers;
      state_.latencies_ms.push_back(
          std::chrono::duration<float, std::milli>(steady::now() - asked_at_).count());
    }
    wished_ = false;
    if (!state_.all_in) {
      // Waits for the others to connect; the first answer already came, so
      // the server's header deadline no longer applies, only its idle one.
      if (!parked_once_) state_.start_next();
      parked_once_ = true;
      parked_ = true;
      if (!response_->keep_alive()) connect();
      return;
    }
    if (response_->keep_alive()) return ask();
    if (state_.measuring) ++state_.reconnects;
    buffer_.clear();
    connect();
  }

  void failed() {
    if (state_.measuring) ++state_.failures;
    wished_ = false;
    buffer_.clear();
    if (state_.asking) connect();
  }

  net::io_context& io_;
  load_state& state_;
  net::ip::address source_;
  std::optional<beast::ssl_stream<beast::tcp_stream>> stream_;
  beast::flat_buffer buffer_;
  http::request<http::empty_body> request_;
  std::optional<http::response<http::string_body>> response_;
  steady::time_point asked_at_;
  bool wished_ = false;
  bool counted_ = false;
  bool parked_ = false;
  bool parked_once_ = false;
};

net::ip::address source_address(std::size_t i) {
  return net::ip::make_address("127.0.1." + std::to_string(1 + i % 100));
}

struct figures {
  std::size_t connected = 0, answers = 0, failures = 0, reconnects = 0;
  double per_second = 0, p50 = 0, p99 = 0;
};

double percentile(std::vector<float>& v, double p) {
  if (v.empty()) return 0;
  const auto at = static_cast<std::size_t>(static_cast<double>(v.size() - 1) * p);
  std::nth_element(v.begin(), v.begin() + static_cast<long>(at), v.end());
  return v[at];
}

figures run_load(int port, std::size_t connections, std::chrono::seconds measured) {
  net::io_context io;
  load_state state;
  state.server = {net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)};
  state.tls.set_verify_mode(net::ssl::verify_none);
  state.latencies_ms.reserve(1 << 20);
  std::vector<std::shared_ptr<asker>> askers;
  for (std::size_t i = 0; i < connections; ++i) {
    askers.push_back(std::make_shared<asker>(io, state, source_address(i)));
  }
  // At most 500 connections opening at a time, as players arrive over a
  // while: thousands of connections at once would overflow the listen queue
  // and wait out the kernel's retries instead of the server.
  std::size_t started = 0;
  state.start_next = [&] {
    if (started < askers.size()) askers[started++]->start();
  };
  for (std::size_t i = 0; i < 500; ++i) state.start_next();
  // Parked connections have nothing pending: keep the loop running anyway.
  auto keep_running = net::make_work_guard(io);
  std::thread loop([&] { io.run(); });
  // Warm up: each connection opens and asks once, until all have (or 15 s
  // passed, short of the server's idle deadline); then all ask on, and after
  // a second more the measuring starts. (`connected` is written on the
  // load's thread; reading it here only decides when to go on.)
  const auto warm_until = steady::now() + 15s;
  while (state.connected < connections && steady::now() < warm_until) {
    std::this_thread::sleep_for(50ms);
  }
  net::post(io, [&] {
    state.all_in = true;
    for (auto& a : askers) a->go();
  });
  std::this_thread::sleep_for(1s);
  // Both ends of the measured time are taken on the load's own thread, so
  // that the count and the time cover the same answers.
  steady::time_point start, stop;
  std::atomic<bool> stopped{false};
  net::post(io, [&] {
    state.measuring = true;
    start = steady::now();
  });
  std::this_thread::sleep_for(measured);
  figures f;
  f.connected = state.connected;
  net::post(io, [&] {
    state.measuring = false;
    state.asking = false;
    stop = steady::now();
    stopped = true;
  });
  while (!stopped) std::this_thread::sleep_for(10ms);
  const double seconds = std::chrono::duration<double>(stop - start).count();
  io.stop();
  loop.join();
  f.answers = state.answers;
  f.failures = state.failures;
  f.reconnects = state.reconnects;
  f.per_second = static_cast<double>(state.answers) / seconds;
  f.p50 = percentile(state.latencies_ms, 0.50);
  f.p99 = percentile(state.latencies_ms, 0.99);
  return f;
}

// A player's date check on a fresh connection every 100 ms while `slow`
// clients trickle header lines and as many never start TLS.
figures run_siege(int port, std::size_t slow_count, std::chrono::seconds measured) {
  // Made from several threads: a server whose workers are all taken keeps
  // each handshake waiting for the client's whole wait.
  std::vector<std::unique_ptr<pelmo_test::raw_client>> held(slow_count * 2);
  std::vector<std::thread> makers;
  for (std::size_t t = 0; t < 20; ++t) {
    makers.emplace_back([&, t] {
      for (std::size_t i = t; i < slow_count; i += 20) {
        const std::string octet = std::to_string(1 + i % 100);
        held[2 * i] = std::make_unique<pelmo_test::raw_client>(
            port, pelmo_test::raw_client::settings{"127.0.2." + octet, true, 0, 200ms});
        held[2 * i]->send("GET /date.php HTTP/1.1\r\n");
        held[2 * i + 1] = std::make_unique<pelmo_test::raw_client>(
            port, pelmo_test::raw_client::settings{"127.0.3." + octet, false, 0, 200ms});
      }
    });
  }
  for (auto& t : makers) t.join();
  std::atomic<bool> on{true};
  std::thread trickle([&] {
    for (int line = 0; on; ++line) {
      for (auto& c : held) c->send("X-Slow-" + std::to_string(line) + ": 1\r\n");
      for (int t = 0; t < 10 && on; ++t) std::this_thread::sleep_for(100ms);
    }
  });
  figures f;
  std::vector<float> latencies;
  const auto end = steady::now() + measured;
  while (steady::now() < end) {
    const auto asked = steady::now();
    pelmo_test::raw_client player(port, {"127.0.0.2", true, 0, 2000ms});
    const auto r = player.ask("GET /date.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    if (r && r->status == 200) {
      ++f.answers;
      latencies.push_back(std::chrono::duration<float, std::milli>(steady::now() - asked).count());
    } else {
      ++f.failures;
    }
    std::this_thread::sleep_until(asked + 100ms);
  }
  on = false;
  trickle.join();
  for (auto& c : held) f.connected += c->connected();
  f.p50 = percentile(latencies, 0.50);
  f.p99 = percentile(latencies, 0.99);
  return f;
}

void raise_open_file_limit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

std::vector<std::size_t> read_counts(const char* text) {
  std::vector<std::size_t> counts;
  for (const char* p = text; *p;) {
    counts.push_back(std::strtoul(p, const_cast<char**>(&p), 10));
    if (*p == ',') ++p;
  }
  return counts;
}

struct server_under_test {
  const char* name;
  std::unique_ptr<pelmo_test::server_process> process;
  int port = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 8 && std::strcmp(argv[1], "--serve-legacy") == 0) {
    return serve_legacy(argv[3], argv[5], argv[7]);  // --cert C --key K --content D
  }
  int rounds = 3;
  int seconds = 3;
  std::vector<std::size_t> counts = {1, 100, 10000};
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--connections") == 0) counts = read_counts(argv[i + 1]);
  }
  raise_open_file_limit();
  signal(SIGPIPE, SIG_IGN);

  const auto& pki = pelmo_test::shared_pki();
  pelmo_test::content_folder content;
  const std::vector<std::string> args = {"--port",    "0",
                                         "--cert",    pki.server_cert.string(),
                                         "--key",     pki.server_key.string(),
                                         "--content", content.content.string()};
  std::vector<std::string> legacy_args = {"--serve-legacy"};
  legacy_args.insert(legacy_args.end(), args.begin() + 2, args.end());
  server_under_test servers[2] = {{"event loop (Beast)", nullptr},
                                  {"thread pool (httplib)", nullptr}};
  servers[0].process = std::make_unique<pelmo_test::server_process>(args);
  servers[1].process = std::make_unique<pelmo_test::server_process>(legacy_args, "/proc/self/exe");
  for (auto& s : servers) {
    const std::string line = s.process->wait_for_line("listening on ");
    if (line.empty()) {
      std::fprintf(stderr, "server_load: %s did not start: %s\n", s.name, s.process->err().c_str());
      return 1;
    }
    s.port = std::stoi(line.substr(13));
  }
  cpu_set_t usable;
  sched_getaffinity(0, sizeof usable, &usable);
  std::printf("date service, %d rounds of %d s, %d cores\n", rounds, seconds, CPU_COUNT(&usable));
  std::printf("%-22s %7s %6s %10s %9s %9s %9s %11s\n", "server", "conns", "round", "answers/s",
              "p50 ms", "p99 ms", "failures", "reconnects");
  for (const std::size_t n : counts) {
    for (int round = 0; round < rounds; ++round) {
      for (int k = 0; k < 2; ++k) {
        auto& s = servers[(round + k) % 2];  // alternate which goes first
        const figures f = run_load(s.port, n, std::chrono::seconds(seconds));
        std::printf("%-22s %7zu %6d %10.0f %9.2f %9.2f %9zu %11zu%s\n", s.name, n, round + 1,
                    f.per_second, f.p50, f.p99, f.failures, f.reconnects,
                    f.connected < n
                        ? (" (only " + std::to_string(f.connected) + " connected)").c_str()
                        : "");
        std::fflush(stdout);
        std::this_thread::sleep_for(1500ms);  // let the closed connections go
      }
    }
  }
  std::printf(
      "\nplayer's date check, fresh connection every 100 ms, while 300 slow clients and 300"
      " that never start TLS hold connections\n");
  std::printf("%-22s %6s %9s %9s %12s\n", "server", "round", "p50 ms", "p99 ms", "unanswered");
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < 2; ++k) {
      auto& s = servers[(round + k) % 2];
      const figures f = run_siege(s.port, 300, std::chrono::seconds(seconds));
      std::printf("%-22s %6d %9.2f %9.2f %5zu of %zu\n", s.name, round + 1, f.p50, f.p99,
                  f.failures, f.failures + f.answers);
      std::fflush(stdout);
      std::this_thread::sleep_for(1500ms);
    }
  }
  for (auto& s : servers) s.process->signal(SIGTERM);
  for (auto& s : servers) s.process->wait_exit();
  return 0;
}
