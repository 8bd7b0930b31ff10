// Banners: their adaptive size, their events, and their staying on the
// screen across scene loads for as long as the game holds them.
#include "ads_world.h"
#include "services/ads/banner_size.h"

namespace {

using ads_test::ads_world;
using services::ad_size;
using strings = std::vector<std::string>;

// In these cases the shorter side of the screen counts as 360 dp, and the height follows width *
// 50 / 320, kept between 50 and the smaller of 90 and 15 % of the screen's height. A width of 340
// gives 53.1, so 53; 200 gives 31, raised to 50; 1000 gives 156, cut to 90. At 1600x900 the full
// width is 640 dp, whose 100 is cut to 54.
TEST(banner_size, anchored_adaptive_height_follows_the_width_within_its_limits) {
  struct test_case {
    glm::vec2 screen;  // pixels
    int width;         // dp
    ad_size expected;
  };
  const test_case cases[] = {
      {{1080, 1920}, ad_size::full_width, {360, 56}},  // 3 px a dp
      {{540, 960}, ad_size::full_width, {360, 56}},    // the same phone, smaller
      {{540, 960}, 320, {320, 50}},
      {{540, 960}, 200, {200, 50}},                    // never under 50
      {{1600, 900}, ad_size::full_width, {640, 54}},   // landscape: 15 % of a 360 dp height
      {{3600, 1920}, ad_size::full_width, {675, 54}},
      {{540, 960}, 300, {300, 50}},
      {{540, 960}, 340, {340, 53}},
      {{720, 1280}, 1000, {1000, 90}},                 // at most 90
  };
  for (const test_case& c : cases)
    EXPECT_EQ(services::anchored_adaptive_size(c.width, c.screen), c.expected)
        << c.screen.x << "x" << c.screen.y << " at " << c.width;
}

// Each test gets a new network and an empty journal, so the journal can be compared whole, which
// checks the order of events and that none came twice.
class banners : public ads_world {
 protected:
  void SetUp() override { make_network(); }

