#include "tools/prize_models.h"

#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "tools/model_kit.h"

namespace assets {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
using glm::vec2;
using glm::vec3;

glm::mat4 at(vec3 p) { return glm::translate(glm::mat4(1.0f), p); }
glm::mat4 turned(float degrees, vec3 axis) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis); }

// A triangle wave of period 1, from 0 to 1 and back.
float zigzag(float t) { return std::abs(t - std::floor(t + 0.5f)) * 2.0f; }

float angle_of(vec3 p) { return std::atan2(p.x, p.z); }

constexpr color biscuit = hex(0xe0b36a);
constexpr color paper_white = hex(0xfbf8f2);

// A zigzag band round a ball of radius r at height y: a thin tube just
// above its surface, as the pictures draw it.
void zigzag_band(model_builder& b, vec3 centre, float r, float y, float depth, int teeth, const finish& f) {
  std::vector<vec3> path;
  const int steps = teeth * 2;
  for (int i = 0; i <= steps; ++i) {
    const float a = 2.0f * pi * float(i) / float(steps);
    const float h = y + (i % 2 ? depth : -depth);
    const float ring = std::sqrt(std::max(r * r - h * h, 0.0f)) + 0.006f;
    path.push_back(centre + vec3(ring * std::sin(a), h, ring * std::cos(a)));
  }
  b.tube(path, 0.018f, 8, plain(f));
}

void ball_chocolate(model_builder& b, const prize_look& l) {
  // A pleated paper cup holds the lower half of the ball.
  b.lathe_rippled({{0.0f, -0.27f}, {0.19f, -0.27f}, {0.265f, -0.03f}, {0.25f, -0.03f}, {0.0f, -0.03f}}, 32,
                  [](float a) { return 1.0f + 0.05f * std::cos(a * 16.0f); }, plain(matte(l.accent)));
  b.ellipsoid({0, 0.01f, 0}, vec3(0.245f), 24, plain(glossy(l.flavour)));
  zigzag_band(b, {0, 0.01f, 0}, 0.245f, 0.1f, 0.035f, 8, glossy(shade(l.flavour, l.flavour.r > 0.8f ? -0.45f : 0.75f)));
}

// A flat coin: a raised rim round a sunken face. At the full level the face
// has a raised ring of relief and a domed middle. A coin seen at the reduced
// level keeps the rim and the sunken face on 16 segments; one seen smaller
// (the whole coin bed at 540x960) is a rim round a face on 12 segments,
// where the relief would be a pixel. The rim's outer edge is rounded (its
// normals shared, at the smallest level given to one band) so it catches
// the light as a shining ring at every level.
void coin_body(model_builder& b, float radius, float half_height, const painter& paint) {
  const float r = radius, h = half_height;
  switch (b.level()) {
    case 0:
      b.lathe({{0.0f, -h}, {r * 0.96f, -h}, {r, -h * 0.6f}, {r, h * 0.6f}, {r * 0.96f, h}, {r * 0.84f, h},
               {r * 0.8f, h * 0.55f}, {r * 0.62f, h * 0.5f}, {r * 0.58f, h * 0.8f}, {r * 0.54f, h * 0.5f},
               {0.0f, h * 0.62f}},
              28, paint, {false, true, false, false, true, true, true, false, true, false, false});
      break;
    case 1:
      b.lathe({{0.0f, -h}, {r, -h}, {r, h * 0.5f}, {r * 0.92f, h}, {r * 0.8f, h * 0.55f}, {0.0f, h * 0.6f}}, 28, paint,
              {false, true, false, false, true, false}, 16);
      break;
    default:
      // The side and the rounded rim in one band, lit as the two would be
      // (its normals at its foot those of the band's own slope, where the
      // side met the rim, and at its top turned up as the rim's slope):
      // 48 triangles instead of 72 with the same outline and look, on the
      // model a machine's field holds most of. Level normals at the foot
      // darkened every stack of coins seen from the side.
      b.lathe({{0.0f, -h}, {r, -h}}, 28, paint, {}, 12);
      b.lathe_shaded({{r, -h}, {r * 0.84f, h}}, {{h * 2.0f, r * 0.16f}, {h * 0.5f, r * 0.16f}}, 28, paint, 12);
      b.lathe({{r * 0.84f, h}, {0.0f, h * 0.55f}}, 28, paint, {}, 12);
      break;
  }
}

