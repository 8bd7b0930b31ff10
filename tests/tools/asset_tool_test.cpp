// Runs the asset tool into a scratch folder and checks what the game will
// load from it: the atlas index and sheet, the sounds and the promotion picture.
#include "tools/asset_tool.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/model_file.h"
#include "engine/render/sprite_atlas.h"
#include "tests/engine/render/counting_renderer.h"
#include "tools/text.h"

namespace fs = std::filesystem;

namespace {

// Base names only; each stands for two sprites, such as op_title_jp and op_title_en.
const std::vector<std::string> localised_bases = {
    "cam_ops",   "ui_syoumen",   "ui_yoko",      "ui_migi",  "ui_otosu", "main_start", "main_kei",
    "main_kane", "ui_kaihou_ki", "ui_kaihou_ao", "op_title", "op_start", "op_opt",     "op_cole"};

const std::vector<std::string> plain_sprites = {
    "hatena", "button", "panel", "arrow_left", "arrow_right", "coin", "close", "lock", "white"};

const std::vector<std::string> sound_files = {"catch",  "button", "play",   "slide1",
                                              "slide2", "unlock", "effect", "coin",
                                              "coin_drop1", "coin_drop2", "coin_drop3"};

const std::vector<std::string> music_files = {"music_menu", "music_stage"};

// Builds the full list of names: 9 plain, 66 numbered prizes, 9 stages and 14 bases in two
// languages, 112 in all.
std::vector<std::string> required_sprites() {
  std::vector<std::string> names = plain_sprites;
  for (int n = 1; n <= 66; ++n) names.push_back(std::to_string(n));
  for (int s = 1; s <= 9; ++s) names.push_back("stage" + std::to_string(s));
  for (const auto& base : localised_bases) {
    names.push_back(base + "_jp");
    names.push_back(base + "_en");
  }
  return names;
}

// Pixels are stored row by row, four bytes each in RGBA order. px stays empty when the file does
// not decode, so callers check the width before reading any pixel.
struct rgba_image {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;

  static rgba_image load(const fs::path& path) {
    rgba_image img;
    int channels = 0;
    // Asking for 4 channels makes stb_image expand every picture to RGBA, whatever the file holds.
    // The buffer belongs to stb_image and must be freed with its own function, hence the custom
    // deleter.
    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load(path.c_str(), &img.w, &img.h, &channels, 4), stbi_image_free);
    if (data) img.px.assign(data.get(), data.get() + static_cast<std::size_t>(img.w) * img.h * 4);
    return img;
  }
  // No bounds check, so x and y must lie inside the picture. In a picture 512 wide, pixel (3, 2)
  // starts at byte (2 * 512 + 3) * 4 = 4108.
  const std::uint8_t* at(int x, int y) const {
    return &px[(static_cast<std::size_t>(y) * w + x) * 4];
  }
};

struct rect {
  int x, y, w, h;
};

// Mean colour of the visible pixels of a region, weighted by alpha, and how
// much of the region is visible.
struct region_stats {
  // r, g and b run from 0 to 255 and coverage from 0 to 1; colours counts distinct RGB values and
  // stops at 1000.
  double r = 0, g = 0, b = 0, coverage = 0;
  std::size_t colours = 0;
};

// Weighting by alpha keeps the hidden colour of transparent pixels out of the mean. One opaque red
// pixel beside one fully transparent green one gives r = 255, g = 0 and coverage 0.5. The region
// must not be empty, since its area is a divisor.
region_stats stats_of(const rgba_image& img, rect r) {
  region_stats s;
  double weight = 0;
  std::set<std::uint32_t> seen;
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      const auto* p = img.at(x, y);
      double a = p[3] / 255.0;
      s.r += p[0] * a;
      s.g += p[1] * a;
      s.b += p[2] * a;
      weight += a;
      // Packs RGB into one number and leaves alpha out, so the same colour at two opacities counts
      // once. The cap keeps the set small; the tests only ask for exactly 1 or more than 16.
      if (p[3] > 0 && seen.size() < 1000) seen.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
  }
  // A region with nothing visible keeps a mean of zero instead of dividing by zero.
  if (weight > 0) {
    s.r /= weight;
    s.g /= weight;
    s.b /= weight;
  }
  s.coverage = weight / (static_cast<double>(r.w) * r.h);
  s.colours = seen.size();
  return s;
}

