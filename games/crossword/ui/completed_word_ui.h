#pragma once
// One word of the completed popup's list: the answer with its clue, and a mark showing that a tap
// opens the word's glossary entry (the row takes taps only when the glossary has one).
#include <functional>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace CrosswordGame {

class CompletedWordUI : public engine::ComponentOf<CompletedWordUI> {
 public:
  static constexpr const char* kTypeName = "CompletedWordUI";
  engine::Ref<engine::Label> wordText;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::SceneObject> entryMark;

  engine::Text Answer;
  std::function<void(const engine::Text&)> OnEntrySelected;

  void OnClicked() {
    if (OnEntrySelected && !Answer.empty()) OnEntrySelected(Answer);
  }
  void SetEntry(bool hasEntry) {
    if (auto* b = button.get()) b->interactable = hasEntry;
    if (auto* m = entryMark.get()) m->SetActive(hasEntry);
  }
  bool HasEntryMark() const { return entryMark && entryMark->activeSelf(); }
  void RemapRefs(const engine::RefMap& m) override { m.Remap(wordText, button, entryMark); }
};

}  // namespace CrosswordGame