// A five-pointed star raised on a face at height y.
void star(model_builder& b, float radius, float y, float rise, const finish& f) {
  std::vector<vec2> outline;
  for (int i = 0; i < 10; ++i) {
    const float a = pi * float(i) / 5.0f;
    const float r = i % 2 ? radius * 0.42f : radius;
    outline.push_back({r * std::sin(a), r * std::cos(a)});
  }
  b.prism(outline, y - 0.005f, y + rise, plain(f));
}

void coin_chocolate(model_builder& b, const prize_look& l) {
  const finish foil_face = foil(l.accent);
  // The foil peeled back at one edge shows the chocolate under it.
  coin_body(b, 0.39f, 0.055f, [&](vec3 p) {
    return (p.x > 0.2f && p.z > 0.16f && p.y > 0.0f) ? glossy(l.flavour) : foil_face;
  });
  star(b, 0.15f, 0.03f, 0.012f, foil(shade(l.accent, -0.25f)));
}

void wrapped_candy(model_builder& b, const prize_look& l) {
  const finish body = glossy(l.flavour), pale = glossy(l.accent);
  // Diagonal stripes run round the body, as in the picture.
  b.push(turned(-90, {0, 0, 1}));
  b.ellipsoid({0, 0, 0}, {0.16f, 0.23f, 0.16f}, 24, [&](vec3 p) {
    return zigzag(p.y * 4.5f + angle_of(p) / pi) > 0.72f ? pale : body;
  });
  // The twisted ends: pleated fans opening away from the body.
  for (float side : {-1.0f, 1.0f}) {
    b.push(at({0, side * 0.2f, 0}) * turned(side > 0 ? 0.0f : 180.0f, {1, 0, 0}));
    b.lathe_rippled({{0.0f, 0.0f}, {0.05f, 0.0f}, {0.045f, 0.06f}, {0.16f, 0.24f}, {0.0f, 0.25f}}, 20,
                    [](float a) { return 1.0f + 0.18f * std::cos(a * 7.0f); },
                    [&](vec3 p) { return zigzag(angle_of(p) * 7.0f / (2.0f * pi)) > 0.6f ? pale : body; });
    b.pop();
  }
  b.pop();
}

// A label: a thin oval lying on a face, its middle at `centre`.
void oval_label(model_builder& b, vec3 centre, vec2 radii, const finish& f) {
  b.push(at(centre) * glm::scale(glm::mat4(1.0f), vec3(radii.x, 1.0f, radii.y)));
  b.lathe({{0.0f, -0.004f}, {1.0f, -0.004f}, {1.0f, 0.006f}, {0.0f, 0.006f}}, 20, plain(f), {false, true, true, false});
  b.pop();
}

void soft_candy(model_builder& b, const prize_look& l) {
  b.rounded_box({0, 0, 0}, {0.19f, 0.1f, 0.16f}, 0.06f, plain(glossy(l.flavour)));
  // Crimped ends of the pack.
  for (float side : {-1.0f, 1.0f})
    b.rounded_box({side * 0.22f, 0, 0}, {0.03f, 0.05f, 0.17f}, 0.02f, [&](vec3 p) {
      return zigzag(p.z * 28.0f) > 0.5f ? glossy(shade(l.flavour, 0.35f)) : glossy(l.flavour);
    });
  oval_label(b, {0, 0.1f, 0}, {0.12f, 0.08f}, matte(paper_white));
  b.ellipsoid({0, 0.115f, 0}, {0.035f, 0.02f, 0.035f}, 12, plain(glossy(l.accent)));
}

void gum(model_builder& b, const prize_look& l) {
  // Five sticks in a sleeve, their tips out at one end.
  for (int i = 0; i < 5; ++i) {
    const float z = -0.12f + 0.06f * float(i);
    b.rounded_box({0.02f + 0.02f * float(i % 2), 0, z}, {0.37f, 0.035f, 0.026f}, 0.012f, [&](vec3 p) {
      return p.x > 0.3f ? glossy(l.flavour) : matte(paper_white);
    });
  }
  b.rounded_box({-0.1f, 0, 0}, {0.26f, 0.05f, 0.15f}, 0.025f, [&](vec3 p) {
    return std::abs(p.x + 0.1f) < 0.07f ? glossy(l.accent) : glossy(l.flavour);
  });
  for (float z : {-0.05f, 0.05f}) b.ellipsoid({-0.1f, 0.05f, z}, {0.025f, 0.01f, 0.025f}, 10, plain(glossy(shade(l.flavour, -0.5f))));
}