// Mean absolute difference of two equally sized regions, RGBA, 0..255.
double difference(const rgba_image& img, rect a, rect b) {
  // Both regions are walked with the size of a, so callers make sure that b is the same size
  // before they call.
  double sum = 0;
  for (int y = 0; y < a.h; ++y) {
    for (int x = 0; x < a.w; ++x) {
      const auto* p = img.at(a.x + x, a.y + y);
      const auto* q = img.at(b.x + x, b.y + y);
      // The bytes are promoted to int before the subtraction, so a negative difference does not
      // wrap.
      for (int k = 0; k < 4; ++k) sum += std::abs(p[k] - q[k]);
    }
  }
  // Averages over all four channels: regions that differ by 255 in one channel everywhere score
  // 63.75, not 255.
  return sum / (static_cast<double>(a.w) * a.h * 4);
}

// ok stays false until a format chunk and at least one sample have been read; the other fields
// mean nothing before that.
struct wav {
  bool ok = false;
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::vector<std::int16_t> samples;
};

// Reads a little-endian number from its highest byte down. The bytes 44 AC give AC first, then
// AC44, which is 44100. The cast to an unsigned byte stops values of 80 hex and above from being
// sign-extended over the rest. The caller makes sure the bytes exist.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
  return v;
}

// Reads a RIFF WAVE file chunk by chunk, as a player would.
wav read_wav(const fs::path& path) {
  wav w;
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that is missing or cannot be opened leaves the string empty and ends here with ok
  // false.
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
  bool have_fmt = false;
  // Chunks begin after the 12-byte RIFF header, and each has an 8-byte header of its own: four
  // letters and a size.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    std::string id = b.substr(at, 4);
    std::uint32_t size = le(b, at + 4, 4);
    // A chunk that claims more bytes than the file has left makes the whole file fail, even when
    // samples were read before it.
    if (at + 8 + size > b.size()) return w;
    // The last field read ends 24 bytes after the chunk's start, which is the 8-byte header plus
    // the 16 bytes required here.
    if (id == "fmt " && size >= 16) {
      w.format = le(b, at + 8, 2);
      w.channels = le(b, at + 10, 2);
      w.rate = le(b, at + 12, 4);
      w.bits = le(b, at + 22, 2);
      have_fmt = true;
    } else if (id == "data") {
      // Stepping by two with i + 1 < size ignores an odd last byte instead of reading past the
      // chunk.
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        w.samples.push_back(static_cast<std::int16_t>(le(b, at + 8 + i, 2)));
      }
    }
    // RIFF pads chunks to an even length without counting the pad byte: a chunk of size 5 takes 8
    // + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  w.ok = have_fmt && !w.samples.empty();
  return w;
}

// The process id keeps test runs at the same time out of each other's folders, and the tag
// separates the folders within one run.
fs::path scratch_dir(const std::string& tag) {
  return fs::temp_directory_path() / ("pelmo_assets_" + tag + "_" + std::to_string(::getpid()));
}

// The tool runs once for the whole suite and its output is shared through static members. Tests
// must treat the folder, sheet and index as read-only, or the result would depend on their order.
class AssetTool : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::set_log_echo(false);
    out_ = new fs::path(scratch_dir("out"));
    // Clears what an earlier process with the same id may have left, so only files from this run
    // are checked.
    fs::remove_all(*out_);
    generated_ = assets::generate_assets(*out_, assets::default_font_path());
    sheet_ = new rgba_image(rgba_image::load(*out_ / "atlas.png"));
    std::ifstream in(*out_ / "atlas.json");
    // With exceptions switched off, a missing or malformed file gives a discarded value, which
    // SetUp turns into a readable failure.
    index_ = new nlohmann::json(nlohmann::json::parse(in, nullptr, false));
  }
  static void TearDownTestSuite() {
    // The folder is removed before the path that names it is deleted.
    fs::remove_all(*out_);
    delete out_;
    delete sheet_;
    delete index_;
  }
  // Runs before each test; a fatal failure here skips the test body, so the tests can use the
  // sheet and the index without checking them again.
  void SetUp() override {
    ASSERT_TRUE(generated_) << "the asset tool failed";
    ASSERT_FALSE(index_->is_discarded()) << "atlas.json is not JSON";
    ASSERT_GT(sheet_->w, 0) << "atlas.png does not decode";
  }
  // The name must be in the index and have four integer fields; get<int>() throws on a value that
  // is not a number.
  static rect rect_of(const std::string& name) {
    const auto& r = (*index_)[name];
    return {r["x"].get<int>(), r["y"].get<int>(), r["w"].get<int>(), r["h"].get<int>()};
  }

  static inline fs::path* out_ = nullptr;
  static inline bool generated_ = false;
  static inline rgba_image* sheet_ = nullptr;
  static inline nlohmann::json* index_ = nullptr;
};

