// What leaves a machine's front ledge fast, as a lock knocked off by the
// belts or a toppling tower does: between the gutters it lands in the tray
// and is counted, whatever its speed; beside the tray a gutter takes it.
#include <gtest/gtest.h>

#include "engine/physics/rigid_body.h"
#include "game/data/stage_data_holder.h"
#include "still_machine.h"

namespace {

using game_test::still_machine;

// Puts the body just past the ledge, `height` over the field, moving
// towards the player at `speed`.
void throw_over_the_ledge(engine::object* o, float x, float speed, float height = 0.3f) {
  o->set_world_position({x, height, 3.15f});
  o->get<engine::physics::rigid_body>()->set_velocity({0.0f, 0.5f, speed});
}

TEST(ledge_throw, the_lock_thrown_fast_over_the_middle_lands_in_the_tray_and_opens_the_next_stage) {
  struct thrown {
    float height, speed;
  };
  // From the field, slow and fast; and off the top of a tower near the
  // ledge, where stage 6's lock stands, fast enough to clear a low wall
  // (it has toppled off at 2.2 m/s in a play and flown past the tray).
  const thrown cases[] = {{0.3f, 1.0f}, {0.3f, 6.0f}, {0.3f, 12.0f}, {1.5f, 6.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << " speed " << c.speed);
    auto g = still_machine("ledge_throw_lock", 6);
    auto* data = g->w().first<pelmo::ransu>();
    ASSERT_EQ(data->lomi[6], 0);
    engine::object* lock = g->w().find_path("machine/stages/stage6/197");
    ASSERT_NE(lock, nullptr);
    g->rt.frames(1);
    throw_over_the_ledge(lock, 0.3f, c.speed, c.height);
    data->gomi[197] = -1;
    g->rt.seconds(2.0);
    EXPECT_GT(data->lomi[6], 0);
    EXPECT_GT(data->gomi[197], 0);
  }
}

TEST(ledge_throw, prizes_thrown_fast_are_counted_across_the_tray_and_lost_beside_it) {
  struct thrown {
    const char* prize;
    float x;
    bool caught;
  };
  // Prizes of another machine, so that none of the prizes laid on this
  // machine's field can stand in for them; 0.9 long, at 2.0 they are
  // just inside the tray's edges.
  const thrown cases[] = {{"7", -2.0f, true}, {"8", -1.0f, true},  {"9", 1.0f, true},
                          {"10", 2.0f, true}, {"11", -3.4f, false}, {"12", 3.4f, false}};
  for (float speed : {6.0f, 10.0f}) {
    SCOPED_TRACE(speed);
    auto g = still_machine("ledge_throw_prizes", 6);
    auto* data = g->w().first<pelmo::ransu>();
    std::vector<engine::object*> prizes;
    for (const auto& c : cases) {
      const int n = std::stoi(c.prize);
      data->gomi[static_cast<std::size_t>(n)] = -1;
      engine::object* o = g->w().instantiate(c.prize, {c.x, 0.3f, 3.15f}, glm::quat(1, 0, 0, 0));
      ASSERT_NE(o, nullptr);
      o->set_name(c.prize);
      prizes.push_back(o);
    }
    g->rt.frames(1);
    for (std::size_t i = 0; i < prizes.size(); ++i) throw_over_the_ledge(prizes[i], cases[i].x, speed);
    g->rt.seconds(2.0);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.prize);
      EXPECT_EQ(data->gomi[static_cast<std::size_t>(std::stoi(c.prize))] > 0, c.caught);
    }
    // Caught or lost, everything thrown has left the machine: nothing stays
    // on or against the tray's front.
    for (engine::object* o : g->w().find_all_with_tag("kasi")) EXPECT_LT(o->world_position().z, 3.05f) << o->name();
  }
}

}  // namespace
