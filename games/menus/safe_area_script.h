#pragma once
// Pulls a UI panel's top edge down so that it clears the screen area the device reserves at the
// top (notch, status bar). Does nothing by itself; AdjustScreen is called by a scene binding.
#include "engine/core/component.h"

namespace engine {
class Canvas;
class SceneObject;
class UiRect;
}  // namespace engine

namespace Menus {

class SafeAreaScript : public engine::ComponentOf<SafeAreaScript> {
 public:
  static constexpr const char* kTypeName = "SafeAreaScript";

  // The first object from `from` upward that carries a canvas; null when none does.
  static engine::Canvas* GetCanvasSafe(const engine::SceneObject& from);
  engine::UiRect& RectSafe() const { return rect(); }

  // Sets the panel's top offset to minus the reserved top inset (screen height minus the safe
  // area's upper edge, in pixels) divided by the canvas scale factor.
  void AdjustScreen();
};

}  // namespace Menus
