// The server's limits as a client meets them on the wire: raw bytes over
// TLS from chosen loopback addresses, against a server whose deadlines are
// cut to fractions of a second so that each is seen passing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/web_server.h"
#include "tests/server/raw_client.h"
#include "tests/server/test_site.h"

namespace {

using namespace std::chrono_literals;
using pelmo_test::raw_client;
using clock_type = std::chrono::steady_clock;

const std::string date_request = "GET /date.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

server::server_options quick_options(const std::filesystem::path& content) {
  auto o = pelmo_test::server_options_for(content);
  o.limits.header_timeout = 600ms;
  o.limits.idle_timeout = 400ms;
  o.limits.max_connections_per_address = 4;
  o.limits.max_connections = 12;
  o.limits.threads = 2;
  return o;
}

struct limits_fixture : ::testing::Test {
  pelmo_test::content_folder folder;
  pelmo_test::running_server web{quick_options(folder.content)};

  std::unique_ptr<raw_client> connect(std::string source = "127.0.0.1", bool tls = true) {
    return std::make_unique<raw_client>(web.port(), raw_client::settings{source, tls, 0, 3000ms});
  }
  // The date answers a fresh client from an address of its own.
  bool date_answers(const char* source = "127.0.0.2") {
    auto c = connect(source);
    const auto r = c->ask(date_request);
    return r && r->status == 200;
  }
};

TEST_F(limits_fixture, one_range_is_served_as_a_part_and_many_as_the_whole_file) {
  const std::string& png = pelmo_test::tiny_png();
  const std::string size = std::to_string(png.size());
  struct range_case {
    std::string range;
    int status;
    std::string content_range, body;
  };
  std::string many = "bytes=0-";
  for (int i = 0; i < 500; ++i) many += ",0-";
  const range_case cases[] = {
      {"bytes=0-7", 206, "bytes 0-7/" + size, png.substr(0, 8)},
      {"bytes=-4", 206,
       "bytes " + std::to_string(png.size() - 4) + "-" + std::to_string(png.size() - 1) + "/" +
           size,
       png.substr(png.size() - 4)},
      {many, 200, "", png},
      {"bytes=5000-", 416, "bytes */" + size, "Range Not Satisfiable\n"},
  };
  auto c = connect();
  for (const range_case& rc : cases) {
    const auto r =
        c->ask("GET /app/pelmo.png HTTP/1.1\r\nHost: x\r\nRange: " + rc.range + "\r\n\r\n");
    ASSERT_TRUE(r) << rc.range.substr(0, 20);
    EXPECT_EQ(r->status, rc.status) << rc.range.substr(0, 20);
    EXPECT_EQ(r->header("Content-Range"), rc.content_range);
    EXPECT_EQ(r->body, rc.body);
  }
  const auto head = c->ask("HEAD /app/pelmo.png HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->header("Content-Length"), size);
  EXPECT_EQ(head->header("Accept-Ranges"), "bytes");
  EXPECT_EQ(head->body, "");
  EXPECT_TRUE(date_answers("127.0.0.1"));  // the connection stayed usable throughout
}

TEST_F(limits_fixture, refuses_tls_before_1_2) {
  struct version_case {
    int version;
    bool accepted;
  };
  for (const version_case v : {version_case{TLS1_VERSION, false},
                               {TLS1_1_VERSION, false},
                               {TLS1_2_VERSION, true},
                               {TLS1_3_VERSION, true}}) {
    raw_client c(web.port(), {"127.0.0.1", true, v.version, 3000ms});
    EXPECT_EQ(c.connected(), v.accepted) << std::hex << v.version;
    if (v.accepted) {
      EXPECT_TRUE(c.ask(date_request));
    }
  }
}

TEST_F(limits_fixture, oversized_requests_get_431_and_are_cut_off_after_a_few_kilobytes) {
  struct flood_case {
    const char* what;
    std::string start, repeated;
  };
  const flood_case cases[] = {
      {"a request line without end", "GET /", std::string(4096, 'a')},
      {"endless small headers", "GET /date.php HTTP/1.1\r\n", "X-A: b\r\n"},
      {"one huge Range", "GET /app/pelmo.png HTTP/1.1\r\nRange: bytes=0-", ",0-"},
  };
  for (const flood_case& f : cases) {
    auto c = connect();
    std::size_t sent = c->send(f.start);
    std::string block;
    while (block.size() < 64 * 1024) block += f.repeated;
    // Up to 64 MiB, stopping as soon as the server has shut the door.
    for (int i = 0; i < 1024 && c->connected(); ++i) {
      sent += c->send(block);
      if (i == 0) {
        const auto r = c->read_reply();
        ASSERT_TRUE(r) << f.what;
        EXPECT_EQ(r->status, 431) << f.what;
        EXPECT_EQ(r->header("Connection"), "close") << f.what;
      }
    }
    EXPECT_TRUE(c->ended_by_server()) << f.what;
    // Whatever the socket buffers held, far less than was offered.
    EXPECT_LT(sent, 32u << 20) << f.what;
  }
  const auto lines = web.log_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 7), "GET /aa");
  EXPECT_EQ(lines[0].substr(lines[0].size() - 7), "... 431");
  EXPECT_EQ(lines[1], "GET /date.php 431");
  EXPECT_EQ(lines[2], "GET /app/pelmo.png 431");
}

