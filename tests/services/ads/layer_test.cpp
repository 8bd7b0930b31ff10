// The house ads on the screen: what is drawn where, and which taps they take.
#include "ads_world.h"
#include "engine/render/null_renderer.h"
#include "engine/render/text_rasterizer.h"
#include "services/ads/house_ad_layer.h"

namespace {

using engine::render::input_event;
using engine::render::input_kind;
using strings = std::vector<std::string>;

// The fixture draws through a null renderer on a 540 by 960 screen whose safe area starts out as
// the whole screen. Tests that need a notch or a bar change the safe area before they show an ad.
class layer : public ads_test::ads_world {
 protected:
  void SetUp() override {
    make_network();
    w.platform().screen_width = int(view.x);
    w.platform().screen_height = int(view.y);
    w.platform().safe_area = {0, 0, view.x, view.y};
    // The layer is built on *network, so make_network() has to come first in SetUp.
    drawn = std::make_unique<services::house_ad_layer>(w, *network, renderer, fonts, atlases);
  }

  std::vector<engine::render::ui_quad> draw() {
    std::vector<engine::render::ui_quad> quads;
    drawn->build_quads(w, glm::ivec2(view), quads);
    return quads;
  }

  // The position is passed on unchanged, so callers must give window coordinates with y counted
  // from the top.
  static input_event pointer(input_kind kind, glm::vec2 window_point) {
    input_event e;
    e.kind = kind;
    e.position = window_point;
    e.button = 1;
    return e;
  }

  // A tap at a point of the screen (origin bottom-left), as the window
  // reports it (y from the top); whether the ads took both halves.
  bool tap(glm::vec2 screen_point) {
    // The screen's y axis is turned over here: on the 960 high view, screen point (270, 60)
    // becomes window point (270, 900).
    const glm::vec2 window(screen_point.x, view.y - screen_point.y);
    const bool down = drawn->handle_pointer(pointer(input_kind::pointer_down, window));
    // The release is sent even when the press was not taken, so a layer that takes only one half
    // of a tap fails the check below.
    const bool up = drawn->handle_pointer(pointer(input_kind::pointer_up, window));
    EXPECT_EQ(down, up);
    return down && up;
  }

  // The layout is worked out anew at each call from the platform's current safe area. A test must
  // therefore change the safe area before it asks where the close button is.
  services::full_screen_layout full_screen() const {
    return services::lay_out_full_screen(view, services::safe_box(w.platform(), view));
  }

