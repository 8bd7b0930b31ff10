// A pusher machine as the renderer sees it, for the rendering benchmark and
// the demo, laid out after a busy frame of the game's biggest machine: a
// still cabinet of built-in shapes behind see-through glass in a room with
// a backdrop, a bed of coins, prizes, a line, and the stage screen's quads
// and text labels over it. With the game's generated models handed over
// (machine_models), the coins and prizes are the game's own models and
// cast contact shadows, as in the game; without them, plain shapes. Plain
// draw lists; nothing of the game's objects.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/model_file.h"
#include "engine/render/renderer.h"
#include "engine/render/text_cache.h"

namespace render_bench {

using namespace engine::render;

struct scene_size {
  int coins = 300;
  int prizes = 120;
  int quads = 40;    // plain and textured, labels not counted
  int labels = 20;
};

inline glm::mat4 placed(glm::vec3 at, glm::vec3 size, glm::quat turn = glm::quat(1, 0, 0, 0)) {
  return glm::scale(glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(turn), size);
}

// A small deterministic scatter, so every run draws the same picture.
inline float scatter(int i, int salt) {
  const unsigned h = unsigned(i) * 2654435761u ^ unsigned(salt) * 40503u;
  return float((h >> 8) % 10000) / 10000.0f;
}

// The game's models as the renderer knows them: the coin and the prizes.
struct machine_models {
  model_id coin = 0;
  std::vector<model_id> prizes;
};

// Hands every model of `folder` (the asset tool's generated/models) to the
// renderer.
inline machine_models load_machine_models(renderer& r, const std::string& folder) {
  machine_models out;
  for (const auto& m : load_model_folder(folder)) {
    const model_id id = r.add_model(m.model);
    if (m.name == "coin") out.coin = id;
    if (m.name.rfind("prize_", 0) == 0) out.prizes.push_back(id);
  }
  return out;
}

// One fixed part of the cabinet: a built-in shape, placed and sized (its
// turn about z in degrees, for the rail that lies across the machine).
struct cabinet_part {
  mesh_kind mesh;
  glm::vec3 at, size;
  glm::vec4 colour;
  float shininess, emissive = 0.0f;
  shadow_kind shadow = shadow_kind::cast;
  float turn_z = 0.0f;
};

// The still cabinet, laid out as the game's stage 9 machine is (the
// biggest): floor, base, back wall and shelf, side walls and their caps,
// the marquee with its number plate and two rows of 13 lamps, the feeders
// on their posts, the rail and its posts, the gimmick bars, the front
// panel, the tray and its side boards: 58 parts, all still, as the stage
// data marks them.
inline std::vector<cabinet_part> cabinet_parts() {
  const glm::vec4 trim{0.74f, 0.66f, 0.25f, 1}, metal{0.55f, 0.58f, 0.65f, 1}, cream{1.0f, 0.97f, 0.8f, 1},
      gold{0.95f, 0.85f, 0.3f, 1};
  std::vector<cabinet_part> parts = {
      {mesh_kind::box, {0, -3.1f, -1}, {40, 0.2f, 40}, {0.28f, 0.14f, 0.3f, 1}, 4, 0, shadow_kind::none},
      {mesh_kind::box, {0, -0.25f, -0.75f}, {9, 0.5f, 7.5f}, {0.92f, 0.9f, 0.86f, 1}, 32},
      {mesh_kind::box, {0, 1.04f, -3.95f}, {8, 1, 1.1f}, metal, 64},
      {mesh_kind::box, {0, 0.79f, -3.39f}, {7, 0.12f, 0.02f}, {0.15f, 0.15f, 0.18f, 1}, 32},
      {mesh_kind::box, {0, -0.02f, 2.95f}, {9, 0.08f, 0.12f}, {0.85f, 0.7f, 0.3f, 1}, 96},
      {mesh_kind::box, {-3.3f, -1.2f, 3.9f}, {1.4f, 0.1f, 1.8f}, {0.3f, 0.3f, 0.35f, 1}, 32},
      {mesh_kind::box, {3.3f, -1.2f, 3.9f}, {1.4f, 0.1f, 1.8f}, {0.3f, 0.3f, 0.35f, 1}, 32},
      {mesh_kind::cup, {0.3f, 3.55f, -0.6f}, {0.8f, 0.8f, 0.8f}, {0.85f, 0.9f, 1, 1}, 96},
      {mesh_kind::cup, {-1.6f, 3.5f, -0.8f}, {0.65f, 0.65f, 0.65f}, {1, 0.82f, 0.2f, 1}, 96},
      {mesh_kind::cylinder, {0.8f, 3.82f, -2.65f}, {0.16f, 4.22f, 0.16f}, metal, 96},
      {mesh_kind::cylinder, {-1.6f, 3.82f, -2.75f}, {0.16f, 3.9f, 0.16f}, metal, 96},
      {mesh_kind::cylinder, {0, 3.4f, 1.6f}, {0.14f, 8.5f, 0.14f}, metal, 32, 0, shadow_kind::cast, 90},
      {mesh_kind::box, {-4.25f, 2.85f, 1.6f}, {0.2f, 1.1f, 0.2f}, metal, 32},
      {mesh_kind::box, {4.25f, 2.85f, 1.6f}, {0.2f, 1.1f, 0.2f}, metal, 32},
      {mesh_kind::rounded_bar, {0, 3.85f, -4.7f}, {10.6f, 1.9f, 0.3f}, trim, 64},
      {mesh_kind::rounded_bar, {0, 3.85f, -4.54f}, {1.5f, 1.7f, 0.04f}, {0.12f, 0.08f, 0.16f, 1}, 32, 0.3f},
      {mesh_kind::box, {0, 3.9f, -4.5f}, {0.9f, 1.2f, 0.05f}, {1, 0.97f, 0.85f, 1}, 32, 1, shadow_kind::none},
      {mesh_kind::rounded_bar, {-5.05f, 0.15f, -1.05f}, {1.1f, 6.3f, 8.7f}, trim, 48},
      {mesh_kind::rounded_bar, {5.05f, 0.15f, -1.05f}, {1.1f, 6.3f, 8.7f}, trim, 48},
      {mesh_kind::rounded_bar, {-4.25f, 2.35f, -0.75f}, {0.62f, 0.12f, 7.6f}, cream, 96},
      {mesh_kind::rounded_bar, {4.25f, 2.35f, -0.75f}, {0.62f, 0.12f, 7.6f}, cream, 96},
      {mesh_kind::rounded_bar, {0, -1.75f, 3.95f}, {11.2f, 2.6f, 0.3f}, trim, 48},
      {mesh_kind::box, {0, 1.4f, -4.75f}, {9, 3.4f, 0.5f}, {0.99f, 0.95f, 0.79f, 1}, 16},
      {mesh_kind::cup, {0, -1, 3.45f}, {5.2f, 0.5f, 1.3f}, {0.96f, 0.89f, 0.47f, 1}, 64},
      {mesh_kind::rounded_bar, {-1.4f, 1.18f, 0.64f}, {1.6f, 0.25f, 0.12f}, metal, 96},
      {mesh_kind::rounded_bar, {0, 2.36f, 0.64f}, {9, 0.08f, 0.1f}, metal, 96},
      {mesh_kind::cylinder, {-2, 1.8f, 0.64f}, {0.06f, 1, 0.06f}, metal, 96},
      {mesh_kind::cylinder, {-0.8f, 1.8f, 0.64f}, {0.06f, 1, 0.06f}, metal, 96},
      {mesh_kind::box, {0, 1.4f, -0.7f}, {6, 0.2f, 0.8f}, {0.2f, 0.2f, 0.22f, 1}, 32},
      {mesh_kind::box, {0, 1.51f, -0.7f}, {6, 0.02f, 0.15f}, gold, 32},
      {mesh_kind::rounded_bar, {-3.15f, 0.55f, 1.98f}, {2.59f, 0.3f, 0.12f}, gold, 64},
      {mesh_kind::rounded_bar, {3.15f, 0.55f, 1.98f}, {2.59f, 0.3f, 0.12f}, gold, 64},
  };
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 13; ++i)
      parts.push_back({mesh_kind::sphere, {-5.1f + 0.85f * float(i), row ? 3.02f : 4.68f, -4.5f},
                       glm::vec3(0.16f), row ? cream : glm::vec4(1, 0.95f, 0.7f, 1), 32, 0.85f, shadow_kind::none});
  return parts;
}

