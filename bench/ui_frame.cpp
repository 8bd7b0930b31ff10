// The UI's cost in a frame, for a screen the size of the menu's busiest
// panel: 100 buttons, each with an image and a label, under one canvas
// (300 rectangles). Measured: one layout pass, one tap (hit test and
// click), and one UI draw list (without text rasterising, which is the
// renderer's). Each is reported against a 60 Hz frame (16.7 ms) as
// `of_frame`; the goal is that all three together stay under 5 % of it.
// Run: build/bench/ui_frame
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/render/null_renderer.h"
#include "engine/render/text_rasterizer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr double frame_seconds = 1.0 / 60.0;

struct menu_screen {
  engine::component_registry registry;
  std::unique_ptr<engine::world> w;
  std::unique_ptr<engine::ui::ui_system> ui;
  int clicks = 0;

  menu_screen() {
    engine::set_log_echo(false);
    engine::ui::register_ui_components(registry);
    w = std::make_unique<engine::world>(registry, engine::asset_paths{});
    w->platform().screen_width = 540;
    w->platform().screen_height = 960;
    ui = std::make_unique<engine::ui::ui_system>(*w);
    engine::object& root = w->create_object("Canvas");
    root.add<engine::ui::canvas>();
    for (int i = 0; i < 100; ++i) {
      engine::object& b = w->create_object("button" + std::to_string(i), &root);
      auto& r = b.add<engine::ui::rect_transform>();
      r.set_anchors({0.1f * float(i % 10), 0.1f * float(i / 10)},
                    {0.1f * float(i % 10 + 1), 0.1f * float(i / 10 + 1)});
      r.set_size_delta({-8, -8});
      b.add<engine::ui::image>().set_colour({1, 1, 1, 1});
      b.add<engine::ui::button>().add_click_handler([this] { ++clicks; });
      engine::object& l = w->create_object("label", &b);
      auto& lr = l.add<engine::ui::rect_transform>();
      lr.set_anchors({0, 0}, {1, 1});
      lr.set_size_delta({0, 0});
      l.add<engine::ui::text_label>().set_text("Stage" + std::to_string(i));
    }
  }
};

// Runs `body` once per iteration and reports its mean time over a frame's.
template <class F>
void run_against_frame(benchmark::State& state, F&& body) {
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["of_frame"] = total / double(state.iterations()) / frame_seconds;
}

void layout_pass(benchmark::State& state) {
  menu_screen m;
  run_against_frame(state, [&] { benchmark::DoNotOptimize(m.ui->elements()); });
}
BENCHMARK(layout_pass)->Unit(benchmark::kMicrosecond);

void tap(benchmark::State& state) {
  menu_screen m;
  run_against_frame(state, [&] {
    m.ui->pointer_down({275, 485});
    m.ui->pointer_up({275, 485});
    m.ui->ui_input(*m.w);
  });
  if (m.clicks != int(state.iterations())) state.SkipWithError("the taps did not click");
}
BENCHMARK(tap)->Unit(benchmark::kMicrosecond);

void draw_list(benchmark::State& state) {
  menu_screen m;
  engine::render::null_renderer gpu;
  engine::render::text_rasterizer fonts;
  engine::render::atlas_library atlases(gpu);
  engine::ui::ui_painter painter(*m.ui, gpu, fonts, atlases);
  std::vector<engine::render::ui_quad> quads;
  run_against_frame(state, [&] {
    quads.clear();
    painter.build_quads(*m.w, {540, 960}, quads);
    benchmark::DoNotOptimize(quads.data());
  });
  if (quads.size() != 100) state.SkipWithError("not one quad per button");
}
BENCHMARK(draw_list)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
