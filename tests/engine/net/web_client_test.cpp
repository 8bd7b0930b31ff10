// web_client against the real maker's server on loopback, with the test CA.
#include "engine/net/web_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "tests/server/test_pki.h"
#include "tests/server/test_site.h"

namespace {

using namespace std::chrono_literals;
using pelmo_test::shared_pki;

// A loopback port that takes connections into its backlog and never answers.
class silent_port {
 public:
  // The address is zero-filled, so bind asks for port 0 and the system picks a free one. The three
  // calls rely on the left-to-right order of ||: bind, then listen, then getsockname, which writes
  // the chosen port back into the same struct. As accept is never called, the system still
  // completes the TCP connection, and a client hangs later, waiting for the first TLS reply.
  silent_port() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), size) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
      throw std::runtime_error("cannot listen on loopback");
    }
    port_ = ntohs(a.sin_port);
  }
  ~silent_port() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port on which nothing listens: bound once, then let go.
int closed_port() {
  silent_port p;
  return p.port();
}

// An HTTPS server with the test certificate whose every answer is a 500.
class failing_server {
 public:
  failing_server() : http_(shared_pki().server_cert.c_str(), shared_pki().server_key.c_str()) {
    // The pattern matches every path, so a test can ask for any address and still get the 500.
    http_.Get(".*", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    http_.set_keep_alive_timeout(1);  // so that stopping does not wait long
    // Binding happens before the thread starts, so the port is known when the constructor returns.
    // listen_after_bind blocks until the server is stopped and needs its own thread; the
    // constructor then waits until the server is running, so no request or stop can come too
    // early.
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::yield();
  }
  ~failing_server() {
    // Stop must come before join, because the thread ends only when listening does. Destroying a
    // thread that is still joinable would terminate the program.
    http_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::SSLServer http_;
  int port_ = 0;
  std::thread thread_;
};

// A server on loopback, HTTPS with the test certificate or plain HTTP, whose
// every path answers 302 to the address `redirect_to` gives for it; each
// request it gets is counted.
class redirecting_server {
 public:
  using target = std::function<std::string(const std::string& path)>;
  explicit redirecting_server(bool tls, target redirect_to)
      : http_(tls ? std::unique_ptr<httplib::Server>(std::make_unique<httplib::SSLServer>(
                        shared_pki().server_cert.c_str(), shared_pki().server_key.c_str()))
                  : std::make_unique<httplib::Server>()),
        scheme_(tls ? "https" : "http") {
    // redirect_to is captured by copy because the constructor's parameter is gone by the time
    // requests arrive. The count goes up before the answer is set, so a client that has its answer
    // has already been counted.
    http_->Get(".*", [this, redirect_to](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      res.set_redirect(redirect_to(req.path), 302);
    });
    http_->set_keep_alive_max_count(1);  // so that stopping does not wait long
    port_ = http_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    while (!http_->is_running()) std::this_thread::yield();
  }
  ~redirecting_server() {
    http_->stop();
    thread_.join();
  }
  std::string url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Atomic because the server's threads write it while the test's thread reads it.
  std::atomic<int> requests{0};

 private:
  std::unique_ptr<httplib::Server> http_;
  std::string scheme_;
  int port_ = 0;
  std::thread thread_;
};

// Every result a request gave, with the thread that delivered it.
struct outcome {
  std::vector<engine::web_result> results;
  std::vector<std::thread::id> threads;
  // The returned completion points back at this object, so the outcome must stay in place until
  // the request has completed, been cancelled or gone with its client. Both vectors grow together:
  // threads[i] belongs to results[i].
  engine::web_completion record() {
    return [this](const engine::web_result& r) {
      results.push_back(r);
      threads.push_back(std::this_thread::get_id());
    };
  }
};

struct web_client_fixture : ::testing::Test {
  // Declaration order matters: the server is built from the folder's content, so the folder comes
  // first. Destruction runs in reverse, so the client goes before the server it talks to, and the
  // folder goes last.
  pelmo_test::content_folder folder;
  pelmo_test::running_server web{folder.content};
  engine::web_client client;

  void SetUp() override {
    engine::set_log_echo(false);
    engine::take_log_lines();
    // Makes the client accept certificates signed by the test CA; without it every request to the
    // test server would fail its certificate check.
    client.set_ca_file(shared_pki().ca_file.string());
  }

  engine::web_result fetch_text(const std::string& url) { return fetch(url, false); }
  engine::web_result fetch_bytes(const std::string& url) { return fetch(url, true); }

  // Turns the callback interface into a plain call: starts one request, then lets wait_idle
  // deliver the completion on this thread. The checks are EXPECT because ASSERT needs a function
  // returning void, so an empty default result is returned when nothing was delivered.
  engine::web_result fetch(const std::string& url, bool bytes) {
    outcome o;
    bytes ? client.get_bytes(url, o.record()) : client.get_text(url, o.record());
    EXPECT_TRUE(client.wait_idle(20s)) << url;
    EXPECT_EQ(o.results.size(), 1u) << url;
    return o.results.empty() ? engine::web_result{} : o.results.front();
  }
};

TEST_F(web_client_fixture, fetches_the_date_the_picture_and_the_promotion_text) {
  const auto date = fetch_text(web.url("/date.php"));
  EXPECT_TRUE(date.ok) << date.error;
  EXPECT_EQ(date.status, 200);
  EXPECT_EQ(date.error, "");
  EXPECT_TRUE(std::regex_match(date.body, std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})")))
      << date.body;

  const auto picture = fetch_bytes(web.url("/app/pelmo.png"));
  EXPECT_TRUE(picture.ok) << picture.error;
  const std::string& png = pelmo_test::tiny_png();
  // The sizes must match before the bytes are compared: this form of std::equal takes no end for
  // the second range and would read past a shorter one.
  ASSERT_EQ(picture.bytes().size(), png.size());
  EXPECT_TRUE(std::equal(picture.bytes().begin(), picture.bytes().end(),
                         reinterpret_cast<const std::uint8_t*>(png.data())));

  const auto text =
      fetch_text("https://localhost:" + std::to_string(web.port()) + "/app/pelmo.txt");
  EXPECT_TRUE(text.ok) << text.error;
  EXPECT_EQ(text.body, pelmo_test::promotion_text);
}

TEST_F(web_client_fixture, completions_run_only_in_poll_on_the_owners_thread) {
  outcome o;
  client.get_text(web.url("/date.php"), o.record());
  client.get_text(web.url("/app/pelmo.txt"), o.record());
  EXPECT_EQ(client.in_flight(), 2u);
  // Even when both transfers are done, nothing may be delivered while the owner only sleeps; the
  // empty results below show that delivery waits for the owner's call.
  std::this_thread::sleep_for(300ms);  // long enough for both to finish on the worker
  EXPECT_TRUE(o.results.empty());
  ASSERT_TRUE(client.wait_idle(20s));
  EXPECT_EQ(client.in_flight(), 0u);
  ASSERT_EQ(o.results.size(), 2u);
  EXPECT_EQ(o.threads[0], std::this_thread::get_id());
  EXPECT_EQ(o.threads[1], std::this_thread::get_id());
  client.poll();
  EXPECT_EQ(o.results.size(), 2u);  // each completes once
}

// Failures come in two kinds. With an HTTP answer such as 404 or 500, ok is false but the status
// is kept; with no usable answer the status is 0. Both carry an error text, so a caller can test
// ok alone.
TEST_F(web_client_fixture, every_kind_of_failure_is_a_failure_result) {
  failing_server broken;
  // Serves the same content as the good server but with the other certificate, so only the
  // certificate can explain why this request fails.
  pelmo_test::running_server impostor{
      folder.content, {}, shared_pki().other_cert, shared_pki().other_key};
  struct failure_case {
    std::string url;
    long status;  // 0: no answer
  };
  // The dots in the second address are percent-encoded, and the server's log shows them decoded as
  // "..", so the request did reach the server and was refused there. The file address names a file
  // in the test's own folder, so a failure there is about the scheme.
  const std::vector<failure_case> cases = {
      {web.url("/app/missing.png"), 404},
      {web.url("/app/%2e%2e/secret.txt"), 404},
      {broken.url("/date.php"), 500},
      {"https://127.0.0.1:" + std::to_string(closed_port()) + "/date.php", 0},  // refused
      {impostor.url("/date.php"), 0},  // signed by a CA the client does not trust
      {"file://" + (folder.top / "secret.txt").string(), 0},
      {"ftp://127.0.0.1/secret.txt", 0},
      {"not an address", 0},
  };
  for (const failure_case& c : cases) {
    const auto r = fetch_text(c.url);
    EXPECT_FALSE(r.ok) << c.url;
    EXPECT_EQ(r.status, c.status) << c.url;
    EXPECT_FALSE(r.error.empty()) << c.url;
    EXPECT_EQ(r.body.find("not for the web"), std::string::npos) << c.url;
  }
  // The 404s are the server's own answers, the traversal attempt included.
  const std::vector<std::string> served = {"GET /app/missing.png 404",
                                           "GET /app/../secret.txt 404"};
  // The whole list is compared, so the test also fails if any of the other six addresses reached
  // this server.
  EXPECT_EQ(web.log_lines(), served);
}

// A redirect is followed only to another https address, so an answer is
// never taken from a server whose identity was not checked. Pictures and
// texts alike.
TEST_F(web_client_fixture, redirects_are_followed_only_to_https) {
  // Sends each path on to the same path on the real HTTPS server, so a request that starts here
  // can still end well.
  redirecting_server plain(false, [this](const std::string& path) { return web.url(path); });
  const std::map<std::string, std::string> secure_routes = {
      {"/date-elsewhere", web.url("/date.php")},         {"/picture-elsewhere", web.url("/app/pelmo.png")},
      {"/date-plain", plain.url("/date.php")},           {"/picture-plain", plain.url("/app/pelmo.png")},
      {"/text-plain", plain.url("/app/pelmo.txt")},
  };
  // Looks paths up with at(), which throws for one not in the map. The map is captured by
  // reference and declared earlier, so it outlives the server that reads it.
  redirecting_server secure(true, [&](const std::string& path) { return secure_routes.at(path); });
  // Adds one more step: /date.php here leads to /date-plain on the secure server, which leads to
  // the plain one. The rule must therefore hold at every step and not just the first.
  redirecting_server hop(true, [&](const std::string&) { return secure.url("/date-plain"); });
  struct redirect_case {
    std::string url;
    bool bytes;
    bool followed;
  };
  const std::vector<redirect_case> cases = {
      {secure.url("/date-elsewhere"), false, true},
      {secure.url("/picture-elsewhere"), true, true},
      {plain.url("/date.php"), false, true},  // a plain address sent on to https
      {secure.url("/date-plain"), false, false},
      {secure.url("/picture-plain"), true, false},
      {secure.url("/text-plain"), false, false},
      {hop.url("/date.php"), false, false},  // https, https, then http
  };
  for (const redirect_case& c : cases) {
    SCOPED_TRACE(c.url);
    // The count is compared with its value before this request because the third case asks the
    // plain server on purpose and leaves the counter above zero for the later ones.
    const int plain_before = plain.requests;
    const auto r = c.bytes ? fetch_bytes(c.url) : fetch_text(c.url);
    EXPECT_EQ(r.ok, c.followed) << r.error;
    if (!c.followed) {
      EXPECT_EQ(plain.requests, plain_before);  // the plain server was never asked
      // The error must speak of the redirect; otherwise a failure for some other reason, such as a
      // bad certificate, would pass as the expected one.
      EXPECT_NE(r.error.find("redirect"), std::string::npos) << r.error;
    }
  }
}

TEST_F(web_client_fixture, the_system_authorities_do_not_trust_the_test_server) {
  // A fresh client that is never given the test CA, unlike the fixture's. The same address
  // succeeds elsewhere with the fixture's client, so trust is the only difference.
  engine::web_client plain;
  outcome o;
  plain.get_text(web.url("/date.php"), o.record());
  ASSERT_TRUE(plain.wait_idle(20s));
  ASSERT_EQ(o.results.size(), 1u);
  EXPECT_FALSE(o.results[0].ok);
  EXPECT_NE(o.results[0].error.find("certificate"), std::string::npos) << o.results[0].error;
}

TEST_F(web_client_fixture, answers_over_the_size_limit_fail_and_pictures_may_be_larger) {
  // 2u << 20 is 2,097,152 bytes. Both files get the same size, so the differing results show that
  // texts and pictures have separate limits, with this size between them.
  const std::string two_mib(2u << 20, 'x');
  std::ofstream(folder.app / "pelmo.txt", std::ios::trunc) << two_mib;
  std::ofstream(folder.app / "pelmo.png", std::ios::trunc) << two_mib;

  const auto text = fetch_text(web.url("/app/pelmo.txt"));
  EXPECT_FALSE(text.ok);
  EXPECT_NE(text.error.find("larger than"), std::string::npos) << text.error;

  const auto picture = fetch_bytes(web.url("/app/pelmo.png"));
  EXPECT_TRUE(picture.ok) << picture.error;
  EXPECT_EQ(picture.body.size(), two_mib.size());
}

// Covers a request that cannot finish and one that may already have finished on the worker. Either
// can be cancelled as long as its completion has not been delivered, and both share one outcome
// that must stay empty.
TEST_F(web_client_fixture, a_cancelled_request_never_completes) {
  silent_port silent;
  outcome kept, dropped;
  const auto slow =
      client.get_text("https://127.0.0.1:" + std::to_string(silent.port()) + "/", dropped.record());
  const auto quick = client.get_text(web.url("/date.php"), dropped.record());
  client.get_text(web.url("/app/pelmo.txt"), kept.record());
  EXPECT_TRUE(client.cancel(slow));
  EXPECT_TRUE(client.cancel(quick));
  // Cancel returns true only when it removed something: a second cancel, an unknown id and,
  // further down, a completed request all give false.
  EXPECT_FALSE(client.cancel(quick));
  EXPECT_FALSE(client.cancel(987654));
  // Three were started and two cancelled. Cancelled requests leave the count at once, so wait_idle
  // does not wait for the silent port.
  EXPECT_EQ(client.in_flight(), 1u);
  ASSERT_TRUE(client.wait_idle(20s));
  // Gives a late result time to arrive, and the poll after it would deliver one that had slipped
  // through.
  std::this_thread::sleep_for(100ms);
  client.poll();
  EXPECT_TRUE(dropped.results.empty());
  ASSERT_EQ(kept.results.size(), 1u);
  EXPECT_FALSE(client.cancel(kept.results[0].id));  // already completed
}

TEST_F(web_client_fixture, a_server_that_never_answers_times_out_and_waiting_has_a_limit) {
  silent_port silent;
  const std::string url = "https://127.0.0.1:" + std::to_string(silent.port()) + "/date.php";
  outcome o;
  const auto waiting = client.get_text(url, o.record());
  // Running out of time is only reported: the request stays in flight and can still complete or be
  // cancelled.
  EXPECT_FALSE(client.wait_idle(200ms));
  EXPECT_EQ(client.in_flight(), 1u);
  EXPECT_TRUE(o.results.empty());
  // Without this the old request would still count as in flight, and the wait inside fetch below
  // would wait for it too.
  client.cancel(waiting);

  // Short limits bring the failure well within the 20 s that fetch waits. The port does accept the
  // connection, so the time runs out while waiting for an answer.
  client.set_timeouts(200ms, 400ms);
  const auto r = fetch_text(url);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.find("timeout") != std::string::npos ||
              r.error.find("timed out") != std::string::npos)
      << r.error;
}

TEST_F(web_client_fixture, a_destroyed_client_drops_what_is_in_flight_without_waiting) {
  silent_port silent;
  outcome o;
  const auto started = std::chrono::steady_clock::now();
  {
    // The inner block ends the client's life while both requests are open. The outcome is declared
    // outside it, so a completion run during destruction would be seen in the check below.
    engine::web_client doomed;
    doomed.get_text("https://127.0.0.1:" + std::to_string(silent.port()) + "/", o.record());
    // This one can finish quickly on the worker, but without a poll its result is dropped like the
    // other.
    doomed.get_text(web.url("/date.php"), o.record());
  }
  EXPECT_TRUE(o.results.empty());
  // Well under the 15 s transfer limit: the worker does not finish transfers first.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST_F(web_client_fixture, a_completion_that_throws_is_logged_and_the_others_still_run) {
  outcome o;
  // The exception must not leave wait_idle, or the test would end there. It is caught around the
  // single completion, so the second one is still delivered and the log gets exactly one line.
  client.get_text(web.url("/date.php"),
                  [](const engine::web_result&) { throw std::runtime_error("bad reply"); });
  client.get_text(web.url("/app/pelmo.txt"), o.record());
  ASSERT_TRUE(client.wait_idle(20s));
  EXPECT_EQ(o.results.size(), 1u);
  const auto lines = engine::take_log_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, engine::log_level::error);
  EXPECT_NE(lines[0].text.find("bad reply"), std::string::npos);
}

TEST_F(web_client_fixture, a_completion_may_start_the_next_request) {
  outcome o;
  // The new request is added while completions are being delivered, so delivery must cope with the
  // client changing under it. wait_idle has to count it as well: it may return true only after the
  // picture has arrived, or the results would still be empty.
  client.get_text(web.url("/date.php"), [&](const engine::web_result&) {
    client.get_bytes(web.url("/app/pelmo.png"), o.record());
  });
  ASSERT_TRUE(client.wait_idle(20s));
  ASSERT_EQ(o.results.size(), 1u);
  EXPECT_TRUE(o.results[0].ok);
}

}  // namespace
