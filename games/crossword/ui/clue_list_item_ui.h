#pragma once
// One row of a clue list. A tap on the row selects its word; once the word is solved, a small
// button at the row's end opens the word's glossary entry.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace CrosswordGame {

class ClueListItemUI : public engine::ComponentOf<ClueListItemUI> {
 public:
  static constexpr const char* kTypeName = "ClueListItemUI";
  engine::Ref<engine::Label> numberText, clueText;
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::SceneObject> entryButton;
  // The clue text's right inset with and without the entry button showing.
  float clueRightInsetWithEntry = 20, clueRightInset = 20;
  engine::Color normalBkgColor, selectedBkgColor, normalTextColor, selectedTextColor;

  int32_t ClueNumber = 0;
  bool IsAcrossClue = false;
  std::function<void(int32_t, bool)> OnClueSelected;
  std::function<void(int32_t, bool)> OnEntrySelected;

  void OnClicked() {
    if (OnClueSelected) OnClueSelected(ClueNumber, IsAcrossClue);
  }
  void OnEntryClicked() {
    if (OnEntrySelected) OnEntrySelected(ClueNumber, IsAcrossClue);
  }
  void SetEntryShown(bool shown) {
    engine::SceneObject* b = entryButton.get();
    if (!b) return;
    if (b->activeSelf() != shown) b->SetActive(shown);
    if (auto* c = clueText.get()) {
      engine::Vec2 om = c->object().rect().offsetMax();
      c->object().rect().SetOffsetMax({-(shown ? clueRightInsetWithEntry : clueRightInset), om.y});
    }
  }
  bool EntryShown() const { return entryButton && entryButton->activeSelf(); }
  void SetColors(bool selected) {
    if (auto* n = numberText.get()) n->color = selected ? selectedTextColor : normalTextColor;
    if (auto* c = clueText.get()) c->color = selected ? selectedTextColor : normalTextColor;
    if (auto* b = backgroundImage.get()) b->color = selected ? selectedBkgColor : normalBkgColor;
  }
  void RemapRefs(const engine::RefMap& m) override { m.Remap(numberText, clueText, backgroundImage, entryButton); }
};

}  // namespace CrosswordGame
