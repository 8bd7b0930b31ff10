/*
 * Turns text into RGBA pictures, or only their sizes, through SDL_ttf. Measuring, breaking and
 * drawing each ask font() for the face at the wanted size, then split the text with break_lines,
 * which measures every candidate line with that same face. A single face is shared and resized in
 * place, so a pointer from font() is good only until a call asks for another size. measure and
 * render compute the block's height with the same formula, and the two must stay in step for
 * fitting_size to predict what gets drawn.
 */
#include "engine/render/text_rasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace engine::render {
namespace {

constexpr const char* noto_cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// Face 0 of the collection is the Japanese one.
constexpr long japanese_face = 0;
constexpr int largest_size = 512;

// The view is copied because SDL_ttf needs a terminated string and a view into a longer text has
// no end mark. A failed measurement counts as 0 wide, so such a piece seems to fit on its line.
int width_of(TTF_Font* font, std::string_view text) {
  if (text.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) return 0;
  return w;
}

// Adds one rendered line at (x, y) of the block, keeping the stronger
// coverage where lines overlap (tight line spacing).
void draw_line(TTF_Font* font, const std::string& line, glm::vec4 colour, rgba_image& block, int x, int y) {
  if (line.empty()) return;
  // Rendered white because only the alpha is read back; the colour is written beside it, not
  // multiplied by coverage.
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), white);
  if (!rendered) return;
  // The surface is ARGB with padded rows; RGBA32 puts alpha at byte 3 of
  // each pixel whatever the machine's byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return;
  const std::uint8_t r = std::uint8_t(std::lround(std::clamp(colour.r, 0.0f, 1.0f) * 255.0f));
  const std::uint8_t g = std::uint8_t(std::lround(std::clamp(colour.g, 0.0f, 1.0f) * 255.0f));
  const std::uint8_t b = std::uint8_t(std::lround(std::clamp(colour.b, 0.0f, 1.0f) * 255.0f));
  const float a = std::clamp(colour.a, 0.0f, 1.0f);
  const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int sy = 0; sy < rgba->h; ++sy) {
    // A line may stick out of a block cut at max_image_side, even with a negative x when centred
    // or right-aligned, so each pixel is clipped here.
    const int dy = y + sy;
    if (dy < 0 || dy >= block.height) continue;
    const std::uint8_t* src = rows + std::size_t(sy) * rgba->pitch;
    for (int sx = 0; sx < rgba->w; ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= block.width) continue;
      // Glyph coverage scaled by the colour's alpha: 128 at alpha 0.5 gives 64.
      const auto coverage = std::uint8_t(std::lround(src[sx * 4 + 3] * a));
      std::uint8_t* dst = block.at(dx, dy);
      if (coverage <= dst[3]) continue;
      dst[0] = r;
      dst[1] = g;
      dst[2] = b;
      dst[3] = coverage;
    }
  }
  SDL_FreeSurface(rgba);
}

}  // namespace

std::filesystem::path default_font_path() {
  // A variable set to an empty string counts as unset.
  const char* chosen = std::getenv("PELMO_FONT");
  return chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path(noto_cjk);
}

text_rasterizer::text_rasterizer(std::filesystem::path font_file) : font_file_(std::move(font_file)) {
  started_ = TTF_Init() == 0;
  if (!started_) log_error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
}

text_rasterizer::~text_rasterizer() {
  // The face must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  if (font_) TTF_CloseFont(font_);
  if (started_) TTF_Quit();
}

TTF_Font* text_rasterizer::font(int size) {
  // Clamped before the comparison, so size_ holds the size really in use: asking for 600 twice
  // sets 512 once.
  size = std::clamp(size, 1, largest_size);
  if (font_ && size == size_) return font_;
  if (!font_) {
    // After one failed open no other is tried for the life of this object, which also keeps the
    // log to a single line.
    if (!started_ || complained_) return nullptr;
    font_ = TTF_OpenFontIndex(font_file_.c_str(), size, japanese_face);
    if (!font_) {
      log_error("text: cannot open the font " + font_file_.string() + ": " + TTF_GetError());
      complained_ = true;
      return nullptr;
    }
  } else if (TTF_SetFontSize(font_, size) != 0) {
    // size_ keeps its old value here, so the next request for the new size tries again.
    log_error("text: cannot set the font to " + std::to_string(size) + " pixels: " + TTF_GetError());
    return nullptr;
  }
  size_ = size;
  return font_;
}

