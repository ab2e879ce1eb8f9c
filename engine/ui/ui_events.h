#pragma once
// Routes the pointer to the topmost element that takes input, and runs the selection system
// (keyboard and gamepad navigation, "Submit" on the selected control). Owned by the runtime
// and run once a frame before the frame updates.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Runtime;
class SceneObject;
class Component;
class Selectable;
struct PointerEvent;

class UiEvents {
 public:
  explicit UiEvents(Runtime& runtime) : runtime_(runtime) {}

  void ProcessFrame();

  // Topmost input-taking object under a screen point (none when nothing takes input there).
  SceneObject* HitTest(Vec2 screen) const;
  // Every drawable object in drawing order (canvases by sort order, then tree order).
  std::vector<SceneObject*> DrawOrder() const;

  // Selection system.
  Component* selected() const { return selected_.get(); }
  // True after the keys or a gamepad moved or used the selection, until the pointer presses:
  // the selected control then shows a focus ring.
  bool focusVisible() const { return focusVisible_; }
  void SetSelected(Component* control);
  bool navigationEnabled = true;
  // Drag distance (pixels) before a press turns into a drag.
  float dragThreshold = 10;

 private:
  struct PointerState {
    bool down = false;
    bool dragging = false;
    Vec2 pressPosition;
    Vec2 lastPosition;
    Ref<SceneObject> pressed;      // object that took the press (down handler)
    Ref<SceneObject> clickTarget;  // object that would take the click
    Ref<SceneObject> dragTarget;
  };
  void HandlePointer(int id, bool down, Vec2 position);
  void HandleNavigation();
  Selectable* FindNeighbour(Selectable& from, Vec2 direction) const;

  Runtime& runtime_;
  PointerState pointers_[11];
  Ref<Component> selected_;
  float repeatTimer_ = 0;
  Vec2 lastAxis_;
  bool focusVisible_ = false;
};

}  // namespace engine
