// The renderer's frame cost and start-up time, at 540x960 with llvmpipe on
// two threads (LP_NUM_THREADS=2), for a busy stage as the game draws it
// (render_scene.h): the cabinet's 58 still parts, 300 coins and 120 prizes
// of the game's models with contact shadows, glass, and the stage screen
// with a prize card open: 40 quads and 20 text labels, one of which changes
// every frame. In an X window where there is a display, as the game draws
// (run it under `xvfb-run -a -s "-screen 0 540x960x24"`), else with SDL's
// offscreen driver.
//
//   render_frame [--frames=600] [--picture=FILE]
//
// Frames are drawn one after another as the game loop draws them, each
// timed from the end of the last one's end_frame to the end of its own (the
// driver may still be drawing the last while this one is prepared, never
// more; the run ends with a glFinish, so no drawing goes uncounted).
// Prints what a frame holds, then the median and 95th percentile per
// quality level against the 60 Hz budget, with the CPU time of all threads
// per frame, then each pass alone and one frame waited for from its start
// until it is drawn (the rows timed in turns, a tenth of their frames at a
// time, so that they compare), and the start-up to the first drawn frame
// against its 1 s goal; every figure is from this one run. --picture
// writes a frame at the default level, as measured, to a PNG.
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
#include "engine/render/rows_in_view.h"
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

