// Small recurring touches shared by the tool's drawings: the soft shadow a
// thing casts, a shiny highlight, the shading of a sphere, an ink outline.
#pragma once

#include "tools/shapes.h"

namespace assets {

// A soft oval shadow on the ground under something centred at cx.
void ground_shadow(canvas& c, float cx, float y, float rx, float ry = 12);

// A white shine that fades out towards its edge.
void gloss(canvas& c, float cx, float cy, float rx, float ry, float opacity = 0.7f,
           float degrees = 0);

// A ball lit from the upper left: light rim at the highlight, darker edge.
paint sphere_paint(float cx, float cy, float r, color base);

// Top-to-bottom light-to-dark version of base, the look of a lit solid.
paint lit(float y0, float y1, color base, float light = 0.3f, float dark = 0.25f);

// Fills s and then draws its edge in the ink colour.
void fill_outlined(canvas& c, const shape& s, const paint& p, color ink, float ink_width = 4);

// Perceived brightness, 0 (black) to 1 (white).
float luminance(color c);

// A drizzle or print colour that stands out on base: cream on dark, brown on light.
color contrast_ink(color base);

// The shape s rotated about the sprite's centre, for drawings built upright
// and then tilted.
shape tilted(shape s, float degrees, float cx = 128, float cy = 128);

}  // namespace assets
