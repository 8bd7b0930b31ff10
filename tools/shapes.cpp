/*
 * Builds shapes as distance functions with bounding boxes, combines them and paints them on a
 * canvas. The lambdas hold their numbers and inner functions by value, so a combined shape owns
 * all it needs and outlives its parts. Distance and box have to change together, because fill
 * looks no further than the box plus the softness. Combined shapes nest, so each pixel tested runs
 * through the whole chain of functions.
 */
#include "tools/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Projects the point on the line through a and b and clamps t to stay between the ends. For (0,0)
// to (10,0) and the point (13,4), t is 1.3, clamped to 1, and the distance is 5. A segment of no
// length takes t = 0 and measures to a.
float segment_distance(float px, float py, point a, point b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

}  // namespace

shape circle(float cx, float cy, float r) {
  return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r,
          cy + r};
}

shape ellipse(float cx, float cy, float rx, float ry) {
  // A first-order estimate (value over gradient length): exact on the edge,
  // which is all the antialiasing needs.
  return {[=](float x, float y) {
            float px = (x - cx) / rx, py = (y - cy) / ry;
            float k0 = std::hypot(px, py);
            float k1 = std::hypot(px / rx, py / ry);
            // At the centre k1 is zero and the division below would fail, so the depth there is
            // given directly as the smaller radius.
            if (k1 <= 1e-6f) return -std::min(rx, ry);
            return k0 * (k0 - 1.0f) / k1;
          },
          cx - rx, cy - ry, cx + rx, cy + ry};
}

shape rounded_rect(float x, float y, float w, float h, float radius) {
  float hw = w / 2, hh = h / 2, cx = x + hw, cy = y + hh;
  // A radius over half the shorter side is cut to that half, which gives fully round ends.
  float r = std::clamp(radius, 0.0f, std::min(hw, hh));
  return {[=](float px, float py) {
            // Measures from an inner rectangle shrunk by r. With w 100, h 40 and r 10, a point 45
            // across and 15 down from the centre gives q = (5, 5), so 7.07 - 10 = -2.93: just
            // inside the round corner.
            float qx = std::abs(px - cx) - (hw - r);
            float qy = std::abs(py - cy) - (hh - r);
            float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - r;
          },
          x, y, x + w, y + h};
}

shape capsule(float x0, float y0, float x1, float y1, float r) {
  point a{x0, y0}, b{x1, y1};
  return {[=](float x, float y) { return segment_distance(x, y, a, b) - r; }, std::min(x0, x1) - r,
          std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r};
}

shape polygon(std::vector<point> corners) {
  shape s;
  s.x0 = s.y0 = 1e9f;
  s.x1 = s.y1 = -1e9f;
  for (auto p : corners) {
    s.x0 = std::min(s.x0, p.x);
    s.y0 = std::min(s.y0, p.y);
    s.x1 = std::max(s.x1, p.x);
    s.y1 = std::max(s.y1, p.y);
  }
  s.distance = [c = std::move(corners)](float x, float y) {
    float d = 1e9f;
    bool inside = false;
    // j trails i and starts at the last corner, so the closing edge is included. With no corners
    // the loop never runs.
    for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
      d = std::min(d, segment_distance(x, y, c[j], c[i]));
      // Counts the edges crossed to the right of the point. Using > on both ends counts a shared
      // corner once and skips level edges, which would divide by zero.
      if ((c[i].y > y) != (c[j].y > y) &&
          x < (c[j].x - c[i].x) * (y - c[i].y) / (c[j].y - c[i].y) + c[i].x) {
        inside = !inside;
      }
    }
    return inside ? -d : d;
  };
  return s;
}

shape wavy_circle(float cx, float cy, float r, float amplitude, int count) {
  float reach = r + std::abs(amplitude);
  return {[=](float x, float y) {
            // The angle jumps from pi to -pi on the left side; a whole count keeps the cosine
            // equal across that jump, so no seam shows.
            float angle = std::atan2(y - cy, x - cx);
            float edge = r + amplitude * std::cos(angle * count);
            // Scaled so that the steep sides of the waves still blend smoothly.
            return (std::hypot(x - cx, y - cy) - edge) /
                   std::sqrt(1.0f + std::pow(amplitude * count / std::max(r, 1.0f), 2.0f));
          },
          cx - reach, cy - reach, cx + reach, cy + reach};
}

