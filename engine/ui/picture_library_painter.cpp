/*
 * Paints shapes by turning the signed distance at pixel centres into coverage. The Draw methods
 * pair a distance function with its bounding rectangle and hand both to Fill, which does the pixel
 * work in small blocks. Shapes are composited over what the picture already holds, so later calls
 * land on top. Committing the picture is left to the caller.
 */
#include "engine/ui/picture_library_painter.h"

#include <algorithm>
#include <cmath>

namespace engine::paint {

float Circle(Vec2 p, Vec2 centre, float radius) { return (p - centre).Length() - radius; }

float Ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
  // Scaled-circle approximation: exact on the axes, close enough for icons.
  Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
  return (q.Length() - 1) * std::min(radii.x, radii.y);
}

float RoundBox(Vec2 p, RectF box, float radius) {
  Vec2 half{box.width / 2, box.height / 2};
  Vec2 c{box.x + half.x, box.y + half.y};
  // A corner cannot be rounder than half the shorter side: a 0.4 by 0.2 box asked for 0.5 gets
  // 0.1.
  radius = std::min({radius, half.x, half.y});
  float qx = std::fabs(p.x - c.x) - half.x + radius;
  float qy = std::fabs(p.y - c.y) - half.y + radius;
  // The first term measures past the inner box left after taking off the radius, the second
  // handles points within it. For a unit box with radius 0.2, the point (1.1, 0.5) has qx = 0.3
  // and qy = -0.3, giving 0.3 + 0 - 0.2 = 0.1.
  float outside = Vec2{std::max(qx, 0.f), std::max(qy, 0.f)}.Length();
  return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  Vec2 pa = p - a, ba = b - a;
  float len2 = ba.x * ba.x + ba.y * ba.y;
  // Clamping keeps the nearest point between the two ends, which rounds the caps. When both ends
  // coincide h stays 0, avoiding a division by zero and leaving a disc around a.
  float h = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.f, 1.f) : 0.f;
  return (pa - ba * h).Length() - halfWidth;
}

float Polygon(Vec2 p, const std::vector<Vec2>& v) {
  if (v.size() < 3) return 1e9f;
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, Segment(p, v[j], v[i], 0));
    // Even-odd test with a ray to the right. Comparing both ends the same way counts a corner at
    // exactly p.y once when the outline passes through it, and skips level edges, whose division
    // below would be by zero.
    bool crosses = (v[i].y > p.y) != (v[j].y > p.y);
    if (crosses && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) inside = !inside;
  }
  return inside ? -d : d;
}

namespace {
// Straight-alpha "over".
Color Over(Color dst, Color src) {
  float a = src.a + dst.a * (1 - src.a);
  if (a <= 0) return Color::Clear();
  // Channels are weighted by alpha and divided by the result's alpha, as they are stored straight.
  // Half-opaque white over opaque black gives a = 1 and (1 * 0.5 + 0) / 1 = 0.5.
  auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}
}  // namespace