// `t`: seconds since the start; the pusher and the arm move with it, and so
// do the coins in front of the pusher. A busy field as the game shows it:
// the cabinet (still), the pusher, its trim and the arm, the glass side
// panes and the tray's light, a bed of coins two to three deep and prizes
// on it, all seen from the game's camera in its light. The busiest frames
// of thirty minutes of real play hold up to 477 instances, 414 of them
// with contact shadows; this holds 485 and 420 at the default size.
inline void build_machine(scene_draw_list& out, const scene_size& size, float t, const machine_models& models = {}) {
  out.clear();
  out.camera.position = {0.0f, 9.2f, 11.2f};
  out.camera.rotation = glm::quat(-0.948324f, 0.317305f, 0, 0);
  out.camera.vertical_fov_degrees = 64.0f;
  out.light = {{-0.35f, -1.0f, -0.45f}, {1.0f, 0.96f, 0.9f}, 0.8f, {0.36f, 0.35f, 0.4f}, {0.7f, -0.35f, -0.6f},
               {0.22f, 0.25f, 0.34f}};
  out.background = backdrop_gradient{{0.16f, 0.1f, 0.26f}, {0.42f, 0.2f, 0.34f}};
  for (const cabinet_part& p : cabinet_parts()) {
    mesh_instance part{p.mesh, placed(p.at, p.size, glm::angleAxis(glm::radians(p.turn_z), glm::vec3(0, 0, 1))),
                       p.colour, {p.shininess, p.emissive}};
    part.shadow = p.shadow;
    part.still = true;
    out.meshes.push_back(part);
  }
  // What moves with the machine: the pusher and its trim, the arm; the
  // glass and the tray's light are see-through, drawn every frame.
  const float stroke = std::sin(t * 1.5f) * 0.6f;
  const glm::vec4 cream{1.0f, 0.97f, 0.8f, 1}, metal{0.55f, 0.58f, 0.65f, 1};
  out.meshes.push_back({mesh_kind::rounded_bar, placed({0, 0.27f, -2.35f + stroke}, {7.9f, 0.5f, 2.4f}),
                        {0.98f, 0.93f, 0.69f, 1}, {96, 0}});
  out.meshes.push_back({mesh_kind::box, placed({0, 0.32f, -1.15f + stroke}, {7.94f, 0.12f, 0.04f}), cream, {32, 0.2f}});
  const glm::quat swing = glm::angleAxis(std::sin(t) * 0.4f, glm::vec3(0, 1, 0));
  out.meshes.push_back({mesh_kind::cylinder, placed({0, 3.66f, 0.12f}, {0.12f, 3, 0.12f}, swing), metal, {96, 0}});
  out.meshes.push_back(
      {mesh_kind::rounded_bar, placed({0, 3.92f, -1.35f}, {3.6f, 0.3f, 0.35f}, swing), {1, 0.82f, 0.2f, 1}, {96, 0}});
  for (const float side : {-4.25f, 4.25f})
    out.meshes.push_back(
        {mesh_kind::box, placed({side, 1, -0.75f}, {0.5f, 2.6f, 7.5f}), {0.75f, 0.85f, 0.95f, 0.18f}, {32, 0}});
  mesh_instance tray_light{mesh_kind::box, placed({0, -0.6f, 3.45f}, {5.2f, 0.06f, 1.3f}), {1, 0.95f, 0.6f, 0},
                           {32, 1}};
  tray_light.shadow = shadow_kind::none;
  out.meshes.push_back(tray_light);

  // The coin bed: over the field in front of the pusher's resting place,
  // in layers, each coin tilted a little; every seventh rides the stroke.
  for (int i = 0; i < size.coins; ++i) {
    const float layer = float(i % 3);
    const glm::vec3 at{scatter(i, 1) * 7.4f - 3.7f, 0.1f + layer * 0.08f + scatter(i, 3) * 0.05f,
                       scatter(i, 2) * 3.9f - 1.0f + (i % 7 == 0 ? stroke * 0.05f : 0.0f)};
    const glm::quat tilt = glm::angleAxis(scatter(i, 4) * 0.35f, glm::normalize(glm::vec3(scatter(i, 5), 0, 1)));
    if (models.coin) {
      mesh_instance coin{mesh_kind::cylinder, placed(at, glm::vec3(1.0f), tilt), glm::vec4(1.0f), {96, 0}};
      coin.model_mesh = models.coin;
      coin.shadow = shadow_kind::contact;
      out.meshes.push_back(coin);
    } else {
      out.meshes.push_back({mesh_kind::cylinder, placed(at, {0.7f, 0.06f, 0.7f}, tilt), {0.95f, 0.78f, 0.2f, 1}, {48, 0}});
    }
  }
  const mesh_kind kinds[] = {mesh_kind::wrapped_candy, mesh_kind::sphere, mesh_kind::rounded_bar,
                             mesh_kind::capsule, mesh_kind::cup, mesh_kind::cylinder};
  const glm::vec4 flavours[] = {{0.9f, 0.2f, 0.3f, 1}, {0.4f, 0.25f, 0.15f, 1}, {0.3f, 0.7f, 0.95f, 1},
                                {0.6f, 0.9f, 0.3f, 1}, {1.0f, 0.6f, 0.8f, 1}, {0.95f, 0.95f, 0.9f, 1}};
  // Prizes on the bed and on the pusher, lying every way, turning slowly.
  for (int i = 0; i < size.prizes; ++i) {
    const glm::vec3 at{scatter(i, 11) * 7.6f - 3.8f, 0.3f + scatter(i, 12) * 0.6f, scatter(i, 13) * 4.8f - 2.0f};
    const glm::quat turn = glm::angleAxis(scatter(i, 14) * 6.28f + t * 0.2f, glm::vec3(0, 1, 0)) *
                           glm::angleAxis(scatter(i, 15) * 1.6f, glm::vec3(1, 0, 0));
    if (!models.prizes.empty()) {
      mesh_instance prize{kinds[i % 6], placed(at, glm::vec3(1.0f), turn), glm::vec4(1.0f), {64, 0}};
      prize.model_mesh = models.prizes[std::size_t(i * 7) % models.prizes.size()];
      prize.shadow = shadow_kind::contact;
      out.meshes.push_back(prize);
    } else {
      out.meshes.push_back(
          {kinds[i % 6], placed(at, glm::vec3(0.6f, 0.4f, 0.45f), turn), flavours[(i / 6) % 6], {32, 0}});
    }
  }
  out.lines.push_back({{-1.5f, 3.0f, -2.0f}, {1.5f, 3.0f + std::sin(t) * 0.3f, -2.0f}, 0.05f, {0.2f, 0.2f, 0.2f, 1}});
}

