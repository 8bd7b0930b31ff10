// Pictures of the generated models, one PNG each, for the sheet of prize
// models beside their collection pictures (scripts/make-sheets). Each model
// is drawn alone in the upper square of the window, turned to show its front,
// top and one side, lit as a machine lights its field, at the default
// quality; at that size every model is drawn at its finest level.
//
//   render_models DIR [PREFIX]
//
// Writes DIR/NAME.png for every model in build/generated/models whose name
// starts with PREFIX ("prize_" unless given). SDL_VIDEODRIVER=offscreen
// draws without a display. Not a test and not part of the game.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/render/model_file.h"
#include "engine/render/window.h"

namespace {

using namespace engine::render;

// The model's bounding box in its own frame.
void bounds(const model_data& model, glm::vec3& low, glm::vec3& high) {
  low = glm::vec3(1e30f);
  high = glm::vec3(-1e30f);
  for (const auto& v : model.levels.front().vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
}

// One model, its largest side `across` units wide, centred at `at`.
void build_view(scene_draw_list& out, model_id id, const model_data& model, glm::vec3 at, float across) {
  out.clear();
  out.camera.position = {0.0f, 0.0f, 0.0f};
  out.camera.vertical_fov_degrees = 40.0f;
  out.light.direction = {-0.35f, -1.0f, -0.55f};
  out.light.colour = {1.0f, 0.97f, 0.9f};
  out.light.ambient = {0.36f, 0.34f, 0.4f};
  out.light.fill_direction = {0.7f, -0.35f, -0.6f};
  out.light.fill_colour = {0.22f, 0.25f, 0.34f};
  out.background = backdrop_gradient{{0.16f, 0.1f, 0.26f}, {0.42f, 0.2f, 0.34f}};
  glm::vec3 low, high;
  bounds(model, low, high);
  const glm::vec3 side = high - low;
  const float scale = across / std::max({side.x, side.y, side.z, 1e-4f});
  const glm::quat turn = glm::angleAxis(0.75f, glm::vec3(1, 0, 0)) * glm::angleAxis(-0.6f, glm::vec3(0, 1, 0));
  const glm::vec3 centre = (low + high) * 0.5f;
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(turn) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(scale)) * glm::translate(glm::mat4(1.0f), -centre);
  mesh_instance m{mesh_kind::box, pose, glm::vec4(1.0f), {64, 0}};
  m.model_mesh = id;
  m.shadow = shadow_kind::none;
  out.meshes.push_back(m);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: render_models DIR [PREFIX]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::string prefix = argc > 2 ? argv[2] : "prize_";
  std::filesystem::create_directories(dir);
  auto win = window::open();
  std::unique_ptr<gl_renderer> gl = win ? gl_renderer::create(*win) : nullptr;
  if (!gl) return 1;
  int written = 0, status = 0;
  scene_draw_list scene;
  const glm::ivec2 viewport = win->drawable_size();
  // The upper square's middle, at a depth where a side of 1 fills most of it.
  const float aspect = float(viewport.x) / float(viewport.y);
  const float half_height = std::tan(glm::radians(20.0f));
  const float depth = 1.0f / (aspect * half_height * 2.0f) * 1.35f;
  const float up = (1.0f - aspect) * depth * half_height;
  for (const auto& named : load_model_folder(std::string(PELMO_BINARY_DIR) + "/generated/models")) {
    if (named.name.rfind(prefix, 0) != 0) continue;
    const model_id id = gl->add_model(named.model);
    build_view(scene, id, named.model, {0.0f, up, -depth}, 0.85f);
    // Two frames: the renderer keeps one in flight.
    for (int frame = 0; frame < 2; ++frame) {
      gl->begin_frame(viewport, {0.12f, 0.1f, 0.16f, 1});
      gl->draw_scene(scene);
      gl->draw_ui({});
      if (frame == 1) {
        const auto file = dir / (named.name + ".png");
        auto shot = gl->capture();
        if (shot && write_png(file.string(), *shot)) {
          written += 1;
        } else {
          std::fprintf(stderr, "render_models: no picture written to %s\n", file.c_str());
          status = 1;
        }
      }
      gl->end_frame();
    }
  }
  std::printf("render_models: %d pictures in %s\n", written, dir.c_str());
  gl.reset();
  return written == 0 ? 1 : status;
}
