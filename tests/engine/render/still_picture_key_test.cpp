// The kept picture of the still parts is drawn anew exactly when something
// it shows changes: every input of its key changes the key, and what is
// drawn over it each frame (the moving parts, the glass, the lines) does
// not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/still_picture_key.h"

namespace engine::render {
namespace {

// Holds all the arguments of still_picture_key with working defaults, so that a test can alter one
// of them and leave the rest as they were.
struct inputs {
  scene_draw_list scene;
  quality_preset preset = quality_preset_for(2, true);
  glm::ivec2 size{540, 960};
  glm::ivec2 view_size{540, 960};
  glm::vec4 clear{0.1f, 0.1f, 0.2f, 1.0f};
  std::vector<std::uint8_t> kept_glass;  // a flag per mesh, or none
  // Worked out from the current fields at each call, so a key taken after a change reflects that
  // change.
  std::uint64_t key() const { return still_picture_key(scene, preset, size, view_size, clear, kept_glass); }
};

// A cabinet of two still parts, a moving coin, still glass and a line.
inputs machine() {
  // Each call builds the same values afresh. The tests rely on this: they compare keys of
  // separately built inputs, so a key that took in an address or a counter would fail the tests
  // that expect it to stay.
  inputs in;
  in.scene.camera.position = {0.0f, 9.0f, 11.0f};
  in.scene.background = backdrop_gradient{{0.2f, 0.1f, 0.3f}, {0.4f, 0.2f, 0.3f}};
  mesh_instance floor{mesh_kind::box, glm::scale(glm::mat4(1.0f), {8.0f, 0.5f, 8.0f}), {0.9f, 0.9f, 0.85f, 1.0f}, {}};
  floor.still = true;
  // Copied after still was set, so the sign is a still part too; the coin below is built from
  // scratch and stays a moving one.
  mesh_instance sign = floor;
  sign.mesh = mesh_kind::rounded_bar;
  sign.model = glm::translate(glm::mat4(1.0f), {0.0f, 3.5f, -4.5f});
  mesh_instance coin{mesh_kind::cylinder, glm::translate(glm::mat4(1.0f), {1.0f, 0.1f, 0.0f}), {1.0f, 0.8f, 0.2f, 1.0f}, {}};
  mesh_instance glass = floor;
  // Still like the floor it was copied from, but an alpha below 1 makes it see-through, which
  // keeps it out of the key unless kept_glass flags it.
  glass.colour.a = 0.2f;
  // The tests reach these by position: floor 0, coin 1, sign 2, glass 3. The flags in kept_glass
  // follow the same order, so a mesh put in between would shift what the changes act on.
  in.scene.meshes = {floor, coin, sign, glass};
  in.scene.lines = {{{0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}};
  return in;
}

// One edit to a fresh set of inputs, with the label that a failed check prints.
struct change {
  const char* what;
  std::function<void(inputs&)> apply;
};

TEST(still_picture_key, changes_with_everything_the_still_picture_shows) {
  // In glm model[3] is the translation column, so adding 0.001 to model[3].y lifts the sign by
  // that much; even so small a move has to show in the key.
  const change changes[] = {
      {"camera position", [](inputs& in) { in.scene.camera.position.x += 0.01f; }},
      {"camera rotation", [](inputs& in) { in.scene.camera.rotation = glm::quat(0.99f, 0.1f, 0.0f, 0.0f); }},
      {"field of view", [](inputs& in) { in.scene.camera.vertical_fov_degrees = 64.0f; }},
      {"near plane", [](inputs& in) { in.scene.camera.near_plane = 0.2f; }},
      {"far plane", [](inputs& in) { in.scene.camera.far_plane = 80.0f; }},
      {"light direction", [](inputs& in) { in.scene.light.direction.x = 0.3f; }},
      {"light colour", [](inputs& in) { in.scene.light.colour.g = 0.9f; }},
      {"light intensity", [](inputs& in) { in.scene.light.intensity = 0.7f; }},
      {"ambient", [](inputs& in) { in.scene.light.ambient.b = 0.5f; }},
      {"fill direction", [](inputs& in) { in.scene.light.fill_direction.y = 0.1f; }},
      {"fill colour", [](inputs& in) { in.scene.light.fill_colour.r = 0.2f; }},
      {"no backdrop", [](inputs& in) { in.scene.background.reset(); }},
      {"backdrop colour", [](inputs& in) { in.scene.background->top.r = 0.3f; }},
      {"clear colour", [](inputs& in) { in.clear.g = 0.5f; }},
      {"picture size", [](inputs& in) { in.size = {405, 720}; }},
      {"window area", [](inputs& in) { in.view_size = {600, 960}; }},
      {"quality level", [](inputs& in) { in.preset = quality_preset_for(1, true); }},
      {"lighting per pixel", [](inputs& in) { in.preset.per_pixel_lighting = true; }},
      {"a still part moved", [](inputs& in) { in.scene.meshes[2].model[3].y += 0.001f; }},
      {"a still part's colour", [](inputs& in) { in.scene.meshes[0].colour.r = 0.5f; }},
      {"a still part's shine", [](inputs& in) { in.scene.meshes[0].material.shininess = 64.0f; }},
      {"a still part's glow", [](inputs& in) { in.scene.meshes[0].material.emissive = 0.5f; }},
      {"a still part's shape", [](inputs& in) { in.scene.meshes[2].mesh = mesh_kind::box; }},
      {"a still part's model", [](inputs& in) { in.scene.meshes[2].model_mesh = 4; }},
      {"a still part's shadow", [](inputs& in) { in.scene.meshes[2].shadow = shadow_kind::contact; }},
      {"a still part no longer still", [](inputs& in) { in.scene.meshes[2].still = false; }},
      {"a still part turned see-through", [](inputs& in) { in.scene.meshes[2].colour.a = 0.5f; }},
      {"a moving part made still", [](inputs& in) { in.scene.meshes[1].still = true; }},
      {"a still part more", [](inputs& in) { in.scene.meshes.push_back(in.scene.meshes[0]); }},
      {"the still parts in another order", [](inputs& in) { std::swap(in.scene.meshes[0], in.scene.meshes[2]); }},
      {"the still glass kept in the picture", [](inputs& in) { in.kept_glass = {0, 0, 0, 1}; }},
  };
  const std::uint64_t before = machine().key();
  // Starting each case from a new machine keeps the edits from adding up, so a failure points to
  // the one input the key misses.
  for (const change& c : changes) {
    inputs in = machine();
    c.apply(in);
    EXPECT_NE(in.key(), before) << c.what;
  }
}

TEST(still_picture_key, stays_while_only_what_is_drawn_over_the_still_picture_changes) {
  // Swapping floor and coin leaves the still parts in the order floor, sign, so the key stays.
  // Swapping floor and sign, as the test above does, reverses them and changes it: their order
  // among themselves counts, not their index in the whole list.
  const change changes[] = {
      {"the coin moved", [](inputs& in) { in.scene.meshes[1].model[3].x += 0.5f; }},
      {"the coin's colour", [](inputs& in) { in.scene.meshes[1].colour.r = 0.2f; }},
      {"a coin more", [](inputs& in) { in.scene.meshes.push_back(in.scene.meshes[1]); }},
      {"the still glass tinted", [](inputs& in) { in.scene.meshes[3].colour = {1.0f, 0.0f, 0.0f, 0.3f}; }},
      {"the glass moved", [](inputs& in) { in.scene.meshes[3].model[3].z += 1.0f; }},
      {"a line moved", [](inputs& in) { in.scene.lines[0].to.y = 2.0f; }},
      {"no lines", [](inputs& in) { in.scene.lines.clear(); }},
      {"the coin before the floor", [](inputs& in) { std::swap(in.scene.meshes[0], in.scene.meshes[1]); }},
  };
  const std::uint64_t before = machine().key();
  for (const change& c : changes) {
    inputs in = machine();
    c.apply(in);
    EXPECT_EQ(in.key(), before) << c.what;
  }
}

// Glass the picture holds is part of it: changing it draws the picture
// anew, and so does letting it go back to being drawn over it each frame.
TEST(still_picture_key, changes_with_the_glass_the_picture_holds) {
  // The same machine with its glass, mesh 3, flagged as held by the picture.
  const auto kept = [] {
    inputs in = machine();
    in.kept_glass = {0, 0, 0, 1};
    return in;
  };
  // The first two edits are the ones that left the key alone in the test before, where no glass
  // was kept; here the flag alone makes them count.
  const change changes[] = {
      {"the kept glass tinted", [](inputs& in) { in.scene.meshes[3].colour = {1.0f, 0.0f, 0.0f, 0.3f}; }},
      {"the kept glass moved", [](inputs& in) { in.scene.meshes[3].model[3].z += 1.0f; }},
      {"the glass no longer kept", [](inputs& in) { in.kept_glass = {0, 0, 0, 0}; }},
  };
  const std::uint64_t before = kept().key();
  for (const change& c : changes) {
    inputs in = kept();
    c.apply(in);
    EXPECT_NE(in.key(), before) << c.what;
  }
  // Keeping the glass must not draw the moving parts into the key, or a rolling coin would have
  // the picture drawn anew each frame.
  inputs moved = kept();
  moved.scene.meshes[1].model[3].x += 0.5f;
  EXPECT_EQ(moved.key(), before) << "the coin moved";
}

}  // namespace
}  // namespace engine::render