void bar(model_builder& b, const prize_look& l) {
  // The chocolate: a slab of six raised blocks; the wrapper covers half.
  b.rounded_box({0.0f, -0.04f, 0}, {0.3f, 0.04f, 0.19f}, 0.015f, plain(glossy(l.flavour)));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      b.rounded_box({-0.2f + 0.2f * float(i), 0.02f, -0.09f + 0.18f * float(j)}, {0.085f, 0.03f, 0.08f}, 0.02f,
                    plain(glossy(l.flavour)));
  b.rounded_box({0.17f, -0.005f, 0}, {0.16f, 0.08f, 0.205f}, 0.03f, [&](vec3 p) {
    return std::abs(p.z) < 0.035f ? matte(paper_white) : glossy(l.accent);
  });
}

void biscuit_chocolate(model_builder& b, const prize_look& l) {
  // A biscuit dipped in chocolate: the coat runs down its sides in waves.
  b.rounded_box({0, 0, 0}, {0.35f, 0.075f, 0.24f}, 0.04f, [&](vec3 p) {
    const float edge = -0.005f + 0.025f * std::sin((p.x + p.z) * 22.0f);
    if (p.y > edge) return glossy(l.flavour);
    const bool dot = zigzag(p.x * 12.0f) > 0.85f && zigzag(p.z * 12.0f) > 0.85f;
    return matte(dot ? shade(biscuit, -0.3f) : biscuit);
  });
}

void yogurt_cup(model_builder& b, const prize_look& l) {
  // A white cup with its flavour's band and a round mark, a foil lid. The
  // colours are painted per vertex, so the side has rings at the band's
  // edges (two close together, for a sharp edge) and through the mark.
  const auto side = [](float y) { return glm::vec2(0.21f + (y + 0.19f) / 0.34f * 0.07f, y); };
  b.lathe({{0.0f, -0.19f}, {0.21f, -0.19f}, side(-0.1f), side(-0.098f), side(-0.02f), side(0.098f), side(0.1f),
           {0.28f, 0.15f}, {0.29f, 0.17f}, {0.0f, 0.17f}},
          28, [&](vec3 p) {
    if (p.y > 0.15f) return foil(l.flavour);
    const float a = angle_of(p);
    const float d = std::hypot(a * 0.25f, p.y + 0.02f);
    if (d < 0.04f) return glossy(l.flavour);
    if (d < 0.07f) return glossy(white);
    return (p.y > -0.099f && p.y < 0.099f) ? glossy(l.flavour) : glossy(white);
  }, {false, true, false, false, false, false, false, true, true, false});
  b.ellipsoid({0.27f, 0.175f, 0.05f}, {0.035f, 0.01f, 0.035f}, 10, plain(foil(l.flavour)));
}

void jelly(model_builder& b, const prize_look& l) {
  // A clear cup of jelly with fruit pieces in it and a clear lid.
  const finish jelly_body{shade(l.flavour, 0.1f), 1.0f, 0.0f};
  b.lathe({{0.0f, -0.165f}, {0.2f, -0.165f}, {0.27f, 0.13f}, {0.28f, 0.16f}, {0.0f, 0.16f}}, 28, [&](vec3 p) {
    if (p.y > 0.13f) return finish{shade(l.accent, 0.4f), 1.0f, 0.1f};
    return jelly_body;
  }, {false, true, true, true, false});
  for (int i = 0; i < 7; ++i) {
    const float a = 2.0f * pi * float(i) / 7.0f + 0.4f;
    const float y = -0.08f + 0.1f * float(i % 3);
    const float r = 0.22f + 0.05f * (y + 0.165f) / 0.3f;
    b.ellipsoid({r * std::sin(a), y, r * std::cos(a)}, {0.045f, 0.035f, 0.045f}, 10, plain(glossy(l.accent)));
  }
}