std::vector<std::string> text_rasterizer::lines(std::string_view text, const text_style& style) {
  TTF_Font* f = font(style.size);
  if (!f) return {};
  return break_lines(text, style.wrap_width, [f](std::string_view piece) { return width_of(f, piece); });
}

glm::ivec2 text_rasterizer::measure(std::string_view text, const text_style& style) {
  TTF_Font* f = font(style.size);
  if (!f || text.empty()) return {0, 0};
  // lines() asks for the same size again and gets the same face back, so f stays valid.
  const auto all = lines(text, style);
  int widest = 0;
  for (const auto& line : all) widest = std::max(widest, width_of(f, line));
  const float step = float(TTF_FontLineSkip(f)) * std::clamp(style.line_spacing, 0.0f, 10.0f);
  // Non-empty text gives at least one line, so the subtraction cannot wrap. The last line counts
  // its full height, not a step: three lines with a step of 60 and a font height of 46 make 166.
  // The cap is applied in double, before the cast, so a huge block cannot overflow int.
  const double tall = double(step) * double(all.size() - 1) + TTF_FontHeight(f);
  return {std::min(widest, max_image_side), int(std::min(std::round(tall), double(max_image_side)))};
}

// The style is taken by value because each trial overwrites its size.
int text_rasterizer::fitting_size(std::string_view text, text_style style, glm::ivec2 box, int smallest) {
  const auto fits = [&](int size) {
    style.size = size;
    const glm::ivec2 m = measure(text, style);
    return m.x <= box.x && m.y <= box.y;
  };
  const int largest = style.size;
  if (largest <= smallest || fits(largest)) return largest;
  // Text grows about in proportion to its size: start from that guess and
  // step to the largest size that fits.
  const glm::ivec2 m = measure(text, style);
  // The measurement was made at the largest size, which fits() left in the style. At size 40, a
  // text 300 wide in a box 200 wide, with height to spare, gives a ratio of 0.667 and a first
  // guess of 26. Wrapped text also loses lines as it shrinks, so the guess can be too small, hence
  // the steps upward as well.
  const float ratio = std::min(m.x > 0 ? float(box.x) / float(m.x) : 1.0f, m.y > 0 ? float(box.y) / float(m.y) : 1.0f);
  // largest - 1 is never below smallest thanks to the early return above, as clamp requires;
  // largest itself is already known not to fit.
  int size = std::clamp(int(float(largest) * ratio), smallest, largest - 1);
  while (size > smallest && !fits(size)) --size;
  while (size + 1 < largest && fits(size + 1)) ++size;
  return size;
}

rgba_image text_rasterizer::render(std::string_view text, const text_style& style) {
  TTF_Font* f = font(style.size);
  if (!f || text.empty()) return {};
  const auto all = lines(text, style);
  std::vector<int> widths;
  int widest = 0;
  for (const auto& line : all) {
    widths.push_back(width_of(f, line));
    // This can exceed the wrap width, since closing punctuation stays on its line even when it no
    // longer fits.
    widest = std::max(widest, widths.back());
  }
  // A block larger than any texture can be is cut, not made.
  const int width = std::min(std::max(style.wrap_width, widest), max_image_side);
  const float step = float(TTF_FontLineSkip(f)) * std::clamp(style.line_spacing, 0.0f, 10.0f);
  const double tall = double(step) * double(all.size() - 1) + TTF_FontHeight(f);
  const int height = int(std::min(std::round(tall), double(max_image_side)));
  // Text made only of line breaks, with no wrap width, is 0 wide and ends here.
  if (width <= 0 || height <= 0) return {};
  rgba_image block(width, height);
  for (std::size_t i = 0; i < all.size(); ++i) {
    int x = 0;
    if (style.align == h_align::centre) x = (width - widths[i]) / 2;
    if (style.align == h_align::right) x = width - widths[i];
    // Each row is rounded from its own product, so errors do not add up: a step of 37.5 puts lines
    // at 0, 38 and 75.
    draw_line(f, all[i], style.colour, block, x, int(std::lround(step * float(i))));
  }
  return block;
}

}  // namespace engine::render
