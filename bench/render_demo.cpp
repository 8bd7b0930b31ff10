// A look at the renderer by eye: the benchmark's pusher machine, moving, in
// a window (close it or press Escape to stop), or with --screenshot FILE a
// picture of one frame. Not a test and not part of the game.
//
//   render_demo [--quality=0|1|2] [--frames=N] [--screenshot=FILE] [--shapes]
//
// --shapes shows each mesh kind large, turning, with no UI.
//
// SDL_VIDEODRIVER=offscreen draws without a display (for --screenshot).
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <SDL_keycode.h>

#include "bench/render_scene.h"
#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/text_rasterizer.h"
#include "engine/render/window.h"

int main(int argc, char** argv) {
  using namespace engine::render;
  int quality = 2, frames = -1;
  std::string screenshot;
  bool shapes = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--shapes") == 0) shapes = true;
    if (std::strncmp(argv[i], "--quality=", 10) == 0) quality = std::atoi(argv[i] + 10);
    if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::atoi(argv[i] + 9);
    if (std::strncmp(argv[i], "--screenshot=", 13) == 0) screenshot = argv[i] + 13;
  }
  if (!screenshot.empty() && frames < 0) frames = 30;

  auto win = window::open();
  std::unique_ptr<gl_renderer> gl = win ? gl_renderer::create(*win) : nullptr;
  if (!gl) return 1;
  gl->set_quality(quality);
  int status = 0;
  {
    text_rasterizer fonts;
    text_cache texts(*gl, fonts);
    owned_texture picture(*gl, gl->create_texture(render_bench::candy_picture(), texture_use::scaled));
    scene_draw_list scene;
    std::vector<ui_quad> quads;
    const render_bench::scene_size size;
    bool running = true;
    for (int frame = 0; running && (frames < 0 || frame < frames); ++frame) {
      for (const auto& e : win->poll_events())
        if (e.kind == input_kind::quit || (e.kind == input_kind::key_down && e.key == SDLK_ESCAPE)) running = false;
      const glm::ivec2 viewport = win->drawable_size();
      if (shapes) {
        render_bench::build_shapes(scene, float(frame) / 60.0f);
      } else {
        render_bench::build_machine(scene, size, float(frame) / 60.0f);
        render_bench::build_screen(quads, size, viewport, {picture.get()}, texts, frame);
      }
      gl->begin_frame(viewport, {0.12f, 0.1f, 0.16f, 1});
      gl->draw_scene(scene);
      gl->draw_ui(quads);
      if (!screenshot.empty() && frame == frames - 1) {
        auto shot = gl->capture();
        if (!shot || !write_png(screenshot, *shot)) {
          std::fprintf(stderr, "render_demo: no screenshot written to %s\n", screenshot.c_str());
          status = 1;
        }
      }
      gl->end_frame();
      texts.end_frame();
      if (!win->vsync() && screenshot.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }
  gl.reset();
  return status;
}
