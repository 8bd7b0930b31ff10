// One offscreen window with a GL renderer, shared by the tests of a suite.
// The offscreen video driver gives real pixels with no display. Where no
// OpenGL 3.3 core context can be made at all, the tests are skipped with
// the reason.
#pragma once

#include <stdlib.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/window.h"

namespace render_test {

inline constexpr glm::ivec2 screen{108, 192};
inline constexpr glm::vec4 sky_blue{0.0f, 0.0f, 1.0f, 1.0f};

class gl_test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::set_log_echo(false);
    engine::take_log_lines();
    window_ = engine::render::window::open({.width = screen.x, .height = screen.y, .vsync = false});
    if (window_) gl_ = engine::render::gl_renderer::create(*window_);
    if (!gl_) {
      for (const auto& line : engine::take_log_lines()) why_ += line.text + "; ";
      gl_.reset();
      window_.reset();
    }
  }
  static void TearDownTestSuite() {
    options_ = {};
    gl_.reset();
    window_.reset();
  }
  void SetUp() override {
    if (!gl_) GTEST_SKIP() << "no OpenGL 3.3 core context: " << why_;
    use_renderer({});
    gl_->set_quality(2);
    engine::take_log_lines();
  }

  // A renderer made with these options on the same window, if the current
  // one was not.
  static void use_renderer(const engine::render::gl_options& options) {
    if (options.multisample_in_software == options_.multisample_in_software &&
        options.full_look_in_software == options_.full_look_in_software &&
        options.keep_still_picture == options_.keep_still_picture &&
        options.still_picture_restore == options_.still_picture_restore)
      return;
    gl_.reset();
    gl_ = engine::render::gl_renderer::create(*window_, options);
    options_ = options;
  }

  // Draws one frame and returns it, rows from the top.
  static engine::render::rgba_image draw(const engine::render::scene_draw_list* scene,
                                         std::span<const engine::render::ui_quad> quads = {},
                                         glm::vec4 clear = sky_blue) {
    gl_->begin_frame(screen, clear);
    if (scene) gl_->draw_scene(*scene);
    gl_->draw_ui(quads);
    auto shot = gl_->capture();
    gl_->end_frame();
    return shot ? *shot : engine::render::rgba_image();
  }

  static inline std::unique_ptr<engine::render::window> window_;
  static inline std::unique_ptr<engine::render::gl_renderer> gl_;
  static inline std::string why_;
  static inline engine::render::gl_options options_;
};

// Colours match within a small tolerance (rounding, blending).
inline ::testing::AssertionResult looks_like(glm::u8vec4 got, glm::u8vec4 want, int tolerance = 3) {
  for (int c = 0; c < 4; ++c)
    if (std::abs(int(got[c]) - int(want[c])) > tolerance)
      return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                           << ", " << int(got.a) << "), want (" << int(want.r) << ", "
                                           << int(want.g) << ", " << int(want.b) << ", " << int(want.a) << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace render_test
