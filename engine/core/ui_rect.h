#pragma once
// The rectangle of a scene object inside its parent's rectangle: anchors, pivot, anchored
// position, size and offsets, plus scale and rotation about the pivot. Y grows upward.
//
// Every scene object has one. Its rectangle is computed from the parent's on demand, so a
// change anywhere up the tree is seen at once.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// 2D affine transform: [a c tx; b d ty].
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty};
  }
  Affine2D Inverse() const;
  float ScaleX() const { return std::sqrt(a * a + b * b); }
  float ScaleY() const { return std::sqrt(c * c + d * d); }
};

class UiRect : public ComponentOf<UiRect> {
 public:
  static constexpr const char* kTypeName = "UiRect";

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec3 localScale{1, 1, 1};
  float rotation = 0;  // degrees, counter-clockwise, about the pivot
  // Turns about the horizontal and vertical axes (degrees); seen flat from the front they
  // shorten the rectangle's height and width by their cosines (180 turns it over).
  float rotationX = 0, rotationY = 0;
  // Depth along the view axis: among siblings a larger depth is farther away, drawn behind and
  // hit after the nearer ones; equal depths keep tree order.
  float positionZ = 0;

  // Offsets of the lower-left and upper-right corners from their anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // Stretch to fill the parent, with optional insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Fixed size at an anchor point of the parent (both anchors at `anchor`, pivot = anchor unless given).
  void Place(Vec2 anchor, Vec2 position, Vec2 size);
  void Place(Vec2 anchor, Vec2 pivotPoint, Vec2 position, Vec2 size);

  // Size of the parent's rectangle (the screen's canvas size for a root).
  Vec2 ParentSize() const;
  // The rectangle in this object's own space: x, y relative to the pivot.
  RectF rectLocal() const;
  Vec2 size() const { return rectLocal().size(); }
  void SetSize(Vec2 size);  // sets sizeDelta so that the rectangle has this size
  // The pivot's position in the parent's rectangle space (parent pivot at origin).
  Vec2 localPosition() const;
  // Local rectangle space -> canvas space (the root canvas's units).
  Affine2D LocalToWorld() const;
  Vec2 LocalToWorldPoint(Vec2 p) const { return LocalToWorld().Apply(p); }
  Vec2 WorldToLocalPoint(Vec2 p) const { return LocalToWorld().Inverse().Apply(p); }
  // Bounding box of the rectangle's corners in canvas space.
  RectF WorldRect() const;
  // Bounding box in screen pixels (origin bottom-left), using the canvas scale factor.
  RectF ScreenRect() const;
  // The same pieces given the parent's rectangle (its rectLocal, the canvas for a root), for a
  // walk down the tree that carries it instead of working it out again at every object:
  // rectLocal, and the transform into the parent's space (LocalToWorld is the parent's times it).
  RectF RectLocalIn(const RectF& parentRect) const;
  Affine2D LocalTransformIn(const RectF& parentRect) const;
  // Bounding box of `r`'s corners under `m`.
  static RectF Bounds(const RectF& r, const Affine2D& m);
  // Screen pixel point -> local rectangle space. Returns false for a degenerate transform.
  bool ScreenToLocalPoint(Vec2 screen, Vec2& local) const;

  // Set by layout groups while they drive this rectangle.
  bool drivenByLayout = false;
};

class SceneObject;
// Moves `object` under `newParent` (as its last child) so that its pivot stays where it is on
// screen: the anchored position is recomputed in the new parent's space. Size, anchors, scale
// and rotation are kept as they are.
void SetParentKeepingPlace(SceneObject& object, SceneObject& newParent);

}  // namespace engine
