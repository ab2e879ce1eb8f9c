#pragma once
// The world the scene's objects outside the interface live in, seen through an orthographic
// main camera centred on the canvas. World x = 0 is the middle of the view; the view is
// 2 × orthographicSize world units tall and 2 × orthographicSize × aspect wide.
//
// Objects keep their rectangles in canvas units; a world position is the pivot's canvas point
// measured from the canvas centre and divided by the canvas units per world unit. Depth (z) is
// the sum of the rectangles' depths down the tree.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Runtime;
class SceneObject;

class WorldCamera : public ComponentOf<WorldCamera> {
 public:
  static constexpr const char* kTypeName = "WorldCamera";
  // Half the view height in world units; 0 or less: half the canvas height (one world unit
  // per canvas unit).
  float orthographicSize = 0;
};

// The scene's first live camera, or none (the default view then applies).
const WorldCamera* MainWorldCamera(const Runtime& runtime);
float OrthographicSize(const Runtime& runtime);
// Screen width over height.
float Aspect(const Runtime& runtime);
// 2 × orthographic size × aspect.
float WorldWidth(const Runtime& runtime);
float CanvasUnitsPerWorldUnit(const Runtime& runtime);

Vec3 WorldPosition(const SceneObject& o);
// Moves the object so that its pivot is at `p` (depth through its own positionZ).
void SetWorldPosition(SceneObject& o, Vec3 p);

}  // namespace engine
