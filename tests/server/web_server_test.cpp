/*
 * Runs the web server on a real port and asks it for pages over TLS, then compares the replies and
 * the log lines with what is expected. The fixture gives its tests a content folder and a running
 * server over it. The later tests handle web_server objects themselves, because they look at
 * starting and stopping: start() returns an empty string on success and otherwise a message that
 * says what is wrong. A client is made only after a start, since it needs the port of the running
 * server.
 */
#include "server/web_server.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/server/test_pki.h"
#include "tests/server/test_site.h"

namespace {

using pelmo_test::shared_pki;

// The folder comes first because the server reads from it: it is there before the server starts
// and is removed only after the server has been destroyed.
struct web_server_fixture : ::testing::Test {
  pelmo_test::content_folder folder;
  pelmo_test::running_server web{folder.content};
};

TEST_F(web_server_fixture, answers_the_three_routes_over_verified_tls) {
  auto client = pelmo_test::verified_client(web.port());

  const auto date = client->Get("/date.php");
  // The result is empty when no reply came at all, so this must stop the test before the result is
  // dereferenced.
  ASSERT_TRUE(date) << httplib::to_string(date.error());
  EXPECT_EQ(date->status, 200);
  // The time itself changes, so only its form is checked, as in "2026/12/23 18:00:00". regex_match
  // needs the whole body to fit, so even a line break at the end would fail.
  EXPECT_TRUE(std::regex_match(date->body, std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})")))
      << date->body;
  EXPECT_EQ(date->get_header_value("Cache-Control"), "no-store");

  const auto png = client->Get("/app/pelmo.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->status, 200);
  EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(png->body, pelmo_test::tiny_png());

  const auto txt = client->Get("/app/pelmo.txt");
  ASSERT_TRUE(txt);
  EXPECT_EQ(txt->status, 200);
  EXPECT_EQ(txt->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(txt->body, pelmo_test::promotion_text);
}

// Some targets are near misses of a real name: "pelmoXpng" would pass if the dot were taken as a
// wildcard, and "pelmo.png%00" if the name were cut at the decoded NUL.
TEST_F(web_server_fixture, other_paths_and_traversal_attempts_are_not_found) {
  auto client = pelmo_test::verified_client(web.port());
  // The client sends these targets as written; the server decodes %2e.
  for (const char* target :
       {"/", "/index.html", "/app/", "/app/../secret.txt", "/app/%2e%2e/secret.txt",
        "/app/%2e%2e/x", "/app/..%2fsecret.txt", "/app/pelmo.txt/../../etc/passwd",
        "/app/../content/pelmo.txt", "/app/pelmo%2etxt/..", "/content/pelmo.txt",
        "/app/pelmo.png%00", "/app/pelmoXpng", "/date.php/../app/pelmo.txt"}) {
    const auto r = client->Get(target);
    ASSERT_TRUE(r) << target;
    EXPECT_EQ(r->status, 404) << target;
    // A status of 404 does not show what came with it, so the body is searched too.
    EXPECT_EQ(r->body.find("not for the web"), std::string::npos) << target;
  }
}

TEST_F(web_server_fixture, logs_one_line_per_request_with_method_path_and_status) {
  auto client = pelmo_test::verified_client(web.port());
  ASSERT_TRUE(client->Get("/date.php"));
  ASSERT_TRUE(client->Get("/app/%2e%2e/x"));
  ASSERT_TRUE(client->Post("/date.php", "", "text/plain"));
  // A decoded line break must not start a forged log line.
  ASSERT_TRUE(client->Get("/app/x%0aGET%20/date.php%20200"));

  // Paths are logged decoded, so "%2e%2e" appears as "..". A decoded line break or space is
  // written as \x0a or \x20, which keeps each request on one line of three parts parted by spaces.
  const std::vector<std::string> expected = {"GET /date.php 200", "GET /app/../x 404",
                                             "POST /date.php 405",
                                             "GET /app/x\\x0aGET\\x20/date.php\\x20200 404"};
  EXPECT_EQ(web.log_lines(), expected);
}

TEST(web_server, refuses_to_start_without_a_usable_certificate_or_content) {
  const auto& pki = shared_pki();
  pelmo_test::content_folder folder;
  struct bad_case {
    std::filesystem::path cert, key, content;
    const char* message_part;
  };
  // Each case spoils one thing and leaves the rest usable, so the message must come from that one
  // check. In the mismatch case both files can be read, and only their belonging together fails.
  const bad_case cases[] = {
      {pki.dir / "missing.pem", pki.server_key, folder.content, "cannot read the certificate"},
      {pki.server_cert, pki.dir / "missing.key", folder.content, "cannot read the key"},
      {pki.server_cert, pki.other_key, folder.content, "not a valid PEM pair"},   // mismatch
      {pki.server_key, pki.server_cert, folder.content, "not a valid PEM pair"},  // swapped
      {pki.server_cert, pki.server_key, folder.top / "nowhere", "is not a folder"},
  };
  for (const bad_case& c : cases) {
    server::web_server web(pelmo_test::server_options_for(c.content, c.cert, c.key), {});
    const std::string problem = web.start();
    EXPECT_NE(problem.find(c.message_part), std::string::npos) << "got: " << problem;
  }
}

TEST(web_server, a_port_in_use_is_reported) {
  pelmo_test::content_folder folder;
  pelmo_test::running_server first{folder.content};
  auto o = pelmo_test::server_options_for(folder.content);
  // The port is taken from the first server while it runs, and that server stays alive to the end
  // of the test, so the port is surely taken.
  o.port = first.port();
  server::web_server second(o, {});
  EXPECT_NE(second.start().find("cannot listen"), std::string::npos);
}

TEST(web_server, stops_and_frees_its_port) {
  pelmo_test::content_folder folder;
  server::web_server web(pelmo_test::server_options_for(folder.content), {});
  ASSERT_EQ(web.start(), "");
  auto client = pelmo_test::verified_client(web.port());
  ASSERT_TRUE(client->Get("/date.php"));
  web.stop();

  // A new client has to connect afresh, so an old connection kept open cannot answer for the
  // stopped server.
  EXPECT_FALSE(pelmo_test::verified_client(web.port())->Get("/date.php"));
}

}  // namespace
