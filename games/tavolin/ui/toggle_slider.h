#pragma once
// A sliding on/off switch: the handle runs across the slide area (right is on), its colour and
// the two captions follow where it is. A press decides by the side it lands on; with
// `handleFollowsMouse` the handle follows the finger and the release decides.
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer.h"
#include "games/tavolin/ui/ui_helper.h"

namespace engine {
class Graphic;
class SceneObject;
}  // namespace engine

namespace Tavolin {

class ToggleSlider : public engine::ComponentOf<ToggleSlider, UIHelper>, public engine::PointerHandler {
 public:
  static constexpr const char* kTypeName = "ToggleSlider";
  ToggleSlider() = default;
  ToggleSlider(const ToggleSlider& o)
      : ComponentOf(o), defaultIsOn(o.defaultIsOn), handle(o.handle), handleSlideArea(o.handleSlideArea),
        handleAnimSpeed(o.handleAnimSpeed), handleFollowsMouse(o.handleFollowsMouse),
        handleColorGraphic(o.handleColorGraphic), handleOnColor(o.handleOnColor), handleOffColor(o.handleOffColor),
        onText(o.onText), offText(o.offText), OnValueChanged(o.OnValueChanged) {}

  bool defaultIsOn = false;
  engine::Ref<engine::SceneObject> handle;
  engine::Ref<engine::SceneObject> handleSlideArea;
  float handleAnimSpeed = 0.15f;  // seconds of the handle's move; 0: at once
  bool handleFollowsMouse = false;
  engine::Ref<engine::Graphic> handleColorGraphic;
  engine::Color handleOnColor{0.3f, 0.8f, 0.4f, 1};
  engine::Color handleOffColor{0.6f, 0.6f, 0.6f, 1};
  engine::Ref<engine::Graphic> onText;
  engine::Ref<engine::Graphic> offText;
  engine::Event<bool> OnValueChanged;

  bool IsOn() const { return isOn_; }
  void SetToggle(bool on, bool animate);

  void RemapRefs(const engine::RefMap& map) override {
    map.Remap(handle, handleSlideArea, handleColorGraphic, onText, offText);
    OnValueChanged.Remap(map);
  }
  void OnStart() override;
  // After the frame's updates, so the colours follow where the handle's animation put it.
  void OnAfterFrame() override;

  unsigned PointerEvents() const override { return engine::kPointerDown | engine::kPointerUp | engine::kPointerDrag; }
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;

 private:
  float HalfWidth() const;
  // The handle's place across the slide area, 0 (left) to 1 (right).
  float HandlePlace() const;
  void FollowColours();
  void DecideBy(const engine::PointerEvent& e);
  float PointerX(const engine::PointerEvent& e) const;
  bool isOn_ = false;
  bool dragging_ = false;
};

}  // namespace Tavolin