void sugar_coated_tube(model_builder& b, const prize_look& l) {
  // A tube lying along x, striped in a spiral, with a cap at each end.
  static constexpr color beans[] = {hex(0xe53945), hex(0xf7d23e), hex(0x4fb8f0), hex(0x5dbb63), hex(0xff9326)};
  b.push(turned(-90, {0, 0, 1}));
  b.lathe({{0.0f, -0.4f}, {0.16f, -0.4f}, {0.16f, 0.4f}, {0.0f, 0.4f}}, 20, [&](vec3 p) {
    const float t = p.y * 5.0f + angle_of(p) / pi;
    if (l.rainbow && zigzag(t * 2.0f) > 0.75f) return glossy(beans[int(std::floor(t * 2.0f + 20.0f)) % 5]);
    return zigzag(t) > 0.6f ? glossy(l.accent) : glossy(l.flavour);
  }, {false, true, true, false});
  for (float side : {-1.0f, 1.0f})
    b.lathe({{0.0f, side * 0.38f}, {0.172f, side * 0.38f}, {0.172f, side * 0.46f}, {0.0f, side * 0.46f}}, 20,
            plain(glossy(shade(l.flavour, -0.35f))), {false, true, true, false});
  b.pop();
}

// Pips of a die on a cube of half side h: the faces +y (1), +x (2) and +z (3)
// show, as the picture draws them, and the rest have theirs too.
void dice_pips(model_builder& b, float h, const finish& f) {
  const auto pip = [&](vec3 at_face, vec3 n) {
    b.ellipsoid(at_face + n * 0.002f, vec3(0.035f) - glm::abs(n) * 0.027f, 10, plain(f));
  };
  const float o = h * 0.5f;
  const vec3 faces[6] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}};
  for (int face = 0; face < 6; ++face) {
    const vec3 n = faces[face];
    const vec3 u = std::abs(n.y) > 0.5f ? vec3(1, 0, 0) : vec3(0, 1, 0);
    const vec3 v = glm::cross(n, u);
    const int count = face + 1;
    // The spots of each count, as on a die: the middle for odd counts,
    // corners from two, the middle row for six.
    const vec2 all[7] = {{0, 0}, {-o, -o}, {o, o}, {-o, o}, {o, -o}, {-o, 0}, {o, 0}};
    const bool used[7] = {count % 2 == 1, count >= 2, count >= 2, count >= 4, count >= 4, count == 6, count == 6};
    std::vector<vec2> spots;
    for (int i = 0; i < 7; ++i)
      if (used[i]) spots.push_back(all[i]);
    for (const vec2 s : spots) pip(n * h + u * s.x + v * s.y, n);
  }
}

void diced_caramel(model_builder& b, const prize_look& l) {
  b.rounded_box({0, 0, 0}, vec3(0.175f), 0.04f, plain(glossy(l.flavour)));
  dice_pips(b, 0.175f, glossy(l.accent));
}

void ramune(model_builder& b, const prize_look& l) {
  // A pale bottle full of white tablets, a marble in its neck, a cap.
  const finish glass{mix(l.flavour, white, 0.7f), 1.0f, 0.05f};
  b.lathe({{0.0f, -0.35f}, {0.2f, -0.35f}, {0.215f, -0.3f}, {0.215f, 0.08f}, {0.12f, 0.18f}, {0.085f, 0.22f},
           {0.085f, 0.26f}, {0.0f, 0.26f}},
          24, [&](vec3 p) {
            const bool tablet = p.y < 0.05f && p.y > -0.3f && zigzag(p.y * 9.0f) > 0.45f &&
                                zigzag(angle_of(p) * 8.0f / (2.0f * pi)) > 0.45f;
            return tablet ? matte(white) : glass;
          }, {false, true, false, false, false, true, true, false});
  b.ellipsoid({0, 0.2f, 0.0f}, vec3(0.07f), 12, plain(glossy(mix(l.flavour, hex(0x4fb8f0), 0.5f))));
  b.lathe({{0.0f, 0.25f}, {0.1f, 0.25f}, {0.1f, 0.34f}, {0.0f, 0.35f}}, 20, plain(glossy(l.flavour)),
          {false, true, true, false});
}

