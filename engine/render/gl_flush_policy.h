// When the passes hand their queued draws to the driver. A software
// rasteriser (Mesa's llvmpipe) turns each draw into triangles on the
// calling thread and starts its rasteriser threads only at a flush, so a
// frame drawn without one is all binning first and all shading after.
// Flushing after each large draw lets the rasteriser threads shade it while
// the next one is binned (docs/performance.md, "Rendering"). A GPU driver
// submits on its own, so there the passes leave it to the driver.
#pragma once

namespace engine::render {

struct flush_policy {
  bool after_each_mesh_draw = false;
  // 0: the UI pass does not flush within itself.
  int ui_draws_per_flush = 0;
};

inline flush_policy flush_policy_for(bool software_rasteriser) {
  if (!software_rasteriser) return {};
  // Each mesh draw is hundreds of instances; UI draws are a few quads each,
  // and a flush after every one of them costs more than it overlaps.
  return {.after_each_mesh_draw = true, .ui_draws_per_flush = 8};
}

}  // namespace engine::render