TEST_F(AssetTool, AtlasIndexNamesEverySpriteTheGameLooksUp) {
  ASSERT_TRUE(index_->is_object());
  for (const auto& name : required_sprites()) {
    EXPECT_TRUE(index_->contains(name)) << "missing sprite " << name;
  }
}

TEST_F(AssetTool, EveryRectIsFourWholeNumbersInsideTheSheetAndRectsNeverOverlap) {
  EXPECT_LE(sheet_->w, 4096);
  EXPECT_LE(sheet_->h, 4096);
  EXPECT_LT(fs::file_size(*out_ / "atlas.png"), 4u * 1024 * 1024);
  std::vector<std::pair<std::string, rect>> rects;
  for (const auto& [name, r] : index_->items()) {
    ASSERT_TRUE(r.is_object()) << name;
    // Four entries together with the four keys below leave no room for any other field.
    ASSERT_EQ(r.size(), 4u) << name;
    for (const char* key : {"x", "y", "w", "h"}) {
      ASSERT_TRUE(r.contains(key) && r[key].is_number_integer()) << name << "." << key;
    }
    rect q = rect_of(name);
    EXPECT_GE(q.x, 0) << name;
    EXPECT_GE(q.y, 0) << name;
    EXPECT_GT(q.w, 0) << name;
    EXPECT_GT(q.h, 0) << name;
    EXPECT_LE(q.x + q.w, sheet_->w) << name;
    EXPECT_LE(q.y + q.h, sheet_->h) << name;
    rects.emplace_back(name, q);
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const rect& a = rects[i].second;
      const rect& b = rects[j].second;
      // Two rectangles are apart when one ends at or before the start of the other on either axis.
      // Touching is allowed: x = 0 with w = 10 and x = 10 share no pixel.
      bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << rects[i].first << " overlaps " << rects[j].first;
    }
  }
}

// Beside the sheet lie the sheet halved and each sprite's own picture, so
// that the game reads neither from the whole sheet: each must hold exactly
// what the game would otherwise make from the sheet, and the library must
// hand the renderer those pictures.
TEST_F(AssetTool, TheHalvedSheetAndEachSpritesOwnPictureHoldTheSheetsPixels) {
  namespace render = engine::render;
  const auto sheet = render::read_image_file(*out_ / "atlas.png");
  ASSERT_TRUE(sheet);
  const auto half = render::read_image_file(render::halved_sheet_file(*out_, "atlas"));
  ASSERT_TRUE(half);
  // Compared with the engine's own halving of the full sheet, so the stored half must match it
  // byte for byte.
  EXPECT_EQ(half->pixels, render::half_size(*sheet).pixels);

  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(*out_ / "atlas-sprites")) files.insert(entry.path().filename());
  // The count catches extra files, and the loop below catches sprites whose file is missing or
  // holds the wrong pixels.
  EXPECT_EQ(files.size(), index_->size()) << "one file a sprite, no strays";
  for (const auto& [name, r] : index_->items()) {
    const auto file = render::sprite_file(*out_, "atlas", name);
    ASSERT_TRUE(file) << name;
    const auto own = render::read_image_file(*file);
    ASSERT_TRUE(own) << name;
    const rect q = rect_of(name);
    EXPECT_EQ(own->pixels, render::crop(*sheet, q.x, q.y, q.w, q.h).pixels) << name;
  }

  render_test::counting_renderer gpu;
  render::atlas_library shared(gpu);
  const render::sprite_atlas* atlas = shared.get(*out_, "atlas");
  ASSERT_NE(atlas, nullptr);
  // The atlas reports the size of the full sheet although the picture handed to the renderer is
  // the halved one, so index rectangles stay valid.
  EXPECT_EQ(atlas->size(), glm::ivec2(sheet->width, sheet->height));
  EXPECT_EQ(gpu.last_image.pixels, half->pixels);
  // Drained here so that the check at the end sees only lines logged while the panel picture was
  // fetched.
  engine::take_log_lines();
  // The order matters: the draw is reported first, and after the next get the last picture given
  // to the renderer must be the panel's own.
  shared.drawn(*atlas, "panel", 1.1f);
  shared.get(*out_, "atlas");
  const rect panel = rect_of("panel");
  EXPECT_EQ(gpu.last_image.pixels, render::crop(*sheet, panel.x, panel.y, panel.w, panel.h).pixels);
  EXPECT_TRUE(engine::take_log_lines().empty()) << "read from its own file, not the sheet";
}

