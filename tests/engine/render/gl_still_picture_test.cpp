// The kept picture of the still parts must not change what is seen: a
// small machine drawn through a run of frames (the coin moving, the camera
// moving, a still part changing, the UI hiding rows) is the same picture
// as with every mesh drawn every frame, to a level in a few pixels; and the kept
// picture is drawn anew in exactly the frames whose still parts or view
// changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "gl_fixture.h"

namespace engine::render {
namespace {

using render_test::gl_test;
using render_test::screen;

struct frame {
  const char* what;
  scene_draw_list scene;
  std::vector<ui_quad> bar;  // an opaque bar over the bottom rows, or none
  bool still_picture_drawn;  // where the picture is kept at all
  int glass_kept = 2;        // panes in the picture too, where it is kept
};

mesh_instance part(mesh_kind kind, glm::vec3 at, glm::vec3 size, glm::vec4 colour, bool still) {
  mesh_instance m{kind, glm::scale(glm::translate(glm::mat4(1.0f), at), size), colour, {48.0f, 0.0f}};
  m.shadow = shadow_kind::contact;
  m.still = still;
  return m;
}

// A floor, a back wall and a post that stay, two panes of glass that stay
// and a coin that slides over the floor in front of the post, each frame a
// step on, into the first pane and later into the second. Each pane is
// kept in the picture while the coin is clear of it (or rests against it),
// and drawn each frame while the coin is in it. No soft shadow reaches under
// either pane: there kept glass would be darkened too (gl_mesh_pass.h).
std::vector<frame> frames() {
  scene_draw_list machine;
  machine.camera.position = {0.0f, 2.5f, 5.0f};
  machine.camera.rotation = glm::angleAxis(glm::radians(-25.0f), glm::vec3(1, 0, 0));
  machine.light.fill_colour = {0.2f, 0.2f, 0.3f};
  machine.background = backdrop_gradient{{0.2f, 0.1f, 0.3f}, {0.5f, 0.3f, 0.4f}};
  machine.meshes = {
      part(mesh_kind::box, {0, -0.25f, 0}, {4, 0.5f, 3}, {0.9f, 0.85f, 0.8f, 1}, true),
      part(mesh_kind::rounded_bar, {0, 1, -1.4f}, {4, 2, 0.2f}, {0.4f, 0.7f, 0.9f, 1}, true),
      part(mesh_kind::cylinder, {-0.8f, 0.5f, 0}, {0.3f, 1, 0.3f}, {0.6f, 0.6f, 0.65f, 1}, true),
      part(mesh_kind::cylinder, {0.5f, 0.06f, 0.8f}, {0.6f, 0.1f, 0.6f}, {1, 0.8f, 0.2f, 1}, false),
      part(mesh_kind::box, {1.2f, 0.6f, 0.4f}, {0.1f, 1.2f, 2}, {0.75f, 0.85f, 0.95f, 0.25f}, true),
      part(mesh_kind::box, {-1.6f, 0.6f, 0.2f}, {0.1f, 1.2f, 1.6f}, {0.8f, 0.9f, 0.75f, 0.3f}, true),
  };
  machine.meshes[0].shadow = shadow_kind::none;
  machine.meshes[1].shadow = shadow_kind::cast;
  machine.meshes[4].shadow = shadow_kind::cast;
  machine.meshes[5].shadow = shadow_kind::cast;
  machine.lines = {{{-1.5f, 1.6f, 0.5f}, {1.5f, 1.6f, 0.5f}, 0.04f, {0.2f, 0.2f, 0.2f, 1}}};
  const auto coin_at = [](scene_draw_list s, float x) {
    s.meshes[3].model[3].x = x;
    return s;
  };
  ui_quad bar;
  bar.max = {float(screen.x), 40.0f};
  bar.colour = {0.1f, 0.1f, 0.1f, 1.0f};
  std::vector<frame> run;
  run.push_back({"the first frame", machine, {}, true});
  run.push_back({"the coin slid", coin_at(machine, -0.2f), {}, false});
  run.push_back({"the coin slid behind the post", coin_at(machine, -0.9f), {}, false});
  scene_draw_list turned = coin_at(machine, -0.9f);
  turned.camera.position.x = 0.6f;
  run.push_back({"the camera moved", turned, {}, true});
  run.push_back({"the camera stayed", coin_at(turned, 0.0f), {}, false});
  scene_draw_list recoloured = coin_at(turned, 0.3f);
  recoloured.meshes[1].colour = {0.9f, 0.4f, 0.5f, 1};
  run.push_back({"the back wall recoloured", recoloured, {}, true});
  run.push_back({"the UI hides the bottom rows", coin_at(recoloured, 0.6f), {bar}, false});
  run.push_back({"the UI gone again, the coin in the first pane", coin_at(recoloured, 1.0f), {}, true, 1});
  scene_draw_list glass = coin_at(recoloured, 1.0f);
  glass.meshes[4].colour = {1, 0.5f, 0.5f, 0.4f};
  run.push_back({"the glass not kept tinted", glass, {}, false, 1});
  run.push_back({"the coin slid into the second pane", coin_at(glass, -1.45f), {}, true, 1});
  run.push_back({"the coin in it still", coin_at(glass, -1.4f), {}, false, 1});
  run.push_back({"the coin out of it again", coin_at(glass, -0.9f), {}, true});
  scene_draw_list kept_glass = coin_at(glass, -0.7f);
  kept_glass.meshes[5].colour = {0.5f, 0.6f, 1, 0.4f};
  run.push_back({"the kept glass tinted", kept_glass, {}, true});
  return run;
}

struct drawn {
  rgba_image picture;
  frame_stats stats;
};

std::vector<drawn> draw_run(engine::render::gl_renderer& gl, const std::vector<frame>& run) {
  std::vector<drawn> out;
  for (const frame& f : run) {
    gl.begin_frame(screen, render_test::sky_blue);
    gl.draw_scene(f.scene, f.bar);
    gl.draw_ui(f.bar);
    auto shot = gl.capture();
    gl.end_frame();
    out.push_back({shot ? *shot : rgba_image(), gl.last_frame_stats()});
  }
  return out;
}

int pixels_apart(const rgba_image& a, const rgba_image& b, int tolerance) {
  if (a.width != b.width || a.height != b.height) return -1;
  int apart = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const glm::ivec4 d = glm::abs(glm::ivec4(a.pixel(x, y)) - glm::ivec4(b.pixel(x, y)));
      if (std::max({d.r, d.g, d.b, d.a}) > tolerance) ++apart;
    }
  return apart;
}

struct setup {
  const char* name;
  int level;
  gl_options options;
  bool kept;  // whether the picture is kept at all there
};

TEST_F(gl_test, the_kept_still_picture_shows_what_drawing_everything_shows) {
  const setup setups[] = {
      {"level 0", 0, {}, true},
      {"level 1", 1, {}, true},
      {"level 2", 2, {}, true},
      {"level 2, put back by drawing", 2, {.still_picture_restore = still_restore::draw}, true},
      {"level 1, put back by drawing", 1, {.still_picture_restore = still_restore::draw}, true},
      // Where a shadow map is drawn the picture is not kept.
      {"level 2 with the shadow map", 2, {.full_look_in_software = true}, false},
  };
  const std::vector<frame> run = frames();
  for (const setup& s : setups) {
    SCOPED_TRACE(s.name);
    gl_options plain = s.options;
    plain.keep_still_picture = false;
    use_renderer(plain);
    ASSERT_TRUE(gl_);
    gl_->set_quality(s.level);
    const std::vector<drawn> want = draw_run(*gl_, run);
    use_renderer(s.options);
    ASSERT_TRUE(gl_);
    gl_->set_quality(s.level);
    const std::vector<drawn> got = draw_run(*gl_, run);
    for (std::size_t i = 0; i < run.size(); ++i) {
      SCOPED_TRACE(run[i].what);
      // Drawn into the window, a pixel or two on an edge may come out a
      // level apart in one channel; anything the kept picture got wrong
      // (a stale view, a part left out) is far more and far brighter.
      EXPECT_EQ(pixels_apart(got[i].picture, want[i].picture, 1), 0);
      EXPECT_LE(pixels_apart(got[i].picture, want[i].picture, 0), 4);
      EXPECT_EQ(got[i].stats.still_pictures_drawn, s.kept && run[i].still_picture_drawn ? 1 : 0);
      const int reused = 3 + run[i].glass_kept;
      EXPECT_EQ(got[i].stats.still_instances_reused, s.kept && !run[i].still_picture_drawn ? reused : 0);
      EXPECT_EQ(want[i].stats.still_pictures_drawn + want[i].stats.still_instances_reused, 0);
    }
  }
  EXPECT_TRUE(engine::take_log_lines().empty());
}

}  // namespace
}  // namespace engine::render
