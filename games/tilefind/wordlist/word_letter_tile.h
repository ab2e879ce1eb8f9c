#pragma once
// One slot of the word list: a letter tile with a blank face shown while the letter is still
// hidden, a letter-by-letter reveal when its word is found and a pulse when a hint reveals it.
// A hint shows the letter face without hiding the blank face, so the blank face belongs behind
// the letter face (an earlier sibling). The background is shown and hidden by enabling its image.
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "games/tilefind/grid/letter_tile.h"

#include <functional>

namespace Tavolin::Tilefind {

class WordLetterTile : public engine::ComponentOf<WordLetterTile, LetterTile> {
 public:
  static constexpr const char* kTypeName = "WordLetterTile";
  WordLetterTile() = default;
  // Copies the configuration; a copy starts unrevealed.
  WordLetterTile(const WordLetterTile& o)
      : ComponentOf(o),
        blankTileObj(o.blankTileObj),
        fadeAnimDuration(o.fadeAnimDuration),
        startDelay(o.startDelay),
        hintAnimDuration(o.hintAnimDuration),
        hintPulseScale(o.hintPulseScale),
        button(o.button) {}

  engine::Ref<engine::SceneObject> blankTileObj;  // the face shown while the letter is hidden
  float fadeAnimDuration = 0;                     // s, fade-in of a found letter
  float startDelay = 0;                           // s, delay step between the letters of a word
  float hintAnimDuration = 0;                     // s, length of the hint reveal
  float hintPulseScale = 1;                       // scale reached in the middle of the hint reveal
  bool shownAsHint = false;                       // the letter was revealed by a hint
  engine::Ref<engine::Button> button;             // takes taps on the slot (may be absent)
  // Called on a tap of the slot (the word list sets it for the slot's word).
  std::function<void()> OnTapped;
  void OnClicked() {
    if (OnTapped) OnTapped();
  }

  // The base set-up, then not a hint and the background shown.
  void Setup(char16_t letter) override;
  // Letter face hidden, blank face shown.
  void SetBlank() override;
  // Letter face shown, blank face hidden.
  void SetShown() override;
  // Reveals the letter as a hint (letter face on, background off), pulsing when `animate`.
  void ShowAsHint(bool animate);
  // Reveals the letter as found: the background fades in after startDelay * index, then the
  // letter label shows (a hinted letter stays visible throughout).
  void Show(int index);

  void RemapRefs(const engine::RefMap& map) override {
    LetterTile::RemapRefs(map);
    map.Remap(blankTileObj, button);
  }

 private:
  engine::Routine PlayShowHintAnimation();
  engine::RoutineHandle hintRoutine_;
};

}  // namespace Tavolin::Tilefind
