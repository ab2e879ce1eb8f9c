/*
 * Computes where a rectangle lies from its anchors, pivot, offsets and size, and maps points
 * between its local space, the canvas and the screen. Nothing is cached: a query climbs the
 * parents up to a root, which is measured against the canvas. The functions that take a parent
 * rectangle hold the actual formulas, and the plain queries look up that rectangle and pass it on.
 * Local space has its origin at the pivot, which is why scale and rotation need no extra offset.
 */
#include "engine/core/ui_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

// Blends the two ratios as logarithms, so half size on one axis and double on the other cancel out
// to 1 at an even blend. Without a usable screen or reference size it returns 1, which keeps
// divisions by the scale valid.
float ScreenInfo::CanvasScale() const {
  if (width <= 0 || height <= 0 || referenceWidth <= 0 || referenceHeight <= 0) return 1;
  float lw = std::log2(width / referenceWidth);
  float lh = std::log2(height / referenceHeight);
  // Never wider than the screen: on a screen narrower than the reference (a phone, about 9:19.5)
  // the average would push a row laid out over the reference width past both edges.
  return std::min(std::pow(2.f, Lerp(lw, lh, matchWidthOrHeight)), width / referenceWidth);
}

Affine2D Affine2D::Inverse() const {
  float det = a * d - b * c;
  // A flattened transform has no inverse and yields the identity, so a caller that must know the
  // difference has to test the determinant itself, as ScreenToLocalPoint does.
  if (std::fabs(det) < 1e-12f) return {};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

namespace {
// True for a topmost object and also for its direct children, so both are laid out against the
// canvas.
bool IsRoot(const SceneObject* o) { return !o->parent() || !o->parent()->parent(); }
}  // namespace

// The pivot's position in a parent rectangle `pr`.
static Vec2 LocalPositionIn(const RectF& pr, const UiRect& r);

Vec2 UiRect::offsetMin() const { return anchoredPosition - sizeDelta.Scale(pivot); }
Vec2 UiRect::offsetMax() const { return anchoredPosition + sizeDelta.Scale(Vec2{1 - pivot.x, 1 - pivot.y}); }

// Moves the lower-left corner and leaves offsetMax as it was: the size shrinks by the shift, and
// the position takes the share of it that lies on the far side of the pivot.
void UiRect::SetOffsetMin(Vec2 v) {
  Vec2 offset = v - offsetMin();
  sizeDelta = sizeDelta - offset;
  anchoredPosition = anchoredPosition + offset.Scale(Vec2{1 - pivot.x, 1 - pivot.y});
}

void UiRect::SetOffsetMax(Vec2 v) {
  Vec2 offset = v - offsetMax();
  sizeDelta = sizeDelta + offset;
  anchoredPosition = anchoredPosition + offset.Scale(pivot);
}

// Right and top are negated because insets point inward while offsetMax is measured rightward and
// upward from its anchor. Each setter keeps the other corner, so the two calls do not disturb each
// other.
void UiRect::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  SetOffsetMin({left, bottom});
  SetOffsetMax({-right, -top});
}

void UiRect::Place(Vec2 anchor, Vec2 position, Vec2 size) { Place(anchor, anchor, position, size); }

void UiRect::Place(Vec2 anchor, Vec2 pivotPoint, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = anchor;
  pivot = pivotPoint;
  anchoredPosition = position;
  sizeDelta = size;
}

// The canvas rectangle starts at its corner, whereas a parent's rectLocal is relative to its
// pivot. A rectangle with no object falls back to a 1080 by 1920 canvas.
static RectF ParentRectOf(const UiRect& r) {
  const SceneObject* o = r.objectPtr();
  if (!o || IsRoot(o)) {
    Vec2 c = o ? o->runtime().screen().CanvasSize() : Vec2{1080, 1920};
    return {0, 0, c.x, c.y};
  }
  return o->parent()->rect().rectLocal();
}

Vec2 UiRect::ParentSize() const { return ParentRectOf(*this).size(); }

RectF UiRect::rectLocal() const { return RectLocalIn(ParentRectOf(*this)); }

