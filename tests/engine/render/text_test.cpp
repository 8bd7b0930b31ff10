// Text through the game's font: Japanese glyphs really come out, lines
// wrap and align, and the cache reuses and drops textures.
#include <gtest/gtest.h>

#include <algorithm>

#include "counting_renderer.h"
#include "engine/core/log.h"
#include "engine/render/null_renderer.h"
#include "engine/render/text_cache.h"
#include "engine/render/text_rasterizer.h"

namespace engine::render {
namespace {

// A wrap width of 0 leaves lines unwrapped. White is the colour unless a test sets its own.
text_style sized(int size, int wrap_width = 0, h_align align = h_align::left) {
  return {size, wrap_width, align, 1.0f, glm::vec4(1.0f)};
}

// Alpha is every fourth byte, starting at index 3. Only pixels more than half opaque count, so
// faint smoothed edges do not pass for ink.
int covered(const rgba_image& image) {
  int n = 0;
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) n += image.pixels[i] > 128;
  return n;
}

// Columns holding any ink: [first, last], or {-1, -1} for none.
std::pair<int, int> inked_columns(const rgba_image& image) {
  int first = -1, last = -1;
  for (int x = 0; x < image.width; ++x)
    for (int y = 0; y < image.height; ++y)
      if (image.pixel(x, y).a > 128) {
        // Columns are walked left to right: the first inked one is kept, while `last` is
        // overwritten by each later one. One inked pixel settles a column, hence the break.
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

class game_font : public ::testing::Test {
 protected:
  void SetUp() override {
    set_log_echo(false);
    take_log_lines();
    // A skip in SetUp also keeps the test body from running, so a machine without the font reports
    // skipped tests rather than failures.
    if (!fonts.can_render(32)) GTEST_SKIP() << "the game's font is not installed: " << default_font_path();
  }
  // The test framework builds a new fixture for each test, so sizes set in one test do not carry
  // over to the next.
  text_rasterizer fonts;
};

TEST_F(game_font, japanese_text_comes_out_as_real_glyphs) {
  const rgba_image line = fonts.render("日本語テスト", sized(48));
  ASSERT_FALSE(line.empty());
  // One pixel in twenty must be inked: a line of 288x48 would need more than 691.
  EXPECT_GT(covered(line), line.width * line.height / 20) << "too little ink for six characters";

  // A private-use code point has no glyph: what comes out is the font's
  // empty box. None of the real characters may look like it.
  const rgba_image missing = fonts.render("\xEE\x80\x80", sized(48));  // U+E000
  ASSERT_FALSE(missing.empty());
  for (const char* ch : {"日", "本", "語", "テ", "ス", "ト"}) {
    const rgba_image glyph = fonts.render(ch, sized(48));
    ASSERT_FALSE(glyph.empty()) << ch;
    EXPECT_GT(covered(glyph), 20) << ch;
    // Only the same size and the same bytes throughout count as the empty box; a glyph that merely
    // shares its size passes.
    const bool same = glyph.width == missing.width && glyph.height == missing.height &&
                      glyph.pixels == missing.pixels;
    EXPECT_FALSE(same) << ch << " is drawn as the empty box";
  }
}

TEST_F(game_font, text_is_drawn_in_its_colour) {
  text_style orange = sized(32);
  orange.colour = {1.0f, 0.5f, 0.0f, 1.0f};
  const rgba_image line = fonts.render("Pelmo", orange);
  bool found = false;
  // Only a fully opaque pixel is sure to carry the plain colour, so the search stops at the first
  // one. Green 0.5 becomes 0.5 * 255 = 127.5, rounded to 128. `found` also fails the test when no
  // pixel is opaque, which would otherwise check nothing.
  for (int y = 0; y < line.height && !found; ++y)
    for (int x = 0; x < line.width && !found; ++x)
      if (line.pixel(x, y).a == 255) {
        EXPECT_EQ(line.pixel(x, y), glm::u8vec4(255, 128, 0, 255));
        found = true;
      }
  EXPECT_TRUE(found);
}

TEST_F(game_font, lines_split_and_wrap_into_a_block) {
  const text_style one_line = sized(32);
  const rgba_image single = fonts.render("ゲーム速度", one_line);
  const rgba_image split = fonts.render("ゲーム\n速度", one_line);
  // Two lines may come out up to four pixels short of twice one line's height, but no shorter.
  EXPECT_GE(split.height, single.height * 2 - 4);
  EXPECT_LT(split.width, single.width);

  const std::string note = "画質設定はアプリ再起動時に適用されます";
  const text_style narrow = sized(32, 100);
  // The note has no spaces or newlines, so no character may vanish at a break and the joined lines
  // must equal it exactly. A note with spaces would not serve here, as a break at a space drops
  // it.
  const auto lines = fonts.lines(note, narrow);
  ASSERT_GT(lines.size(), 3u);
  std::string joined;
  for (const auto& line : lines) {
    // Each line is drawn again without wrapping, so its width is its own and not that of the
    // block.
    EXPECT_LE(fonts.render(line, sized(32)).width, 100) << line;
    joined += line;
  }
  EXPECT_EQ(joined, note) << "wrapping neither loses nor adds characters";
  const rgba_image wrapped = fonts.render(note, narrow);
  // A wrapped block is as wide as its wrap width, even when its lines are narrower; the alignment
  // test below relies on this to measure positions within 300 pixels.
  EXPECT_EQ(wrapped.width, 100);
  EXPECT_GE(wrapped.height, single.height * int(lines.size()) - 8);
}

TEST_F(game_font, lines_align_within_the_wrap_width) {
  struct {
    h_align align;
    int min_first, max_last;  // where the ink of "OK" must lie in 300 pixels
  } cases[] = {{h_align::left, 0, 100}, {h_align::centre, 100, 200}, {h_align::right, 200, 300}};
  for (const auto& c : cases) {
    // The wrap width sets the block's width, and the text is short enough to stay on one line. If
    // nothing were drawn, `first` would be -1 and fail even the left case, whose bound is 0.
    const rgba_image block = fonts.render("OK", sized(32, 300, c.align));
    const auto [first, last] = inked_columns(block);
    EXPECT_GE(first, c.min_first) << int(c.align);
    EXPECT_LT(last, c.max_last) << int(c.align);
  }
}

// One font is set to each size in turn: text drawn at a size after other
// sizes comes out as it did the first time, at its own height.
TEST_F(game_font, sizes_in_turn_draw_as_each_size_alone) {
  const rgba_image small = fonts.render("Coin:1400", sized(20));
  const rgba_image large = fonts.render("Coin:1400", sized(48));
  // The sizes differ by 48 / 20 = 2.4, so asking for more than twice leaves room for rounding to
  // whole pixels.
  EXPECT_GT(large.height, 2 * small.height);
  EXPECT_GT(large.width, 2 * small.width);
  const rgba_image small_again = fonts.render("Coin:1400", sized(20));
  EXPECT_EQ(small_again.width, small.width);
  EXPECT_EQ(small_again.height, small.height);
  EXPECT_EQ(small_again.pixels, small.pixels);
}

// A measure is the size of the block `render` draws; a long count shrinks
// to the largest size whose block fits its box, and no further than the
// smallest size it is given.
TEST_F(game_font, a_text_shrinks_to_the_largest_size_that_fits) {
  // The last text has two lines, so the measure has to add up heights and take the wider line, as
  // drawing does.
  for (const char* text : {"Coin:1400", "Coin:999999999999999", "1行目\n2行目"}) {
    SCOPED_TRACE(text);
    const rgba_image drawn = fonts.render(text, sized(48));
    const glm::ivec2 measured = fonts.measure(text, sized(48));
    EXPECT_EQ(measured, glm::ivec2(drawn.width, drawn.height));
  }
  struct fit_case {
    const char* text;
    glm::ivec2 box;
    int smallest;
  };
  for (const fit_case& c : {fit_case{"Coin:1400", {1000, 200}, 10}, {"Coin:999999999999999", {300, 200}, 10},
                            {"Coin:999999999999999", {300, 30}, 10}, {"1行目\n2行目", {400, 70}, 10},
                            {"Coin:999999999999999", {40, 200}, 16}}) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.box.x) + "x" + std::to_string(c.box.y));
    // 48 is the ceiling and `smallest` the floor. Between them the answer is pinned from both
    // sides: the size itself must fit and the next one up must not.
    const int size = fonts.fitting_size(c.text, sized(48), c.box, c.smallest);
    ASSERT_GE(size, c.smallest);
    ASSERT_LE(size, 48);
    const glm::ivec2 at = fonts.measure(c.text, sized(size)), above = fonts.measure(c.text, sized(size + 1));
    const auto fits = [&](glm::ivec2 m) { return m.x <= c.box.x && m.y <= c.box.y; };
    // At the floor the text may still overflow its box, so the fit is required only above it.
    if (size > c.smallest) {
      EXPECT_TRUE(fits(at)) << at.x << "x" << at.y;
    }
    // At 48 the search has reached the size it was given, so 49 fitting as well would prove
    // nothing.
    if (size < 48) {
      EXPECT_FALSE(fits(above)) << above.x << "x" << above.y;
    }
  }
  // Twenty characters cannot fit 40 pixels at size 16, so the floor comes back although the text
  // overflows. The loop above would also accept a larger size that fits.
  EXPECT_EQ(fonts.fitting_size("Coin:999999999999999", sized(48), {40, 200}, 16), 16);
}

