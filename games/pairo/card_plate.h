#pragma once
// The plate behind a matching card: a rounded rectangle drawn as a mesh. It sits on the card's
// own object before the card's image, so the picture of a picture card lies on it, and it takes
// the presses of a text card, whose image is switched off.
#include <vector>

#include "engine/ui/mesh_graphic.h"

namespace Pairo {

class CardPlate : public engine::ComponentOf<CardPlate, engine::MeshGraphic> {
 public:
  static constexpr const char* kTypeName = "CardPlate";
  float cornerRadius = 24;  // reference units; clamped to half the shorter side
  int cornerSegments = 6;

  void BuildMesh(std::vector<Vertex>& vertices, std::vector<int>& indices) const override;
};

}  // namespace Pairo
