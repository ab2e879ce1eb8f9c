/*
 * isOn_ holds the choice, while the handle's position drives the look: after each frame the colour
 * and captions are blended from where the handle stands, so drags and animations need no code of
 * their own for that. Pointer input that changes sides goes through SetToggle, which stores the
 * state, tells the listeners and moves the handle. Places are measured from the slide area's
 * centre, so the two ends are minus and plus half its width.
 */
#include "games/tavolin/ui/toggle_slider.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/graphic.h"
#include "games/tavolin/ui/ui_animation.h"
#include "games/tavolin/utilities/utilities.h"

namespace Tavolin {

float ToggleSlider::HalfWidth() const {
  const engine::SceneObject* area = handleSlideArea.get();
  return area ? area->rect().size().x / 2 : 0;
}

float ToggleSlider::HandlePlace() const {
  const float half = HalfWidth();
  // With no handle or no width the place follows the state, which also avoids dividing by zero.
  if (!handle || half <= 0) return isOn_ ? 1 : 0;
  // In an area 200 wide, a handle at x = 50 gives (50 + 100) / 200 = 0.75.
  return std::clamp((handle->rect().anchoredPosition.x + half) / (2 * half), 0.f, 1.f);
}

void ToggleSlider::FollowColours() {
  const float t = HandlePlace();
  if (auto* g = handleColorGraphic.get()) g->color = engine::LerpColour(handleOffColor, handleOnColor, t);
  if (auto* g = onText.get()) Utilities::SetAlpha(*g, t);
  if (auto* g = offText.get()) Utilities::SetAlpha(*g, 1 - t);
}

void ToggleSlider::OnStart() { SetToggle(defaultIsOn, false); }

void ToggleSlider::SetToggle(bool on, bool animate) {
  isOn_ = on;
  // Listeners are told on every call, even when the value is unchanged, and so also at start.
  // IsOn() already gives the new value, but the handle has not moved yet.
  OnValueChanged.Invoke(on);
  if (engine::SceneObject* h = handle.get()) {
    const float x = on ? HalfWidth() : -HalfWidth();
    if (animate && handleAnimSpeed > 0) {
      UIAnimation& a = UIAnimation::PositionX(*h, x, handleAnimSpeed);
      a.style = UIAnimation::Style::EaseOut;
      a.Play();
    } else {
      // A slide still running would overwrite the position set below, so it is stopped first.
      if (auto* live = UIAnimation::GetAnimation(*h, UIAnimation::Type::PositionX)) live->Stop();
      h->rect().anchoredPosition.x = x;
    }
  }
  FollowColours();
}

void ToggleSlider::OnAfterFrame() { FollowColours(); }

float ToggleSlider::PointerX(const engine::PointerEvent& e) const {
  engine::Vec2 local;
  const engine::SceneObject* area = handleSlideArea.get();
  // A failed conversion gives 0, which the callers' test for greater than 0 reads as the off side.
  if (!area || !area->rect().ScreenToLocalPoint(e.screenPosition, local)) return 0;
  // Relative to the area's centre.
  const engine::RectF r = area->rect().rectLocal();
  return local.x - (r.x + r.width / 2);
}

void ToggleSlider::DecideBy(const engine::PointerEvent& e) {
  const bool on = handleFollowsMouse ? HandlePlace() > 0.5f : PointerX(e) > 0;
  if (on != isOn_) {
    SetToggle(on, true);
  } else if (engine::SceneObject* h = handle.get()) {
    // Same side: the handle goes back to its end, nothing changed.
    UIAnimation& a = UIAnimation::PositionX(*h, isOn_ ? HalfWidth() : -HalfWidth(), std::max(handleAnimSpeed, 0.f));
    a.style = UIAnimation::Style::EaseOut;
    a.Play();
  }
}

void ToggleSlider::OnPointerDown(const engine::PointerEvent& e) {
  dragging_ = handleFollowsMouse;
  if (!handleFollowsMouse) {
    const bool on = PointerX(e) > 0;
    if (on != isOn_) SetToggle(on, true);
  }
}

void ToggleSlider::OnDrag(const engine::PointerEvent& e) {
  if (!dragging_ || !handle) return;
  const float half = HalfWidth();
  handle->rect().anchoredPosition.x = std::clamp(PointerX(e), -half, half);
}

void ToggleSlider::OnPointerUp(const engine::PointerEvent& e) {
  // Without handleFollowsMouse the press has already decided, so the release does nothing.
  if (!dragging_) return;
  dragging_ = false;
  DecideBy(e);
}

}  // namespace Tavolin
