#pragma once
// A band drawn through a list of points, `thickness` to each side, with rounded ends and joints
// of `lineRoundness` triangles each. It builds its own mesh whenever the engine redraws it.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/mesh_graphic.h"

namespace Tavolin::Tilefind {

class UILine : public engine::ComponentOf<UILine, engine::MeshGraphic> {
 public:
  static constexpr const char* kTypeName = "UILine";
  UILine() { raycastTarget = false; }
  UILine(const UILine& o) = default;

  float thickness = 1;     // half the band's width and the radius of its rounded ends
  int32_t lineRoundness = 0;  // triangles per rounded end or joint

  // The points, in the graphic's local coordinates, for direct editing (then LinePointsUpdated).
  std::vector<engine::Vec2>& LinePoints() { return linePoints_; }
  const std::vector<engine::Vec2>& LinePoints() const { return linePoints_; }
  // Replaces the points, skipping any point equal to the one before it in `points`; redraws.
  void SetPoints(const std::vector<engine::Vec2>& points);
  // Asks for a redraw after direct edits.
  void LinePointsUpdated() { SetMeshDirty(); }

  void BuildMesh(std::vector<Vertex>& vertices, std::vector<int>& indices) const override;

 private:
  // A fan of lineRoundness slices at `centre`, covering `angleDegrees` centred on `direction`.
  void PopulateCircle(std::vector<Vertex>& vertices, std::vector<int>& indices, engine::Vec2 centre,
                      engine::Vec2 direction, float angleDegrees) const;
  std::vector<engine::Vec2> linePoints_;
};

}  // namespace Tavolin::Tilefind
