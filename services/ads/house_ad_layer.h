// Draws the house ads over the game and takes the taps meant for them: the
// banners, a full-screen ad (the game's title and prizes, a countdown bar,
// a close button and, for a rewarded ad, the reward once the countdown has
// ended) and the ad inspector's list. A full-screen ad and the inspector
// take every pointer event while they are up; a banner takes the taps on
// its strip.
//
// Add it to the render system after the game's UI layer, and give it each
// pointer event before the UI gets it. Sprites come from the atlas "atlas"
// in the world's generated-assets folder, through the atlas library shared
// with the game's UI; without it the ads are drawn as plain colours. Must not outlive its renderer or its network. Main thread
// only.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/input_event.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/text_cache.h"
#include "services/ads/house_ad_layout.h"
#include "services/ads/house_ad_network.h"

namespace services {

class house_ad_layer final : public engine::render::ui_layer {
 public:
  house_ad_layer(engine::world& w, house_ad_network& ads, engine::render::renderer& r,
                 engine::render::text_rasterizer& fonts, engine::render::atlas_library& atlases);

  void build_quads(engine::world& w, glm::ivec2 viewport, std::vector<engine::render::ui_quad>& out) override;

  // A pointer event in window pixels, y from the top. True when an ad took
  // it: the game's UI must not get it then.
  bool handle_pointer(const engine::render::input_event& e);

 private:
  enum class held { nothing, close_button, full_screen_ad, inspector, banner };

  glm::vec2 viewport() const;
  // The sprite, to be drawn as large as `box` (told to the atlas library).
  std::optional<engine::render::sprite_frame> sprite(std::string_view name, const screen_box& box);
  void add_box(std::vector<engine::render::ui_quad>& out, const screen_box& box, glm::vec4 colour,
               std::optional<engine::render::sprite_frame> picture = std::nullopt);
  void add_sprite(std::vector<engine::render::ui_quad>& out, const screen_box& box, glm::vec4 colour,
                  std::string_view name);
  void add_text(std::vector<engine::render::ui_quad>& out, std::string_view text, float size,
                glm::vec2 centre, glm::vec4 colour, float max_width = 0.0f);
  void draw_banner(std::vector<engine::render::ui_quad>& out, const screen_box& box);
  void draw_full_screen(std::vector<engine::render::ui_quad>& out, const shown_ad_view& ad,
                        const full_screen_layout& l);
  void draw_inspector(std::vector<engine::render::ui_quad>& out, const screen_box& safe);

  engine::world& world_;
  house_ad_network& ads_;
  engine::render::text_cache texts_;
  engine::render::atlas_library& atlases_;
  glm::vec2 last_viewport_{0.0f};
  held held_ = held::nothing;
  std::uint64_t held_banner_ = 0;
};

}  // namespace services