TEST(font_file, a_missing_font_draws_nothing_and_says_why) {
  set_log_echo(false);
  // Lines logged earlier are taken out first, so the count below covers this font alone.
  take_log_lines();
  // Nothing is thrown for a bad path: both renders return an empty image, and the second adds no
  // further log line.
  text_rasterizer fonts("/nonexistent/font.ttc");
  EXPECT_TRUE(fonts.render("日本語", sized(32)).empty());
  EXPECT_TRUE(fonts.render("again", sized(32)).empty());
  const auto lines = take_log_lines();
  ASSERT_EQ(lines.size(), 1u) << "the failure is logged once";
  EXPECT_NE(lines[0].text.find("/nonexistent/font.ttc"), std::string::npos);
}

TEST(font_file, pelmo_font_names_the_font) {
  // The variable is looked up on each call, so one process can see the override and then the
  // default. It is unset again so that later tests do not pick up the made-up path.
  setenv("PELMO_FONT", "/some/other.ttf", 1);
  EXPECT_EQ(default_font_path(), "/some/other.ttf");
  unsetenv("PELMO_FONT");
  EXPECT_EQ(default_font_path(), "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
}

TEST_F(game_font, cache_reuses_a_texture_per_text_and_style) {
  render_test::counting_renderer gpu;
  // The renderer is declared before the cache and so outlives it, as the cache gives its textures
  // back when it ends.
  text_cache cache(gpu, fonts, 3);
  text_style label = sized(32);
  label.colour = {1, 0, 0, 1};
  text_style blue_label = label;
  blue_label.colour = {0, 0, 1, 1};
  const auto first = cache.get("100", label);
  EXPECT_TRUE(first.texture);
  EXPECT_GT(first.size.x, 0);
  const auto again = cache.get("100", blue_label);  // colour is the quad's tint
  EXPECT_EQ(again.texture, first.texture);
  EXPECT_NE(cache.get("100", sized(40)).texture, first.texture);
  EXPECT_NE(cache.get("100", sized(32, 200)).texture, first.texture);
  EXPECT_NE(cache.get("101", label).texture, first.texture);
  // Four textures for five requests: "100" at 32, at 40, at 32 wrapped to 200, and "101". The blue
  // label shares the first.
  EXPECT_EQ(gpu.made, 4);
  // Empty text is no error: it yields the null texture.
  EXPECT_EQ(cache.get("", label).texture, texture_id{});
}

TEST_F(game_font, cache_drops_texts_unused_for_a_while) {
  render_test::counting_renderer gpu;
  {
    text_cache cache(gpu, fonts, 3);
    const text_style label = sized(24);
    const auto kept = cache.get("kept", label);
    cache.get("dropped", label);
    // "kept" is asked for in each frame, "dropped" only before the first. After three ends of
    // frame both remain; the fourth removes "dropped".
    for (int frame = 0; frame < 3; ++frame) {
      cache.get("kept", label);
      cache.end_frame();
    }
    EXPECT_EQ(cache.size(), 2u) << "three unused frames are still within the limit";
    cache.get("kept", label);
    cache.end_frame();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(gpu.destroyed, 1);
    EXPECT_EQ(cache.get("kept", label).texture, kept.texture);
    // Still two textures made: "kept" was handed back each time and never drawn anew.
    EXPECT_EQ(gpu.made, 2);
  }
  EXPECT_TRUE(gpu.live.empty()) << "the cache's end releases its textures";
}

TEST_F(game_font, cache_rasterises_nothing_for_a_renderer_that_does_not_draw) {
  null_renderer headless;
  text_cache cache(headless, fonts);
  // The fixture has already made sure that the font can render, so the null texture here comes
  // from the renderer and not from a missing font.
  EXPECT_FALSE(cache.get("100", sized(32)).texture);
  EXPECT_EQ(headless.live_textures(), 0u);
}

}  // namespace
}  // namespace engine::render
