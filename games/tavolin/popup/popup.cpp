/*
 * Opens and closes a popup while keeping its open state apart from its animations: the state flips
 * at once in Show and Hide, and the fades catch up over later frames. Show activates the object,
 * starts the fade and growth, then passes the data to OnShowing. Hide runs the opener's callback
 * first, then starts the fade-out and reports through OnHiding. A counter raised by both lets a
 * finished fade-out tell whether the popup has been shown since.
 */
#include "games/tavolin/popup/popup.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/group_fader.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/ui/ui_animation.h"

namespace Tavolin {

void Popup::Initialize() { isInitialized_ = true; }

void Popup::Show(const std::vector<std::any>& inData, PopupClosed callback) {
  if (isShowing_) {
    // Shown again while open: the content stays, the new callback is taken, and the earlier
    // opener is still told when the popup closes.
    if (callback) {
      PopupClosed earlier = std::move(callback_);
      callback_ = [earlier = std::move(earlier), later = std::move(callback)](bool cancelled, const std::vector<std::any>& out) {
        if (earlier) earlier(cancelled, out);
        later(cancelled, out);
      };
    }
    return;
  }
  callback_ = std::move(callback);
  isShowing_ = true;
  ++serial_;
  object().SetActive(true);
  engine::GroupFader& cg = CG();
  cg.interactable = true;
  cg.blocksInput = true;
  UIAnimation& fade = UIAnimation::Alpha(object(), 0, 1, animDuration);
  fade.startOnFirstFrame = true;
  fade.OnAnimationFinished.RemoveAllListeners();
  fade.Play();
  if (engine::SceneObject* c = animContainer.get()) {
    using Make = UIAnimation& (*)(engine::SceneObject&, float, float, float);
    for (Make make : {static_cast<Make>(&UIAnimation::ScaleX), static_cast<Make>(&UIAnimation::ScaleY)}) {
      UIAnimation& grow = make(*c, 0, 1, animDuration);
      grow.style = UIAnimation::Style::Custom;
      grow.animationCurve = animCurve;
      grow.startOnFirstFrame = true;
      grow.Play();
    }
  }
  OnShowing(inData);
}

void Popup::Hide(bool cancelled, const std::vector<std::any>& outData) {
  if (!isShowing_) return;
  isShowing_ = false;
  const int serial = ++serial_;
  // The callback may open this popup again: take it first.
  PopupClosed callback = std::move(callback_);
  // A moved-from std::function holds an unspecified value, so it is emptied explicitly before the
  // callback can lead back into Show.
  callback_ = nullptr;
  if (callback) callback(cancelled, outData);
  CG().interactable = false;
  UIAnimation& fade = UIAnimation::Alpha(object(), 1, 0, animDuration);
  fade.OnAnimationFinished.RemoveAllListeners();
  engine::Ref<Popup> self(this);
  // A first Show makes the serial 1, Hide makes it 2 and captures that; a Show during the fade
  // makes it 3, so this listener leaves the object active.
  fade.OnAnimationFinished.AddListener([self, serial](engine::SceneObject& o) {
    if (Popup* p = self.get(); p && p->serial_ == serial) o.SetActive(false);
  });
  fade.Play();
  OnHiding();
}

void Popup::OnHiding() {
  if (PopupManager::Exists(runtime()))
    if (PopupManager* m = PopupManager::Instance(runtime())) m->OnPopupHiding(*this);
}

}  // namespace Tavolin
