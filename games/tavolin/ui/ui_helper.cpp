/*
 * Runs small interface effects as routines, each a chain of one-shot UIAnimation moves with a wait
 * as long as the move between them. The UIAnimation helpers reuse the live animation of a type, so
 * each move takes over from the one before. Every effect has its own handle, so a new call
 * replaces only the same effect and different ones can overlap.
 */
#include "games/tavolin/ui/ui_helper.h"

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/group_fader.h"
#include "games/tavolin/ui/ui_animation.h"

namespace Tavolin {

engine::UiRect& UIHelper::RectT() const { return object().rect(); }

// Looks the fader up only while cg_ is empty, and prefers an existing one so that the element does
// not end up with two.
engine::GroupFader& UIHelper::CG() {
  if (!cg_) {
    engine::GroupFader* f = object().GetComponent<engine::GroupFader>();
    cg_ = f ? f : &object().AddComponent<engine::GroupFader>();
  }
  return *cg_;
}

void UIHelper::Shake(float startX, int count, float force, float duration) {
  StopRoutine(shake_);
  shake_ = StartRoutine(ShakeRoutine(startX, count, force, duration));
}
void UIHelper::Pulse(float startScale, int count, float force, float duration) {
  StopRoutine(pulse_);
  pulse_ = StartRoutine(PulseRoutine(startScale, count, force, duration));
}
void UIHelper::Twist(int count, float force, float duration) {
  StopRoutine(twist_);
  twist_ = StartRoutine(TwistRoutine(count, force, duration));
}

// With startX 0, force 10 and count 4 the targets are -10, 10, -10, 10 and then 0, which takes
// count + 1 durations. A count of 0 leaves only the move back to startX.
engine::Routine UIHelper::ShakeRoutine(float startX, int count, float force, float duration) {
  for (int i = 0; i < count; ++i) {
    UIAnimation::PositionX(object(), i % 2 == 0 ? startX - force : startX + force, duration).Play();
    co_await engine::WaitSeconds(duration);
  }
  UIAnimation::PositionX(object(), startX, duration).Play();
}

// A beat with startScale 1, force 1.5 and duration 0.2 grows to 1.5 in 0.1 s and shrinks back in
// 0.1 s. Both axes are started before the wait, so they change together.
engine::Routine UIHelper::PulseRoutine(float startScale, int count, float force, float duration) {
  const float half = duration / 2;
  for (int i = 0; i < count; ++i) {
    UIAnimation::ScaleX(object(), startScale * force, half).Play();
    UIAnimation::ScaleY(object(), startScale * force, half).Play();
    co_await engine::WaitSeconds(half);
    UIAnimation::ScaleX(object(), startScale, half).Play();
    UIAnimation::ScaleY(object(), startScale, half).Play();
    co_await engine::WaitSeconds(half);
  }
}

// The first move starts from an explicit 0, not from the current turn. It ends at -force, so the
// loop begins with +force: a count of 3 and force 15 gives -15, 15, -15, 15, then 0.
engine::Routine UIHelper::TwistRoutine(int count, float force, float duration) {
  UIAnimation::RotationZ(object(), 0, -force, duration).Play();
  co_await engine::WaitSeconds(duration);
  for (int i = 0; i < count; ++i) {
    UIAnimation::RotationZ(object(), i % 2 == 0 ? force : -force, duration).Play();
    co_await engine::WaitSeconds(duration);
  }
  UIAnimation::RotationZ(object(), 0, duration).Play();
}

}  // namespace Tavolin
