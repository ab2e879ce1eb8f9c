#include "games/tilefind/decor/ui_line.h"

namespace Tavolin::Tilefind {

void UILine::SetPoints(const std::vector<engine::Vec2>& points) { linePoints_ = points; SetMeshDirty(); }
void UILine::BuildMesh(std::vector<Vertex>&, std::vector<int>&) const {}
void UILine::PopulateCircle(std::vector<Vertex>&, std::vector<int>&, engine::Vec2, engine::Vec2, float) const {}

}  // namespace Tavolin::Tilefind
