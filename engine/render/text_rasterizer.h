// Text to pictures with SDL2_ttf and the game's font (Noto Sans CJK, which
// covers every Japanese and English text of the game; PELMO_FONT names
// another file). Several lines (split at '\n'), wrapping to a width, each
// line aligned left, centred or right within the block.
//
// Threads: one thread at a time (SDL_ttf keeps state per font). The font
// opens once, on first use, and is set to each size as text of that size is
// drawn: each open face of the Japanese font takes about 2.6 MB, and labels
// scaled with the screen come in dozens of sizes, while text is rasterised
// only when it changes.
#pragma once

#include <filesystem>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/image.h"
#include "engine/render/text_layout.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

struct text_style {
  int size = 32;       // pixels
  int wrap_width = 0;  // pixels; 0: lines break only at '\n'
  h_align align = h_align::left;
  float line_spacing = 1.0f;  // times the font's line height
  glm::vec4 colour{1.0f};

  bool operator==(const text_style&) const = default;
};

// PELMO_FONT when set, else /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc.
std::filesystem::path default_font_path();

class text_rasterizer {
 public:
  explicit text_rasterizer(std::filesystem::path font_file = default_font_path());
  ~text_rasterizer();
  text_rasterizer(const text_rasterizer&) = delete;
  text_rasterizer& operator=(const text_rasterizer&) = delete;

  // The text in `style.colour`, on a transparent block as wide as the wrap
  // width when wrapping (else the widest line) and as tall as its lines, cut
  // at max_image_side. Empty for empty text, and when the font cannot be
  // opened (logged once).
  rgba_image render(std::string_view text, const text_style& style);
  // The lines `render` would draw.
  std::vector<std::string> lines(std::string_view text, const text_style& style);
  // The width of the widest of those lines and the block's height, in
  // pixels, measured without drawing; zero when nothing would be drawn.
  glm::ivec2 measure(std::string_view text, const text_style& style);
  // The largest size from `style.size` down to `smallest` at which the text
  // fits `box` pixels (its widest line and its height); `smallest` when
  // none does.
  int fitting_size(std::string_view text, text_style style, glm::ivec2 box, int smallest);
  // False, logged once, if the font file cannot be opened at this size.
  bool can_render(int size) { return font(size) != nullptr; }

 private:
  TTF_Font* font(int size);

  std::filesystem::path font_file_;
  bool started_ = false;
  bool complained_ = false;
  TTF_Font* font_ = nullptr;
  int size_ = 0;  // the size font_ is set to
};

}  // namespace engine::render