void draw_one(gl_renderer& gl, window& win, stage& s, const render_bench::scene_size& size,
              const render_bench::sprite_sheet& picture,
              text_cache& texts, int frame, passes parts = {}, bool wait = true, const std::string& png = {}) {
  const glm::ivec2 viewport = win.drawable_size();
  render_bench::build_machine(s.scene, size, float(frame) / 60.0f, models);
  render_bench::build_screen(s.quads, size, viewport, picture, texts, frame);
  gl.begin_frame(viewport, {0.12f, 0.1f, 0.16f, 1});
  // The 3D pass alone is the pass as the frame draws it: the rows that the
  // UI's bars would hide are left out all the same.
  if (parts.scene) gl.draw_scene(s.scene, s.quads);
  if (parts.ui) gl.draw_ui(s.quads);
  if (!png.empty())
    if (auto shown = gl.capture()) write_png(png, *shown);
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

// One row of the table: a quality level, the passes drawn and the timing.
struct row {
  row(std::string name, int quality, passes drawn = {}, timing timed = timing::frame_to_frame)
      : label(std::move(name)), level(quality), parts(drawn), how(timed) {}
  std::string label;
  int level;
  passes parts;
  timing how;
  std::vector<double> times;  // ms a frame
  double cpu_ms = 0.0;        // of all threads, over the frames timed
};

// Times `frames` frames at a row's level and adds them to the row. The
// level's first frames (30 the first time, then a few as the level's
// buffers and the still parts' picture are made anew) are not timed.
void measure(gl_renderer& gl, window& win, row& r, int first_frame, int frames, stage& s,
             const render_bench::sprite_sheet& picture, text_cache& texts) {
  const render_bench::scene_size size;
  const bool wait = r.how == timing::waited_for;
  gl.set_quality(r.level);
  // The last one is left in flight, as a timed frame leaves its own.
  const int warm_up = r.times.empty() ? 30 : 5;
  for (int f = 0; f < warm_up; ++f)
    draw_one(gl, win, s, size, picture, texts, first_frame + f, r.parts, wait || f + 1 < warm_up);
  const double cpu_before = process_cpu_ms();
  for (int f = first_frame; f < first_frame + frames; ++f) {
    const auto t = clock_type::now();
    draw_one(gl, win, s, size, picture, texts, f, r.parts, wait);
    if (f == first_frame + frames - 1) glFinish();  // the last frame's drawing counts too
    r.times.push_back(ms_since(t));
  }
  r.cpu_ms += process_cpu_ms() - cpu_before;
}

// Times every row `frames` frames, in turns of a tenth of them row after
// row, so that the machine's drift (a third within the hour, other work on
// the same cores) falls on every row alike and the rows compare; then
// prints them.
void measure_rows(gl_renderer& gl, window& win, std::vector<row>& rows, int frames, stage& s,
                  const render_bench::sprite_sheet& picture, text_cache& texts) {
  const int turns = std::clamp(frames / 30, 1, 10);
  for (int turn = 0; turn < turns; ++turn) {
    const int first = frames * turn / turns, end = frames * (turn + 1) / turns;
    for (row& r : rows) measure(gl, win, r, first, end - first, s, picture, texts);
  }
  for (const row& r : rows) {
    const double p95 = percentile(r.times, 0.95);
    std::printf("| %s | %.2f ms | %.2f ms | %.2f ms | %.2fx | %.2f ms |\n", r.label.c_str(), percentile(r.times, 0.5),
                p95, *std::max_element(r.times.begin(), r.times.end()), p95 / frame_budget_ms,
                r.cpu_ms / double(r.times.size()));
  }
}

std::unique_ptr<window> open_window() {
  return window::open({.title = "Pelmo", .width = 540, .height = 960, .resizable = false, .vsync = false});
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = clock_type::now();
  int frames = 600;
  std::string picture_file;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::max(10, std::atoi(argv[i] + 9));
    if (std::strncmp(argv[i], "--picture=", 10) == 0) picture_file = argv[i] + 10;
  }
  // An X window as the game draws into, where there is a display (Xvfb:
  // presenting copies each picture to the X server and waits for it);
  // else SDL's offscreen driver, whose present copies nothing.
  if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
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
    draw_one(*gl, *win, s, {}, {picture.get()}, texts, 0);
    const double startup = ms_since(started);
    const auto stats = gl->last_frame_stats();
    // The UI's sprites come from a sheet the size of the game's atlas, as
    // the game's do (made after the start-up figure, which is without it).
    owned_texture atlas_sprites(*gl, gl->create_texture(render_bench::atlas_sheet(4096, 2224), texture_use::scaled));
    const render_bench::sprite_sheet sprites{atlas_sprites.get(), {4096, 2224}};
    // A frame with the still parts' picture kept (from the first frame).
    stage kept;
    draw_one(*gl, *win, kept, {}, sprites, texts, 1, {}, true, picture_file);
    const auto reused = gl->last_frame_stats();
    const row_range in_view = rows_in_view(kept.quads, win->drawable_size());
    double ui_pixels = 0.0;
    for (const ui_quad& q : kept.quads) ui_pixels += double(q.max.x - q.min.x) * double(q.max.y - q.min.y);

    std::printf("render_frame: %s driver%s, LP_NUM_THREADS=%s, %dx%d, %d frames per row\n",
                win->video_driver().c_str(), gl->software() ? " (software rasteriser)" : "",
                getenv("LP_NUM_THREADS"), win->drawable_size().x, win->drawable_size().y, frames);
    std::printf("scene: %d mesh instances in %d draws, %d triangles; %d UI quads in %d draws\n",
                stats.mesh_instances, stats.mesh_draw_calls, stats.triangles, stats.ui_quads, stats.ui_draw_calls);
    std::printf("with the still parts' picture kept: %d of them shown from it, %d triangles drawn; %d contact shadows; "
                "the 3D pass in %d of %d rows; the UI over %.2f screens\n\n",
                reused.still_instances_reused, reused.triangles, reused.contact_shadows, in_view.end - in_view.first,
                win->drawable_size().y, ui_pixels / (double(win->drawable_size().x) * double(win->drawable_size().y)));
    std::printf("| quality | median | 95th percentile | worst | p95 / 16.7 ms budget | CPU, all threads |\n");
    std::printf("|---|---|---|---|---|---|\n");
    std::vector<row> rows;
    for (int level = 0; level <= 2; ++level) rows.emplace_back(std::to_string(level), level);
    // Where a frame's time goes: each pass alone.
    for (int level = 0; level <= 2; ++level)
      rows.emplace_back(std::to_string(level) + ", the 3D pass alone", level, passes{.scene = true, .ui = false});
    rows.emplace_back("the UI pass alone", 2, passes{.scene = false, .ui = true});
    // How long one frame takes from its start until it is all drawn.
    rows.emplace_back("2, each frame waited for", 2, passes{}, timing::waited_for);
    measure_rows(*gl, *win, rows, frames, s, sprites, texts);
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
    owned_texture atlas_sprites(*gl, gl->create_texture(render_bench::atlas_sheet(4096, 2224), texture_use::scaled));
    stage s;
    std::vector<row> gpu{row("2 as on a GPU: lit per pixel, shadow map, 4x multisampling", 2)};
    measure_rows(*gl, *win, gpu, frames, s, {atlas_sprites.get(), {4096, 2224}}, texts);
  }
  gl.reset();
  win.reset();
  return 0;
}
