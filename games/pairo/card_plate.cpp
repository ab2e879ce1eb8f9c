/*
 * Builds the mesh as a triangle fan: a centre vertex first, then the outline points corner by
 * corner, then one triangle per outline edge. The indices count from 0, so the code needs
 * `vertices` empty on entry; a rectangle without area adds nothing.
 */
#include "games/pairo/card_plate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/ui_rect.h"

namespace Pairo {

void CardPlate::BuildMesh(std::vector<Vertex>& vertices, std::vector<int>& indices) const {
  const engine::RectF r = rect().rectLocal();
  if (r.width <= 0 || r.height <= 0) return;
  const float radius = std::clamp(cornerRadius, 0.f, std::min(r.width, r.height) / 2);
  // Square corners take zero segments and so one point each, 4 in all; rounded corners with 6
  // segments take 7 points each, 28 in all.
  const int segments = radius > 0 ? std::max(1, cornerSegments) : 0;
  // A fan from the centre around the outline, corner arcs counter-clockwise from the lower right.
  const engine::Vec2 centre = r.center();
  vertices.push_back({centre, engine::Color::White(), {0.5f, 0.5f}});
  const engine::Vec2 corners[4] = {{r.xMax() - radius, r.y + radius},
                                   {r.xMax() - radius, r.yMax() - radius},
                                   {r.x + radius, r.yMax() - radius},
                                   {r.x + radius, r.y + radius}};
  for (int k = 0; k < 4; ++k) {
    const float start = static_cast<float>(k) * std::numbers::pi_v<float> / 2 - std::numbers::pi_v<float> / 2;
    for (int s = 0; s <= segments; ++s) {
      const float a = start + (segments ? static_cast<float>(s) / static_cast<float>(segments) : 0.f) *
                                  std::numbers::pi_v<float> / 2;
      const engine::Vec2 p{corners[k].x + radius * std::cos(a), corners[k].y + radius * std::sin(a)};
      vertices.push_back({p, engine::Color::White(), {(p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height}});
    }
  }
  // Vertex 0 is the centre and the modulo closes the ring: with 4 outline points the last triangle
  // is 0, 4, 1.
  const int outline = static_cast<int>(vertices.size()) - 1;
  for (int i = 0; i < outline; ++i) {
    indices.push_back(0);
    indices.push_back(1 + i);
    indices.push_back(1 + (i + 1) % outline);
  }
}

}  // namespace Pairo
