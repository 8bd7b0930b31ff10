// Breaking a text into lines: at every '\n', and, given a width, wherever
// a line would grow wider. Latin text breaks after spaces (a word longer
// than the width is cut); Japanese text may break between any two
// characters, except that closing punctuation and small kana never start a
// line. Pure functions.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::render {

enum class h_align { left, centre, right };
enum class v_align { top, middle, bottom };

struct placed_rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
};

// Where a block of text of `block_size` pixels goes inside the box from
// `box_min` to `box_max` (screen space, y up), by alignment. A block larger
// than the box overflows it evenly (centre), or on the side away from the
// alignment.
placed_rect place_text_block(glm::vec2 block_size, glm::vec2 box_min, glm::vec2 box_max, h_align h,
                             v_align v);

// The width in pixels of a piece of one line of UTF-8 text.
using measure_text = std::function<int(std::string_view)>;

// max_width <= 0: no wrapping, only '\n' breaks. Spaces at a wrapped break
// are dropped; an empty input gives no lines, and "a\n" gives "a" and "".
std::vector<std::string> break_lines(std::string_view text, int max_width, const measure_text& measure);

}  // namespace engine::render
