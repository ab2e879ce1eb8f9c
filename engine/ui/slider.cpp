#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/group_fader.h"

namespace engine {

float Slider::Clamped(float v) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  if (std::fabs(max_ - min_) < 1e-6f) return 0;
  return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(min_, max_, Clamp01(t))); }

void Slider::SetRange(float min, float max) {
  min_ = min;
  max_ = max;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
  v = Clamped(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

bool Slider::IsInteractable() const { return interactable && IsLive() && GroupFader::InteractableOf(object()); }

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int axis = Axis();
  auto setAxis = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
  if (UiRect* fill = fillRect.get()) {
    Vec2 amin = fill->anchorMin, amax = fill->anchorMax;
    if (Reversed()) {
      setAxis(amin, 1 - t);
      setAxis(amax, 1);
    } else {
      setAxis(amin, 0);
      setAxis(amax, t);
    }
    fill->anchorMin = amin;
    fill->anchorMax = amax;
  }
  if (UiRect* handle = handleRect.get()) {
    float at = Reversed() ? 1 - t : t;
    Vec2 amin = handle->anchorMin, amax = handle->anchorMax;
    setAxis(amin, at);
    setAxis(amax, at);
    handle->anchorMin = amin;
    handle->anchorMax = amax;
  }
}

void Slider::SetFromPointer(const PointerEvent& e) {
  // The area the handle or fill moves in: its parent's rectangle, else the slider's own.
  const UiRect* area = &rect();
  if (UiRect* r = handleRect ? handleRect.get() : fillRect.get()) {
    const SceneObject* p = r->object().parent();
    if (p && p->parent()) area = &p->rect();
  }
  Vec2 local;
  if (!area->ScreenToLocalPoint(e.screenPosition, local)) return;
  RectF box = area->rectLocal();
  int axis = Axis();
  float start = axis == 0 ? box.x : box.y;
  float length = axis == 0 ? box.width : box.height;
  if (length <= 0) return;
  float t = ((axis == 0 ? local.x : local.y) - grabOffset_ - start) / length;
  SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  if (!IsInteractable()) return;
  grabOffset_ = 0;
  if (UiRect* handle = handleRect.get()) {
    // A press on the handle keeps it under the finger instead of jumping to its centre.
    Vec2 local;
    if (handle->ScreenToLocalPoint(e.screenPosition, local) && handle->rectLocal().Contains(local)) {
      RectF hr = handle->rectLocal();
      Vec2 centre = hr.center();
      grabOffset_ = Axis() == 0 ? local.x - centre.x : local.y - centre.y;
      return;
    }
  }
  SetFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (!IsInteractable()) return;
  SetFromPointer(e);
}

}  // namespace engine
