#pragma once
// A popup: fades in a dimming background and grows its box from nothing.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace CrosswordGame {

class Popup : public engine::ComponentOf<Popup> {
 public:
  static constexpr const char* kTypeName = "Popup";
  float backgroundAlpha = 0.35f;
  float animationDuration = 350;  // milliseconds
  engine::Ref<engine::Image> background;
  engine::Ref<engine::SceneObject> uiContainer;
  bool isShowing = false;

  void Show();
  void Hide();
  void RemapRefs(const engine::RefMap& m) override { m.Remap(background, uiContainer); }
};

}  // namespace CrosswordGame