  // The size is worked out from the screen as it is at this call, so a test that depends on it
  // must set the screen first. The handlers are in place before the caller can start a load, so no
  // event is missed.
  std::shared_ptr<services::banner_view> make_banner(engine::object& owner) {
    const ad_size size = network->anchored_adaptive_banner_size(ad_size::full_width);
    auto b = network->create_banner_view(owner.handle(), services::banner_unit_id, size,
                                         services::ad_position::bottom);
    b->events.loaded = [this] { journal.push_back("loaded"); };
    b->events.load_failed = [this](const services::ad_error& e) { journal.push_back("failed " + e.message); };
    b->events.impression_recorded = [this] { journal.push_back("impression"); };
    b->events.paid = [this](const services::ad_value&) { journal.push_back("paid"); };
    b->events.clicked = [this] { journal.push_back("clicked"); };
    return b;
  }
};

TEST_F(banners, show_once_loaded_and_record_one_impression) {
  w.platform().screen_width = 540;
  w.platform().screen_height = 960;
  auto banner = make_banner(requester);
  EXPECT_EQ(banner->size(), (ad_size{360, 56}));
  EXPECT_TRUE(network->visible_banners().empty()) << "nothing to show before a load";
  banner->load({});
  // A load takes 0.5 game seconds, so 0.6 is enough for it to finish and for the events after it
  // to arrive.
  rt.seconds(0.6);
  EXPECT_EQ(journal, (strings{"loaded", "impression", "paid"}));
  ASSERT_EQ(network->visible_banners().size(), 1u);
  // The size was fixed when the view was made.
  w.platform().screen_width = 960;
  w.platform().screen_height = 540;
  EXPECT_EQ(network->visible_banners()[0].size, (ad_size{360, 56}));

  banner->hide();
  EXPECT_TRUE(network->visible_banners().empty());
  // Showing again needs no second load, and the journal below proves that it records no second
  // impression or payment.
  banner->show();
  // The id is read after show(), because the list is empty while the banner is hidden and [0]
  // would be out of range.
  network->click_banner(network->visible_banners()[0].id);
  rt.frames(10);
  EXPECT_EQ(journal, (strings{"loaded", "impression", "paid", "clicked"}));
}

TEST_F(banners, a_failed_load_is_reported_and_shows_nothing) {
  network->script_load(services::banner_unit_id, services::load_outcome::error("No fill"));
  auto banner = make_banner(requester);
  banner->load({});
  rt.seconds(0.6);
  EXPECT_EQ(journal, (strings{"failed No fill"}));
  EXPECT_TRUE(network->visible_banners().empty());
  EXPECT_FALSE(banner->response());
}

// The keeper survives scene loads, so the banner's owner stays alive throughout. Going to the
// other scene and back tests two real changes.
TEST_F(banners, stay_through_scene_loads_while_the_game_holds_them) {
  ASSERT_TRUE(w.load_scene_now("ads_menu"));
  engine::object& keeper = w.create_object("AD");
  keeper.set_survives_scene_load(true);
  auto banner = make_banner(keeper);
  banner->load({});
  rt.seconds(0.6);
  for (const char* scene : {"ads_stage", "ads_menu"}) {
    // The change is only asked for here and happens as frames run, so the active scene is checked
    // after two of them.
    w.load_scene(scene);
    rt.frames(2);
    ASSERT_EQ(w.active_scene(), scene);
    ASSERT_EQ(network->visible_banners().size(), 1u);
  }
  banner->destroy();
  EXPECT_TRUE(network->visible_banners().empty());
  auto second = make_banner(keeper);
  second->load({});
  rt.seconds(0.6);
  ASSERT_EQ(network->visible_banners().size(), 1u);
  // This was the only reference held here, so the network must not keep a view on the screen by
  // itself.
  second.reset();  // let go of without destroy()
  EXPECT_TRUE(network->visible_banners().empty());
}

// The owner is destroyed while the load is under way. The load still finishes and the banner
// appears, since the test holds the view, but the owner's handle now leads nowhere and no handler
// is called.
TEST_F(banners, a_view_whose_owner_is_gone_stays_but_tells_nothing) {
  engine::object& gone = w.create_object("gone");
  auto banner = make_banner(gone);
  banner->load({});
  w.destroy(gone);
  rt.seconds(0.6);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(network->visible_banners().size(), 1u);
}

TEST_F(banners, the_status_lines_say_what_is_going_on) {
  network->initialize(requester.handle(), [](auto) {});
  auto banner = make_banner(requester);
  banner->load({});
  // Scripted outcomes wait in a queue for each unit. A load takes its outcome when its time is up
  // and not when it is asked for: the first list still has both as "next", while the second has
  // the load as never completing and only the error left. An outcome of never() is printed as
  // "none".
  network->script_load(services::rewarded_unit_id, services::load_outcome::never());
  network->script_load(services::rewarded_unit_id, services::load_outcome::error("No fill"));
  load_rewarded();
  EXPECT_EQ(network->status_lines(),
            (strings{"initialisation under way", "load " + std::string(services::banner_unit_id) + " under way",
                     "load " + std::string(services::rewarded_unit_id) + " under way",
                     "next " + std::string(services::rewarded_unit_id) + " none",
                     "next " + std::string(services::rewarded_unit_id) + " error No fill",
                     "banner " + std::string(services::banner_unit_id) + " loading shown 360x56 dp"}));
  rt.seconds(0.6);
  EXPECT_EQ(network->status_lines(),
            (strings{"initialisation done", "load " + std::string(services::rewarded_unit_id) + " never completes",
                     "next " + std::string(services::rewarded_unit_id) + " error No fill",
                     "banner " + std::string(services::banner_unit_id) + " loaded shown 360x56 dp"}));
}

}  // namespace
