// The maker's server as the browser build's one origin: the build's six
// files under /play/ with the types a browser needs, and answers that a page
// of any origin may read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/site.h"
#include "tests/server/test_site.h"

namespace {

// The members are built in the order they stand, and pages takes the clock and the folder, so both
// must come before it. The site is built before SetUp() makes the play folder, so it must find
// files that appear after its construction. Tests call answer() on it directly, with no socket or
// TLS between.
struct web_build_fixture : ::testing::Test {
  pelmo_test::content_folder folder;
  server::date_clock clock{{server::parse_clock_time("2026-12-23 18:00:00"), true}};
  server::site pages{clock, folder.content};

  void SetUp() override {
    std::filesystem::create_directories(folder.content / "play");
    // Each file holds its own name, so a mix-up between two files shows in the body. The closing
    // NUL shows that a body is carried by its length: index.html holds "the index.html" and the
    // NUL, 15 bytes, and a copy made as a C string would have 14.
    for (const char* name :
         {"index.html", "pelmo.js", "pelmo.wasm", "pelmo.data", "pelmo-data.js", "pelmo-icon.png"})
      std::ofstream(folder.content / "play" / name, std::ios::binary) << "the " << name << '\0';
    // This one lies on the disk beside the others, so a 404 for it comes from its name and not
    // from a missing file.
    std::ofstream(folder.content / "play" / "other.js") << "not a file of the build\n";
  }
};

TEST_F(web_build_fixture, serves_the_files_of_the_build_with_their_types) {
  struct served {
    const char* path;
    const char* body;
    const char* type;
  };
  const served cases[] = {
      {"/play/", "index.html", "text/html; charset=utf-8"},
      {"/play/index.html", "index.html", "text/html; charset=utf-8"},
      {"/play/pelmo.js", "pelmo.js", "text/javascript; charset=utf-8"},
      {"/play/pelmo.wasm", "pelmo.wasm", "application/wasm"},  // streaming compilation needs it
      {"/play/pelmo.data", "pelmo.data", "application/octet-stream"},
      {"/play/pelmo-data.js", "pelmo-data.js", "text/javascript; charset=utf-8"},
      {"/play/pelmo-icon.png", "pelmo-icon.png", "image/png"},
  };
  for (const served& c : cases) {
    SCOPED_TRACE(c.path);
    const auto r = pages.answer("GET", c.path);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.content_type, c.type);
    EXPECT_EQ(pelmo_test::body_of(r), std::string("the ") + c.body + '\0');
  }
}

TEST_F(web_build_fixture, nothing_else_in_the_play_folder_or_beside_it_is_reached) {
  // The paths go to answer() as written, with no client to tidy them first. With "." or a doubled
  // slash resolved by the file system, "/play/./pelmo.js" and "/play//pelmo.js" would lead to a
  // real file, yet they must not be served.
  for (const char* path : {"/play", "/play/other.js", "/play/../secret.txt", "/play/./pelmo.js",
                           "/play//pelmo.js", "/play/pelmo.js/", "/play/index.htm"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(pages.answer("GET", path).status, 404);
  }
}

TEST_F(web_build_fixture, a_build_not_put_there_is_not_found) {
  std::filesystem::remove_all(folder.content / "play");
  EXPECT_EQ(pages.answer("GET", "/play/").status, 404);
  EXPECT_EQ(pages.answer("GET", "/play/pelmo.wasm").status, 404);
}

TEST(web_server_origins, every_answer_may_be_read_by_a_page_of_another_origin) {
  pelmo_test::content_folder folder;
  pelmo_test::running_server server(folder.content);
  auto client = pelmo_test::verified_client(server.port());
  for (const char* path : {"/date.php", "/app/pelmo.txt", "/no/such/path"}) {
    SCOPED_TRACE(path);
    // The header is checked on a real reply over the wire. The three paths cover a computed
    // answer, a file and an unknown path, and the reply names "*" and does not echo the origin
    // sent.
    const auto r = client->Get(path, {{"Origin", "http://127.0.0.1:8780"}});
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "*");
  }
}

}  // namespace
