/*
 * Feeds what the still picture depends on through a running hash, in a fixed order, and returns
 * the final number. The view, light, backdrop and quality settings go first, then each held
 * instance in scene order, then their count. A new field that changes how still parts look must be
 * added here, or the old picture would stay.
 */
#include "engine/render/still_picture_key.h"

#include <cstring>
#include <type_traits>

namespace engine::render {
namespace {

// FNV-1a over the values' bytes, 64 bits: a chance change that keeps the
// number is about one in 10^19.
class digest {
 public:
  // Compares bytes, not values: 0.0f and -0.0f give different numbers.
  template <class T>
  digest& add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    for (const unsigned char b : bytes) {
      hash_ ^= b;
      hash_ *= 0x100000001b3ull;
    }
    return *this;
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

// An alpha just short of 1, such as 0.9995, still counts as opaque.
bool kept_in_still_picture(const mesh_instance& instance) { return instance.still && instance.colour.a >= 0.999f; }

std::uint64_t still_picture_key(const scene_draw_list& scene, const quality_preset& preset, glm::ivec2 size,
                                glm::ivec2 view_size, glm::vec4 clear_colour,
                                std::span<const std::uint8_t> kept_glass) {
  digest d;
  // Field by field: the structs' padding bytes hold nothing to compare.
  const camera_view& c = scene.camera;
  d.add(c.position).add(c.rotation).add(c.vertical_fov_degrees).add(c.near_plane).add(c.far_plane);
  const directional_light& l = scene.light;
  d.add(l.direction).add(l.colour).add(l.intensity).add(l.ambient).add(l.fill_direction).add(l.fill_colour);
  // Added even without a backdrop, so its coming or going changes the number.
  d.add(scene.background.has_value());
  if (scene.background) d.add(scene.background->top).add(scene.background->bottom);
  d.add(clear_colour).add(size).add(view_size);
  d.add(preset.render_scale).add(preset.msaa_samples).add(preset.per_pixel_lighting).add(preset.specular);
  d.add(preset.soft_shading).add(preset.shadow_map);
  std::uint32_t kept = 0;
  for (std::size_t i = 0; i < scene.meshes.size(); ++i) {
    const mesh_instance& m = scene.meshes[i];
    // Meshes past the end of kept_glass count as not held.
    const bool glass = i < kept_glass.size() && kept_glass[i] != 0;
    if (!kept_in_still_picture(m) && !glass) continue;
    ++kept;
    d.add(glass).add(m.mesh).add(m.model).add(m.colour).add(m.material.shininess).add(m.material.emissive);
    d.add(m.model_mesh).add(m.shadow);
  }
  d.add(kept);
  return d.value();
}

}  // namespace engine::render
