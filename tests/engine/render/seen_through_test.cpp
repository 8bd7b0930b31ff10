// Still glass may be kept in the still parts' picture only where nothing
// drawn each frame lies behind it as the eye sees it: a machine's side
// wall of glass, seen from the front and from the side, against bodies in
// the field, at the wall, in it, beyond it and above it.
#include <gtest/gtest.h>

#include "engine/render/seen_through.h"

namespace engine::render {
namespace {

// The left wall: x from -3 to -2.5, y from 0 to 2.6, z from -4 to 4.
constexpr world_extent wall{{-2.75f, 1.3f, 0.0f}, {0.25f, 1.3f, 4.0f}};
constexpr glm::vec3 front_eye{0.0f, 9.0f, 11.0f};
constexpr glm::vec3 side_eye{-12.0f, 4.0f, 0.0f};

struct sight {
  const char* what;
  glm::vec3 eye;
  world_extent other;
  bool never_behind;
  float touching = 0.0f;
};

TEST(seen_through, a_body_is_behind_glass_only_where_a_line_of_sight_can_cross_the_glass_first) {
  const sight sights[] = {
      {"a coin in the field, from the front", front_eye, {{0.0f, 0.1f, 0.0f}, {0.35f, 0.03f, 0.35f}}, true},
      {"a coin against the wall, from the front", front_eye, {{-2.25f, 0.125f, 0.0f}, {0.25f, 0.125f, 0.25f}}, true},
      {"a coin reaching into the wall", front_eye, {{-2.2f, 0.1f, 0.0f}, {0.35f, 0.03f, 0.35f}}, false},
      {"a coin pressed into the wall by less than the touching depth", front_eye,
       {{-2.26f, 0.125f, 0.0f}, {0.25f, 0.125f, 0.25f}}, true, 0.02f},
      {"a coin pressed into the wall by more than the touching depth", front_eye,
       {{-2.28f, 0.125f, 0.0f}, {0.25f, 0.125f, 0.25f}}, false, 0.01f},
      {"a body outside the machine beyond the wall", front_eye, {{-4.0f, 0.5f, 0.0f}, {0.3f, 0.3f, 0.3f}}, false},
      {"a coin falling above the wall", front_eye, {{-2.75f, 3.5f, 0.0f}, {0.35f, 0.03f, 0.35f}}, true},
      {"a coin falling in front of the wall's end", front_eye, {{-2.75f, 1.0f, 5.0f}, {0.35f, 0.35f, 0.35f}}, true},
      {"a coin in the field, from the side", side_eye, {{0.0f, 0.1f, 0.0f}, {0.35f, 0.03f, 0.35f}}, false},
      {"a body outside, between the side eye and the wall", side_eye, {{-5.0f, 0.5f, 0.0f}, {0.3f, 0.3f, 0.3f}}, true},
      // Not behind it, but no face of the wall shows that: the glass is
      // then drawn each frame, which is only slower.
      {"a coin above the wall, the eye below its top", {0.0f, 1.0f, 11.0f}, {{-2.75f, 3.5f, 0.0f}, {0.35f, 0.03f, 0.35f}},
       false},
      {"a coin under the wall's top, the eye in the wall's plane", {-2.75f, 1.0f, 0.0f},
       {{-2.75f, 1.0f, 0.0f}, {0.1f, 0.1f, 0.1f}}, false},
  };
  for (const sight& s : sights) EXPECT_EQ(never_behind(wall, s.eye, s.other, s.touching), s.never_behind) << s.what;
}

}  // namespace
}  // namespace engine::render
