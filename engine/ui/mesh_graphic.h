#pragma once
// A graphic that builds its own triangles (lines, shapes). The draw pass asks it for its mesh
// each time it draws it: vertices in the graphic's local rectangle space (the pivot at the
// origin, y upward) with a colour and texture coordinates, and indices three per triangle.
// The vertex colours are multiplied by the graphic's colour and the faders' alpha.
//
//   class Line : public engine::ComponentOf<Line, engine::MeshGraphic> {
//     void BuildMesh(std::vector<Vertex>& v, std::vector<int>& i) const override {...}
//   };
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/picture.h"

namespace engine {

class MeshGraphic : public Graphic {
 public:
  struct Vertex {
    Vec2 position;                // local rectangle space
    Color color = Color::White();
    Vec2 uv;                      // (0, 0) at the picture's top-left
  };

  // Textures the mesh when set; plain colours otherwise.
  std::shared_ptr<Picture> picture;

  // Fills `vertices` and `indices` (both arrive empty). Every index names a vertex of this
  // mesh; three indices make a triangle.
  virtual void BuildMesh(std::vector<Vertex>& vertices, std::vector<int>& indices) const = 0;

  // Changes whenever the mesh should be built again (backends may keep the last one until then).
  uint64_t meshVersion() const { return meshVersion_; }
  void SetMeshDirty() { ++meshVersion_; }

  // Appends a quad (two triangles) from four corners given counter-clockwise.
  static void AddQuad(std::vector<Vertex>& vertices, std::vector<int>& indices, const Vertex (&corners)[4]);

 private:
  uint64_t meshVersion_ = 1;
};

}  // namespace engine