void gummy(model_builder& b, const prize_look& l) {
  // A bear lying on its back, head towards -z, its front to the sky: from
  // the machine's camera it shows the outline of its picture (round head,
  // two ears, arms held out, two feet) and a face that reads at 30 pixels
  // across, so every part stands up from the body and the face is raised.
  const finish gum{l.flavour, 1.0f, 0.05f};
  const finish pale{mix(l.flavour, white, 0.4f), 1.0f, 0.05f};
  const finish ink = glossy(shade(l.flavour, -0.8f));
  b.ellipsoid({0, -0.05f, 0.065f}, {0.11f, 0.08f, 0.115f}, 18, plain(gum));    // body
  b.ellipsoid({0, 0.02f, 0.075f}, {0.055f, 0.018f, 0.06f}, 12, plain(pale));   // belly
  b.ellipsoid({0, -0.02f, -0.09f}, {0.108f, 0.09f, 0.095f}, 18, plain(gum));   // head
  b.ellipsoid({0, 0.052f, -0.058f}, {0.04f, 0.025f, 0.03f}, 12, plain(pale));  // muzzle
  b.ellipsoid({0, 0.076f, -0.066f}, {0.02f, 0.013f, 0.015f}, 8, plain(ink));   // nose
  for (float side : {-1.0f, 1.0f}) {
    b.ellipsoid({side * 0.074f, -0.01f, -0.17f}, {0.04f, 0.045f, 0.036f}, 10, plain(gum));  // ears
    b.ellipsoid({side * 0.074f, 0.023f, -0.172f}, {0.021f, 0.014f, 0.017f}, 8, plain(pale));
    b.ellipsoid({side * 0.042f, 0.058f, -0.115f}, {0.022f, 0.018f, 0.02f}, 8, plain(ink));  // eyes
    // Arms held out from the shoulders, paws to the sky.
    b.push(at({side * 0.116f, 0.0f, 0.01f}) * turned(side * 35.0f, {0, 1, 0}));
    b.ellipsoid({0, 0, 0}, {0.034f, 0.04f, 0.06f}, 10, plain(gum));
    b.pop();
    // Feet apart, soles up, with lighter pads.
    b.ellipsoid({side * 0.07f, -0.045f, 0.16f}, {0.048f, 0.05f, 0.045f}, 12, plain(gum));
    b.ellipsoid({side * 0.07f, 0.0f, 0.163f}, {0.028f, 0.01f, 0.026f}, 8, plain(pale));
  }
}

void bottle_gum(model_builder& b, const prize_look& l) {
  // A jar in its flavour's colour with a white label and a ribbed lid.
  b.lathe({{0.0f, -0.4f}, {0.27f, -0.4f}, {0.3f, -0.36f}, {0.3f, 0.2f}, {0.25f, 0.27f}, {0.0f, 0.27f}}, 28,
          [&](vec3 p) {
            const float a = angle_of(p);
            if (std::abs(a) < 0.9f && std::abs(p.y + 0.07f) < 0.16f) {
              const bool piece = zigzag(p.y * 9.0f) > 0.5f && zigzag(a * 3.0f) > 0.5f;
              return piece ? glossy(l.accent) : matte(paper_white);
            }
            return glossy(mix(l.flavour, l.accent, 0.25f));
          }, {false, true, false, true, false, false});
  b.lathe_rippled({{0.0f, 0.26f}, {0.27f, 0.26f}, {0.27f, 0.4f}, {0.0f, 0.4f}}, 32,
                  [](float a) { return 1.0f + 0.025f * std::cos(a * 24.0f); }, plain(glossy(shade(l.flavour, -0.2f))));
  b.ellipsoid({0, -0.07f, 0.3f}, {0.06f, 0.04f, 0.012f}, 12, plain(glossy(l.flavour)));
}