TEST_F(AssetTool, NoSpriteIsBlankOrOneFlatColour) {
  for (const auto& name : required_sprites()) {
    if (!index_->contains(name)) continue;  // reported by the index test
    auto s = stats_of(*sheet_, rect_of(name));
    EXPECT_GT(s.coverage, 0.1) << name << " is (nearly) transparent";
    // The one sprite meant to be flat: fully opaque, a single colour, and a channel sum above 762
    // out of 765.
    if (name == "white") {
      EXPECT_NEAR(s.coverage, 1.0, 1e-9);
      EXPECT_EQ(s.colours, 1u);
      EXPECT_GT(s.r + s.g + s.b, 3 * 254.0);
    } else {
      EXPECT_GT(s.colours, 16u) << name << " is a flat fill, not a picture";
    }
  }
}

TEST_F(AssetTool, PrizePicturesAreSquareAndNoTwoPrizesLookAlike) {
  for (int a = 1; a <= 66; ++a) {
    rect ra = rect_of(std::to_string(a));
    EXPECT_EQ(ra.w, 256) << a;
    EXPECT_EQ(ra.h, 256) << a;
  }
  // Compares all 2145 pairs, each once, because b starts after a.
  for (int a = 1; a <= 66; ++a) {
    for (int b = a + 1; b <= 66; ++b) {
      rect ra = rect_of(std::to_string(a)), rb = rect_of(std::to_string(b));
      // The difference needs equal sizes; a prize of the wrong size has already been reported by
      // the loop above.
      if (ra.w != rb.w || ra.h != rb.h) continue;
      EXPECT_GT(difference(*sheet_, ra, rb), 2.0) << "prizes " << a << " and " << b;
    }
  }
}

TEST_F(AssetTool, PrizesWearTheirFlavoursColour) {
  enum hue { red, green, blue, brown };
  struct flavour_case {
    int prize;
    hue expected;
  };
  // A sample of prizes whose colour is known, not all 66.
  const flavour_case cases[] = {
      {7, red},     // strawberry candy
      {8, blue},    // blueberry candy
      {9, green},   // muscat candy
      {1, brown},   // milk ball chocolate
      {23, green},  // melon gum
      {32, blue},   // blue yogurt
      {31, red},    // red yogurt
      {53, blue},   // soda ramune
      {58, green},  // lime bottle gum
      {66, brown},  // bitter chocolate dango
  };
  for (const auto& c : cases) {
    auto s = stats_of(*sheet_, rect_of(std::to_string(c.prize)));
    // A hue passes when its channel leads the larger of the other two by a margin: 30 for red, 10
    // for green, 20 for blue. Brown has no single leading channel, so it needs r > g > b and a
    // mean below 150; (120, 80, 40) passes with a sum of 240.
    switch (c.expected) {
      case red: EXPECT_GT(s.r, std::max(s.g, s.b) + 30) << c.prize; break;
      case green: EXPECT_GT(s.g, std::max(s.r, s.b) + 10) << c.prize; break;
      case blue: EXPECT_GT(s.b, std::max(s.r, s.g) + 20) << c.prize; break;
      case brown:
        EXPECT_GT(s.r, s.g) << c.prize;
        EXPECT_GT(s.g, s.b) << c.prize;
        EXPECT_LT(s.r + s.g + s.b, 3 * 150.0) << c.prize;
        break;
    }
  }
}

TEST_F(AssetTool, JapaneseAndEnglishSpritesCarryDifferentWords) {
  for (const auto& base : localised_bases) {
    rect jp = rect_of(base + "_jp"), en = rect_of(base + "_en");
    // Fatal, because the difference would otherwise compare pixels beyond the smaller rectangle.
    ASSERT_EQ(jp.w, en.w) << base;
    ASSERT_EQ(jp.h, en.h) << base;
    // The limit is low because the mean runs over the whole sprite: if 1% of the bytes change by
    // 100, the score is just 1.0.
    EXPECT_GT(difference(*sheet_, jp, en), 0.5) << base << " is the same in both languages";
  }
}