// Every mesh kind, large and turning, in two columns.
inline void build_shapes(scene_draw_list& out, float t) {
  out.clear();
  out.camera.position = {0.0f, 0.0f, 9.0f};
  out.camera.rotation = glm::quat(1, 0, 0, 0);
  out.light = {{-0.4f, -0.8f, -0.5f}, {1, 1, 1}, 0.8f, {0.35f, 0.35f, 0.4f}};
  const glm::vec4 colours[] = {{0.9f, 0.2f, 0.3f, 1}, {0.95f, 0.78f, 0.2f, 1}, {0.3f, 0.7f, 0.95f, 1},
                               {0.6f, 0.9f, 0.3f, 1}, {1.0f, 0.6f, 0.8f, 1}, {0.9f, 0.5f, 0.1f, 1},
                               {0.4f, 0.25f, 0.15f, 1}};
  for (int k = 0; k < mesh_kind_count; ++k) {
    const glm::vec3 at{k % 2 ? 1.4f : -1.4f, 3.6f - float(k) * 1.2f, 0.0f};
    const glm::quat turn = glm::angleAxis(t, glm::vec3(0, 1, 0)) * glm::angleAxis(0.5f, glm::vec3(1, 0, 0));
    out.meshes.push_back({static_cast<mesh_kind>(k), placed(at, glm::vec3(1.8f), turn), colours[k], {24, 0}});
  }
}

