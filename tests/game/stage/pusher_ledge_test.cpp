// The whole chain on a small rig: the pusher shoves coins into prizes, the
// prizes drop over the ledge into the tray, and the tray counts and stores
// them.
#include <gtest/gtest.h>

#include "../game_world.h"
#include "game/data/stage_data_holder.h"
#include "game/data/save_data.h"

namespace {

TEST(pusher_ledge, prizes_pushed_over_the_ledge_are_counted_and_stored) {
  game_test::game_world g("pusher_ledge");
  ASSERT_TRUE(g.load("pusher_ledge1"));
  g.rt.seconds(30);
  auto* data = g.w().first<pelmo::ransu>();
  int caught = 0;
  for (int n : {1, 2, 3}) caught += data->gomi[static_cast<std::size_t>(n)] == 1;
  EXPECT_GE(caught, 2);
  std::array<int, 200> stored;
  pelmo::read_prize_counts(g.store.get_text("A", ""), stored);
  for (int n : {1, 2, 3}) EXPECT_EQ(stored[static_cast<std::size_t>(n)], data->gomi[static_cast<std::size_t>(n)]);
  // Nothing went through the floor or the pusher: every coin still on the
  // floor is above it.
  for (engine::object* o : g.w().live_objects()) {
    const glm::vec3 p = o->world_position();
    if (o->tag() == "coin" && std::abs(p.z + 0.5f) < 2.4f && std::abs(p.x) < 1.9f) {
      EXPECT_GT(p.y, -0.05f) << o->path();
    }
  }
}

}  // namespace
