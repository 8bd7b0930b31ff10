// Words drawn into a canvas through SDL2_ttf with one font face (the Noto CJK
// face covers both the Japanese and the English texts). Needs only TTF_Init,
// never a display. One text_painter per thread; it owns its font.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tools/canvas.h"
#include "tools/paint.h"

typedef struct _TTF_Font TTF_Font;

namespace assets {

// The font the tool uses unless PELMO_FONT names another one.
std::string default_font_path();

struct text_style {
  paint fill = solid(white);
  float outline = 0;  // outline thickness in pixels, 0 for none
  color outline_color = black;
  bool bold = false;
};

class text_painter {
 public:
  // Empty (and an error logged) when the font cannot be opened.
  static std::unique_ptr<text_painter> open(const std::string& font_path);
  ~text_painter();
  text_painter(const text_painter&) = delete;
  text_painter& operator=(const text_painter&) = delete;

  // Draws UTF-8 text ("\n" breaks lines) centred in the box, at the largest
  // size up to max_size that fits the box; returns the size used.
  int draw_centred(canvas& c, std::string_view utf8, float x, float y, float w, float h,
                   int max_size, const text_style& style);

 private:
  explicit text_painter(TTF_Font* font) : font_(font) {}
  bool measure(std::string_view utf8, int size, const text_style& style, int& w, int& h);
  void draw_line(canvas& c, const std::string& line, int left, int top, const text_style& style);

  TTF_Font* font_;
};

}  // namespace assets