TEST_F(AssetTool, StagePicturesAreDistinctMachines) {
  for (int a = 1; a <= 9; ++a) {
    for (int b = a + 1; b <= 9; ++b) {
      rect ra = rect_of("stage" + std::to_string(a)), rb = rect_of("stage" + std::to_string(b));
      ASSERT_EQ(ra.w, rb.w);
      ASSERT_EQ(ra.h, rb.h);
      // Applied to all 36 pairs of stages, with a higher limit than for prizes, so a small change
      // of detail is not enough.
      EXPECT_GT(difference(*sheet_, ra, rb), 6.0) << "stages " << a << " and " << b;
    }
  }
}

TEST_F(AssetTool, SoundsAreShortMono16BitAt44100AndNeverClip) {
  // Decibels below full scale become sample values: -3 dB is about 0.708 of 32768, or 23198, and
  // -20 dB is a tenth, or 3276.8.
  const double minus_3_dbfs = 32768.0 * std::pow(10.0, -3.0 / 20.0);
  const double minus_20_dbfs = 32768.0 * std::pow(10.0, -20.0 / 20.0);
  std::map<std::string, std::vector<std::int16_t>> seen;
  for (const auto& name : sound_files) {
    wav w = read_wav(*out_ / "sounds" / (name + ".wav"));
    ASSERT_TRUE(w.ok) << name << ".wav does not decode";
    // Format 1 is plain uncompressed PCM in a WAVE file.
    EXPECT_EQ(w.format, 1) << name;
    EXPECT_EQ(w.channels, 1) << name;
    EXPECT_EQ(w.rate, 44100u) << name;
    EXPECT_EQ(w.bits, 16) << name;
    double seconds = static_cast<double>(w.samples.size()) / 44100.0;
    // At 44100 samples a second the limits are 1323 and 88200 samples.
    EXPECT_GT(seconds, 0.03) << name;
    EXPECT_LT(seconds, 2.0) << name;
    int peak = 0;
    // Taken as int, since the magnitude of -32768 does not fit in 16 bits.
    for (auto v : w.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LE(peak, minus_3_dbfs) << name << " peaks above -3 dBFS";
    EXPECT_GE(peak, minus_20_dbfs) << name << " is nearly silent";
    // A sound that starts or stops away from zero clicks.
    EXPECT_LT(std::abs(w.samples.front()), 300) << name;
    EXPECT_LT(std::abs(w.samples.back()), 300) << name;
    // Holds only the sounds already checked, so a sound is never compared with itself and each
    // pair is compared once.
    for (const auto& [other, samples] : seen) {
      EXPECT_NE(samples, w.samples) << name << " is a copy of " << other;
    }
    seen[name] = w.samples;
  }
}

// The music loops: long enough not to tire, quieter than the effects, and
// joined end to start without a click (the step across the join is no
// larger than the steps inside the loop).
TEST_F(AssetTool, MusicLoopsJoinWithoutAClickAndStayUnderTheEffects) {
  // Measured again from the files, so this test does not depend on the effects test having run
  // first.
  int loudest_effect = 0;
  for (const auto& name : sound_files)
    for (auto v : read_wav(*out_ / "sounds" / (name + ".wav")).samples)
      loudest_effect = std::max(loudest_effect, std::abs(static_cast<int>(v)));
  for (const auto& name : music_files) {
    SCOPED_TRACE(name);
    wav w = read_wav(*out_ / "sounds" / (name + ".wav"));
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 44100u);
    EXPECT_EQ(w.bits, 16);
    const double seconds = static_cast<double>(w.samples.size()) / 44100.0;
    EXPECT_GE(seconds, 10.0);
    EXPECT_LE(seconds, 40.0);
    // Peak, largest step between neighbours and energy are gathered in one pass; the first sample
    // has no neighbour before it.
    int peak = 0, largest_step = 0;
    double energy = 0;
    for (std::size_t i = 0; i < w.samples.size(); ++i) {
      const int v = w.samples[i];
      peak = std::max(peak, std::abs(v));
      // Summed as double, because the squares of several hundred thousand samples would overflow
      // an int.
      energy += double(v) * v;
      if (i > 0) largest_step = std::max(largest_step, std::abs(v - w.samples[i - 1]));
    }
    EXPECT_LT(peak, loudest_effect);
    // This is the root mean square, so a single loud click cannot pass for music; a steady sine
    // needs a peak of about 707 to reach 500.
    EXPECT_GT(std::sqrt(energy / double(w.samples.size())), 500.0) << "nearly silent";
    // When the loop repeats, the first sample follows the last. An end at 40 and a start at -20
    // make a step of 60, which passes if the loop has a step of 60 or more inside it.
    EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), largest_step);
  }
}

