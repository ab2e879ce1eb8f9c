#pragma once
// Gives keyboard and gamepad navigation a starting point: when its object is shown it selects
// `selectedButton` and remembers what was selected before, so RevertSelection can go back.
// The scramble and matching games each have their own type with this one behaviour.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Menus {

class SelectButton : public engine::Component {
 public:
  engine::Ref<engine::Component> selectedButton;  // control to select
  engine::Ref<engine::Component> previousButton;  // control that was selected before
  bool forceSelect = false;                       // keep something selected every frame

  void RevertSelection();

  void OnEnabled() override;
  void OnFrame() override;
  void RemapRefs(const engine::RefMap& m) override { m.Remap(selectedButton, previousButton); }
};

}  // namespace Menus

namespace Jumbla {
class JumblaSelectButton : public engine::ComponentOf<JumblaSelectButton, Menus::SelectButton> {
 public:
  static constexpr const char* kTypeName = "JumblaSelectButton";
};
}  // namespace Jumbla

namespace Pairo {
class PairoSelectButton : public engine::ComponentOf<PairoSelectButton, Menus::SelectButton> {
 public:
  static constexpr const char* kTypeName = "PairoSelectButton";
};
}  // namespace Pairo
