/*
 * Keeps a texture for each text and style drawn lately, so that get rasterises only on a miss.
 * end_frame must run once a frame, since its counter is the clock that ages entries out.
 */
#include "engine/render/text_cache.h"

#include <functional>

namespace engine::render {

std::size_t text_cache::key_hash::operator()(const key& k) const {
  std::size_t h = std::hash<std::string>{}(k.text);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<int>{}(k.size));
  mix(std::hash<int>{}(k.wrap_width));
  mix(std::hash<int>{}(static_cast<int>(k.align)));
  mix(std::hash<float>{}(k.line_spacing));
  return h;
}

text_cache::text_cache(renderer& target, text_rasterizer& fonts, int keep_frames)
    : renderer_(target), fonts_(fonts), keep_frames_(keep_frames < 1 ? 1 : keep_frames) {}

text_cache::~text_cache() {
  // The renderer must still be alive here.
  for (auto& [k, e] : entries_) renderer_.destroy_texture(e.texture.texture);
}

text_texture text_cache::get(std::string_view text, const text_style& style) {
  if (text.empty() || !renderer_.draws()) return {};
  key k{std::string(text), style.size, style.wrap_width, style.align, style.line_spacing};
  if (auto it = entries_.find(k); it != entries_.end()) {
    it->second.last_used = frame_;
    return it->second.texture;
  }
  text_style white = style;
  // Colour is not part of the key, so one white picture serves a text in all its colours.
  white.colour = glm::vec4(1.0f);
  const rgba_image picture = fonts_.render(text, white);
  text_texture made;
  if (!picture.empty()) made = {renderer_.create_texture(picture, texture_use::pixel_exact), {picture.width, picture.height}};
  // Kept even when empty, so a text that cannot be drawn is not tried again
  // every frame.
  entries_.emplace(std::move(k), entry{made, frame_});
  return made;
}

void text_cache::end_frame() {
  ++frame_;
  std::erase_if(entries_, [this](auto& item) {
    auto& e = item.second;
    // With keep_frames 1, a text last used in frame 5 survives the step to 6 and is destroyed at
    // 7; a texture from get must not be held longer.
    if (frame_ - e.last_used <= std::uint64_t(keep_frames_)) return false;
    renderer_.destroy_texture(e.texture.texture);
    return true;
  });
}

}  // namespace engine::render
