/*
 * Turns presses on a section's two arrows into one callback that names the section and the
 * direction, leaving the page change to whoever set it.
 */
#pragma once
// One section on the sections screen: its title, solved count and a page of puzzle buttons.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/label.h"

namespace CrosswordGame {

class SectionUI : public engine::ComponentOf<SectionUI> {
 public:
  static constexpr const char* kTypeName = "SectionUI";
  engine::Ref<engine::Label> headerText, completedText;
  engine::Ref<engine::SceneObject> crosswordParentMarker;

  int32_t SectionIndex = 0;
  // The direction arrives as the exact text "left" or "right", so a receiver compares strings.
  std::function<void(int32_t, const std::string&)> OnArrowClicked;
  int32_t IndexOffset = 0;
  engine::Ref<engine::SceneObject> CurrentButtonContainer;

  void OnLeftArrowClicked() {
    // Without a callback the press is dropped.
    if (OnArrowClicked) OnArrowClicked(SectionIndex, "left");
  }
  void OnRightArrowClicked() {
    if (OnArrowClicked) OnArrowClicked(SectionIndex, "right");
  }
  void RemapRefs(const engine::RefMap& m) override {
    m.Remap(headerText, completedText, crosswordParentMarker, CurrentButtonContainer);
  }
};

}  // namespace CrosswordGame
