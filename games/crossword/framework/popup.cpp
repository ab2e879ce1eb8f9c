/*
 * Opens and closes a popup by tweening the background's alpha and the container's scale over the
 * same duration. isShowing flips at the start of a call, so a repeated Show or Hide does nothing,
 * while the opposite call can interrupt a running animation.
 */
#include "games/crossword/framework/popup.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "games/crossword/framework/tween.h"

namespace CrosswordGame {

void Popup::Show() {
  if (isShowing) return;
  isShowing = true;
  object().SetActive(true);
  if (auto* bg = background.get()) {
    engine::Color c = bg->color;
    bg->color = c.WithAlpha(0);
    Tween::Colour(bg->object(), TweenStyle::EaseOut, c.WithAlpha(0), c.WithAlpha(backgroundAlpha), animationDuration);
  }
  if (auto* box = uiContainer.get()) {
    // The box is collapsed at once because a tween writes nothing until its first frame.
    box->rect().localScale = {0, 0, 0};
    Tween::ScaleX(*box, TweenStyle::EaseOut, 0, 1, animationDuration);
    Tween::ScaleY(*box, TweenStyle::EaseOut, 0, 1, animationDuration);
  }
}

void Popup::Hide() {
  if (!isShowing) return;
  isShowing = false;
  if (auto* bg = background.get()) {
    engine::Color c = bg->color;
    bg->color = c.WithAlpha(backgroundAlpha);
    Tween::Colour(bg->object(), TweenStyle::EaseOut, c.WithAlpha(backgroundAlpha), c.WithAlpha(0), animationDuration);
  }
  engine::Ref<engine::SceneObject> self(&object());
  if (auto* box = uiContainer.get()) {
    box->rect().localScale = {1, 1, 1};
    Tween::ScaleX(*box, TweenStyle::EaseOut, 1, 0, animationDuration);
    // Both scales end together, so one callback is enough; the object must stay active until then
    // for the closing to be seen.
    Tween::ScaleY(*box, TweenStyle::EaseOut, 1, 0, animationDuration)->SetFinishCallback([self](engine::SceneObject&) {
      if (auto* o = self.get()) o->SetActive(false);
    });
  } else {
    object().SetActive(false);
  }
}

}  // namespace CrosswordGame
