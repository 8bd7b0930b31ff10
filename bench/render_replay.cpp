// Real play drawn again: the frames a headless play recorded (the
// automation's `record`, a frame every game second; bench/run_real_play.sh
// records every machine) replayed through the game's renderer at each
// quality level, so the renderer is measured on what players see rather
// than on a made-up scene (render_frame stays as the floor).
//
//   render_replay FOLDER [--levels=0,1,2] [--from=N] [--frames=N] [--picture=N:FILE]
//                 [--without=glass,shadows,backdrop,ui,lines,coins,still] [--restore=draw|copy] [--slowest=N]
//                 [--textures-early] [--phases] [--ui-quads=N]
//
// A window of the recorded size (the X display where there is one, else
// SDL's offscreen driver), llvmpipe on two threads unless LP_NUM_THREADS
// says otherwise. Textures are made in the frame that first shows them, as
// the game makes them (a changed label is a new texture), and freed after
// the last frame that shows them. Frames are drawn one after another, each
// timed from the end of the last one's end_frame to the end of its own, as
// in render_frame; the row of a level ends with a glFinish. Per level: the
// median, 95th percentile and worst frame over the whole play, the 95th
// percentile of the worst game minute, the CPU time of all threads per
// frame and of the main thread alone, and what the frames hold. --picture writes frame N (from 0) as
// drawn at the first level to a PNG, to compare with the game's own
// screenshot at that game time. --without leaves parts out of every frame,
// to see what each costs: the see-through meshes, every shadow (no mesh
// casts or gets one), the backdrop, the UI quads, the lines, the coins (the
// model most instances use, their contact shadows with them); `still` draws
// every mesh every frame instead of keeping the still parts' picture
// (gl_still_picture.h), the picture being the same. --restore chooses how
// the kept picture is put back. --slowest lists
// each level's N slowest frames with what they hold and the textures they
// made, to tell where the tail of the frame times comes from.
// --textures-early makes each frame's new textures right after the frame
// before it has ended instead of in the frame itself, which tells what
// making them costs from what drawing them costs. --phases splits the main
// thread's frame into its calls (making textures, begin_frame, which
// presents the last frame and so waits for the rasteriser to finish it,
// the 3D pass, the UI pass, end_frame), for the frames that make textures
// and for those that make none: a wait for the rasteriser shows as a long
// call. --ui-quads lists frame N's UI quads: the pixels each covers and
// how many of them its texture leaves clear or covers fully.
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/render/frame_recording.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/window.h"

namespace {

using clock_type = std::chrono::steady_clock;
using namespace engine::render;

constexpr double frame_budget_ms = 1000.0 / 60.0;

double ms_since(clock_type::time_point t) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}

double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The calling thread's: the main thread's share of a frame (the lists, the
// driver's binning and vertex work), the rest being the rasteriser's.
double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto i = std::size_t(p * double(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

struct options {
  std::string folder;
  std::vector<int> levels{0, 1, 2};
  int from = 0;    // the first frame replayed
  int frames = 0;  // 0: all
  int picture_frame = -1;
  std::string picture_file;
  std::string without;  // comma-separated parts left out
  int slowest = 0;      // how many of the slowest frames to list
  still_restore restore = still_restore::copy;
  bool textures_early = false;
  bool phases = false;
  int ui_quads_frame = -1;  // the frame whose UI quads are listed
};

bool parse(int argc, char** argv, options& o) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--levels=", 9) == 0) {
      o.levels.clear();
      for (const char* p = argv[i] + 9; *p; ++p)
        if (*p >= '0' && *p <= '2') o.levels.push_back(*p - '0');
    } else if (std::strncmp(argv[i], "--from=", 7) == 0) {
      o.from = std::max(0, std::atoi(argv[i] + 7));
    } else if (std::strncmp(argv[i], "--frames=", 9) == 0) {
      o.frames = std::max(1, std::atoi(argv[i] + 9));
    } else if (std::strncmp(argv[i], "--picture=", 10) == 0) {
      const char* colon = std::strchr(argv[i] + 10, ':');
      if (!colon) return false;
      o.picture_frame = std::atoi(argv[i] + 10);
      o.picture_file = colon + 1;
    } else if (std::strncmp(argv[i], "--without=", 10) == 0) {
      o.without = argv[i] + 10;
    } else if (std::strcmp(argv[i], "--restore=draw") == 0 || std::strcmp(argv[i], "--restore=copy") == 0) {
      o.restore = argv[i][10] == 'c' ? still_restore::copy : still_restore::draw;
    } else if (std::strncmp(argv[i], "--slowest=", 10) == 0) {
      o.slowest = std::max(0, std::atoi(argv[i] + 10));
    } else if (std::strcmp(argv[i], "--textures-early") == 0) {
      o.textures_early = true;
    } else if (std::strcmp(argv[i], "--phases") == 0) {
      o.phases = true;
    } else if (std::strncmp(argv[i], "--ui-quads=", 11) == 0) {
      o.ui_quads_frame = std::max(0, std::atoi(argv[i] + 11));
    } else if (argv[i][0] != '-' && o.folder.empty()) {
      o.folder = argv[i];
    } else {
      return false;
    }
  }
  return !o.folder.empty() && !o.levels.empty();
}

