/*
 * Shows the traced letters in a box and takes them away again, either by a plain fade or by a
 * timed shake that ends in the same fade. The shake is a routine that starts one animation per
 * step and waits for it, while the fade is a single animation. Showing new letters cancels both
 * kinds of motion before resetting the box, so a trace can begin at any moment.
 */
#include "games/tilefind/wordlist/selected_word_handler.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "games/tavolin/ui/ui_animation.h"

namespace Tavolin::Tilefind {

void SelectedWordHandler::Initialize() {
  engine::GroupFader* box = container.get();
  if (!box) {
    engine::Log::Error("[SelectedWordHandler] " + object().name() + " has no container");
    return;
  }
  // Only the alpha hides the box; the object stays active, so showing letters needs no activation.
  box->alpha = 0;
  box->object().SetActive(true);
}

void SelectedWordHandler::SetSelectedLetters(engine::TextView letters) {
  // The routine has to stop as well as the animations: a shake left running would go on moving the
  // box and finally fade out the new letters.
  StopAllRoutines();
  shake_ = {};
  if (engine::GroupFader* box = container.get()) {
    UIAnimation::DestroyAllAnimations(box->object());
    box->alpha = 1;
    box->object().rect().anchoredPosition = {0, 0};
  }
  if (engine::Label* label = selectedLettersText.get()) label->SetText(letters);
}

void SelectedWordHandler::FadeOut() {
  if (engine::GroupFader* box = container.get()) UIAnimation::Alpha(box->object(), 0, fadeAnimDuration).Play();
}

void SelectedWordHandler::ShakeAndFadeOut() {
  StopRoutine(shake_);
  shake_ = StartRoutine(StartShake());
}

engine::Routine SelectedWordHandler::StartShake() {
  // With shakeAmount 3 the steps are left, right, left; 2.5 also gives three, as 2.5 is still
  // above 2. Zero or less skips straight to the return to the centre.
  for (int i = 0; shakeAmount > static_cast<float>(i); ++i) {
    if (i % 2 == 0) {
      ShakeLeft();
    } else {
      ShakeRight();
    }
    // The wait is as long as the movement, so a step ends before the next one pulls the other way.
    co_await engine::WaitSeconds(shakeAnimDuration);
  }
  MoveTo(0);
  co_await engine::WaitSeconds(shakeAnimDuration);
  FadeOut();
}

void SelectedWordHandler::ShakeLeft() { MoveTo(-shakeForce); }
void SelectedWordHandler::ShakeRight() { MoveTo(shakeForce); }

void SelectedWordHandler::MoveTo(float x) {
  if (engine::GroupFader* box = container.get()) UIAnimation::PositionX(box->object(), x, shakeAnimDuration).Play();
}

}  // namespace Tavolin::Tilefind
