#pragma once
// The entry card: one glossary entry shown over whatever scene is running, on a canvas of its own
// above the games' canvases (the ads overlay stays above it), with a dimmed backdrop that takes
// the pointer. It shows the display text, pinyin with tone marks and zhuyin, the kind, the
// explanation, the example, the games that teach the entry, a speaker button (only where speech
// is available) and a close button ("關閉").
//
// While it is open the game's clock stands still: the time scale is 0 and is put back to what it
// was when the card closes, or when a scene load takes the card away. The close and speaker
// buttons are selectable (the close button is selected on opening); Escape, the back key or the
// gamepad's B ("Cancel") close it; Return presses the selected button. Opening a card marks its
// entry met.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/text.h"

namespace engine {
class Button;
class Label;
class SoundSource;
}  // namespace engine

namespace Learner {

struct GlossaryEntry;

// Above every game canvas, below the ads overlay (30000) and the save notice (31000).
inline constexpr int kEntryCardSortOrder = 20000;
inline constexpr const char* kEntryCardObjectName = "EntryCard";
inline constexpr const char* kCloseText = "關閉";
inline constexpr const char* kSpeakerText = "朗讀";

class EntryCard : public engine::ComponentOf<EntryCard> {
 public:
  static constexpr const char* kTypeName = "EntryCard";

  engine::Text key;  // the entry shown
  float timeScaleBefore = 1;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> speakerButton;
  engine::Ref<engine::SoundSource> speaker;
  engine::Ref<engine::SceneObject> safeArea;  // kept inside the screen's safe area
  engine::Ref<engine::Component> selectedBefore;  // given back on closing
  bool replacedCard = false;  // took the place of another card (and its time scale and selection)

  // Closes the card (at the end of the frame; games still see it open in this frame, so the key
  // that closed it is not also theirs).
  void Close();
  // Closes the card for another that takes its place: the time scale stays 0.
  void CloseForReplacement();
  void Speak();
  bool closing() const { return closing_; }

  void OnStart() override;
  void OnFrame() override;
  void OnAfterFrame() override;
  void OnDestroyed() override;
  void RemapRefs(const engine::RefMap& m) override { m.Remap(closeButton, speakerButton, speaker, safeArea, selectedBefore); }

 private:
  void FitSafeArea();
  bool closing_ = false;
  bool restored_ = false;
};

// The card that is open in this runtime, null when none is.
EntryCard* OpenEntryCard(engine::Runtime& runtime);

}  // namespace Learner
