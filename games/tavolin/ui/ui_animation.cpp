/*
 * Animates one property of a scene object over frame time. The static helpers find or add a
 * component and set its values, but nothing moves until Play, which checks the element, takes the
 * start value if asked and either begins or arms a delay. OnFrame then counts the delay down,
 * advances the elapsed time and writes the eased value through a PropertyAnimation built afresh by
 * Track. At the end it loops through Play again or raises the finish event. The flag isDestroyed_
 * marks a component that is still attached but must no longer be played or reused.
 */
#include "games/tavolin/ui/ui_animation.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/ui_property.h"

namespace Tavolin {
using engine::SceneObject;

const char* AnimationTypeName(UIAnimation::Type type) {
  switch (type) {
    case UIAnimation::Type::PositionX: return "PositionX";
    case UIAnimation::Type::PositionY: return "PositionY";
    case UIAnimation::Type::ScaleX: return "ScaleX";
    case UIAnimation::Type::ScaleY: return "ScaleY";
    case UIAnimation::Type::RotationZ: return "RotationZ";
    case UIAnimation::Type::Width: return "Width";
    case UIAnimation::Type::Height: return "Height";
    case UIAnimation::Type::Color: return "Color";
    case UIAnimation::Type::Alpha: return "Alpha";
  }
  // Reached only by a value outside the enumerators, for instance one cast from an integer.
  // Callers can therefore print the result without a null check.
  return "?";
}

namespace {
engine::UiProperty PropertyOf(UIAnimation::Type type) {
  switch (type) {
    case UIAnimation::Type::PositionX: return engine::UiProperty::AnchoredX;
    case UIAnimation::Type::PositionY: return engine::UiProperty::AnchoredY;
    case UIAnimation::Type::ScaleX: return engine::UiProperty::ScaleX;
    case UIAnimation::Type::ScaleY: return engine::UiProperty::ScaleY;
    case UIAnimation::Type::RotationZ: return engine::UiProperty::RotationZ;
    case UIAnimation::Type::Width: return engine::UiProperty::Width;
    case UIAnimation::Type::Height: return engine::UiProperty::Height;
    // Alpha lands here. Color would too, but Track handles it before calling this function,
    // because a colour is not a single numeric property.
    default: return engine::UiProperty::GroupAlpha;
  }
}
}  // namespace

// The fields left out of the list start from their header defaults. With addedFader_ empty, a copy
// does not remove a fader that the source animation added. A new configuration field must be added
// here by hand or copies lose it.
UIAnimation::UIAnimation(const UIAnimation& o)
    : ComponentOf(o),
      id(o.id),
      type(o.type),
      loopType(o.loopType),
      style(o.style),
      duration(o.duration),
      startDelay(o.startDelay),
      startOnFirstFrame(o.startOnFirstFrame),
      useCurrentFrom(o.useCurrentFrom),
      playOnStart(o.playOnStart),
      animationCurve(o.animationCurve),
      fromValue(o.fromValue),
      toValue(o.toValue),
      fromColor(o.fromColor),
      toColor(o.toColor),
      destroyOnFinish(o.destroyOnFinish),
      OnAnimationFinished(o.OnAnimationFinished) {}

float UIAnimation::Ease(float t) const {
  switch (style) {
    case Style::EaseIn: return engine::EaseIn(t);
    case Style::EaseOut: return engine::EaseOut(t);
    case Style::Custom: return animationCurve.Evaluate(t);
    default: return t;
  }
}

// Builds a snapshot of the current settings for one use. The ease function captures this, so a
// track must not outlive the animation; Play and Apply both keep theirs as a local.
engine::PropertyAnimation UIAnimation::Track() const {
  engine::PropertyAnimation a;
  if (type == Type::Color) {
    a.colour = engine::UiColour::Graphic;
  } else {
    a.property = PropertyOf(type);
  }
  a.from = fromValue;
  a.to = toValue;
  a.fromColour = fromColor;
  a.toColour = toColor;
  a.duration = duration;
  a.elapsed = elapsedTime_;
  a.ease = [this](float t) { return Ease(t); };
  return a;
}

// Makes sure the element has what the type needs, and returns false if it cannot be played. A
// missing fader can be added at once, while a missing graphic is only reported.
bool UIAnimation::Prepare() {
  SceneObject& o = object();
  const char* missing = nullptr;
  if (type == Type::Color && !o.GetComponent<engine::Graphic>()) missing = "drawable";
  if (type == Type::Alpha && !o.GetComponent<engine::GroupFader>()) {
    auto& fader = o.AddComponent<engine::GroupFader>();
    // The fader is here only to change the alpha, so it is kept from blocking input.
    fader.blocksInput = false;
    addedFader_ = &fader;
  }
  if (missing) {
    engine::Log::Error(std::string("[UIAnimation] Cannot play ") + AnimationTypeName(type) + " animation on " + o.name() +
                       ": it has no " + missing);
    return false;
  }
  return true;
}

void UIAnimation::Play() {
  // A finished one-shot animation stays attached until the runtime removes it, so a late call has
  // to be turned away here.
  if (!objectPtr() || isDestroyed_) return;
  if (!Prepare()) return;
  // The start is read now, not when the delay runs out. It is stored in fromValue and fromColor,
  // so loops can later return to it.
  if (useCurrentFrom) {
    engine::PropertyAnimation track = Track();
    if (track.TakeCurrentAsStart(object())) {
      fromValue = track.from;
      fromColor = track.fromColour;
    }
  }
  // Cleared here as well as in Begin, so elapsedTime() reads 0 during a start delay.
  elapsedTime_ = 0;
  if (startOnFirstFrame) Apply(0);
  if (startDelay > 0) {
    isPlaying_ = false;
    delayLeft_ = startDelay;
  } else {
    Begin();
  }
}

// Setting the delay to -1 takes OnFrame out of its waiting branch, which runs for any value from 0
// up.
void UIAnimation::Begin() {
  delayLeft_ = -1;
  elapsedTime_ = 0;
  isPlaying_ = true;
}

// Leaves the element at the value last applied and raises no finish event. A later Play starts
// from zero time instead of resuming.
void UIAnimation::Stop() {
  isPlaying_ = false;
  delayLeft_ = -1;
}

// Writes the value for the given time without touching elapsedTime_, so Play can show the first
// frame while a delay is still pending.
void UIAnimation::Apply(float elapsed) {
  engine::PropertyAnimation track = Track();
  track.elapsed = elapsed;
  track.Apply(object());
}

void UIAnimation::OnStart() {
  if (playOnStart) Play();
}

void UIAnimation::OnFrame() {
  if (isDestroyed_) return;
  const float dt = runtime().deltaTime();
  if (delayLeft_ >= 0) {
    // The frame that ends the delay also animates with its whole dt. With a delay of 0.25 and
    // frames of 0.1, the third frame leaves -0.05, begins, and applies the value for 0.1.
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    Begin();
  }
  if (!isPlaying_) return;
  elapsedTime_ += dt;
  Apply(elapsedTime_);
  // The value has already been applied, so the end value is on the element before any loop or
  // event. A duration of 0 passes this check on its first frame.
  if (elapsedTime_ < duration) return;
  isPlaying_ = false;
  switch (loopType) {
    case LoopType::Repeat: {
      // Again from the same start: the value now is the end, not where it began.
      const bool current = useCurrentFrom;
      useCurrentFrom = false;
      Play();
      // Put back so that a later Play from outside reads the element's value again. Going through
      // Play also means that startDelay is waited out before every repeat.
      useCurrentFrom = current;
      break;
    }
    case LoopType::Reverse:
      // Swapping the ends makes the next leg run backwards: 0 to 1 becomes 1 to 0, then 0 to 1
      // again. The start must then come from the swapped fields, so useCurrentFrom stays off from
      // here on.
      std::swap(fromValue, toValue);
      std::swap(fromColor, toColor);
      useCurrentFrom = false;
      Play();
      break;
    case LoopType::None:
      if (destroyOnFinish) {
        // Set before the event, so a listener that asks a helper for the same type gets a new
        // animation and not this one, which is about to go.
        isDestroyed_ = true;
        runtime().Destroy(*this);
      }
      OnAnimationFinished.Invoke(object());
      break;
  }
}

void UIAnimation::OnDestroyed() {
  isDestroyed_ = true;
  // The fader this animation added goes with it, unless it now hides or dims the element.
  if (auto* fader = addedFader_.get(); fader && fader->alpha >= 1 && objectPtr()) {
    // Another alpha animation on the element still needs the fader, even though this one added it.
    bool otherUser = false;
    for (auto* a : object().GetComponents<UIAnimation>())
      if (a != this && a->type == Type::Alpha) otherUser = true;
    if (!otherUser) runtime().Destroy(*fader);
  }
}

// Skips animations marked as destroyed, which can still be listed among the components until the
// runtime removes them.
UIAnimation* UIAnimation::GetAnimation(const SceneObject& element, Type type) {
  for (auto* a : element.GetComponents<UIAnimation>())
    if (a->type == type && !a->isDestroyed_) return a;
  return nullptr;
}

// Reuses the live animation of this type or adds one, then overwrites its values, duration and
// one-shot flag. Fields not set here, such as style, loopType, startDelay and the listeners, keep
// what an earlier use of the same component gave them.
UIAnimation& UIAnimation::Prepare(SceneObject& element, Type type, bool hasFrom, float from, float to, float duration) {
  UIAnimation* a = GetAnimation(element, type);
  if (a) {
    a->Stop();
  } else {
    a = &element.AddComponent<UIAnimation>();
    a->type = type;
  }
  a->useCurrentFrom = !hasFrom;
  a->fromValue = from;
  a->toValue = to;
  a->duration = duration;
  a->destroyOnFinish = true;
  return *a;
}

UIAnimation& UIAnimation::PrepareColour(engine::Graphic& drawable, bool hasFrom, engine::Color from, engine::Color to,
                                        float duration) {
  // The numeric ends are unused for a colour, hence the zeros.
  UIAnimation& a = Prepare(drawable.object(), Type::Color, hasFrom, 0, 0, duration);
  a.fromColor = from;
  a.toColor = to;
  return a;
}

// In the short forms the 0 is a placeholder for the start, which Play replaces with the element's
// current value.
UIAnimation& UIAnimation::PositionX(SceneObject& e, float to, float d) { return Prepare(e, Type::PositionX, false, 0, to, d); }
UIAnimation& UIAnimation::PositionX(SceneObject& e, float from, float to, float d) {
  return Prepare(e, Type::PositionX, true, from, to, d);
}
UIAnimation& UIAnimation::PositionY(SceneObject& e, float to, float d) { return Prepare(e, Type::PositionY, false, 0, to, d); }
UIAnimation& UIAnimation::PositionY(SceneObject& e, float from, float to, float d) {
  return Prepare(e, Type::PositionY, true, from, to, d);
}
UIAnimation& UIAnimation::ScaleX(SceneObject& e, float to, float d) { return Prepare(e, Type::ScaleX, false, 0, to, d); }
UIAnimation& UIAnimation::ScaleX(SceneObject& e, float from, float to, float d) {
  return Prepare(e, Type::ScaleX, true, from, to, d);
}
UIAnimation& UIAnimation::ScaleY(SceneObject& e, float to, float d) { return Prepare(e, Type::ScaleY, false, 0, to, d); }
UIAnimation& UIAnimation::ScaleY(SceneObject& e, float from, float to, float d) {
  return Prepare(e, Type::ScaleY, true, from, to, d);
}
UIAnimation& UIAnimation::RotationZ(SceneObject& e, float to, float d) { return Prepare(e, Type::RotationZ, false, 0, to, d); }
UIAnimation& UIAnimation::RotationZ(SceneObject& e, float from, float to, float d) {
  return Prepare(e, Type::RotationZ, true, from, to, d);
}
UIAnimation& UIAnimation::Width(SceneObject& e, float to, float d) { return Prepare(e, Type::Width, false, 0, to, d); }
UIAnimation& UIAnimation::Width(SceneObject& e, float from, float to, float d) {
  return Prepare(e, Type::Width, true, from, to, d);
}
UIAnimation& UIAnimation::Height(SceneObject& e, float to, float d) { return Prepare(e, Type::Height, false, 0, to, d); }
UIAnimation& UIAnimation::Height(SceneObject& e, float from, float to, float d) {
  return Prepare(e, Type::Height, true, from, to, d);
}
UIAnimation& UIAnimation::Alpha(SceneObject& e, float to, float d) { return Prepare(e, Type::Alpha, false, 0, to, d); }
UIAnimation& UIAnimation::Alpha(SceneObject& e, float from, float to, float d) {
  return Prepare(e, Type::Alpha, true, from, to, d);
}

UIAnimation& UIAnimation::Color(engine::Graphic& drawable, engine::Color to, float duration) {
  return PrepareColour(drawable, false, {}, to, duration);
}
UIAnimation& UIAnimation::Color(engine::Graphic& drawable, engine::Color from, engine::Color to, float duration) {
  return PrepareColour(drawable, true, from, to, duration);
}

void UIAnimation::PlayAllById(const SceneObject& element, const std::string& id) {
  for (auto* a : element.GetComponents<UIAnimation>())
    if (a->id == id) a->Play();
}

void UIAnimation::StopAllById(const SceneObject& element, const std::string& id) {
  for (auto* a : element.GetComponents<UIAnimation>())
    if (a->id == id) a->Stop();
}

void UIAnimation::DestroyAllAnimations(SceneObject& element) {
  for (auto* a : element.GetComponents<UIAnimation>()) {
    a->Stop();
    // Marked at once, so that neither Play nor GetAnimation uses the component between this call
    // and its removal.
    a->isDestroyed_ = true;
    element.runtime().Destroy(*a);
  }
}

}  // namespace Tavolin
