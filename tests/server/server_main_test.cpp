// The pelmo-server program as scripts run it: started with options, read
// for its port, stopped with a signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tests/server/server_process.h"
#include "tests/server/test_pki.h"
#include "tests/server/test_site.h"

namespace {

using pelmo_test::server_process;

// Gives each test its own content folder, while the certificates are made once and shared by the
// whole test program.
struct server_main_fixture : ::testing::Test {
  const pelmo_test::test_pki& pki = pelmo_test::shared_pki();
  pelmo_test::content_folder folder;

  // Builds a complete, working command line and puts the extra options last. A case can therefore
  // repeat --cert or --key, and the test then relies on the later value being the one used. Port 0
  // asks the system for a free port.
  std::vector<std::string> args(std::vector<std::string> more) const {
    std::vector<std::string> a = {"--port",    "0",
                                  "--cert",    pki.server_cert.string(),
                                  "--key",     pki.server_key.string(),
                                  "--content", folder.content.string()};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }
};

TEST_F(server_main_fixture, prints_its_port_serves_logs_and_stops_cleanly_on_a_signal) {
  for (const int stop_signal : {SIGTERM, SIGINT}) {
    server_process p(args({"--now", "2026-12-23 18:00:00", "--frozen"}));
    const std::string listening = p.wait_for_line("listening on ");
    ASSERT_FALSE(listening.empty()) << p.err();
    // The prefix "listening on " is 13 characters long, so the number has to follow it directly
    // for stoi to read the port.
    const int port = std::stoi(listening.substr(13));

    const auto date = pelmo_test::verified_client(port, "localhost")->Get("/date.php");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->body, "2026/12/23 18:00:00");
    // wait_for_line goes on after the last line it returned, so lines must be awaited in the order
    // they are printed.
    EXPECT_EQ(p.wait_for_line("GET "), "GET /date.php 200");

    p.signal(stop_signal);
    // wait_exit returns -1 for a program killed by a signal, so 0 shows that the signal was
    // handled. It also drains both pipes, which is why the output is searched only afterwards.
    EXPECT_EQ(p.wait_exit(), 0) << p.err();
    EXPECT_NE(p.out().find(stop_signal == SIGTERM ? "stopped on SIGTERM" : "stopped on SIGINT"),
              std::string::npos)
        << p.out();
  }
}

TEST_F(server_main_fixture, bad_options_and_unusable_files_end_with_a_message) {
  struct bad_case {
    std::vector<std::string> args;
    const char* message_part;
  };
  // The --cert case is written out in full because args() would supply that option. The last case
  // pairs the server's certificate with a key from another certificate.
  const std::vector<bad_case> cases = {
      {args({"--bogus"}), "unknown option: --bogus"},
      {args({"--now", "2026-12-23"}), "--now must be"},
      {{"--port", "0", "--key", pki.server_key.string()}, "--cert is required"},
      {args({"--cert", (pki.dir / "absent.pem").string()}), "cannot read the certificate"},
      {args({"--key", pki.other_key.string()}), "not a valid PEM pair"},
  };
  for (const bad_case& c : cases) {
    server_process p(c.args);
    EXPECT_NE(p.wait_exit(), 0) << c.message_part;
    EXPECT_NE(p.err().find(c.message_part), std::string::npos) << p.err();
    EXPECT_EQ(p.out().find("listening on"), std::string::npos);
  }
}

}  // namespace