void cookie(model_builder& b, const prize_look& l) {
  // A round cookie with a bumpy edge, its front half dipped, chips on top.
  b.lathe_rippled({{0.0f, -0.075f}, {0.44f, -0.075f}, {0.47f, -0.02f}, {0.46f, 0.05f}, {0.38f, 0.075f}, {0.0f, 0.08f}},
                  36, [](float a) { return 1.0f + 0.035f * std::sin(a * 11.0f) + 0.02f * std::sin(a * 5.0f); },
                  [&](vec3 p) {
                    const float edge = 0.03f * std::sin(p.x * 20.0f);
                    return p.z > edge ? glossy(l.flavour) : matte(l.accent);
                  });
  for (int i = 0; i < 9; ++i) {
    const float a = float(i) * 2.4f, r = 0.12f + 0.26f * float((i * 7) % 9) / 9.0f;
    b.ellipsoid({r * std::sin(a), 0.08f, r * std::cos(a)}, {0.04f, 0.022f, 0.035f}, 8,
                plain(glossy(hex(0x3e2415))));
  }
}

void dango(model_builder& b, const prize_look& l) {
  // Three balls on a stick along x, each with a zigzag of icing.
  b.push(turned(90, {0, 0, 1}));
  b.lathe({{0.0f, -0.6f}, {0.028f, -0.6f}, {0.028f, 0.6f}, {0.0f, 0.6f}}, 12, plain(matte(hex(0xd9b37a))),
          {false, true, true, false});
  b.pop();
  for (float x : {-0.36f, 0.0f, 0.36f}) {
    b.ellipsoid({x, 0, 0}, vec3(0.19f), 20, plain(glossy(l.flavour)));
    b.push(at({x, 0, 0}) * turned(90, {0, 0, 1}));
    zigzag_band(b, {0, 0, 0}, 0.19f, 0.0f, 0.05f, 6, glossy(l.accent));
    b.pop();
  }
}

}  // namespace

engine::render::model_data prize_model(const prize_look& look) {
  return build_levels([&](model_builder& b) {
    switch (look.kind) {
      case candy_kind::ball_chocolate: ball_chocolate(b, look); break;
      case candy_kind::coin_chocolate: coin_chocolate(b, look); break;
      case candy_kind::wrapped_candy: wrapped_candy(b, look); break;
      case candy_kind::soft_candy: soft_candy(b, look); break;
      case candy_kind::gum: gum(b, look); break;
      case candy_kind::bar: bar(b, look); break;
      case candy_kind::biscuit_chocolate: biscuit_chocolate(b, look); break;
      case candy_kind::yogurt_cup: yogurt_cup(b, look); break;
      case candy_kind::jelly: jelly(b, look); break;
      case candy_kind::sugar_coated_tube: sugar_coated_tube(b, look); break;
      case candy_kind::diced_caramel: diced_caramel(b, look); break;
      case candy_kind::ramune: ramune(b, look); break;
      case candy_kind::gummy: gummy(b, look); break;
      case candy_kind::bottle_gum: bottle_gum(b, look); break;
      case candy_kind::cookie: cookie(b, look); break;
      case candy_kind::dango: dango(b, look); break;
    }
  });
}

std::vector<named_model> build_prize_models() {
  std::vector<named_model> out;
  for (const auto& look : prize_looks()) out.push_back({"prize_" + std::to_string(look.number), prize_model(look)});
  return out;
}

// ---------------------------------------------------------------- the machine's own models

