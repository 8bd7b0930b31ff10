#include "server/site.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/server/test_site.h"

namespace {

struct site_fixture : ::testing::Test {
  pelmo_test::content_folder folder;
  server::date_clock clock{{server::parse_clock_time("2026-12-23 18:00:00"), true}};
  server::site pages{clock, folder.content};
};

TEST_F(site_fixture, serves_the_date_and_both_promotion_files_with_their_types) {
  const auto date = pages.answer("GET", "/date.php");
  EXPECT_EQ(date.status, 200);
  EXPECT_EQ(date.body, "2026/12/23 18:00:00");
  EXPECT_EQ(date.content_type, "text/plain; charset=utf-8");
  EXPECT_TRUE(date.no_store);

  const auto png = pages.answer("GET", "/app/pelmo.png");
  EXPECT_EQ(png.status, 200);
  EXPECT_EQ(png.content_type, "image/png");
  EXPECT_EQ(pelmo_test::body_of(png), pelmo_test::tiny_png());

  const auto txt = pages.answer("HEAD", "/app/pelmo.txt");
  EXPECT_EQ(txt.status, 200);
  EXPECT_EQ(txt.content_type, "text/plain; charset=utf-8");
  EXPECT_EQ(pelmo_test::body_of(txt), pelmo_test::promotion_text);
}

TEST_F(site_fixture, every_other_path_is_not_found_and_nothing_outside_is_read) {
  const char* const paths[] = {
      "/", "", "/date.php/", "/date.phpx", "/app/", "/app/pelmo", "/app/pelmoXpng",
      "/app/pelmo.PNG", "/pelmo.png", "/app//pelmo.png", "/app/./pelmo.png", "/app/../secret.txt",
      "/app/../content/pelmo.txt", "/app/pelmo.txt/../../etc/passwd", "/content/pelmo.txt",
      "/secret.txt", "/app/app/pelmo.txt", "/app/pelmo.txt\n", "/app/pelmo.txt%00", "/etc/passwd",
      "//etc/passwd"};
  for (const char* path : paths) {
    const auto r = pages.answer("GET", path);
    EXPECT_EQ(r.status, 404) << path;
    EXPECT_EQ(pelmo_test::body_of(r).find("not for the web"), std::string::npos) << path;
  }
}

TEST_F(site_fixture, other_methods_on_a_known_path_are_not_allowed) {
  for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
    EXPECT_EQ(pages.answer(method, "/date.php").status, 405) << method;
    EXPECT_EQ(pages.answer(method, "/nothing").status, 404) << method;
  }
}

TEST_F(site_fixture, a_missing_or_replaced_file_is_seen_on_the_next_request) {
  std::filesystem::remove(folder.app / "pelmo.png");
  EXPECT_EQ(pages.answer("GET", "/app/pelmo.png").status, 404);

  std::ofstream(folder.app / "pelmo.txt", std::ios::trunc) << "https://example.com/new,\n";
  EXPECT_EQ(pelmo_test::body_of(pages.answer("GET", "/app/pelmo.txt")), "https://example.com/new,\n");

  // A folder that happens to carry a served name is not a file.
  std::filesystem::create_directory(folder.app / "pelmo.png");
  EXPECT_EQ(pages.answer("GET", "/app/pelmo.png").status, 404);
}

}  // namespace
