/*
 * Supplies the sizes, quads and pixels for warm-up draws; it makes no texture and draws nothing
 * itself.
 */
#include "engine/render/shader_warm_up.h"

namespace engine::render {

std::vector<std::pair<glm::ivec2, texture_use>> warm_up_texture_kinds() {
  // 4 is a power of two, 6 is not.
  std::vector<std::pair<glm::ivec2, texture_use>> kinds;
  // Two uses times four sizes gives eight kinds.
  for (const texture_use use : {texture_use::scaled, texture_use::pixel_exact})
    for (const glm::ivec2 size : {glm::ivec2(4, 4), glm::ivec2(4, 6), glm::ivec2(6, 4), glm::ivec2(6, 6)})
      kinds.push_back({size, use});
  return kinds;
}

std::vector<ui_quad> warm_up_quads(texture_id texture, glm::ivec2 size) {
  std::vector<ui_quad> quads;
  // Texel for texel, four times larger, four times smaller.
  for (const float scale : {1.0f, 4.0f, 0.25f}) {
    ui_quad q;
    q.texture = texture;
    // The right edge stays at -8 and the quad grows leftwards, so no scale reaches x 0: size 4x6
    // at scale 4 spans x -24 to -8, y 8 to 32.
    q.max = glm::vec2(-8.0f, 8.0f + glm::vec2(size).y * scale);
    q.min = glm::vec2(q.max.x - glm::vec2(size).x * scale, 8.0f);
    quads.push_back(q);
  }
  return quads;
}

rgba_image warm_up_image(glm::ivec2 size) {
  rgba_image image(size.x, size.y);
  // Every fourth byte is alpha.
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) image.pixels[i + 3] = 128;
  return image;
}

ui_quad warm_up_opaque_quad() {
  ui_quad q;
  q.min = {-136.0f, 8.0f};
  q.max = {-8.0f, 136.0f};
  return q;
}

}  // namespace engine::render