namespace {

constexpr color gold = hex(0xffd133);
constexpr color steel = hex(0xb8bec8);

void padlock(model_builder& b) {
  // A gold body with a keyhole on its front, a steel shackle over it.
  b.rounded_box({0, -0.07f, 0}, {0.33f, 0.18f, 0.2f}, 0.06f, plain(foil(gold)));
  b.ellipsoid({0, -0.03f, 0.2f}, {0.05f, 0.05f, 0.012f}, 12, plain(matte(hex(0x3a2a10))));
  b.rounded_box({0, -0.12f, 0.2f}, {0.02f, 0.06f, 0.008f}, 0.008f, plain(matte(hex(0x3a2a10))));
  std::vector<vec3> arc;
  for (int i = 0; i <= 12; ++i) {
    const float a = pi * float(i) / 12.0f;
    arc.push_back({0.19f * std::cos(a), 0.1f + 0.14f * std::sin(a), 0});
  }
  b.tube(arc, 0.045f, 12, plain(foil(steel)));
}

// A bag of candy: a puffed body in its colour, a clear window on the front
// showing three of the candies it holds, the top gathered under a gold tie.
void candy_bag(model_builder& b, color body, const std::array<color, 3>& inside) {
  b.rounded_box({0, -0.05f, 0}, {0.33f, 0.16f, 0.23f}, 0.12f, [&](vec3 p) {
    return (std::abs(p.x) < 0.2f && std::abs(p.y + 0.06f) < 0.09f && p.z > 0.1f) ? glossy(hex(0xf4f1ea))
                                                                                    : glossy(body);
  });
  for (int i = 0; i < 3; ++i)
    b.ellipsoid({-0.12f + 0.12f * float(i), -0.06f, 0.235f}, {0.05f, 0.05f, 0.02f}, 10, plain(glossy(inside[std::size_t(i)])));
  b.lathe({{0.0f, 0.08f}, {0.22f, 0.08f}, {0.05f, 0.15f}, {0.0f, 0.15f}}, 20, plain(glossy(body)));
  b.lathe({{0.0f, 0.13f}, {0.065f, 0.13f}, {0.065f, 0.17f}, {0.0f, 0.17f}}, 16, plain(foil(gold)),
          {false, true, true, false});
  b.lathe_rippled({{0.0f, 0.16f}, {0.04f, 0.16f}, {0.17f, 0.225f}, {0.0f, 0.2f}}, 24,
                  [](float a) { return 1.0f + 0.2f * std::cos(a * 9.0f); }, plain(glossy(shade(body, 0.2f))));
}

// The segments of a digit on a display seven segments wide: a, b, c, d, e, f, g.
constexpr unsigned char segments_of[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

void digit(model_builder& b, int n) {
  // Lit segments of rounded bars standing in the x-y plane, facing +z; one
  // unit high, 0.55 wide, 0.1 deep.
  const float w = 0.22f, h = 0.24f, t = 0.055f;
  const struct {
    vec3 centre;
    bool across;
  } segment[7] = {{{0, 2 * h, 0}, true},   {{w, h, 0}, false},   {{w, -h, 0}, false}, {{0, -2 * h, 0}, true},
                  {{-w, -h, 0}, false},    {{-w, h, 0}, false},  {{0, 0, 0}, true}};
  for (int s = 0; s < 7; ++s) {
    if (!(segments_of[n] >> s & 1)) continue;
    const vec3 half = segment[s].across ? vec3(w - t * 0.3f, t, 0.05f) : vec3(t, h - t * 0.3f, 0.05f);
    b.rounded_box(segment[s].centre, half, t * 0.9f, plain(glossy(white)));
  }
}

void hopper(model_builder& b) {
  // A funnel that the prizes fall out of, on a short spout; white, tinted
  // by the machine's colour.
  b.lathe({{0.0f, -0.25f}, {0.14f, -0.25f}, {0.14f, -0.05f}, {0.42f, 0.3f}, {0.45f, 0.34f}, {0.0f, 0.34f}}, 28,
          [](vec3 p) { return p.y > 0.3f ? foil(steel) : glossy(white); }, {false, true, true, true, true, false});
}

}  // namespace

std::vector<named_model> build_machine_models() {
  std::vector<named_model> out;
  out.push_back({"coin", build_levels([](model_builder& b) {
                   coin_body(b, 0.35f, 0.03f, plain(foil(hex(0xf2c53d))));
                 })});
  out.push_back({"lock", build_levels(padlock)});
  const auto& looks = prize_looks();
  const auto three = [&](int first) {
    return std::array<color, 3>{looks[std::size_t(first - 1)].flavour, looks[std::size_t(first)].flavour,
                                looks[std::size_t(first + 1)].flavour};
  };
  const struct {
    int first;
    color body;
  } bags[] = {{1, hex(0xd98c59)}, {4, hex(0xf2bf4d)}, {25, hex(0xbf8cf2)}, {37, hex(0xf27359)}, {49, hex(0xf2d04d)}};
  for (const auto& bag : bags)
    out.push_back({"bag_" + std::to_string(bag.first),
                   build_levels([&](model_builder& b) { candy_bag(b, bag.body, three(bag.first)); })});
  for (int n = 0; n <= 9; ++n)
    out.push_back({"digit_" + std::to_string(n), build_levels([n](model_builder& b) { digit(b, n); })});
  out.push_back({"hopper", build_levels(hopper)});
  return out;
}

}  // namespace assets