// A 64x64 picture standing in for a sprite: a candy-coloured disc.
inline rgba_image candy_picture() {
  rgba_image image(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = float(x) - 31.5f, dy = float(y) - 31.5f;
      const float r = std::sqrt(dx * dx + dy * dy);
      auto* p = image.at(x, y);
      p[0] = 255;
      p[1] = std::uint8_t(120 + 4 * (x % 32));
      p[2] = 160;
      p[3] = r < 30.0f ? 255 : 0;
    }
  return image;
}

// A sheet of candy discs the size of an atlas, with noise in it so that it
// compresses like a drawn one rather than like a flat colour.
inline rgba_image atlas_sheet(int width, int height) {
  rgba_image sheet(width, height);
  const rgba_image disc = candy_picture();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto* from = disc.at(x % disc.width, y % disc.height);
      auto* to = sheet.at(x, y);
      const auto noise = std::uint8_t(scatter(x * 7919 + y, 9) * 3.0f);
      for (int c = 0; c < 4; ++c) to[c] = from[c];
      to[1] = std::uint8_t(to[1] - noise);
    }
  return sheet;
}

inline ui_quad quad(glm::vec2 min, glm::vec2 size, glm::vec4 colour, texture_id texture = {}) {
  ui_quad q;
  q.min = min;
  q.max = min + size;
  q.colour = colour;
  q.texture = texture;
  return q;
}

// A texture that the UI's sprites are cut from, and its size in texels.
struct sprite_sheet {
  texture_id texture;
  glm::vec2 size{64.0f};
};