TEST_F(limits_fixture, a_request_with_a_body_is_answered_and_its_body_never_read_as_a_request) {
  auto c = connect();
  const std::string smuggled = "GET /app/pelmo.txt HTTP/1.1\r\nHost: x\r\n\r\n";
  const auto r = c->ask("POST /date.php HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n" +
                        smuggled + smuggled);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 405);
  EXPECT_EQ(r->header("Allow"), "GET, HEAD");
  EXPECT_EQ(r->header("Connection"), "close");
  // More body bytes go nowhere; the connection ends without a second reply.
  c->send(std::string(256 * 1024, 'x'));
  EXPECT_FALSE(c->read_reply());
  EXPECT_TRUE(c->ended_by_server());

  // Chunked bodies likewise, even on a GET.
  auto chunked = connect();
  const auto g =
      chunked->ask("GET /date.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
                   std::string("20\r\n") + smuggled.substr(0, 32) + "\r\n");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->status, 200);
  EXPECT_FALSE(chunked->read_reply());
  EXPECT_EQ(web.log_lines(), (std::vector<std::string>{"POST /date.php 405", "GET /date.php 200"}));
}

TEST_F(limits_fixture, malformed_requests_are_logged_once_escaped_and_the_connection_closed) {
  auto c = connect();
  const auto r = c->ask(
      "G\033E\007T /date.php HTTP/1.1\r\nX-Forged: GET /app/pelmo.png 200\r\n"
      "GET /date.php HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400);
  EXPECT_TRUE(c->ended_by_server());
  EXPECT_EQ(web.log_lines(), std::vector<std::string>{"G\\x1bE\\x07T /date.php 400"});
}

TEST_F(limits_fixture, a_slow_client_is_cut_off_at_the_header_deadline_however_steadily_it_sends) {
  auto slow = connect();
  ASSERT_TRUE(slow->connected());
  const auto start = clock_type::now();
  slow->send("GET /date.php HTTP/1.1\r\n");
  // A header line every 100 ms: each resets no deadline.
  for (int i = 0; i < 30 && slow->connected(); ++i) {
    std::this_thread::sleep_for(100ms);
    slow->send("X-Slow: " + std::to_string(i) + "\r\n");
  }
  EXPECT_TRUE(slow->ended_by_server());
  const auto took = clock_type::now() - start;
  EXPECT_LT(took, 2500ms);  // well before its three seconds of trickling end
  EXPECT_EQ(web.log_lines(), std::vector<std::string>{"GET /date.php 408"});

  // A client that never starts TLS is dropped by the same deadline.
  auto mute = connect("127.0.0.1", false);
  ASSERT_TRUE(mute->connected());
  EXPECT_TRUE(mute->ended_by_server());
}

TEST_F(limits_fixture, an_idle_keep_alive_connection_is_closed_after_the_idle_timeout) {
  auto c = connect();
  ASSERT_TRUE(c->ask(date_request));
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(c->ask(date_request));  // still open within the idle time
  EXPECT_TRUE(c->ended_by_server());  // and closed when it passes
}

TEST_F(limits_fixture, connections_are_capped_per_address_and_in_all) {
  std::vector<std::unique_ptr<raw_client>> held;
  for (int i = 0; i < 4; ++i) held.push_back(connect("127.0.0.1"));
  for (auto& c : held) ASSERT_TRUE(c->connected());
  // The fifth from one address is closed before its handshake...
  EXPECT_FALSE(connect("127.0.0.1")->connected());
  // ...while another address is served.
  EXPECT_TRUE(date_answers("127.0.0.2"));

  for (int i = 0; i < 8; ++i) held.push_back(connect("127.0.0." + std::to_string(10 + i)));
  for (auto& c : held) ASSERT_TRUE(c->connected());
  EXPECT_EQ(web.server().open_connections(), 12u);
  EXPECT_FALSE(date_answers("127.0.0.3"));  // past the total

  held.resize(11);
  for (int tries = 0; tries < 100 && web.server().open_connections() > 11; ++tries) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(date_answers("127.0.0.3"));
}

TEST_F(limits_fixture, stops_at_once_whatever_its_clients_are_doing) {
  std::vector<std::unique_ptr<raw_client>> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(connect("127.0.0." + std::to_string(20 + i)));
    clients.back()->send("GET /date.php HTTP/1.1\r\nX-Slow: ");
    clients.push_back(connect("127.0.0." + std::to_string(20 + i), false));
  }
  auto reader = connect("127.0.0.30");
  reader->send("GET /app/pelmo.png HTTP/1.1\r\n\r\n");  // a reply never read

  const auto start = clock_type::now();
  web.server().stop();
  const auto took = std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
  std::printf("stop with %zu clients connected took %.1f ms\n", clients.size() + 1, took);
  EXPECT_LT(took, 3000.0);  // the aim is a few milliseconds; far below 1 s
  for (auto& c : clients) EXPECT_TRUE(c->ended_by_server());
}

}  // namespace

