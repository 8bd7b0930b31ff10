/*
 * Calls the site's answer function directly, without a network or TLS, on a temporary content
 * folder and a frozen clock. A reply holds either text or an open file with the part to send, and
 * body_of reads both kinds into a string. The tests cover the served paths, refused paths and
 * methods, files changed between requests, links, and byte ranges. Files holding "not for the web"
 * act as markers: that text must not turn up in a reply.
 */
#include "server/site.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/server/test_site.h"

namespace {

// The order of the members matters: pages is built from clock and folder, so both must be declared
// before it.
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

  // The reply to HEAD still carries the file, so leaving out the body is not the work of answer().
  const auto txt = pages.answer("HEAD", "/app/pelmo.txt");
  EXPECT_EQ(txt.status, 200);
  EXPECT_EQ(txt.content_type, "text/plain; charset=utf-8");
  EXPECT_EQ(pelmo_test::body_of(txt), pelmo_test::promotion_text);
}

TEST_F(site_fixture, every_other_path_is_not_found_and_nothing_outside_is_read) {
  // Paths must match exactly. "/app/pelmoXpng" would pass if the dot matched any character, and
  // "/app/../content/pelmo.txt" or "/app//pelmo.png" if paths were tidied up before the
  // comparison.
  const char* const paths[] = {"/",
                               "",
                               "/date.php/",
                               "/date.phpx",
                               "/app/",
                               "/app/pelmo",
                               "/app/pelmoXpng",
                               "/app/pelmo.PNG",
                               "/pelmo.png",
                               "/app//pelmo.png",
                               "/app/./pelmo.png",
                               "/app/../secret.txt",
                               "/app/../content/pelmo.txt",
                               "/app/pelmo.txt/../../etc/passwd",
                               "/content/pelmo.txt",
                               "/secret.txt",
                               "/app/app/pelmo.txt",
                               "/app/pelmo.txt\n",
                               "/app/pelmo.txt%00",
                               "/etc/passwd",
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
    // An unknown path gives 404 whatever the method, so 405 is kept for paths that exist.
    EXPECT_EQ(pages.answer(method, "/nothing").status, 404) << method;
  }
}

TEST_F(site_fixture, a_missing_or_replaced_file_is_seen_on_the_next_request) {
  // The same site object answers before and after each change, so it cannot keep a file's content
  // or its existence from an earlier look.
  std::filesystem::remove(folder.app / "pelmo.png");
  EXPECT_EQ(pages.answer("GET", "/app/pelmo.png").status, 404);

  std::ofstream(folder.app / "pelmo.txt", std::ios::trunc) << "https://example.com/new,\n";
  EXPECT_EQ(pelmo_test::body_of(pages.answer("GET", "/app/pelmo.txt")),
            "https://example.com/new,\n");

  // A folder that happens to carry a served name is not a file.
  std::filesystem::create_directory(folder.app / "pelmo.png");
  EXPECT_EQ(pages.answer("GET", "/app/pelmo.png").status, 404);
}

}  // namespace

namespace {

// Each case puts a link (or a pipe) where app/pelmo.txt would be, or links
// the app folder itself.
TEST_F(site_fixture, a_file_is_served_only_when_its_real_path_is_inside_the_content_folder) {
  namespace fs = std::filesystem;
  // Lies in the content folder but outside app, so it survives the clean-up between cases and can
  // be the target of the one link that is allowed.
  std::ofstream(folder.content / "other.txt") << "inside, elsewhere\n";
  struct link_case {
    const char* what;
    std::function<void()> make;
    int status;
  };
  const fs::path txt = folder.app / "pelmo.txt";
  // A relative link is resolved from the folder that holds it, here app. "../../secret.txt"
  // therefore leads to the secret above the content folder, while "../other.txt" stays inside it.
  const link_case cases[] = {
      {"relative link out", [&] { fs::create_symlink("../../secret.txt", txt); }, 404},
      {"absolute link out", [&] { fs::create_symlink(folder.top / "secret.txt", txt); }, 404},
      {"link to a file beside", [&] { fs::create_symlink("../other.txt", txt); }, 200},
      {"link to a folder outside",
       [&] {
         fs::create_directories(folder.top / "outside");
         std::ofstream(folder.top / "outside" / "pelmo.txt") << "not for the web\n";
         // The app folder has to go first, since a link cannot be created under a name that is
         // taken.
         fs::remove_all(folder.app);
         fs::create_directory_symlink(folder.top / "outside", folder.app);
       },
       404},
      {"dangling link", [&] { fs::create_symlink("nowhere.txt", txt); }, 404},
      {"link loop", [&] { fs::create_symlink("pelmo.txt", txt); }, 404},
      // A pipe would block a reader; it must not even stall the answer.
      {"pipe", [&] { ASSERT_EQ(mkfifo(txt.c_str(), 0600), 0); }, 404},
  };
  for (const link_case& c : cases) {
    // An earlier case may have left app as a link. remove_all then deletes the link itself and not
    // the folder it points to, and each case starts with an empty app folder.
    fs::remove_all(folder.app);
    fs::create_directories(folder.app);
    c.make();
    const auto r = pages.answer("GET", "/app/pelmo.txt");
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(pelmo_test::body_of(r).find("not for the web"), std::string::npos) << c.what;
    // The status alone would not show that the link was followed to the right file, so the content
    // is compared too.
    if (c.status == 200) {
      EXPECT_EQ(pelmo_test::body_of(r), "inside, elsewhere\n") << c.what;
    }
  }
}

// The content folder's own path must be resolved as well. If just the file's path were, it would
// seem to lie outside the folder named by the link, and every file would be refused.
TEST_F(site_fixture, a_content_folder_reached_through_a_link_still_serves) {
  const auto link = folder.top / "current";
  std::filesystem::create_directory_symlink(folder.content, link);
  const server::site linked{clock, link};
  const auto r = linked.answer("GET", "/app/pelmo.png");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(pelmo_test::body_of(r), pelmo_test::tiny_png());
}

TEST_F(site_fixture, one_range_is_a_part_with_its_content_range) {
  const std::string& text = pelmo_test::promotion_text;
  // Both ends of a range are included: 8 to 18 is 18 - 8 + 1 = 11 bytes, here "example.com". The
  // text is 45 bytes long, so the header reads "bytes 8-18/45".
  const auto part = pages.answer("GET", "/app/pelmo.txt", "bytes=8-18");
  EXPECT_EQ(part.status, 206);
  EXPECT_EQ(part.content_range, "bytes 8-18/" + std::to_string(text.size()));
  EXPECT_EQ(pelmo_test::body_of(part), text.substr(8, 11));

  // Two ranges in one request are not served as parts; the whole file comes back with 200.
  const auto whole = pages.answer("GET", "/app/pelmo.txt", "bytes=0-1,3-4");
  EXPECT_EQ(whole.status, 200);
  EXPECT_EQ(pelmo_test::body_of(whole), text);

  const auto past = pages.answer("GET", "/app/pelmo.txt", "bytes=1000-");
  EXPECT_EQ(past.status, 416);
  EXPECT_EQ(past.content_range, "bytes */" + std::to_string(text.size()));

  // The date is no file: a range does not apply to it.
  EXPECT_EQ(pages.answer("GET", "/date.php", "bytes=0-3").status, 200);
}

}  // namespace
