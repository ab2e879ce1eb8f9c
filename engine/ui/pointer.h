#pragma once
// Pointer and selection interfaces that UI components implement.
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
class SceneObject;

struct PointerEvent {
  int pointerId = 0;
  Vec2 screenPosition;   // pixels, origin bottom-left
  Vec2 pressPosition;    // where the press began
  Vec2 delta;            // motion since the last event, pixels
  SceneObject* pressedObject = nullptr;  // the object that received the press
  SceneObject* hitObject = nullptr;      // topmost input-taking object under the pointer
  Vec2 scrollDelta;      // wheel notches (scroll events): x right, y away from the player
};

enum : unsigned {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerClick = 1u << 2,
  kPointerDrag = 1u << 3,
  kPointerScroll = 1u << 4,
};

// Mixed into components that react to the pointer. An event goes to the nearest object,
// from the one hit upward, that has a handler for it.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual unsigned PointerEvents() const = 0;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnDragBegin(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnDragEnd(const PointerEvent&) {}
  virtual void OnScroll(const PointerEvent&) {}
};

// Mixed into controls the selection system can select (keyboard and gamepad navigation).
class Selectable {
 public:
  virtual ~Selectable() = default;
  virtual bool CanSelect() const = 0;
  virtual void OnSubmit() {}
  virtual void OnSelected() {}
  virtual void OnDeselected() {}
  virtual Component& selectableComponent() = 0;
  // Explicit neighbours; when unset, navigation picks the nearest control in that direction.
  Ref<Component> navigationUp, navigationDown, navigationLeft, navigationRight;
  // A control of a named group moves (when no explicit neighbour is set) only to the nearest
  // control of the same group: a play area the arrow keys never leave by accident.
  std::string navigationGroup;
};

}  // namespace engine