// The `i`th sprite of the sheet for a quad: a part of the sheet as many
// texels as the quad has pixels (as the game draws its atlas's sprites, at
// about their size), at a place of its own; the whole sheet where the
// quad is larger.
inline uv_rect sprite(const ui_quad& q, const sprite_sheet& sheet, int i) {
  const glm::vec2 span = glm::min((q.max - q.min) / sheet.size, glm::vec2(1.0f));
  const glm::vec2 room = glm::vec2(1.0f) - span;
  const glm::vec2 from{room.x * scatter(i, 21), room.y * scatter(i, 22)};
  return {from, from + span};
}

// The stage screen over the machine, as the game shows it at its busiest:
// opaque bars at the top (coins, the prize and coin buttons, back) and at
// the bottom (the banner), the camera panel, the three view buttons, the
// drop button and its count, the toast of a prize won, a prize card open
// over the field with its picture and a row of the collection's icons
// (`quads` in all, textured from the sheet, plus the text labels), and the
// labels: the coin counter, which changes every frame, and the card's list.
// The busiest frames of thirty minutes of real play show up to 38 quads, 15
// of them labels, over up to 0.94 of the screen; this shows 60 quads, 20 of
// them labels, over 1.11 screens.
inline void build_screen(std::vector<ui_quad>& out, const scene_size& size, glm::ivec2 viewport,
                         const sprite_sheet& sheet, text_cache& texts, int frame) {
  out.clear();
  const glm::vec2 screen(viewport);
  const float top = screen.y;
  const glm::vec4 bar{0.33f, 0.2f, 0.42f, 1}, white{1, 1, 1, 1}, card{1, 1, 1, 0.77f};
  struct part {
    glm::vec2 at, size;
    glm::vec4 colour;
    bool textured;
  };
  const part layout[] = {
      {{0, top - 90}, {screen.x, 90}, bar, false},
      {{176, top - 72}, {135, 55}, white, true},
      {{286, top - 26}, {42, 28}, white, true},
      {{316, top - 72}, {135, 55}, white, true},
      {{458, top - 82}, {75, 75}, white, true},
      {{125, top - 162}, {290, 65}, white, true},
      {{0, 0}, {screen.x, 84}, bar, false},
      {{8, 8}, {67, 67}, white, true},
      {{84, 8}, {161, 67}, white, true},
      {{263, 24}, {259, 35}, white, true},
      {{10, 100}, {236, 100}, white, true},
      {{296, 112}, {75, 75}, white, true},
      {{376, 112}, {75, 75}, white, true},
      {{458, 112}, {75, 75}, white, true},
      {{232, 209}, {175, 72}, white, true},
      {{418, 218}, {55, 55}, white, true},
      {{40, 420}, {460, 300}, {1, 1, 1, 0.95f}, true},
      {{190, 540}, {160, 160}, white, true},
      {{80, 483 - 190}, {380, 75}, card, true},
      {{90, 490 - 190}, {60, 60}, card, true},
  };
  int n = 0;
  for (const part& p : layout) {
    if (n >= size.quads) break;
    ui_quad q = quad(p.at, p.size, p.colour, p.textured ? sheet.texture : texture_id{});
    if (q.texture) q.uv = sprite(q, sheet, n);
    out.push_back(q);
    ++n;
  }
  // The card's row of the collection's icons, as many rows as it takes;
  // every fifth one turning, as a prize just won does.
  for (int i = 0; n < size.quads; ++i, ++n) {
    const glm::vec2 at{56.0f + float(i % 10) * 44.0f, 430.0f + float(i / 10 % 6) * 44.0f};
    ui_quad q = quad(at, {40, 40}, white, i % 2 ? sheet.texture : texture_id{});
    if (q.texture) q.uv = sprite(q, sheet, n);
    else q.colour = {0.3f, 0.6f, 0.9f, 0.6f};
    q.rotation_degrees = (i % 5 == 0) ? float(frame % 360) : 0.0f;
    out.push_back(q);
  }
  text_style style;
  style.size = 28;
  for (int i = 0; i < size.labels; ++i) {
    char text[64];
    if (i == 0)
      std::snprintf(text, sizeof text, "コイン %d", 1500 - frame % 1000);
    else
      std::snprintf(text, sizeof text, "景品 %d  Prize", i);
    const text_texture label = texts.get(text, style);
    if (!label.texture) continue;
    // The counter in the top bar; the list down the card, three columns.
    const glm::vec2 at = i == 0 ? glm::vec2{15, top - 64}
                                : glm::vec2{20.0f + float((i - 1) % 3) * 175.0f, top - 210.0f - float((i - 1) / 3) * 36.0f};
    out.push_back(quad(at, glm::vec2(label.size), {1, 1, 0.9f, 1}, label.texture));
  }
}

}  // namespace render_bench
