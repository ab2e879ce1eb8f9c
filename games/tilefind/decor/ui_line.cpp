/*
 * Turns a list of points into a triangle mesh: a four-cornered band for each segment, and fans of
 * thin slices that round the two ends and fill the outer side of bends. SetPoints() stores the
 * points and marks the mesh as out of date; BuildMesh() rebuilds both arrays from nothing and has
 * PopulateCircle() append the fans. Every piece brings its own vertices, so its indices count from
 * the array's size when the piece begins.
 */
#include "games/tilefind/decor/ui_line.h"

#include <cmath>

namespace Tavolin::Tilefind {
using engine::Vec2;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

Vec2 Normalised(Vec2 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  // Dividing by a length near 0 would put infinite or undefined coordinates into the mesh.
  if (length <= 0.00001f) return {0, 0};
  return {v.x / length, v.y / length};
}

// `v` turned counter-clockwise by `degrees` (clockwise when negative).
Vec2 Turned(Vec2 v, float degrees) {
  const float r = degrees / kDegreesPerRadian;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

void UILine::SetPoints(const std::vector<Vec2>& points) {
  linePoints_.clear();
  for (size_t i = 0; i < points.size(); ++i)
    if (i == 0 || !(points[i] == points[i - 1])) linePoints_.push_back(points[i]);
  SetMeshDirty();
}

// Vertices are white: the draw pass multiplies them by the graphic's colour and the faders' alpha.
void UILine::PopulateCircle(std::vector<Vertex>& vertices, std::vector<int>& indices, Vec2 centre, Vec2 direction,
                            float angleDegrees) const {
  // Also keeps the division by lineRoundness below from meeting a 0.
  if (lineRoundness <= 0) return;
  // The arc is centred on `direction`: 180 degrees in 4 slices runs through +90, +45, 0, -45 and
  // -90. A negative angle starts on the other side and sweeps the opposite way.
  const Vec2 start = Normalised(Turned(direction, angleDegrees / 2));
  Vec2 prev = start;
  for (int32_t k = 1; k <= lineRoundness; ++k) {
    const Vec2 cur =
        Normalised(Turned(start, -static_cast<float>(k) * angleDegrees / static_cast<float>(lineRoundness)));
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({centre + prev * thickness, engine::Color::White(), {0, 0}});
    vertices.push_back({centre + cur * thickness, engine::Color::White(), {0, 0}});
    vertices.push_back({centre, engine::Color::White(), {0, 0}});
    indices.insert(indices.end(), {base, base + 1, base + 2});
    prev = cur;
  }
}

void UILine::BuildMesh(std::vector<Vertex>& vertices, std::vector<int>& indices) const {
  vertices.clear();
  indices.clear();
  const std::vector<Vec2>& pts = linePoints_;
  const size_t n = pts.size();
  if (n < 2) return;
  PopulateCircle(vertices, indices, pts[0], pts[0] - pts[1], 180);

  Vec2 prevDir{0, 0};
  Vec2 prevQMinus{0, 0}, prevQPlus{0, 0};  // the last drawn segment's q - off and q + off
  for (size_t i = 1; i < n; ++i) {
    const Vec2 p = pts[i - 1], q = pts[i];
    // Leaves the remembered direction and corners alone, so a bend at a repeated point still gets
    // its joint.
    if (q.x == p.x && q.y == p.y) continue;
    const Vec2 dir = Normalised(q - p);
    const Vec2 side = Normalised(Vec2{dir.y, -dir.x});
    const Vec2 off = side * thickness;
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({p - off, engine::Color::White(), {0, 0}});
    vertices.push_back({q - off, engine::Color::White(), {0, 0}});
    vertices.push_back({q + off, engine::Color::White(), {0, 0}});
    vertices.push_back({p + off, engine::Color::White(), {0, 0}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    if (i >= 2) {
      // Signed angle between the segments: positive for a left turn, negative for a right turn, 0
      // straight on, where the bands already meet.
      const float turn = std::atan2(Cross(prevDir, dir), Dot(prevDir, dir));
      if (turn > 0) {
        // A left turn opens its gap on the q + off side, a right turn on the other. The middle of
        // the two corners gives the direction in which the joint is centred.
        const Vec2 mid = (prevQPlus + (p + off)) * 0.5f;
        PopulateCircle(vertices, indices, p, mid - p, turn * kDegreesPerRadian);
      } else if (turn < 0) {
        const Vec2 mid = (prevQMinus + (p - off)) * 0.5f;
        PopulateCircle(vertices, indices, p, mid - p, turn * kDegreesPerRadian);
      }
    }
    prevDir = dir;
    prevQMinus = q - off;
    prevQPlus = q + off;
  }
  PopulateCircle(vertices, indices, pts[n - 1], pts[n - 1] - pts[n - 2], 180);
}

}  // namespace Tavolin::Tilefind