// The anchors claim a share of the parent and sizeDelta is added to it. Full-width anchors in a
// parent 1000 wide with a sizeDelta of -40 give 960.
RectF UiRect::RectLocalIn(const RectF& parentRect) const {
  const Vec2 ps = parentRect.size();
  Vec2 size{(anchorMax.x - anchorMin.x) * ps.x + sizeDelta.x, (anchorMax.y - anchorMin.y) * ps.y + sizeDelta.y};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void UiRect::SetSize(Vec2 s) {
  Vec2 ps = ParentSize();
  sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * ps.x, s.y - (anchorMax.y - anchorMin.y) * ps.y};
}

Vec2 UiRect::localPosition() const { return LocalPositionIn(ParentRectOf(*this), *this); }

Affine2D UiRect::LocalToWorld() const {
  const Affine2D local = LocalTransformIn(ParentRectOf(*this));
  const SceneObject* o = objectPtr();
  if (!o || IsRoot(o)) return local;
  // The parent's transform goes on the left, so a point passes through the local one first.
  return o->parent()->rect().LocalToWorld() * local;
}

Affine2D UiRect::LocalTransformIn(const RectF& parentRect) const {
  Vec2 p = LocalPositionIn(parentRect, *this);
  float rad = rotation * 3.14159265358979f / 180.f;
  // Most rectangles are not turned: skip the trigonometry (cos 0 and sin 0 are exact).
  float cs = rotation == 0 ? 1.f : std::cos(rad), sn = rotation == 0 ? 0.f : std::sin(rad);
  constexpr float kDeg = 3.14159265358979f / 180.f;
  // A turn of 180 degrees makes the factor -1 and mirrors the rectangle; at 90 degrees it shrinks
  // to about zero and the transform can become degenerate.
  float sx = localScale.x * (rotationY != 0 ? std::cos(rotationY * kDeg) : 1.f);
  float sy = localScale.y * (rotationX != 0 ? std::cos(rotationX * kDeg) : 1.f);
  return Affine2D{cs * sx, sn * sx, -sn * sy, cs * sy, p.x, p.y};
}

RectF UiRect::WorldRect() const { return Bounds(rectLocal(), LocalToWorld()); }

RectF UiRect::Bounds(const RectF& r, const Affine2D& m) {
  // All four corners are needed, since after a rotation or a mirror any of them can be the extreme
  // one.
  Vec2 pts[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()})};
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (auto& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

static Vec2 LocalPositionIn(const RectF& pr, const UiRect& r) {
  const Vec2 anchorMin = r.anchorMin, anchorMax = r.anchorMax, pivot = r.pivot, anchoredPosition = r.anchoredPosition;
  Vec2 amin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
  Vec2 amax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
  // With the anchors apart, the pivot picks the reference point between them; with them together
  // it is simply the anchor.
  Vec2 ref{Lerp(amin.x, amax.x, pivot.x), Lerp(amin.y, amax.y, pivot.y)};
  return ref + anchoredPosition;
}

RectF UiRect::ScreenRect() const {
  RectF w = WorldRect();
  float s = objectPtr() ? objectPtr()->runtime().screen().CanvasScale() : 1.f;
  return {w.x * s, w.y * s, w.width * s, w.height * s};
}

bool UiRect::ScreenToLocalPoint(Vec2 screen, Vec2& local) const {
  float s = objectPtr() ? objectPtr()->runtime().screen().CanvasScale() : 1.f;
  Affine2D m = LocalToWorld();
  float det = m.a * m.d - m.b * m.c;
  // Uses the same limit as Inverse, whose identity fallback would otherwise pass off a meaningless
  // point as a result.
  if (std::fabs(det) < 1e-12f) return false;
  local = m.Inverse().Apply(screen / s);
  return true;
}

void SetParentKeepingPlace(SceneObject& object, SceneObject& newParent) {
  UiRect& r = object.rect();
  // Must be read before SetParent, because afterwards the same fields are resolved against the new
  // parent.
  const Vec2 world = r.LocalToWorldPoint({0, 0});
  object.SetParent(newParent);
  // Where the pivot is now, in the new parent's local space, against where it should be.
  const Affine2D parentToWorld = newParent.rect().LocalToWorld();
  const Vec2 wanted = parentToWorld.Inverse().Apply(world);
  const Vec2 now = r.localPosition();
  // The anchored position is a plain addend of the local position, so adding the difference lands
  // exactly, whatever the anchors are. This relies on the new parent's transform being invertible.
  r.anchoredPosition = r.anchoredPosition + (wanted - now);
}

}  // namespace engine
