// Text textures kept between frames: one texture per (text, size, wrap
// width, alignment, line spacing), made on first use and dropped once it
// has gone unused for `keep_frames` frames, so a label that changes every
// frame (a coin counter) does not pile up textures.
//
// Text is drawn white: tint the quad with the label's colour. With a
// renderer that does not draw, nothing is rasterised and every text reads
// as an empty texture. Main thread only; must not outlive its renderer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/render/renderer.h"
#include "engine/render/text_rasterizer.h"

namespace engine::render {

struct text_texture {
  texture_id texture;   // empty for empty text
  glm::ivec2 size{0};   // pixels
};

class text_cache {
 public:
  static constexpr int default_keep_frames = 180;

  text_cache(renderer& target, text_rasterizer& fonts, int keep_frames = default_keep_frames);
  ~text_cache();
  text_cache(const text_cache&) = delete;
  text_cache& operator=(const text_cache&) = delete;

  // style.colour is not used (see above).
  text_texture get(std::string_view text, const text_style& style);
  // Once a frame, after drawing: ages the entries and drops the stale.
  void end_frame();
  std::size_t size() const { return entries_.size(); }

 private:
  struct key {
    std::string text;
    int size, wrap_width;
    h_align align;
    float line_spacing;
    bool operator==(const key&) const = default;
  };
  struct key_hash {
    std::size_t operator()(const key& k) const;
  };
  struct entry {
    text_texture texture;
    std::uint64_t last_used;
  };

  renderer& renderer_;
  text_rasterizer& fonts_;
  int keep_frames_;
  std::uint64_t frame_ = 0;
  std::unordered_map<key, entry, key_hash> entries_;
};

}  // namespace engine::render
