/*
 * Converts between canvas positions and world units by measuring from the canvas centre and
 * dividing by a scale taken from the camera, or from the canvas height when no camera gives a
 * size. Reading and writing a position share that scale, so they are inverses while the camera and
 * the canvas stay the same.
 */
#include "engine/ui/world_space.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {
// Searches depth first, parent before children; an inactive or dying object hides its whole
// subtree.
const WorldCamera* FindCamera(const SceneObject& o) {
  if (!o.activeSelf() || o.IsDestroying()) return nullptr;
  if (auto* c = o.GetComponent<WorldCamera>(); c && c->enabled()) return c;
  for (auto& ch : o.children())
    if (const WorldCamera* c = FindCamera(*ch)) return c;
  return nullptr;
}

// Stops before the root, whose depth is not counted.
float ParentDepth(const SceneObject& o) {
  float z = 0;
  for (const SceneObject* p = o.parent(); p && p->parent(); p = p->parent()) z += p->rect().positionZ;
  return z;
}
}  // namespace

const WorldCamera* MainWorldCamera(const Runtime& runtime) {
  if (const WorldCamera* c = FindCamera(runtime.sceneRoot())) return c;
  return FindCamera(runtime.persistentRoot());
}

float OrthographicSize(const Runtime& runtime) {
  const WorldCamera* c = MainWorldCamera(runtime);
  if (c && c->orthographicSize > 0) return c->orthographicSize;
  return runtime.screen().CanvasSize().y / 2;
}

float Aspect(const Runtime& runtime) {
  const ScreenInfo& s = runtime.screen();
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.f;
}

float WorldWidth(const Runtime& runtime) { return 2 * OrthographicSize(runtime) * Aspect(runtime); }

float CanvasUnitsPerWorldUnit(const Runtime& runtime) {
  return runtime.screen().CanvasSize().y / (2 * OrthographicSize(runtime));
}

Vec3 WorldPosition(const SceneObject& o) {
  const Runtime& runtime = o.runtime();
  Vec2 canvas = o.rect().LocalToWorldPoint({0, 0});
  Vec2 centre = runtime.screen().CanvasSize() / 2;
  float k = CanvasUnitsPerWorldUnit(runtime);
  return {(canvas.x - centre.x) / k, (canvas.y - centre.y) / k, ParentDepth(o) + o.rect().positionZ};
}

void SetWorldPosition(SceneObject& o, Vec3 p) {
  const Runtime& runtime = o.runtime();
  UiRect& r = o.rect();
  float k = CanvasUnitsPerWorldUnit(runtime);
  Vec2 centre = runtime.screen().CanvasSize() / 2;
  Vec2 target{centre.x + p.x * k, centre.y + p.y * k};
  Vec2 now = r.LocalToWorldPoint({0, 0});
  // Move in the parent's space: the anchored position is expressed there.
  Affine2D parentInv;
  if (o.parent() && o.parent()->parent()) parentInv = o.parent()->rect().LocalToWorld().Inverse();
  // Subtracting two converted points cancels the parent's translation and leaves its turn and
  // scale: under a parent scaled by 2, a move of 192 canvas units adds 96.
  r.anchoredPosition = r.anchoredPosition + (parentInv.Apply(target) - parentInv.Apply(now));
  r.positionZ = p.z - ParentDepth(o);
}

}  // namespace engine