void Painter::Fill(const Sdf& shape, Color color, RectF bounds) {
  const int w = picture_.width(), h = picture_.height();
  if (w <= 0 || h <= 0) return;
  const float scale = static_cast<float>(h);  // pixels per unit, the same across and down
  // The soft edge reaches half a pixel beyond the shape, so the range is widened by two pixels
  // before being cut to the picture. The upper ends are exclusive.
  int x0 = std::max(0, static_cast<int>(std::floor(bounds.x * scale)) - 2);
  int y0 = std::max(0, static_cast<int>(std::floor(bounds.y * scale)) - 2);
  int x1 = std::min(w, static_cast<int>(std::ceil(bounds.xMax() * scale)) + 2);
  int y1 = std::min(h, static_cast<int>(std::ceil(bounds.yMax() * scale)) + 2);
  auto paintPixel = [&](int x, int y, float coverage) {
    if (coverage <= 0) return;
    Color src = color.WithAlpha(color.a * coverage);
    picture_.SetPixel(x, y, Over(picture_.GetPixel(x, y), src));
  };
  constexpr int kBlock = 8;
  for (int by = y0; by < y1; by += kBlock) {
    const int ey = std::min(by + kBlock, y1);
    for (int bx = x0; bx < x1; bx += kBlock) {
      const int ex = std::min(bx + kBlock, x1);
      if (skipUniformBlocks_) {
        // Every pixel centre of the block lies within `reach` of the block's centre, so its
        // distance differs from the centre's by less than that: beyond a margin the whole block
        // is outside (coverage 0) or inside (coverage 1).
        const float cx = 0.5f * static_cast<float>(bx + ex), cy = 0.5f * static_cast<float>(by + ey);
        // A full block has a reach of about 5.66 pixels, so it is settled as a whole beyond 6.66.
        // A shape whose distance grows faster than the distance moved would lose parts here.
        const float reach = 0.5f * std::hypot(static_cast<float>(ex - bx), static_cast<float>(ey - by));
        const float d = shape({cx / scale, cy / scale}) * scale;
        if (d > reach + 1) continue;
        if (d < -(reach + 1)) {
          if (color.a >= 1) {
            // An opaque colour covers what is there: every pixel of the block becomes the first's.
            paintPixel(bx, by, 1);
            std::vector<uint32_t>& px = picture_.mutablePixels();
            const uint32_t value = px[static_cast<size_t>(by) * static_cast<size_t>(w) + static_cast<size_t>(bx)];
            for (int y = by; y < ey; ++y)
              std::fill(px.begin() + static_cast<std::ptrdiff_t>(y) * w + bx, px.begin() + static_cast<std::ptrdiff_t>(y) * w + ex, value);
          } else {
            for (int y = by; y < ey; ++y)
              for (int x = bx; x < ex; ++x) paintPixel(x, y, 1);
          }
          continue;
        }
      }
      for (int y = by; y < ey; ++y)
        for (int x = bx; x < ex; ++x) {
          Vec2 p{(x + 0.5f) / scale, (y + 0.5f) / scale};
          // Coverage ramps over one pixel: a centre on the edge gets 0.5, one a quarter pixel
          // outside gets 0.25.
          paintPixel(x, y, Clamp01(0.5f - shape(p) * scale));
        }
    }
  }
}

void Painter::FillOutlined(const Sdf& shape, Color fill, Color outline, float width, RectF bounds) {
  RectF grown{bounds.x - width, bounds.y - width, bounds.width + 2 * width, bounds.height + 2 * width};
  // The outline is painted as a whole grown shape, not a rim, so it must come first, and a
  // translucent fill lets its colour show through.
  Fill([&](Vec2 p) { return shape(p) - width; }, outline, grown);
  Fill(shape, fill, bounds);
}

void Painter::DrawCircle(Vec2 c, float r, Color color) {
  Fill([=](Vec2 p) { return Circle(p, c, r); }, color, {c.x - r, c.y - r, 2 * r, 2 * r});
}

void Painter::DrawRing(Vec2 c, float r, float hw, Color color) {
  float o = r + hw;
  // Taking the absolute value makes a band around the circle: r = 0.4 and hw = 0.05 paint radii
  // from 0.35 to 0.45.
  Fill([=](Vec2 p) { return std::fabs(Circle(p, c, r)) - hw; }, color, {c.x - o, c.y - o, 2 * o, 2 * o});
}

void Painter::DrawBox(RectF box, float radius, Color color) {
  Fill([=](Vec2 p) { return RoundBox(p, box, radius); }, color, box);
}

void Painter::DrawLine(Vec2 a, Vec2 b, float hw, Color color) {
  RectF bounds{std::min(a.x, b.x) - hw, std::min(a.y, b.y) - hw, std::fabs(a.x - b.x) + 2 * hw,
               std::fabs(a.y - b.y) + 2 * hw};
  Fill([=](Vec2 p) { return Segment(p, a, b, hw); }, color, bounds);
}

void Painter::DrawPolygon(const std::vector<Vec2>& points, Color color) {
  if (points.empty()) return;
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (Vec2 q : points) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  // Capturing by reference avoids copying the points; Fill uses the shape only during the call.
  Fill([&points](Vec2 p) { return Polygon(p, points); }, color, {x0, y0, x1 - x0, y1 - y0});
}

}  // namespace engine::paint