  glm::vec2 view{540.0f, 960.0f};
  engine::render::null_renderer renderer;
  engine::render::text_rasterizer fonts;
  engine::render::atlas_library atlases{renderer};
  // Declared last, so it is destroyed first, while the renderer, fonts and atlases above it still
  // exist. The network belongs to the base class and outlives it too.
  std::unique_ptr<services::house_ad_layer> drawn;
};

TEST_F(layer, with_no_ad_up_it_draws_and_takes_nothing) {
  EXPECT_TRUE(draw().empty());
  EXPECT_FALSE(tap({270, 480}));
  EXPECT_FALSE(drawn->handle_pointer(pointer(input_kind::pointer_move, {10, 10})));
}

TEST_F(layer, a_full_screen_ad_covers_the_screen_and_takes_every_tap) {
  ready_rewarded();
  show_rewarded();
  // show() only asks for the ad; it opens in the next frame, and before that there is no opening
  // in the journal.
  rt.frames(1);
  const auto quads = draw();
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(quads.front().min, glm::vec2(0.0f));
  EXPECT_EQ(quads.front().max, view);
  // The close button is drawn where its taps land, last, over everything.
  const services::screen_box close = full_screen().close_button;
  EXPECT_EQ(quads.back().min, close.min);
  EXPECT_EQ(quads.back().max, close.max);
  // With the origin at the bottom left, lying past half the width and half the height puts the
  // button in the top right quarter.
  EXPECT_GT(close.min.x, view.x * 0.5f);
  EXPECT_GT(close.min.y, view.y * 0.5f);

  // A tap in the middle of the ad counts as a click and leaves the ad up; only the tap on the
  // button closes it. No reward is in the journal because the ad was closed before it finished.
  EXPECT_TRUE(tap({270, 480}));
  EXPECT_EQ(journal.back(), "clicked");
  EXPECT_TRUE(tap(close.centre()));
  EXPECT_EQ(journal, (strings{"opened", "impression", "paid 0 USD", "clicked", "closed"}));
  EXPECT_FALSE(tap({270, 480})) << "gone with its close";
}

TEST_F(layer, a_press_that_slides_off_the_close_button_does_not_close) {
  ready_rewarded();
  show_rewarded();
  rt.frames(1);
  const glm::vec2 on = full_screen().close_button.centre();
  EXPECT_TRUE(drawn->handle_pointer(pointer(input_kind::pointer_down, {on.x, view.y - on.y})));
  // The release lands near the bottom left corner, far from the button. The ad still takes it, so
  // nothing reaches the game beneath, but closing needs the press and the release both on the
  // button.
  EXPECT_TRUE(drawn->handle_pointer(pointer(input_kind::pointer_up, {20, view.y - 20})));
  EXPECT_TRUE(network->shown_ad());
}

TEST_F(layer, the_close_button_keeps_inside_the_safe_area) {
  // The box is x, y, width, height from the bottom left, so its top edge is at 40 + 860 = 900 and
  // the upper 60 pixels of the screen are out of bounds.
  w.platform().safe_area = {0, 40, 540, 860};  // a notch at the top, a bar at the bottom
  ready_rewarded();
  show_rewarded();
  rt.frames(1);
  const services::screen_box close = full_screen().close_button;
  EXPECT_LE(close.max.y, 900.0f);
  EXPECT_TRUE(tap(close.centre()));
  EXPECT_EQ(journal.back(), "closed");
}

TEST_F(layer, a_banner_strip_sits_at_the_bottom_and_takes_its_own_taps) {
  w.platform().safe_area = {0, 30, 540, 930};
  auto banner = network->create_banner_view(requester.handle(), services::banner_unit_id,
                                            network->anchored_adaptive_banner_size(services::ad_size::full_width),
                                            services::ad_position::bottom);
  banner->events.clicked = [this] { journal.push_back("banner clicked"); };
  banner->load({});
  // The banner's load completes after a delay too; without this wait there would be no strip to
  // draw.
  rt.seconds(0.6);
  const auto quads = draw();
  ASSERT_FALSE(quads.empty());
  // 360 x 56 dp at 1.5 px a dp, on the safe area's bottom edge.
  EXPECT_EQ(quads.front().min, glm::vec2(0.0f, 30.0f));
  // 56 dp at 1.5 make 84 pixels, so a strip that starts at 30 ends at 114. The tap at y 200 is
  // above it and goes through to the game, while the one at y 60 is inside.
  EXPECT_EQ(quads.front().max, glm::vec2(540.0f, 114.0f));
  EXPECT_FALSE(tap({270, 200}));
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(tap({270, 60}));
  EXPECT_EQ(journal, strings{"banner clicked"});
}

TEST_F(layer, the_inspector_shows_until_tapped) {
  // It starts out holding an error, so that an empty result after the next frame proves that the
  // callback ran and reported no error. Starting empty, it could not tell success from no call.
  std::optional<services::ad_error> result{services::ad_error{}};
  network->open_ad_inspector(requester.handle(), [&](std::optional<services::ad_error> e) { result = e; });
  rt.frames(1);
  EXPECT_FALSE(result);
  ASSERT_TRUE(network->inspector_open());
  EXPECT_FALSE(draw().empty());
  // The tap is in a corner, away from any button position the other tests use, and it still closes
  // the inspector.
  EXPECT_TRUE(tap({10, 10}));
  EXPECT_FALSE(network->inspector_open());
  EXPECT_TRUE(draw().empty());
}

}  // namespace
