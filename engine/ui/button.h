#pragma once
// A button: calls its listeners when pressed and released over it while interactable.
#include "engine/core/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace engine {

class Button : public ComponentOf<Button>, public PointerHandler, public Selectable {
 public:
  static constexpr const char* kTypeName = "Button";
  Event<> onClick;
  bool interactable = true;
  // Tints applied to the target graphic (the image on the same object when not set).
  Ref<Graphic> targetGraphic;
  Color normalTint = Color::White();
  Color pressedTint{0.8f, 0.8f, 0.8f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable itself and under every group fader above it.
  bool IsInteractable() const;
  void Press();  // what a click does: listeners run when interactable
  bool pressed() const { return pressed_; }
  Color CurrentTint() const;
  // The same, told whether the group faders above let it be used (the draw walk carries that
  // down the tree instead of looking up from every button).
  Color TintUnderFaders(bool fadersInteractable) const;

  unsigned PointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
  bool CanSelect() const override { return IsInteractable(); }
  void OnSubmit() override { Press(); }
  Component& selectableComponent() override { return *this; }

  void RemapRefs(const RefMap& m) override { m.Remap(onClick, targetGraphic, navigationUp, navigationDown, navigationLeft, navigationRight); }
  void OnDisabled() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace engine
