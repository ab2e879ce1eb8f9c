#pragma once
// A slider: a value between minValue and maxValue shown by a fill rectangle (stretched from
// the start to the value) and a handle (placed at the value); pressing or dragging over the
// slider sets the value from the pointer when interactable.
#include "engine/core/event.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Slider : public ComponentOf<Slider>, public PointerHandler {
 public:
  static constexpr const char* kTypeName = "Slider";
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<UiRect> fillRect;
  Ref<UiRect> handleRect;
  Direction direction = Direction::LeftToRight;
  bool wholeNumbers = false;
  bool interactable = true;
  // Raised with the new value whenever SetValue or the pointer changes it.
  Event<float> onValueChanged;

  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float normalizedValue() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  void SetNormalizedValue(float t);
  // Sets the range and keeps the value inside it (notifying when that moved the value).
  void SetRange(float min, float max);
  bool IsInteractable() const;

  // Puts the fill and handle where the value says (done whenever the value changes).
  void UpdateVisuals();

  unsigned PointerEvents() const override { return kPointerDown | kPointerDrag; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

  void OnEnabled() override { UpdateVisuals(); }
  void RemapRefs(const RefMap& m) override { m.Remap(fillRect, handleRect, onValueChanged); }

 private:
  void Set(float v, bool notify);
  float Clamped(float v) const;
  int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  void SetFromPointer(const PointerEvent& e);

  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
  float grabOffset_ = 0;  // pointer to handle centre when the press began on the handle
};

}  // namespace engine
