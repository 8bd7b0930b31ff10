// The three graphics presets behind the game's quality level; the lower the
// lighter to run. docs/rendering.md describes them for players and testers.
#pragma once

namespace engine::render {

struct quality_preset {
  // The 3D pass is drawn at this fraction of the window and stretched to
  // fill it; the UI is always drawn at full resolution so text stays sharp.
  float render_scale = 1.0f;
  int msaa_samples = 0;   // 0: no multisampling
  // Light worked out for every pixel; else for every vertex and blended
  // across each triangle, which costs far less on a software rasteriser.
  bool per_pixel_lighting = true;
  bool specular = true;   // highlights on shiny surfaces
  bool soft_shading = true;  // wrapped diffuse and a sky/ground ambient
  // Shadows of the key light from a shadow map (needs per-pixel lighting);
  // without it, soft contact shadows under the bodies that ask for them.
  bool shadow_map = true;
};

inline constexpr int lowest_quality = 0;
inline constexpr int highest_quality = 2;

// Levels outside 0..2 are clamped. `software`: the presets of a software
// rasteriser (no GPU), where the highest level lights per vertex and draws
// contact shadows instead of a shadow map: per pixel and with the map it
// cost three times the frame of level 1 (docs/performance.md).
quality_preset quality_preset_for(int level, bool software = false);

}  // namespace engine::render