// The whole play, read once. Each frame's texture numbers are those of the
// recording; `last_use` says after which frame a texture may go.
struct play {
  std::vector<recorded_frame> frames;
  std::map<std::uint32_t, std::size_t> last_use;
  std::map<std::uint32_t, rgba_image> images;
  std::map<std::uint32_t, texture_use> uses;
  std::map<std::uint32_t, model_data> models;
  std::vector<recorded_texture> carried;  // made before --from
};

// The model most of a frame's instances are drawn with: in every machine
// the coin.
model_id commonest_model(const recorded_frame& f) {
  std::map<model_id, int> uses;
  for (const mesh_instance& m : f.scene.meshes)
    if (m.model_mesh) ++uses[m.model_mesh];
  const auto most = std::max_element(uses.begin(), uses.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  return most == uses.end() ? model_id{0} : most->first;
}

bool leave_out(const std::string& parts, play& p, std::string& error) {
  std::size_t from = 0;
  while (from < parts.size()) {
    const std::size_t comma = std::min(parts.find(',', from), parts.size());
    const std::string part = parts.substr(from, comma - from);
    from = comma + 1;
    for (recorded_frame& f : p.frames) {
      if (part == "still") continue;  // the renderer's, not the frames'
      if (part == "glass") std::erase_if(f.scene.meshes, [](const mesh_instance& m) { return m.colour.a < 1.0f; });
      else if (part == "shadows") for (mesh_instance& m : f.scene.meshes) m.shadow = shadow_kind::none;
      else if (part == "backdrop") f.scene.background.reset();
      else if (part == "ui") f.quads.clear();
      else if (part == "lines") f.scene.lines.clear();
      else if (part == "coins")
        std::erase_if(f.scene.meshes, [coin = commonest_model(f)](const mesh_instance& m) {
          return coin != 0 && m.model_mesh == coin;
        });
      else {
        error = "--without knows glass, shadows, backdrop, ui, lines, coins and still, not \"" + part + "\"";
        return false;
      }
    }
  }
  return true;
}

bool read_play(const options& o, play& p, std::string& error) {
  frame_recording_reader reader;
  if (!reader.open(o.folder, error)) return false;
  int read = 0;
  while (auto f = reader.next()) {
    for (const recorded_texture& t : f->new_textures) {
      auto image = reader.texture(t.number);
      if (!image) {
        error = "texture " + std::to_string(t.number) + " of the recording cannot be read";
        return false;
      }
      p.images[t.number] = std::move(*image);
      p.uses[t.number] = t.use;
    }
    for (const recorded_model& m : f->new_models) {
      std::string why;
      auto model = reader.model(m.number, why);
      if (!model) {
        error = "model " + std::to_string(m.number) + " of the recording: " + why;
        return false;
      }
      p.models[m.number] = std::move(*model);
    }
    // Frames before --from are read for their textures and models only; the
    // first replayed frame then makes every texture still shown.
    if (read++ < o.from) {
      for (const recorded_texture& t : f->new_textures) p.carried.push_back(t);
      continue;
    }
    f->new_textures.insert(f->new_textures.begin(), p.carried.begin(), p.carried.end());
    p.carried.clear();
    for (const ui_quad& q : f->quads)
      if (q.texture) p.last_use[q.texture.value] = p.frames.size();
    p.frames.push_back(std::move(*f));
    if (o.frames > 0 && static_cast<int>(p.frames.size()) >= o.frames) break;
  }
  if (!reader.error().empty()) {
    error = reader.error();
    return false;
  }
  if (p.frames.empty()) {
    error = "the recording holds no frame";
    return false;
  }
  return leave_out(o.without, p, error);
}

// Each UI quad of a frame: where it lies, the pixels it covers, and how
// many of them its texture leaves clear (alpha 0 at the pixel's centre,
// read from the nearest texel) or fully covers (alpha 255 and the quad's
// colour opaque), which tells what blending and clear margins cost.
void print_ui_quads(const play& p, int frame) {
  if (frame < 0 || frame >= static_cast<int>(p.frames.size())) return;
  const recorded_frame& f = p.frames[std::size_t(frame)];
  std::printf("UI quads of frame %d (game %.0f s):\n", frame, f.game_time);
  std::printf("| # | x, y | w x h | pixels | texture | use | uv w x h texels | clear | opaque | shown box | alpha | turned |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  double all = 0.0, clear_all = 0.0, opaque_all = 0.0, seen_all = 0.0;
  for (std::size_t k = 0; k < f.quads.size(); ++k) {
    const ui_quad& q = f.quads[k];
    const glm::vec2 size = q.max - q.min;
    const int w = std::max(0, int(std::lround(size.x))), h = std::max(0, int(std::lround(size.y)));
    const double pixels = double(w) * double(h);
    double clear = 0.0, opaque = 0.0;
    int seen_x0 = w, seen_y0 = h, seen_x1 = -1, seen_y1 = -1;  // the pixels that show something
    std::string texture = "plain", use = "-";
    glm::vec2 texels{0.0f};
    const auto image = q.texture ? p.images.find(q.texture.value) : p.images.end();
    if (image != p.images.end()) {
      const rgba_image& im = image->second;
      texture = std::to_string(im.width) + "x" + std::to_string(im.height) + " (" + std::to_string(q.texture.value) + ")";
      use = p.uses.at(q.texture.value) == texture_use::scaled ? "scaled" : "pixel-exact";
      texels = (q.uv.max - q.uv.min) * glm::vec2(im.width, im.height);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Rows of the picture run from the top, screen rows from the bottom.
          const float u = q.uv.min.x + (float(x) + 0.5f) / float(w) * (q.uv.max.x - q.uv.min.x);
          const float v = q.uv.max.y - (float(y) + 0.5f) / float(h) * (q.uv.max.y - q.uv.min.y);
          const int tx = std::clamp(int(u * float(im.width)), 0, im.width - 1);
          const int ty = std::clamp(int(v * float(im.height)), 0, im.height - 1);
          const std::uint8_t a = im.at(tx, ty)[3];
          if (a != 0) {
            seen_x0 = std::min(seen_x0, x), seen_x1 = std::max(seen_x1, x);
            seen_y0 = std::min(seen_y0, y), seen_y1 = std::max(seen_y1, y);
          }
          if (a == 0) clear += 1.0;
          else if (a == 255 && q.colour.a >= 1.0f) opaque += 1.0;
        }
    } else if (q.colour.a >= 1.0f) {
      opaque = pixels;
      seen_x0 = seen_y0 = 0, seen_x1 = w - 1, seen_y1 = h - 1;
    } else if (q.colour.a <= 0.0f) {
      clear = pixels;
    } else {
      seen_x0 = seen_y0 = 0, seen_x1 = w - 1, seen_y1 = h - 1;
    }
    const double seen = seen_x1 < 0 ? 0.0 : double(seen_x1 - seen_x0 + 1) * double(seen_y1 - seen_y0 + 1);
    seen_all += seen;
    all += pixels;
    clear_all += clear;
    opaque_all += opaque;
    std::printf("| %zu | %.1f, %.1f | %d x %d | %.0f | %s | %s | %.1f x %.1f | %.0f %% | %.0f %% | %.0f %% | %.2f | %s |\n",
                k, q.min.x, q.min.y, w, h, pixels, texture.c_str(), use.c_str(), texels.x, texels.y,
                pixels > 0 ? 100.0 * clear / pixels : 0.0, pixels > 0 ? 100.0 * opaque / pixels : 0.0,
                pixels > 0 ? 100.0 * seen / pixels : 0.0, q.colour.a,
                q.rotation_degrees != 0.0f ? "yes" : "no");
  }
  std::printf("%zu quads, %.0f pixels (%.2f screens), %.0f clear, %.0f opaque, %.0f in the boxes that show something\n\n",
              f.quads.size(), all, all / (double(f.area.drawable.x) * double(f.area.drawable.y)), clear_all, opaque_all,
              seen_all);
}

// The main thread's calls in a frame, in milliseconds.
enum phase { making_textures, beginning, scene_pass, ui_pass, ending, phase_count };
constexpr const char* phase_names[phase_count] = {"making textures", "begin_frame", "3D pass", "UI pass",
                                                  "end_frame"};
using frame_phases = std::array<double, phase_count>;

struct level_result {
  std::vector<double> ms;
  std::vector<frame_phases> phases;  // each frame's, as ms
  std::vector<int> frame_triangles;  // each frame's, as ms
  std::vector<int> frame_instances;  // each frame's drawn mesh instances
  double triangles = 0.0, shadow_triangles = 0.0, draws = 0.0;  // per frame, on average
  double cpu_per_frame = 0.0;
  double main_cpu_per_frame = 0.0;
  int still_pictures = 0;  // frames that drew the still parts' picture anew
  double still_reused = 0.0;  // still instances shown from it, per frame
  double worst_minute_p95 = 0.0;
  int worst_minute = 0;
};

// The `count` slowest frames of a level, slowest first: where each lies in
// the play, what it drew, and the textures (changed labels) it made.
void print_slowest(const level_result& r, const play& p, int level, int count) {
  if (count <= 0) return;
  std::vector<std::size_t> order(r.ms.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const std::size_t n = std::min(order.size(), static_cast<std::size_t>(count));
  std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(n), order.end(),
                    [&](std::size_t a, std::size_t b) { return r.ms[a] > r.ms[b]; });
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = order[k];
    const recorded_frame& f = p.frames[i];
    std::string made;
    for (const recorded_texture& t : f.new_textures) {
      const rgba_image& image = p.images.at(t.number);
      made += " " + std::to_string(image.width) + "x" + std::to_string(image.height) +
              (t.use == texture_use::scaled ? " scaled" : " pixel-exact");
    }
    std::printf("  level %d, slow frame %zu (game %.0f s): %.2f ms, %d triangles, %d instances, %zu new textures%s\n",
                level, i, f.game_time, r.ms[i], r.frame_triangles[i], r.frame_instances[i], f.new_textures.size(),
                made.c_str());
  }
}

