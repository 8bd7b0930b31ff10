// A pusher machine as the renderer sees it, for the rendering benchmark and
// the demo: a cabinet of boxes behind see-through glass in a room with a
// backdrop, a bed of coins, prizes, a line, and a screen of UI quads and
// text labels over it. With the game's generated models handed over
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
  int prizes = 60;
  int quads = 100;   // plain and textured, labels not counted
  int labels = 30;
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

// `t`: seconds since the start; the pusher plate and the coins move with it.
inline void build_machine(scene_draw_list& out, const scene_size& size, float t, const machine_models& models = {}) {
  out.clear();
  out.camera.position = {0.0f, 9.0f, 9.5f};
  out.camera.rotation = glm::angleAxis(glm::radians(-40.0f), glm::vec3(1, 0, 0));
  out.camera.vertical_fov_degrees = 60.0f;
  out.light = {{-0.3f, -1.0f, -0.4f}, {1.0f, 0.97f, 0.9f}, 0.8f, {0.35f, 0.35f, 0.4f}, {0.7f, -0.35f, -0.6f},
               {0.22f, 0.25f, 0.34f}};
  out.background = backdrop_gradient{{0.16f, 0.1f, 0.26f}, {0.42f, 0.2f, 0.34f}};
  mesh_instance room{mesh_kind::box, placed({0, -3.1f, 0}, {40, 0.2f, 40}), {0.28f, 0.14f, 0.3f, 1}, {4, 0}};
  room.shadow = shadow_kind::none;
  out.meshes.push_back(room);

  const glm::vec4 cabinet{0.85f, 0.3f, 0.45f, 1.0f}, metal{0.75f, 0.78f, 0.82f, 1.0f};
  out.meshes.push_back({mesh_kind::box, placed({0, -0.3f, 0}, {7, 0.5f, 8}), {0.25f, 0.2f, 0.3f, 1}, {8, 0}});
  out.meshes.push_back({mesh_kind::box, placed({-4.35f, 0, 0}, {0.7f, 5, 9}), cabinet, {16, 0}});
  out.meshes.push_back({mesh_kind::box, placed({4.35f, 0, 0}, {0.7f, 5, 9}), cabinet, {16, 0}});
  // Glass side walls.
  out.meshes.push_back({mesh_kind::box, placed({-3.75f, 1, 0}, {0.5f, 3, 8}), {0.75f, 0.85f, 0.95f, 0.18f}, {96, 0}});
  out.meshes.push_back({mesh_kind::box, placed({3.75f, 1, 0}, {0.5f, 3, 8}), {0.75f, 0.85f, 0.95f, 0.18f}, {96, 0}});
  const float stroke = std::sin(t * 1.5f) * 0.8f;
  out.meshes.push_back({mesh_kind::box, placed({0, 0.4f, -3.2f + stroke}, {7, 0.8f, 2}), metal, {64, 0}});

  for (int i = 0; i < size.coins; ++i) {
    const glm::vec3 at{scatter(i, 1) * 6.4f - 3.2f, 0.0f + scatter(i, 3) * 0.12f,
                       scatter(i, 2) * 5.5f - 2.0f + (i % 7 == 0 ? stroke * 0.05f : 0.0f)};
    const glm::quat tilt = glm::angleAxis(scatter(i, 4) * 0.3f, glm::normalize(glm::vec3(scatter(i, 5), 0, 1)));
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
  for (int i = 0; i < size.prizes; ++i) {
    const glm::vec3 at{scatter(i, 11) * 6.0f - 3.0f, 0.35f + scatter(i, 12) * 0.3f, scatter(i, 13) * 5.0f - 1.5f};
    const glm::quat turn = glm::angleAxis(scatter(i, 14) * 6.28f + t * 0.2f, glm::vec3(0, 1, 0));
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

// The UI over the machine: panels, buttons, icons and text labels; one
// label (the coin counter) changes every frame, as it does in play.
inline void build_screen(std::vector<ui_quad>& out, const scene_size& size, glm::ivec2 viewport, texture_id picture,
                         text_cache& texts, int frame) {
  out.clear();
  const glm::vec2 screen(viewport);
  out.push_back(quad({0, screen.y - 110}, {screen.x, 110}, {0.1f, 0.05f, 0.15f, 0.85f}));
  for (int i = 1; i < size.quads; ++i) {
    const int column = i % 10, row = i / 10;
    const glm::vec2 at{10.0f + column * (screen.x - 20) / 10.0f, 20.0f + row * 52.0f};
    ui_quad q = quad(at, {44, 44}, {1, 1, 1, 0.9f}, i % 2 ? picture : texture_id{});
    if (!q.texture) q.colour = {0.3f, 0.6f, 0.9f, 0.6f};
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
    const glm::vec2 at{12.0f + (i % 3) * screen.x / 3.0f, screen.y - 150.0f - (i / 3) * 36.0f};
    out.push_back(quad(at, glm::vec2(label.size), {1, 1, 0.9f, 1}, label.texture));
  }
}

}  // namespace render_bench
