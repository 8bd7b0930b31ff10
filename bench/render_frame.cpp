// The renderer's frame cost and start-up time, at 540x960 with the
// offscreen driver and llvmpipe on two threads (LP_NUM_THREADS=2), for a
// busy stage: 300 coins, 60 prizes of mixed meshes, ~100 UI quads and 30
// text labels, one of which changes every frame.
//
//   render_frame [--frames=600]
//
// Frames are drawn one after another as the game loop draws them, each
// timed from the end of the last one's end_frame to the end of its own (the
// driver may still be drawing the last while this one is prepared, never
// more; the run ends with a glFinish, so no drawing goes uncounted).
// Prints median and 95th percentile per quality level against the 60 Hz
// budget, with the CPU time of all threads per frame, then each pass alone,
// one frame waited for from its start until it is drawn, and the start-up
// to the first drawn frame against its 1 s goal; every figure is from this
// one run.
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "bench/render_scene.h"
#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/text_rasterizer.h"
#include "engine/render/window.h"

namespace {

using clock_type = std::chrono::steady_clock;
using namespace engine::render;

constexpr double frame_budget_ms = 1000.0 / 60.0;
constexpr double startup_goal_ms = 1000.0;

double ms_since(clock_type::time_point t) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}

// CPU time of every thread of the process: the work a frame costs, steadier
// than the wall clock on a shared machine, whose other loads stretch the
// wall time but not the work.
double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const auto i = std::size_t(p * double(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

struct stage {
  scene_draw_list scene;
  std::vector<ui_quad> quads;
};

// Which passes a measured frame draws: both, or one alone to see what each
// costs (the clear and the present are always there).
struct passes {
  bool scene = true, ui = true;
};

// The game's models, handed to the renderer that is measured.
render_bench::machine_models models;

void draw_one(gl_renderer& gl, window& win, stage& s, const render_bench::scene_size& size, texture_id picture,
              text_cache& texts, int frame, passes parts = {}, bool wait = true) {
  const glm::ivec2 viewport = win.drawable_size();
  render_bench::build_machine(s.scene, size, float(frame) / 60.0f, models);
  render_bench::build_screen(s.quads, size, viewport, picture, texts, frame);
  gl.begin_frame(viewport, {0.12f, 0.1f, 0.16f, 1});
  if (parts.scene) gl.draw_scene(s.scene, parts.ui ? std::span<const ui_quad>(s.quads) : std::span<const ui_quad>());
  if (parts.ui) gl.draw_ui(s.quads);
  gl.end_frame();
  texts.end_frame();
  if (wait) glFinish();
}

// How a row's frames are timed.
enum class timing {
  // As the game loop draws them: one after another, each from the end of
  // the last one's end_frame to the end of its own. The driver may still be
  // drawing the last frame while this one is prepared, never more (the
  // renderer keeps one frame in flight).
  frame_to_frame,
  // Each on its own: from begin_frame until the driver has drawn it all
  // (glFinish), with nothing of the next frame overlapping.
  waited_for,
};

// Times `frames` frames at a quality level and prints one table row.
void measure_level(gl_renderer& gl, window& win, const std::string& label, int level, int frames, stage& s,
                   texture_id picture, text_cache& texts, passes parts = {},
                   timing how = timing::frame_to_frame) {
  const render_bench::scene_size size;
  const bool wait = how == timing::waited_for;
  gl.set_quality(level);
  for (int f = 0; f < 30; ++f) draw_one(gl, win, s, size, picture, texts, f, parts, true);  // warm up
  std::vector<double> times;
  const double cpu_before = process_cpu_ms();
  for (int f = 0; f < frames; ++f) {
    const auto t = clock_type::now();
    draw_one(gl, win, s, size, picture, texts, f, parts, wait);
    if (f == frames - 1) glFinish();  // the last frame's drawing counts too
    times.push_back(ms_since(t));
  }
  const double cpu_per_frame = (process_cpu_ms() - cpu_before) / frames;
  const double p95 = percentile(times, 0.95);
  std::printf("| %s | %.2f ms | %.2f ms | %.2f ms | %.2fx | %.2f ms |\n", label.c_str(), percentile(times, 0.5), p95,
              *std::max_element(times.begin(), times.end()), p95 / frame_budget_ms, cpu_per_frame);
}

std::unique_ptr<window> open_window() {
  return window::open({.title = "Pelmo", .width = 540, .height = 960, .resizable = false, .vsync = false});
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = clock_type::now();
  int frames = 600;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::max(10, std::atoi(argv[i] + 9));
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  engine::set_log_echo(false);

  auto win = open_window();
  std::unique_ptr<gl_renderer> gl = win ? gl_renderer::create(*win) : nullptr;
  const std::string model_folder = std::string(PELMO_BINARY_DIR) + "/generated/models";
  if (gl) models = render_bench::load_machine_models(*gl, model_folder);
  if (gl && models.prizes.empty())
    std::fprintf(stderr, "render_frame: no models in %s; plain shapes stand in\n", model_folder.c_str());
  if (!gl) {
    for (const auto& line : engine::take_log_lines()) std::fprintf(stderr, "%s\n", line.text.c_str());
    std::fprintf(stderr, "render_frame: no OpenGL 3.3 core context\n");
    return 1;
  }
  text_rasterizer fonts;
  {
    text_cache texts(*gl, fonts);
    owned_texture picture(*gl, gl->create_texture(render_bench::candy_picture(), texture_use::scaled));
    stage s;
    draw_one(*gl, *win, s, {}, picture.get(), texts, 0);
    const double startup = ms_since(started);
    const auto stats = gl->last_frame_stats();

    std::printf("render_frame: %s driver%s, LP_NUM_THREADS=%s, %dx%d, %d frames per row\n",
                win->video_driver().c_str(), gl->software() ? " (software rasteriser)" : "",
                getenv("LP_NUM_THREADS"), win->drawable_size().x, win->drawable_size().y, frames);
    std::printf("scene: %d mesh instances in %d draws, %d triangles; %d UI quads in %d draws\n\n",
                stats.mesh_instances, stats.mesh_draw_calls, stats.triangles, stats.ui_quads, stats.ui_draw_calls);
    std::printf("| quality | median | 95th percentile | worst | p95 / 16.7 ms budget | CPU, all threads |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int level = 0; level <= 2; ++level)
      measure_level(*gl, *win, std::to_string(level), level, frames, s, picture.get(), texts);
    // Where a frame's time goes: each pass alone.
    for (int level = 0; level <= 2; ++level)
      measure_level(*gl, *win, std::to_string(level) + ", the 3D pass alone", level, frames, s, picture.get(), texts,
                    {.scene = true, .ui = false});
    measure_level(*gl, *win, "the UI pass alone", 2, frames, s, picture.get(), texts, {.scene = false, .ui = true});
    // How long one frame takes from its start until it is all drawn.
    measure_level(*gl, *win, "2, each frame waited for", 2, frames, s, picture.get(), texts, {},
                  timing::waited_for);
    // The floor under any frame on this machine in this run: one quad over
    // the whole window, presented. A frame over it counts screens of fill.
    std::vector<double> floor_times;
    ui_quad whole;
    whole.max = glm::vec2(win->drawable_size());
    whole.texture = picture.get();
    for (int f = 0; f < frames; ++f) {
      const auto t = clock_type::now();
      gl->begin_frame(win->drawable_size(), {0, 0, 0, 1});
      gl->draw_ui({&whole, 1});
      gl->end_frame();
      glFinish();
      floor_times.push_back(ms_since(t));
    }
    std::printf("| one textured quad over the window, waited for | %.2f ms | %.2f ms | | | |\n",
                percentile(floor_times, 0.5), percentile(floor_times, 0.95));
    std::printf("\n| start-up to the first drawn frame | %.0f ms | %.2fx of the 1 s goal |\n", startup,
                startup / startup_goal_ms);
    // The game's atlas is about this size; its PNG is read at start-up.
    const auto sheet = encode_png(render_bench::atlas_sheet(4096, 2224));
    const auto t = clock_type::now();
    auto decoded = decode_image(sheet);
    const double decoding = ms_since(t);
    const auto u = clock_type::now();
    owned_texture atlas(*gl, decoded ? gl->create_texture(*decoded, texture_use::scaled) : texture_id{});
    glFinish();
    const double uploading = ms_since(u);
    std::printf("| a 4096x2224 atlas (%.1f MB of PNG): decode %.0f ms + upload %.0f ms | %.0f ms | %.2fx of the 1 s goal |\n\n",
                double(sheet.size()) / 1e6, decoding, uploading, decoding + uploading,
                (decoding + uploading) / startup_goal_ms);
  }
  if (gl->software()) {
    // What the highest level as a GPU draws it would cost here.
    gl = gl_renderer::create(*win, {.multisample_in_software = true, .full_look_in_software = true});
    if (!gl) return 1;
    models = render_bench::load_machine_models(*gl, model_folder);
    text_cache texts(*gl, fonts);
    owned_texture picture(*gl, gl->create_texture(render_bench::candy_picture(), texture_use::scaled));
    stage s;
    measure_level(*gl, *win, "2 as on a GPU: lit per pixel, shadow map, 4x multisampling", 2, frames, s, picture.get(), texts);
  }
  gl.reset();
  win.reset();
  return 0;
}
