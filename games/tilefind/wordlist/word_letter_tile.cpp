/*
 * Drives the faces of one word-list slot through its states: blank, shown, hinted or revealed as
 * found. Setup puts a pooled slot back at rest, and SetBlank or SetShown then picks the starting
 * face. Hints pulse the label through a routine, while found words fade the background in and
 * switch the label on when the fade ends. The shownAsHint flag links the two, so that a hinted
 * letter does not vanish when its word is found.
 */
#include "games/tilefind/wordlist/word_letter_tile.h"

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/tavolin/ui/ui_animation.h"

namespace Tavolin::Tilefind {
namespace {

void SetBackground(engine::Image* bkg, bool on) {
  if (bkg) bkg->SetEnabled(on);
}

}  // namespace

void WordLetterTile::Setup(char16_t letter) {
  // A pooled slot may come back in the middle of a reveal: put the faces back at rest.
  StopRoutine(hintRoutine_);
  if (engine::Label* label = letterText.get()) {
    UIAnimation::DestroyAllAnimations(label->object());
    // Show turns the label off until its fade ends, so a slot returned to the pool before that
    // would come back without a letter.
    label->SetEnabled(true);
    label->object().rect().localScale = {1, 1, 1};
    if (auto* fader = label->object().GetComponent<engine::GroupFader>()) fader->alpha = 1;
  }
  if (engine::Image* bkg = bkgImage.get()) {
    UIAnimation::DestroyAllAnimations(bkg->object());
    bkg->color.a = 1;
  }
  LetterTile::Setup(letter);
  shownAsHint = false;
  SetBackground(bkgImage.get(), true);
}

void WordLetterTile::SetBlank() {
  LetterTile::SetBlank();
  if (engine::SceneObject* blank = blankTileObj.get()) blank->SetActive(true);
}

void WordLetterTile::SetShown() {
  LetterTile::SetShown();
  if (engine::SceneObject* blank = blankTileObj.get()) blank->SetActive(false);
}

void WordLetterTile::ShowAsHint(bool animate) {
  if (engine::SceneObject* face = letterTileObj.get()) face->SetActive(true);
  // With the background off, a hinted letter looks different from a found one; Show turns it on
  // again.
  SetBackground(bkgImage.get(), false);
  shownAsHint = true;
  if (animate) {
    // A second hint restarts the pulse instead of running two routines on the same label.
    StopRoutine(hintRoutine_);
    hintRoutine_ = StartRoutine(PlayShowHintAnimation());
  }
}

// The first half fades the letter in while it grows to hintPulseScale, the second brings it back
// to scale 1. With hintAnimDuration 0.6 each half lasts 0.3 s. The routine ends as the second half
// starts, so those last animations run on without it.
engine::Routine WordLetterTile::PlayShowHintAnimation() {
  engine::Label* label = letterText.get();
  if (!label) co_return;
  engine::SceneObject& labelObj = label->object();
  const float half = hintAnimDuration / 2;
  UIAnimation::Alpha(labelObj, 0, 1, half).Play();
  UIAnimation::ScaleX(labelObj, hintPulseScale, half).Play();
  UIAnimation::ScaleY(labelObj, hintPulseScale, half).Play();
  co_await engine::WaitSeconds(half);
  UIAnimation::ScaleX(labelObj, 1, half).Play();
  UIAnimation::ScaleY(labelObj, 1, half).Play();
}

void WordLetterTile::Show(int index) {
  if (engine::SceneObject* face = letterTileObj.get()) face->SetActive(true);
  engine::Label* label = letterText.get();
  engine::Image* bkg = bkgImage.get();
  SetBackground(bkg, true);
  // An unhinted letter must not be readable before its background has faded in; a hinted one is
  // already known and stays on.
  if (label && !shownAsHint) label->SetEnabled(false);
  // Without a background there is no fade whose end could turn the label on, so it is shown at
  // once.
  if (!bkg) {
    if (label) label->SetEnabled(true);
    return;
  }
  // Both ends copy the present colour, so only the alpha changes.
  engine::Color from = bkg->color, to = bkg->color;
  from.a = 0;
  to.a = 1;
  UIAnimation& fade = UIAnimation::Color(*bkg, from, to, fadeAnimDuration);
  // The index staggers the word: with a startDelay of 0.1, letter 0 starts at once and letter 2
  // after 0.2 s.
  fade.startDelay = startDelay * static_cast<float>(index);
  // The fade ends well after this call returns, so the listener keeps a Ref and checks it instead
  // of holding a raw pointer.
  engine::Ref<engine::Label> shown(label);
  fade.OnAnimationFinished.RemoveAllListeners();
  fade.OnAnimationFinished.AddListener([shown](engine::SceneObject&) {
    if (engine::Label* l = shown.get()) l->SetEnabled(true);
  });
  fade.Play();
}

}  // namespace Tavolin::Tilefind