// Median and 95th percentile of each call, over the frames that make
// textures and over those that make none, and how many frames' UI pass
// took longer than 5 ms (its calls alone take well under 1 ms).
void print_phases(const level_result& r, const play& p, int level) {
  for (const bool making : {true, false}) {
    std::array<std::vector<double>, phase_count> by_phase;
    std::vector<double> frame_ms;
    int slow_ui = 0;
    for (std::size_t i = 0; i < r.phases.size(); ++i) {
      if (p.frames[i].new_textures.empty() == making) continue;
      for (int k = 0; k < phase_count; ++k) by_phase[std::size_t(k)].push_back(r.phases[i][std::size_t(k)]);
      frame_ms.push_back(r.ms[i]);
      if (r.phases[i][ui_pass] > 5.0) ++slow_ui;
    }
    std::printf("  level %d, %zu frames that make %s: frame %.2f ms (p95 %.2f)", level, frame_ms.size(),
                making ? "textures" : "none", percentile(frame_ms, 0.5), percentile(frame_ms, 0.95));
    for (int k = 0; k < phase_count; ++k)
      std::printf("; %s %.2f (%.2f)", phase_names[k], percentile(by_phase[std::size_t(k)], 0.5),
                  percentile(by_phase[std::size_t(k)], 0.95));
    std::printf("; UI pass over 5 ms in %d\n", slow_ui);
  }
}