TEST_F(AssetTool, PromotionPictureIsTheOnlyFileServedFromApp) {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(*out_ / "server" / "app")) {
    files.push_back(e.path().filename().string());
  }
  // Directory order is unspecified, but with a single expected name the lists can be compared
  // directly.
  EXPECT_EQ(files, std::vector<std::string>{"pelmo.png"});
  rgba_image promo = rgba_image::load(*out_ / "server" / "app" / "pelmo.png");
  // Fatal, because the statistics below would read pixels that are not there.
  ASSERT_GT(promo.w, 0) << "pelmo.png does not decode";
  EXPECT_EQ(promo.w, 512);
  EXPECT_EQ(promo.h, 256);
  auto s = stats_of(promo, {0, 0, promo.w, promo.h});
  EXPECT_GT(s.coverage, 0.99);
  EXPECT_GT(s.colours, 16u);
}

// The machines name their models by file name (a mesh renderer's "model");
// a name with no model behind it would silently fall back to a plain shape.
// Every name in the game's scenes and templates must be a model the tool
// writes, and every such model must load.
void collect_model_names(const nlohmann::json& node, std::set<std::string>& names) {
  // Descends through objects and arrays to any depth and adds to the caller's set, so repeated
  // names count once. A "model" key whose value is not a string is searched like any other value.
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if (key == "model" && value.is_string()) {
        names.insert(value.get<std::string>());
      } else {
        collect_model_names(value, names);
      }
    }
  } else if (node.is_array()) {
    for (const auto& value : node) collect_model_names(value, names);
  }
}

TEST_F(AssetTool, EveryModelTheScenesAndTemplatesNameIsWrittenAndLoads) {
  std::set<std::string> named;
  // Scenes and templates are read from the source tree and the models from the tool's output, so
  // the test ties the two together.
  const fs::path assets_dir = fs::path(PELMO_SOURCE_DIR) / "assets";
  for (const char* folder : {"scenes", "templates"})
    for (const auto& entry : fs::recursive_directory_iterator(assets_dir / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      const auto doc = nlohmann::json::parse(in, nullptr, false);
      ASSERT_FALSE(doc.is_discarded()) << entry.path() << " is not JSON";
      collect_model_names(doc, named);
    }
  // The machines' prizes, coin, lock, feeders and digits at the least.
  ASSERT_GE(named.size(), 66u + 1u + 9u);
  // A model counts as loaded only if its first level has indices; one that loads without triangles
  // is reported as missing. Extra models that no scene names are allowed.
  std::set<std::string> loaded;
  for (const auto& m : engine::render::load_model_folder(*out_ / "models"))
    if (!m.model.levels.empty() && !m.model.levels.front().indices.empty()) loaded.insert(m.name);
  for (const auto& name : named) EXPECT_TRUE(loaded.count(name)) << "no model \"" << name << "\" is written";
}

TEST_F(AssetTool, SecondRunWritesTheSameFiles) {
  // A folder of its own, so that the first run's files remain for the comparison.
  fs::path again = scratch_dir("again");
  fs::remove_all(again);
  ASSERT_TRUE(assets::generate_assets(again, assets::default_font_path()));
  auto bytes = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // One file or more of each kind, compared byte for byte; a timestamp or an unstable order in any
  // of them would show up here.
  for (const char* file :
       {"atlas.png", "atlas.json", "atlas-half.png", "atlas-sprites/panel.png", "sounds/slide1.wav",
        "server/app/pelmo.png"}) {
    EXPECT_EQ(bytes(*out_ / file), bytes(again / file)) << file;
  }
  fs::remove_all(again);
}

// Stands outside the fixture because it needs no generated assets; it therefore silences and
// drains the log itself.
TEST(AssetToolFont, MissingFontFailsBeforeWritingAnything) {
  engine::set_log_echo(false);
  engine::take_log_lines();
  fs::path out = scratch_dir("nofont");
  fs::remove_all(out);
  EXPECT_FALSE(assets::generate_assets(out, "/nonexistent/font.ttc"));
  EXPECT_FALSE(fs::exists(out / "atlas.json"));
  EXPECT_FALSE(fs::exists(out / "atlas.png"));
  auto lines = engine::take_log_lines();
  // Fatal, since back() on an empty list is undefined. The last line logged must be an error that
  // names the font path.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().level, engine::log_level::error);
  EXPECT_NE(lines.back().text.find("/nonexistent/font.ttc"), std::string::npos);
  fs::remove_all(out);
}

}  // namespace
