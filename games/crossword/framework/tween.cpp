/*
 * Animates one property of a scene object over time. The creation helpers go through Create, which
 * returns a tween component that is set up but has not yet written anything. OnFrame then starts
 * its clock, turns elapsed time into an eased fraction with GetLerpT and hands that to Apply,
 * which writes the property. At the end OnFrame destroys the tween or begins another loop, then
 * runs the finish callback. Create reuses a live tween of the same type, so a second request
 * replaces the first instead of fighting it over the property.
 */
#include "games/crossword/framework/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/world_space.h"

namespace CrosswordGame {
using engine::SceneObject;

Tween* Tween::GetTween(SceneObject& o, TweenType type) {
  // A tween marked isDestroyed is passed over even if the object still lists it, so Create never
  // revives one that is on its way out.
  for (Tween* t : o.GetComponents<Tween>())
    if (t->tweenType == type && !t->isDestroyed) return t;
  return nullptr;
}

// Cancels without finishing: the property keeps the last value written, and the finish callback
// does not run because OnFrame returns at once for a destroyed tween.
void Tween::RemoveTween(SceneObject& o, TweenType type) {
  if (Tween* t = GetTween(o, type)) t->DestroyTween();
}

void Tween::RemoveAllTweens(SceneObject& o) {
  for (Tween* t : o.GetComponents<Tween>())
    if (!t->isDestroyed) t->DestroyTween();
}

void Tween::DestroyTween() {
  isDestroyed = true;
  runtime().Destroy(*this);
}

Tween* Tween::Create(SceneObject& o, TweenType type, TweenStyle s, float from, float to, float durationMs, bool local,
                     LoopType loop) {
  // A live tween of the same type is taken over: new values, fresh timing, and no finish
  // callback from its earlier use (a popup shown again mid-hide must not be hidden by the
  // old hide's callback).
  Tween* t = GetTween(o, type);
  if (!t) {
    t = &o.AddComponent<Tween>();
  } else {
    // Clearing timed_ makes the next OnFrame take a new start time. The old curve has to go too,
    // since GetLerpT would prefer it to the new style.
    t->timed_ = false;
    t->finishCallback = nullptr;
    t->animationCurve = nullptr;
  }
  t->tweenType = type;
  t->tweenStyle = s;
  t->fromValue = from;
  t->toValue = to;
  t->duration = durationMs;
  t->useLocal = local;
  t->loopType = loop;
  return t;
}

Tween* Tween::PositionX(SceneObject& o, TweenStyle s, float from, float to, float d, bool local, LoopType loop) {
  return Create(o, TweenType::PositionX, s, from, to, d, local, loop);
}
Tween* Tween::PositionY(SceneObject& o, TweenStyle s, float from, float to, float d, bool local, LoopType loop) {
  return Create(o, TweenType::PositionY, s, from, to, d, local, loop);
}
Tween* Tween::PositionZ(SceneObject& o, TweenStyle s, float from, float to, float d, bool local, LoopType loop) {
  return Create(o, TweenType::PositionZ, s, from, to, d, local, loop);
}
Tween* Tween::ScaleX(SceneObject& o, TweenStyle s, float from, float to, float d, LoopType loop) {
  return Create(o, TweenType::ScaleX, s, from, to, d, false, loop);
}
Tween* Tween::ScaleY(SceneObject& o, TweenStyle s, float from, float to, float d, LoopType loop) {
  return Create(o, TweenType::ScaleY, s, from, to, d, false, loop);
}
Tween* Tween::ScaleZ(SceneObject& o, TweenStyle s, float from, float to, float d, LoopType loop) {
  return Create(o, TweenType::ScaleZ, s, from, to, d, false, loop);
}
Tween* Tween::RotateX(SceneObject& o, TweenStyle s, float from, float to, float d, LoopType loop) {
  return Create(o, TweenType::RotateX, s, from, to, d, false, loop);
}
Tween* Tween::RotateY(SceneObject& o, TweenStyle s, float from, float to, float d, LoopType loop) {
  return Create(o, TweenType::RotateY, s, from, to, d, false, loop);
}
Tween* Tween::Rotation(SceneObject& o, TweenStyle s, engine::Vec3 from, engine::Vec3 to, float d, LoopType loop) {
  // The 0 and 1 never reach the object: for this type Apply blends fromPoint and toPoint by the
  // fraction itself.
  Tween* t = Create(o, TweenType::Rotation, s, 0, 1, d, false, loop);
  t->fromPoint = from;
  t->toPoint = to;
  return t;
}
Tween* Tween::RotateAround(SceneObject& o, TweenStyle s, engine::Vec3 point, engine::Vec3 axis, float angle, float d,
                           LoopType loop) {
  // Both forms share the type: one object turns about one point at a time.
  Tween* t = Create(o, TweenType::RotationPoint, s, 0, angle, d, false, loop);
  t->point = point;
  // A taken-over tween may still refer to an earlier moving point, so both point fields are
  // cleared.
  t->pointT.Reset();
  t->aboutMovingPoint_ = false;
  t->axis = axis;
  // Counting restarts at zero, so after a takeover the new angle is added to wherever the object
  // has already turned.
  t->angleSoFar = 0;
  return t;
}
Tween* Tween::RotateAround(SceneObject& o, TweenStyle s, SceneObject& movingPoint, engine::Vec3 axis, float angle, float d,
                           LoopType loop) {
  // The fixed-point form has to run first, because it resets pointT and aboutMovingPoint_.
  Tween* t = RotateAround(o, s, engine::Vec3{}, axis, angle, d, loop);
  t->pointT = &movingPoint;
  t->aboutMovingPoint_ = true;
  return t;
}
Tween* Tween::PivotX(SceneObject& o, TweenStyle s, float from, float to, float d, LoopType loop) {
  return Create(o, TweenType::PivotX, s, from, to, d, false, loop);
}
Tween* Tween::PivotY(SceneObject& o, TweenStyle s, float from, float to, float d, LoopType loop) {
  return Create(o, TweenType::PivotY, s, from, to, d, false, loop);
}
Tween* Tween::RotateZ(SceneObject& o, TweenStyle s, float from, float to, float d, LoopType loop) {
  return Create(o, TweenType::RotateZ, s, from, to, d, false, loop);
}
Tween* Tween::GroupAlpha(SceneObject& o, TweenStyle s, float from, float to, float d, LoopType loop) {
  return Create(o, TweenType::GroupAlpha, s, from, to, d, false, loop);
}
Tween* Tween::RectWidth(SceneObject& o, TweenStyle s, float from, float to, float d, LoopType loop) {
  return Create(o, TweenType::RectWidth, s, from, to, d, false, loop);
}
Tween* Tween::RectHeight(SceneObject& o, TweenStyle s, float from, float to, float d, LoopType loop) {
  return Create(o, TweenType::RectHeight, s, from, to, d, false, loop);
}
Tween* Tween::Colour(SceneObject& o, TweenStyle s, engine::Color from, engine::Color to, float d, LoopType loop) {
  Tween* t = Create(o, TweenType::ColourGraphic, s, 0, 1, d, false, loop);
  t->fromColour = from;
  t->toColour = to;
  return t;
}
Tween* Tween::ColourMaterial(SceneObject& o, TweenStyle s, engine::Color from, engine::Color to, float d, LoopType loop) {
  Tween* t = Create(o, TweenType::ColourMaterial, s, 0, 1, d, false, loop);
  t->fromColour = from;
  t->toColour = to;
  return t;
}

float Tween::GetLerpT(double now) const {
  // With a duration of 350, 140 ms after the start gives 0.4. A duration of zero or less counts as
  // complete, which avoids dividing by zero.
  float t = duration > 0 ? static_cast<float>((now - startTime) / duration) : 1.f;
  // A custom curve replaces the style. OnFrame clamps the result to 0..1, so a curve that
  // overshoots is cut off at the end values.
  if (animationCurve) return animationCurve(t);
  switch (tweenStyle) {
    case TweenStyle::EaseIn: return engine::Ease(engine::Easing::EaseIn, t);
    case TweenStyle::EaseOut: return engine::Ease(engine::Easing::EaseOut, t);
    default: return t;
  }
}

namespace {
using engine::UiProperty;

// Rotates `v` by `degrees` about the unit axis `k` (right-handed).
engine::Vec3 RotateVector(engine::Vec3 v, engine::Vec3 k, float degrees) {
  float rad = degrees * 3.14159265358979f / 180.f;
  float c = std::cos(rad), s = std::sin(rad);
  engine::Vec3 cross{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
  float dot = k.x * v.x + k.y * v.y + k.z * v.z;
  // This is Rodrigues' rotation formula, which needs k to have length 1. Turning (1, 0, 0) by 90
  // degrees about (0, 0, 1) leaves only the cross term, giving (0, 1, 0).
  return v * c + cross * s + k * (dot * (1 - c));
}

engine::Vec3 Normalised(engine::Vec3 v) {
  float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero-length axis has no direction, so the z axis is used instead of dividing by zero.
  return len > 0 ? v * (1 / len) : engine::Vec3{0, 0, 1};
}
}  // namespace

void Tween::ApplyRotationAbout(float t) {
  SceneObject& o = object();
  float target = fromValue + (toValue - fromValue) * t;
  // Only the part not yet turned is applied, so the rotation builds on the object's current
  // position and can follow a moving centre. For a 90 degree turn at t = 0.5 with 30 degrees done,
  // the target is 45 and this step turns 15. A reversed or reset loop gives a negative delta and
  // turns back.
  float delta = target - angleSoFar;
  if (delta == 0) return;
  engine::Vec3 centre = point;
  if (aboutMovingPoint_) {
    SceneObject* p = pointT.get();
    if (!p) return;  // the moving point has gone: nothing to turn about
    centre = engine::WorldPosition(*p);
  }
  engine::Vec3 k = Normalised(axis);
  engine::Vec3 pos = engine::WorldPosition(o);
  engine::SetWorldPosition(o, centre + RotateVector(pos - centre, k, delta));
  engine::UiRect& r = o.rect();
  r.rotationX += k.x * delta;
  r.rotationY += k.y * delta;
  r.rotation += k.z * delta;
  angleSoFar = target;
}

void Tween::Apply(float t) {
  SceneObject& o = object();
  float v = fromValue + (toValue - fromValue) * t;
  auto position = [&](UiProperty local, UiProperty anchored, UiProperty world) {
    // useLocal wins over useRect. PositionZ passes WorldZ as its anchored choice, so the
    // comparison below sends it to world space.
    if (useLocal) return local;
    if (useRect && anchored != world) return anchored;
    return world;
  };
  switch (tweenType) {
    case TweenType::PositionX:
      engine::WriteProperty(o, position(UiProperty::LocalX, UiProperty::AnchoredX, UiProperty::WorldX), v);
      break;
    case TweenType::PositionY:
      engine::WriteProperty(o, position(UiProperty::LocalY, UiProperty::AnchoredY, UiProperty::WorldY), v);
      break;
    case TweenType::PositionZ:  // rectangles have no anchored depth: the rect flag changes nothing
      engine::WriteProperty(o, position(UiProperty::LocalZ, UiProperty::WorldZ, UiProperty::WorldZ), v);
      break;
    case TweenType::ScaleX: engine::WriteProperty(o, UiProperty::ScaleX, v); break;
    case TweenType::ScaleY: engine::WriteProperty(o, UiProperty::ScaleY, v); break;
    case TweenType::ScaleZ: engine::WriteProperty(o, UiProperty::ScaleZ, v); break;
    case TweenType::RotateX: engine::WriteProperty(o, UiProperty::RotationX, v); break;
    case TweenType::RotateY: engine::WriteProperty(o, UiProperty::RotationY, v); break;
    case TweenType::RotateZ: engine::WriteProperty(o, UiProperty::RotationZ, v); break;
    case TweenType::Rotation: {
      engine::Vec3 a = engine::LerpVec3(fromPoint, toPoint, t);
      engine::WriteProperty(o, UiProperty::RotationX, a.x);
      engine::WriteProperty(o, UiProperty::RotationY, a.y);
      engine::WriteProperty(o, UiProperty::RotationZ, a.z);
      break;
    }
    case TweenType::RotationPoint: ApplyRotationAbout(t); break;
    case TweenType::PivotX: engine::WriteProperty(o, UiProperty::PivotX, v); break;
    case TweenType::PivotY: engine::WriteProperty(o, UiProperty::PivotY, v); break;
    case TweenType::RectWidth: engine::WriteProperty(o, UiProperty::Width, v); break;
    case TweenType::RectHeight: engine::WriteProperty(o, UiProperty::Height, v); break;
    case TweenType::ColourGraphic:
      engine::WriteColour(o, engine::UiColour::Graphic, engine::LerpColour(fromColour, toColour, t));
      break;
    case TweenType::ColourMaterial:
      engine::WriteColour(o, engine::UiColour::Material, engine::LerpColour(fromColour, toColour, t));
      break;
    case TweenType::GroupAlpha: engine::WriteProperty(o, UiProperty::GroupAlpha, v); break;
  }
}

void Tween::OnFrame() {
  if (isDestroyed) return;
  double now = static_cast<double>(runtime().NowMs());
  // The clock starts on the first frame, not at creation, so time spent before that frame does not
  // shorten the animation.
  if (!timed_) {
    timed_ = true;
    startTime = now;
    endTime = now + duration;
  }
  if (now < endTime) {
    Apply(std::clamp(GetLerpT(now), 0.f, 1.f));
    return;
  }
  switch (loopType) {
    case LoopType::None:
      // The end value is written exactly, because a frame seldom lands on endTime and a custom
      // curve need not reach 1.
      Apply(1);
      DestroyTween();
      break;
    case LoopType::Reset:
      // The next cycle runs from this frame, not from the missed endTime. With a duration of 350
      // and a start at 1000, a frame at 1360 begins a cycle that ends at 1710.
      startTime = now;
      endTime = now + duration;
      Apply(0);
      break;
    case LoopType::Reverse:
      startTime = now;
      endTime = now + duration;
      Apply(1);
      // All three pairs are swapped because the type decides which one Apply reads: plain values,
      // colours or angle sets.
      std::swap(fromValue, toValue);
      std::swap(fromColour, toColour);
      std::swap(fromPoint, toPoint);
      break;
  }
  if (finishCallback) {
    // A looping tween is still live here, so a callback that requests the same type on this object
    // makes Create clear finishCallback. The copy keeps the running function alive. A tween that
    // does not loop is already marked destroyed, so such a request gets another component.
    auto cb = finishCallback;
    cb(object());
  }
}

}  // namespace CrosswordGame
