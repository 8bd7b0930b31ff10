// Where the house ads sit on the screen: the parts of a full-screen ad and
// each banner's strip, in drawable pixels with the origin at the
// bottom-left. The drawing and the pointer hit tests both use these, so a
// tap lands on what is drawn.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/platform_info.h"
#include "services/ads/house_ad_network.h"

namespace services {

struct screen_box {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

// The safe area of `p`, in pixels of a drawable of `viewport` pixels.
screen_box safe_box(const engine::platform_info& p, glm::vec2 viewport);

struct full_screen_layout {
  screen_box whole;         // the ad covers the whole drawable
  screen_box countdown;     // the countdown bar's track, along the safe top edge
  screen_box close_button;  // top right, inside the safe area
  screen_box tag;           // the "Ad" mark, top left
  screen_box logo;          // the game's title
  screen_box prizes;        // a row of three prize pictures
  glm::vec2 message{0.0f};  // centre of the message line
  glm::vec2 timer{0.0f};    // centre of the countdown's text
  float text_size = 0.0f;   // pixels
};

full_screen_layout lay_out_full_screen(glm::vec2 viewport, const screen_box& safe);

// A banner's strip: its size in dp on this screen (never wider than the
// drawable), at its position within the safe area.
screen_box banner_box(const banner_on_screen& b, glm::vec2 viewport, const screen_box& safe);

}  // namespace services
