/*
 * Runs a table of scene names through stage_number_from_scene_name: digits are joined wherever
 * they stand, so "st1age2" gives 12, while a name without digits or with too large a number gives
 * nullopt.
 */
#include "game/data/stage_number.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmo {
namespace {

TEST(StageNumber, DigitsOfTheSceneName) {
  struct named {
    std::string scene;
    std::optional<int> stage;
  };
  const named cases[] = {
      {"stage7", 7},      {"stage1", 1},          {"stage9", 9},
      {"stage07", 7},     {"st1age2", 12},        {"saisyo", std::nullopt},
      {"", std::nullopt}, {"stage99999999999", std::nullopt},
  };
  for (const named& c : cases) EXPECT_EQ(stage_number_from_scene_name(c.scene), c.stage) << c.scene;
}

}  // namespace
}  // namespace pelmo