namespace {

// The reply deadline is about progress: a reader that keeps taking pieces
// gets the whole file however long that takes, one that stops taking them is
// cut off. The deadline is seconds long so that a reader (or the server)
// held off the processor for a moment on a busy machine is not taken for a
// stalled one; the steady reader's pauses make its whole reply last more
// than twice the deadline, and the stalled reader waits that whole time.
TEST(web_server_replies, a_large_file_reaches_a_slow_steady_reader_and_a_stalled_one_is_cut_off) {
  pelmo_test::content_folder folder;
  std::string big(32 << 20, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
  std::ofstream(folder.app / "pelmo.png", std::ios::binary | std::ios::trunc) << big;
  auto o = quick_options(folder.content);
  o.limits.reply_timeout = 2000ms;
  o.limits.idle_timeout = 2000ms;
  pelmo_test::running_server web{o};
  // Small buffers on the client's side, so that most of the file waits on
  // the server while the client reads; the wait only bounds a failing run.
  const raw_client::settings small{"127.0.0.1", true, 0, 10'000ms, 64 * 1024};

  raw_client stalled(web.port(), small);
  ASSERT_TRUE(stalled.send("GET /app/pelmo.png HTTP/1.1\r\n\r\n"));
  const auto stalled_since = clock_type::now();

  raw_client steady(web.port(), small);
  ASSERT_TRUE(steady.send("GET /app/pelmo.png HTTP/1.1\r\n\r\n"));
  const auto start = clock_type::now();
  // A TLS record holds at most 16 KB, so the file takes some 2048 reads,
  // each after a pause: over 4 s, whatever the machine's load.
  const auto r = steady.read_reply(2ms);
  ASSERT_TRUE(r);
  ASSERT_GT(clock_type::now() - start, 2 * o.limits.reply_timeout);
  EXPECT_EQ(r->body.size(), big.size());
  EXPECT_TRUE(r->body == big);

  // The stalled reader has read nothing for over two deadlines. Had the
  // server not cut it off, reading now would bring the rest of the file.
  ASSERT_GT(clock_type::now() - stalled_since, 2 * o.limits.reply_timeout);
  EXPECT_TRUE(stalled.ended_by_server());
  EXPECT_LT(stalled.dropped_bytes(), big.size());
}

}  // namespace

namespace {

// Connections that come and go by the hundred, each cut off by the server
// while its client still sends, and meanwhile new ones that say nothing yet:
// a connection is closed before its first byte only for its client's
// leaving or its deadline, never for a wake-up with nothing to read, which
// the churn of closing sockets hands to fresh ones.
TEST(web_server_connections, a_silent_connection_stays_open_while_others_come_and_go) {
  pelmo_test::content_folder folder;
  auto o = pelmo_test::server_options_for(folder.content);
  o.limits.threads = 8;  // more threads than cores: more events in flight
  o.limits.header_timeout = 10min;  // no deadline passes during the test
  pelmo_test::running_server web{o};

  std::atomic<bool> churning{true};
  std::vector<std::thread> churn;
  for (int i = 0; i < 4; ++i) {
    churn.emplace_back([&, i] {
      const raw_client::settings plain{"127.0.0." + std::to_string(40 + i), false, 0, 3000ms};
      const std::string junk(16 * 1024, 'x');
      while (churning) {
        // Bytes that start no handshake, still coming as the server closes.
        raw_client c(web.port(), plain);
        for (int n = 0; n < 64 && c.connected(); ++n) c.send(junk);
      }
    });
  }
  std::vector<std::unique_ptr<raw_client>> silent;
  for (int i = 0; i < 300; ++i) {
    const raw_client::settings quiet{"127.0.0." + std::to_string(50 + i % 5), false, 0, 3000ms};
    silent.push_back(std::make_unique<raw_client>(web.port(), quiet));
    std::this_thread::sleep_for(1ms);
  }
  churning = false;
  for (auto& t : churn) t.join();

  int unconnected = 0, closed = 0;
  for (auto& c : silent) {
    unconnected += !c->connected();
    c->set_wait(1ms);  // a wait that passes means the connection is still open
    closed += c->ended_by_server();
  }
  EXPECT_EQ(unconnected, 0);
  EXPECT_EQ(closed, 0);
}

}  // namespace
