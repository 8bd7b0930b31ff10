// Shapes as signed distance fields: distance(x, y) is negative inside,
// positive outside, in pixels. Filling uses the distance for one-pixel
// antialiased edges, and the same field gives outlines and soft shadows, so
// every drawing is built from these few pieces.
#pragma once

#include <functional>
#include <vector>

#include "tools/canvas.h"
#include "tools/paint.h"

namespace assets {

struct point {
  float x = 0, y = 0;
};

struct shape {
  std::function<float(float x, float y)> distance;
  // Bounding box; pixels outside it are never visited.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

shape circle(float cx, float cy, float r);
shape ellipse(float cx, float cy, float rx, float ry);
shape rounded_rect(float x, float y, float w, float h, float radius);
// A thick line with round ends.
shape capsule(float x0, float y0, float x1, float y1, float r);
// Any simple polygon (even-odd rule), corners in order.
shape polygon(std::vector<point> corners);
// A circle whose edge waves in and out `count` times (cookies, cup flutes).
shape wavy_circle(float cx, float cy, float r, float amplitude, int count);
// A regular star with `count` points.
shape star(float cx, float cy, float outer, float inner, int count, float degrees = -90);

shape rotated(shape s, float cx, float cy, float degrees);
shape moved(shape s, float dx, float dy);
shape unite(shape a, shape b);
shape intersect(shape a, shape b);
shape subtract(shape a, shape b);
// The band of the given width centred on the edge of s.
shape outline(shape s, float width);
// s grown outwards by amount pixels (or shrunk, if negative).
shape grown(shape s, float amount);

// softness widens the antialiased edge, in pixels (1 is a crisp edge).
void fill(canvas& c, const shape& s, const paint& p, float softness = 1.0f);
void fill(canvas& c, const shape& s, color col, float softness = 1.0f);
// A blurred dark copy of s, offset by (dx, dy): the drop shadow under a sprite.
void drop_shadow(canvas& c, const shape& s, float dx, float dy, float blur, float opacity);

}  // namespace assets