// Alternates outer and inner corners every 180 / count degrees, 36 for five points. The default
// start of -90 puts the first point at the top, as y runs downwards.
shape star(float cx, float cy, float outer, float inner, int count, float degrees) {
  std::vector<point> corners;
  for (int i = 0; i < count * 2; ++i) {
    float a = (degrees + 180.0f * i / count) * pi / 180.0f;
    float r = i % 2 == 0 ? outer : inner;
    corners.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return polygon(std::move(corners));
}

shape rotated(shape s, float cx, float cy, float degrees) {
  float a = degrees * pi / 180.0f, cs = std::cos(a), sn = std::sin(a);
  // Bounds: rotate the four corners of the old box.
  shape out;
  out.x0 = out.y0 = 1e9f;
  out.x1 = out.y1 = -1e9f;
  for (float x : {s.x0, s.x1}) {
    for (float y : {s.y0, s.y1}) {
      float rx = cx + (x - cx) * cs - (y - cy) * sn;
      float ry = cy + (x - cx) * sn + (y - cy) * cs;
      out.x0 = std::min(out.x0, rx);
      out.y0 = std::min(out.y0, ry);
      out.x1 = std::max(out.x1, rx);
      out.y1 = std::max(out.y1, ry);
    }
  }
  out.distance = [d = std::move(s.distance), cx, cy, cs, sn](float x, float y) {
    float dx = x - cx, dy = y - cy;
    // Turns the sample point back by the angle and asks the unrotated shape; rotation keeps
    // lengths, so the distance needs no correction.
    return d(cx + dx * cs + dy * sn, cy - dx * sn + dy * cs);
  };
  return out;
}

shape moved(shape s, float dx, float dy) {
  return {[d = std::move(s.distance), dx, dy](float x, float y) { return d(x - dx, y - dy); },
          s.x0 + dx, s.y0 + dy, s.x1 + dx, s.y1 + dy};
}

// The smaller distance wins, so an edge of one shape lying inside the other stays negative and an
// outline of the result shows no seam there.
shape unite(shape a, shape b) {
  return {[da = std::move(a.distance), db = std::move(b.distance)](float x, float y) {
            return std::min(da(x, y), db(x, y));
          },
          std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

shape intersect(shape a, shape b) {
  return {[da = std::move(a.distance), db = std::move(b.distance)](float x, float y) {
            return std::max(da(x, y), db(x, y));
          },
          std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

shape subtract(shape a, shape b) {
  return {[da = std::move(a.distance), db = std::move(b.distance)](float x, float y) {
            return std::max(da(x, y), -db(x, y));
          },
          a.x0, a.y0, a.x1, a.y1};
}

shape outline(shape s, float width) {
  float h = width / 2;
  // A width of 4 covers distances from -2 to 2, so the box grows by only half the width.
  return {[d = std::move(s.distance), h](float x, float y) { return std::abs(d(x, y)) - h; },
          s.x0 - h, s.y0 - h, s.x1 + h, s.y1 + h};
}

shape grown(shape s, float amount) {
  // Shrinking keeps the old box, which is larger than needed but still covers the shape.
  float m = std::max(amount, 0.0f);
  return {[d = std::move(s.distance), amount](float x, float y) { return d(x, y) - amount; },
          s.x0 - m, s.y0 - m, s.x1 + m, s.y1 + m};
}

void fill(canvas& c, const shape& s, const paint& p, float softness) {
  // A softness below 1 is raised to 1, which also keeps the division below from meeting zero.
  float soft = std::max(softness, 1.0f);
  int x0 = std::max(0, static_cast<int>(std::floor(s.x0 - soft)));
  int y0 = std::max(0, static_cast<int>(std::floor(s.y0 - soft)));
  int x1 = std::min(c.width(), static_cast<int>(std::ceil(s.x1 + soft)) + 1);
  int y1 = std::min(c.height(), static_cast<int>(std::ceil(s.y1 + soft)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      // Coverage is a half on the edge and runs from full to none across soft pixels. With a
      // softness of 4, a distance of 1 gives 0.25. Sampling is at the pixel's centre.
      float coverage = std::clamp(0.5f - s.distance(px, py) / soft, 0.0f, 1.0f);
      if (coverage > 0) c.blend(x, y, p(px, py), coverage);
    }
  }
}

void fill(canvas& c, const shape& s, color col, float softness) {
  fill(c, s, solid(col), softness);
}

// Blends straight on to the canvas, so call it before painting the sprite that casts the shadow.
void drop_shadow(canvas& c, const shape& s, float dx, float dy, float blur, float opacity) {
  fill(c, moved(s, dx, dy), with_alpha(black, opacity), blur);
}

}  // namespace assets
