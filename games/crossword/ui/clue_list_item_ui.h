#pragma once
// One row of a clue list.
#include <functional>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace CrosswordGame {

class ClueListItemUI : public engine::ComponentOf<ClueListItemUI> {
 public:
  static constexpr const char* kTypeName = "ClueListItemUI";
  engine::Ref<engine::Label> numberText, clueText;
  engine::Ref<engine::Image> backgroundImage;
  engine::Color normalBkgColor, selectedBkgColor, normalTextColor, selectedTextColor;

  int32_t ClueNumber = 0;
  bool IsAcrossClue = false;
  std::function<void(int32_t, bool)> OnClueSelected;

  void OnClicked() {
    if (OnClueSelected) OnClueSelected(ClueNumber, IsAcrossClue);
  }
  void SetColors(bool selected) {
    if (auto* n = numberText.get()) n->color = selected ? selectedTextColor : normalTextColor;
    if (auto* c = clueText.get()) c->color = selected ? selectedTextColor : normalTextColor;
    if (auto* b = backgroundImage.get()) b->color = selected ? selectedBkgColor : normalBkgColor;
  }
  void RemapRefs(const engine::RefMap& m) override { m.Remap(numberText, clueText, backgroundImage); }
};

}  // namespace CrosswordGame
