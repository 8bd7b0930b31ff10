// The pelmo-server program under siege: every attack that took down or
// froze the server of old runs at once on loopback, each from an address of
// its own, bounded in count and time, while a player's date check (from yet
// another address) runs every 100 ms. The server must answer every check,
// hold its memory, log each request once and escaped, and stop on SIGTERM at
// once with attackers still connected. The latency figures are printed; the
// benchmark, not this test, holds the server to them.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/raw_client.h"
#include "tests/server/server_process.h"
#include "tests/server/test_pki.h"
#include "tests/server/test_site.h"

namespace {

using namespace std::chrono_literals;
using pelmo_test::raw_client;
using steady = std::chrono::steady_clock;

constexpr std::size_t picture_size = 132 * 1024;
constexpr std::size_t flood_limit = 64u << 20;  // what one flooding client offers at most
constexpr auto siege_time = 7s;

// A picture of the promoted app's size, and a promotion text that is a link
// pointing out of the content folder.
struct siege_content {
  pelmo_test::content_folder folder;
  std::string picture;
  siege_content() {
    std::mt19937 random(15);
    picture.resize(picture_size);
    for (char& c : picture) c = static_cast<char>(random());
    std::ofstream(folder.app / "pelmo.png", std::ios::binary | std::ios::trunc) << picture;
    std::filesystem::remove(folder.app / "pelmo.txt");
    std::filesystem::create_symlink("../../secret.txt", folder.app / "pelmo.txt");
  }
};

// What the attackers saw, gathered from their threads.
struct findings {
  std::mutex mutex;
  std::vector<std::string> faults;
  void fault(std::string what) {
    std::lock_guard lock(mutex);
    faults.push_back(std::move(what));
  }
};

raw_client::settings from(int last_octet, bool tls = true) {
  return {"127.0.0." + std::to_string(last_octet), tls, 0, 5000ms};
}

// Sends `start`, then `repeated` until `flood_limit` bytes or the server
// cuts the connection off; the server must answer `status` and cut it off.
void flood(int port, int source, const std::string& start, const std::string& repeated, int status,
           const char* what, findings& seen) {
  raw_client c(port, from(source));
  if (!c.connected()) return seen.fault(std::string(what) + ": no connection");
  std::string block;
  while (block.size() < 256 * 1024) block += repeated;
  std::size_t sent = c.send(start);
  bool answered = false;
  while (c.connected() && sent < flood_limit) {
    sent += c.send(block);
    if (!answered) {
      const auto r = c.read_reply();
      answered = true;
      if (!r || r->status != status) {
        seen.fault(std::string(what) + ": answered " + (r ? std::to_string(r->status) : "nothing"));
      }
    }
  }
  if (!c.ended_by_server() || sent >= flood_limit) {
    seen.fault(std::string(what) + ": not cut off after " + std::to_string(sent) + " bytes");
  }
}

TEST(server_under_siege, outlives_every_attack_answers_players_and_stops_at_once) {
  const auto& pki = pelmo_test::shared_pki();
  siege_content content;
  pelmo_test::server_process server({"--port", "0", "--cert", pki.server_cert.string(), "--key",
                                     pki.server_key.string(), "--content",
                                     content.folder.content.string()});
  const std::string listening = server.wait_for_line("listening on ");
  ASSERT_FALSE(listening.empty()) << server.err();
  const int port = std::stoi(listening.substr(13));

  findings seen;
  std::atomic<bool> siege_on{true};
  std::vector<std::thread> attackers;
  const auto start = steady::now();

  // Six at once, each again and again: a request with thousands of ranges of
  // the picture is served as the picture, once.
  std::string ranges = "bytes=0-";
  for (int i = 0; i < 2000; ++i) ranges += ",0-";
  for (int i = 0; i < 6; ++i) {
    attackers.emplace_back([&, i] {
      raw_client c(port, from(10 + i));
      for (int n = 0; n < 10 && siege_on; ++n) {
        const auto r =
            c.ask("GET /app/pelmo.png HTTP/1.1\r\nHost: x\r\nRange: " + ranges + "\r\n\r\n");
        if (!r || r->status != 200 || r->body != content.picture) {
          return seen.fault("many ranges: " + (r ? std::to_string(r->status) : "no answer"));
        }
      }
    });
  }
  // Four of each flood: a request line without end, endless small headers,
  // and a POST with a huge body whose bytes hold requests of their own.
  for (int i = 0; i < 4; ++i) {
    attackers.emplace_back([&, i] {
      flood(port, 20 + i, "GET /", std::string(1024, 'a'), 431, "endless line", seen);
    });
    attackers.emplace_back([&, i] {
      flood(port, 30 + i, "GET /date.php HTTP/1.1\r\n", "X-A: b\r\n", 431, "endless headers", seen);
    });
    attackers.emplace_back([&, i] {
      flood(port, 40 + i, "POST /date.php HTTP/1.1\r\nContent-Length: 1000000000\r\n\r\n",
            "GET /app/pelmo.png HTTP/1.1\r\n\r\n", 405, "huge body", seen);
    });
  }
  // Bytes a log must never carry raw, and the link out of the folder.
  attackers.emplace_back([&] {
    for (int n = 0; n < 10; ++n) {
      raw_client c(port, from(50));
      const auto bad = c.ask("G\033E\007T /date.php HTTP/1.1\r\nX: GET /forged 200\r\n\r\n");
      if (!bad || bad->status != 400) seen.fault("control bytes: not refused");
      raw_client d(port, from(51));
      const auto linked = d.ask("GET /app/pelmo.txt HTTP/1.1\r\n\r\n");
      if (!linked || linked->status != 404 ||
          linked->body.find("not for the web") != std::string::npos) {
        seen.fault("link out of the folder: served");
      }
    }
  });
  // Fifty slow clients (more than any thread pool), one header line every
  // 3 s, and sixty connections that never start TLS: all still connected
  // when the siege ends and the server is told to stop.
  std::vector<std::unique_ptr<raw_client>> slow, mute;
  for (int i = 0; i < 50; ++i) {
    slow.push_back(std::make_unique<raw_client>(port, from(60)));
    slow.back()->send("GET /date.php HTTP/1.1\r\n");
  }
  for (int i = 0; i < 60; ++i) mute.push_back(std::make_unique<raw_client>(port, from(61, false)));
  attackers.emplace_back([&] {
    for (int line = 0; siege_on; ++line) {
      for (int t = 0; t < 30 && siege_on; ++t) std::this_thread::sleep_for(100ms);
      for (auto& c : slow) c->send("X-Slow-" + std::to_string(line) + ": 1\r\n");
    }
  });

  // A player's date check every 100 ms, each on a fresh connection.
  std::vector<double> latencies_ms;
  int unanswered = 0;
  while (steady::now() - start < siege_time) {
    const auto asked = steady::now();
    raw_client player(port, from(2));
    const auto r = player.ask("GET /date.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const auto took = std::chrono::duration<double, std::milli>(steady::now() - asked).count();
    if (r && r->status == 200) {
      latencies_ms.push_back(took);
    } else {
      ++unanswered;
    }
    std::this_thread::sleep_until(asked + 100ms);
  }
  siege_on = false;
  for (auto& t : attackers) t.join();

  const long peak_kib = server.peak_memory_kib();
  std::sort(latencies_ms.begin(), latencies_ms.end());
  ASSERT_FALSE(latencies_ms.empty());
  const double p99 = latencies_ms[latencies_ms.size() * 99 / 100];
  std::printf(
      "siege: %zu date checks answered, %d not; median %.1f ms, p99 %.1f ms, worst %.1f ms;"
      " server peak memory %.1f MiB\n",
      latencies_ms.size(), unanswered, latencies_ms[latencies_ms.size() / 2], p99,
      latencies_ms.back(), peak_kib / 1024.0);
  EXPECT_EQ(unanswered, 0);
  EXPECT_EQ(seen.faults, std::vector<std::string>{});
  // The server of old grew past a gigabyte under these attacks. Built with
  // the address sanitizer, the server's peak also holds the sanitizer's
  // shadow memory and its quarantine of freed blocks, so the bound is the
  // plain build's to check (scripts/test).
  EXPECT_GT(peak_kib, 0);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(peak_kib, 256 * 1024);
#endif

  // Stop with the slow and mute clients still there.
  for (auto& c : slow) ASSERT_TRUE(c->connected());
  const auto told = steady::now();
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait_exit(), 0) << server.err();
  const double stop_ms = std::chrono::duration<double, std::milli>(steady::now() - told).count();
  std::printf("siege: stopped %.1f ms after SIGTERM with %zu clients connected\n", stop_ms,
              slow.size() + mute.size());
  EXPECT_LT(stop_ms, 3000.0);  // the aim is well under 1 s
  EXPECT_NE(server.out().find("stopped on SIGTERM"), std::string::npos);

  // One plain line per request: no raw control byte, nothing forged.
  std::istringstream log(server.out());
  const std::regex shape(R"([!-~]+ [!-~]+ \d{3})");
  int posts = 0, bad = 0;
  for (std::string line; std::getline(log, line);) {
    if (line.rfind("listening on ", 0) == 0 || line.rfind("stopped on ", 0) == 0) continue;
    EXPECT_TRUE(std::regex_match(line, shape)) << line;
    EXPECT_EQ(line.find("forged"), std::string::npos) << line;
    posts += line == "POST /date.php 405";
    bad += line == "G\\x1bE\\x07T /date.php 400";
  }
  EXPECT_EQ(posts, 4);
  EXPECT_EQ(bad, 10);
}

}  // namespace
