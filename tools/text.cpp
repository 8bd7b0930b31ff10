/*
 * Fits, centres and draws UTF-8 text by way of SDL_ttf. draw_centred searches for a size with
 * measure, then hands each line to draw_line, which turns glyphs into alpha grids and blends them
 * into the canvas. The font object carries the current size, style and outline between these
 * calls, so measure has to run with the final size before a line is drawn.
 */
#include "tools/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"

namespace assets {

namespace {

// Empty lines are kept, since they take up height: "a\n\nb" gives three entries, and an empty text
// gives one empty line.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// Coverage of a rendered glyph run, as an alpha grid.
struct alpha_grid {
  int w = 0, h = 0;
  std::vector<float> a;
};

// On failure the grid stays 0 by 0, so the callers' loops draw nothing.
alpha_grid render_alpha(TTF_Font* font, const std::string& line) {
  alpha_grid g;
  SDL_Surface* raw = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!raw) {
    engine::log_error(std::string("asset tool: cannot render text: ") + TTF_GetError());
    return g;
  }
  // RGBA32 puts alpha in the fourth byte of a pixel on any byte order, which the + 3 below relies
  // on. Rows are stepped by pitch because they may be padded.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba) return g;
  g.w = rgba->w;
  g.h = rgba->h;
  g.a.resize(static_cast<std::size_t>(g.w) * g.h);
  const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < g.h; ++y) {
    for (int x = 0; x < g.w; ++x) {
      g.a[static_cast<std::size_t>(y) * g.w + x] = bytes[y * rgba->pitch + x * 4 + 3] / 255.0f;
    }
  }
  SDL_FreeSurface(rgba);
  return g;
}

}  // namespace

std::string default_font_path() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("PELMO_FONT"); env && *env) return env;
  return "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
}

std::unique_ptr<text_painter> text_painter::open(const std::string& font_path) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    engine::log_error(std::string("asset tool: TTF_Init failed: ") + TTF_GetError());
    return nullptr;
  }
  // Face 0 of the collection is the Japanese face, which also holds Latin.
  TTF_Font* font = TTF_OpenFontIndex(font_path.c_str(), 48, 0);
  if (!font) {
    engine::log_error("asset tool: cannot open font " + font_path + ": " + TTF_GetError());
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not reach it.
  return std::unique_ptr<text_painter>(new text_painter(font));
}

text_painter::~text_painter() { TTF_CloseFont(font_); }

// Measures without the outline and adds it as padding: an outline of 4.2 rounds up to 5 and adds
// 10 to both w and h. Leaves the font set to this size and style with no outline.
bool text_painter::measure(std::string_view utf8, int size, const text_style& style, int& w,
                           int& h) {
  TTF_SetFontSize(font_, size);
  TTF_SetFontStyle(font_, style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  TTF_SetFontOutline(font_, 0);
  w = 0;
  int lines = 0;
  for (const auto& line : split_lines(utf8)) {
    int lw = 0, lh = 0;
    if (!line.empty() && TTF_SizeUTF8(font_, line.c_str(), &lw, &lh) != 0) return false;
    w = std::max(w, lw);
    ++lines;
  }
  int pad = static_cast<int>(std::ceil(style.outline)) * 2;
  w += pad;
  h = lines * TTF_FontLineSkip(font_) + pad;
  return true;
}

int text_painter::draw_centred(canvas& c, std::string_view utf8, float x, float y, float w, float h,
                               int max_size, const text_style& style) {
  int size = std::max(max_size, 4);
  int tw = 0, th = 0;
  while (size > 4) {
    if (!measure(utf8, size, style, tw, th)) return 0;
    if (tw <= w && th <= h) break;
    // Jump close to the fitting size, then creep down one step at a time.
    float ratio = std::min(w / std::max(tw, 1), h / std::max(th, 1));
    // At size 80, text 200 wide in a box of 100 has ratio 0.5 and goes to 40. The size - 1 bound
    // makes each round shrink, so the loop ends; at size 4 the text is drawn even if it is still
    // too large.
    size = std::max(4, std::min(size - 1, static_cast<int>(size * ratio)));
  }
  // The loop can end on reaching size 4 without having measured it, so this sets the font and the
  // extents for the size really used.
  measure(utf8, size, style, tw, th);
  auto lines = split_lines(utf8);
  int skip = TTF_FontLineSkip(font_);
  int pad = static_cast<int>(std::ceil(style.outline));
  float top = y + (h - th) / 2 + pad;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // An empty line draws nothing, but i still counts it, so the gap remains.
    if (lines[i].empty()) continue;
    int lw = 0, lh = 0;
    TTF_SizeUTF8(font_, lines[i].c_str(), &lw, &lh);
    int left = static_cast<int>(std::lround(x + (w - lw) / 2));
    draw_line(c, lines[i], left, static_cast<int>(std::lround(top + i * skip)), style);
  }
  return size;
}

void text_painter::draw_line(canvas& c, const std::string& line, int left, int top,
                             const text_style& style) {
  if (style.outline > 0) {
    int o = static_cast<int>(std::ceil(style.outline));
    TTF_SetFontOutline(font_, o);
    alpha_grid edge = render_alpha(font_, line);
    // Back to 0, or the body below would be rendered with the outline as well.
    TTF_SetFontOutline(font_, 0);
    // An outlined run is the plain run grown by o pixels on every side.
    for (int y = 0; y < edge.h; ++y) {
      for (int x = 0; x < edge.w; ++x) {
        c.blend(left - o + x, top - o + y, style.outline_color,
                edge.a[static_cast<std::size_t>(y) * edge.w + x]);
      }
    }
  }
  alpha_grid body = render_alpha(font_, line);
  for (int y = 0; y < body.h; ++y) {
    for (int x = 0; x < body.w; ++x) {
      float a = body.a[static_cast<std::size_t>(y) * body.w + x];
      // The fill is sampled at pixel centres in canvas coordinates, so a gradient runs across the
      // whole text and does not restart at each glyph.
      if (a > 0) c.blend(left + x, top + y, style.fill(left + x + 0.5f, top + y + 0.5f), a);
    }
  }
}

}  // namespace assets
