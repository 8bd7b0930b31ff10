// Paints: what colour a filled shape takes at each point. A paint is a plain
// function of the pixel centre, so gradients and patterns compose freely.
#pragma once

#include <functional>

#include "tools/color.h"

namespace assets {

using paint = std::function<color(float x, float y)>;

paint solid(color c);

// From c0 at (x0, y0) to c1 at (x1, y1), constant across that axis.
paint linear(float x0, float y0, color c0, float x1, float y1, color c1);

// From inner at (cx, cy) to outer at distance r and beyond.
paint radial(float cx, float cy, float r, color inner, color outer);

// Parallel bands of a and b, each period pixels across in total (a takes
// duty of it), tilted by degrees; band edges are antialiased.
paint stripes(float degrees, float period, float duty, color a, color b);

// Dots of b on a, on a grid of the given spacing (candy sprinkles, pips).
paint dots(float spacing, float radius, color a, color b);

// Lays paint top over paint base wherever top is not opaque.
paint layered(paint base, paint top);

}  // namespace assets