level_result replay(gl_renderer& gl, const play& p, int level, const options& o) {
  gl.set_quality(level);
  std::map<std::uint32_t, texture_id> live;
  std::vector<ui_quad> quads;
  frame_phases phases{};
  auto make_textures = [&](std::size_t i) {
    for (const recorded_texture& t : p.frames[i].new_textures)
      if (!live.count(t.number)) live[t.number] = gl.create_texture(p.images.at(t.number), p.uses.at(t.number));
  };
  auto timed = [&](phase k, auto&& call) {
    const auto t = clock_type::now();
    call();
    phases[k] = ms_since(t);
  };
  auto draw = [&](std::size_t i, bool first) {
    const recorded_frame& f = p.frames[i];
    timed(making_textures, [&] {
      if (!o.textures_early || first) make_textures(i);
    });
    quads = f.quads;
    for (ui_quad& q : quads)
      if (q.texture) q.texture = live.count(q.texture.value) ? live[q.texture.value] : texture_id{};
    timed(beginning, [&] { gl.begin_frame(f.area, f.clear_colour); });
    timed(scene_pass, [&] {
      if (f.has_scene) gl.draw_scene(f.scene, quads);
    });
    timed(ui_pass, [&] { gl.draw_ui(quads); });
    if (static_cast<int>(i) == o.picture_frame && !o.picture_file.empty())
      if (auto picture = gl.capture()) write_png(o.picture_file, *picture);
    timed(ending, [&] { gl.end_frame(); });
    // The next frame's, made while the driver draws this one (and counted
    // in this frame's time).
    if (o.textures_early && i + 1 < p.frames.size()) make_textures(i + 1);
    for (auto it = live.begin(); it != live.end();) {
      auto last = p.last_use.find(it->first);
      if (last == p.last_use.end() || last->second <= i) {
        gl.destroy_texture(it->second);
        it = live.erase(it);
      } else {
        ++it;
      }
    }
  };
  // A few frames first, unmeasured, then every frame once from the start:
  // 30, as the renderer meets the texture states one a frame from its
  // second frame (shader_warm_up.h), which the game's title screen covers.
  for (std::size_t i = 0; i < std::min<std::size_t>(30, p.frames.size()); ++i) draw(i, i == 0);
  for (auto& [number, id] : live) gl.destroy_texture(id);
  live.clear();
  glFinish();

  level_result r;
  std::map<int, std::vector<double>> by_minute;
  const double start = p.frames.front().game_time;
  const double cpu_before = process_cpu_ms();
  const double main_before = thread_cpu_ms();
  for (std::size_t i = 0; i < p.frames.size(); ++i) {
    const auto t = clock_type::now();
    draw(i, i == 0);
    if (i + 1 == p.frames.size()) glFinish();
    r.ms.push_back(ms_since(t));
    r.phases.push_back(phases);
    const frame_stats stats = gl.last_frame_stats();
    r.frame_triangles.push_back(stats.triangles);
    r.frame_instances.push_back(stats.mesh_instances);
    r.triangles += stats.triangles;
    r.shadow_triangles += stats.shadow_triangles;
    r.draws += stats.mesh_draw_calls + stats.shadow_draw_calls + stats.ui_draw_calls;
    r.still_pictures += stats.still_pictures_drawn;
    r.still_reused += stats.still_instances_reused;
    by_minute[static_cast<int>((p.frames[i].game_time - start) / 60.0)].push_back(r.ms.back());
  }
  r.cpu_per_frame = (process_cpu_ms() - cpu_before) / double(p.frames.size());
  r.main_cpu_per_frame = (thread_cpu_ms() - main_before) / double(p.frames.size());
  r.triangles /= double(p.frames.size());
  r.shadow_triangles /= double(p.frames.size());
  r.draws /= double(p.frames.size());
  r.still_reused /= double(p.frames.size());
  for (const auto& [minute, times] : by_minute) {
    const double p95 = percentile(times, 0.95);
    if (p95 > r.worst_minute_p95) {
      r.worst_minute_p95 = p95;
      r.worst_minute = minute + 1;
    }
  }
  for (auto& [number, id] : live) gl.destroy_texture(id);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: render_replay FOLDER [--levels=0,1,2] [--from=N] [--frames=N] [--picture=N:FILE]\n"
                 "       [--without=glass,shadows,backdrop,ui,lines,coins,still] [--restore=draw|copy] [--slowest=N]\n"
                 "       [--textures-early] [--phases] [--ui-quads=N]\n");
    return 2;
  }
  if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  engine::set_log_echo(false);

  play p;
  std::string error;
  if (!read_play(o, p, error)) {
    std::fprintf(stderr, "render_replay: %s\n", error.c_str());
    return 1;
  }
  const glm::ivec2 size = p.frames.front().area.drawable;
  auto win = window::open({.title = "Pelmo", .width = size.x, .height = size.y, .resizable = false, .vsync = false});
  const bool keep_still = !std::regex_search(o.without, std::regex("(^|,)still(,|$)"));
  std::unique_ptr<gl_renderer> gl =
      win ? gl_renderer::create(*win, {.keep_still_picture = keep_still, .still_picture_restore = o.restore}) : nullptr;
  if (!gl) {
    for (const auto& line : engine::take_log_lines()) std::fprintf(stderr, "%s\n", line.text.c_str());
    std::fprintf(stderr, "render_replay: no OpenGL 3.3 core context\n");
    return 1;
  }
  // The game hands its models over before its first frame; so does this,
  // and the instances then name the renderer's own.
  std::map<std::uint32_t, model_id> model_ids;
  for (const auto& [number, model] : p.models) model_ids[number] = gl->add_model(model);
  for (recorded_frame& f : p.frames)
    for (mesh_instance& m : f.scene.meshes)
      if (m.model_mesh) m.model_mesh = model_ids.count(m.model_mesh) ? model_ids[m.model_mesh] : 0;
  print_ui_quads(p, o.ui_quads_frame);
  std::size_t instances = 0, most_instances = 0, quads = 0;
  for (const recorded_frame& f : p.frames) {
    instances += f.scene.meshes.size();
    most_instances = std::max(most_instances, f.scene.meshes.size());
    quads += f.quads.size();
  }
  std::printf("render_replay: %s, %zu frames over %.0f game s, %s driver%s, LP_NUM_THREADS=%s, %dx%d\n",
              o.folder.c_str(), p.frames.size(), p.frames.back().game_time - p.frames.front().game_time,
              win->video_driver().c_str(), gl->software() ? " (software rasteriser)" : "", getenv("LP_NUM_THREADS"),
              win->drawable_size().x, win->drawable_size().y);
  std::printf("frames hold %.0f mesh instances on average (at most %zu) and %.0f UI quads%s%s\n\n",
              double(instances) / double(p.frames.size()), most_instances, double(quads) / double(p.frames.size()),
              o.without.empty() ? "" : "; left out: ", o.without.c_str());
  std::printf("| quality | median | 95th percentile | worst | p95 / 16.7 ms | worst minute's p95 | CPU, all threads (main thread) | triangles (into the shadow map) | draws | still picture drawn (instances reused a frame) |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (int level : o.levels) {
    const level_result r = replay(*gl, p, level, o);
    o.picture_file.clear();
    const double p95 = percentile(r.ms, 0.95);
    std::printf("| %d | %.2f ms | %.2f ms | %.2f ms | %.2fx | %.2f ms (minute %d) | %.2f ms (%.2f ms) | %.0f (%.0f) | %.0f | %d times (%.0f) |\n",
                level, percentile(r.ms, 0.5), p95, *std::max_element(r.ms.begin(), r.ms.end()), p95 / frame_budget_ms,
                r.worst_minute_p95, r.worst_minute, r.cpu_per_frame, r.main_cpu_per_frame, r.triangles,
                r.shadow_triangles, r.draws, r.still_pictures, r.still_reused);
    print_slowest(r, p, level, o.slowest);
    if (o.phases) print_phases(r, p, level);
    std::fflush(stdout);
  }
  gl.reset();
  win.reset();
  return 0;
}
