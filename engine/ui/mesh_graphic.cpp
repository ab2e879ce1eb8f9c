/*
 * Appends a quad's corners and its six indices, numbered from the vertices already present, so one
 * mesh can hold many quads.
 */
#include "engine/ui/mesh_graphic.h"

namespace engine {

void MeshGraphic::AddQuad(std::vector<Vertex>& vertices, std::vector<int>& indices, const Vertex (&corners)[4]) {
  int first = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
  for (int i : {0, 1, 2, 2, 3, 0}) indices.push_back(first + i);
}

}  // namespace engine
