#include "games/crossword/framework/tween.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/ui_rect.h"

namespace CrosswordGame {
using engine::SceneObject;

Tween* Tween::GetTween(SceneObject& o, TweenType type) {
  for (Tween* t : o.GetComponents<Tween>())
    if (t->tweenType == type && !t->isDestroyed) return t;
  return nullptr;
}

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
Tween* Tween::ScaleX(SceneObject& o, TweenStyle s, float from, float to, float d, LoopType loop) {
  return Create(o, TweenType::ScaleX, s, from, to, d, false, loop);
}
Tween* Tween::ScaleY(SceneObject& o, TweenStyle s, float from, float to, float d, LoopType loop) {
  return Create(o, TweenType::ScaleY, s, from, to, d, false, loop);
}
Tween* Tween::ScaleZ(SceneObject& o, TweenStyle s, float from, float to, float d, LoopType loop) {
  return Create(o, TweenType::ScaleZ, s, from, to, d, false, loop);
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

float Tween::GetLerpT(double now) const {
  float t = duration > 0 ? static_cast<float>((now - startTime) / duration) : 1.f;
  if (animationCurve) return animationCurve(t);
  switch (tweenStyle) {
    case TweenStyle::EaseIn: return Utilities::EaseIn(t);
    case TweenStyle::EaseOut: return Utilities::EaseOut(t);
    default: return t;
  }
}

void Tween::Apply(float t) {
  SceneObject& o = object();
  engine::UiRect& r = o.rect();
  float v = fromValue + (toValue - fromValue) * t;
  switch (tweenType) {
    case TweenType::PositionX:
    case TweenType::PositionY: {
      bool x = tweenType == TweenType::PositionX;
      if (useLocal) {
        engine::Vec2 lp = r.localPosition();
        if (x) r.anchoredPosition.x += v - lp.x;
        else r.anchoredPosition.y += v - lp.y;
      } else if (useRect) {
        if (x) r.anchoredPosition.x = v;
        else r.anchoredPosition.y = v;
      } else {
        // World position: move the pivot so its canvas-space coordinate is v.
        engine::Vec2 world = r.LocalToWorldPoint({0, 0});
        engine::Vec2 target = world;
        if (x) target.x = v;
        else target.y = v;
        engine::Affine2D parentInv;
        if (o.parent() && o.parent()->parent()) parentInv = o.parent()->rect().LocalToWorld().Inverse();
        engine::Vec2 a = parentInv.Apply(world), b = parentInv.Apply(target);
        r.anchoredPosition = r.anchoredPosition + (b - a);
      }
      break;
    }
    case TweenType::PositionZ: break;
    case TweenType::ScaleX: r.localScale.x = v; break;
    case TweenType::ScaleY: r.localScale.y = v; break;
    case TweenType::ScaleZ: r.localScale.z = v; break;
    case TweenType::RotateZ: r.rotation = v; break;
    case TweenType::PivotX: r.pivot.x = v; break;
    case TweenType::PivotY: r.pivot.y = v; break;
    case TweenType::RectWidth: r.sizeDelta.x = v; break;
    case TweenType::RectHeight: r.sizeDelta.y = v; break;
    case TweenType::ColourGraphic:
    case TweenType::ColourMaterial:
      if (auto* g = o.GetComponent<engine::Graphic>()) {
        g->color = {engine::Lerp(fromColour.r, toColour.r, t), engine::Lerp(fromColour.g, toColour.g, t),
                    engine::Lerp(fromColour.b, toColour.b, t), engine::Lerp(fromColour.a, toColour.a, t)};
      }
      break;
    case TweenType::GroupAlpha:
      if (auto* f = o.GetComponent<engine::GroupFader>()) f->alpha = v;
      break;
    default: break;
  }
}

void Tween::OnFrame() {
  if (isDestroyed) return;
  double now = static_cast<double>(runtime().NowMs());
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
      Apply(1);
      DestroyTween();
      break;
    case LoopType::Reset:
      startTime = now;
      endTime = now + duration;
      Apply(0);
      break;
    case LoopType::Reverse:
      startTime = now;
      endTime = now + duration;
      Apply(1);
      std::swap(fromValue, toValue);
      std::swap(fromColour, toColour);
      break;
  }
  if (finishCallback) {
    auto cb = finishCallback;
    cb(object());
  }
}

}  // namespace CrosswordGame
