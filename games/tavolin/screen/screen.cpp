#include "games/tavolin/screen/screen.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/group_fader.h"
#include "games/tavolin/ui/banner_facts.h"

namespace Tavolin {

void Screen::SetVisible(bool visible) {
  engine::GroupFader& cg = CG();
  cg.alpha = visible ? 1.f : 0.f;
  cg.interactable = visible;
  cg.blocksInput = visible;
}

void Screen::Show(bool back, bool immediate) {
  Transition(showTransition, back, immediate, true);
  StopWaitingForAds();
  BannerFacts& facts = BannerFacts::Of(runtime());
  if (facts.initialised) {
    SetBannerVisibility();
  } else {
    engine::Ref<Screen> self(this);
    adsListener_ = facts.OnInitialised.AddListener([self] {
      if (Screen* s = self.get()) {
        s->StopWaitingForAds();
        s->SetBannerVisibility();
      }
    });
  }
}

void Screen::Hide(bool back, bool immediate) {
  Transition(hideTransition, back, immediate, false);
  StopWaitingForAds();
}

void Screen::SetBannerVisibility() {
  BannerFacts& facts = BannerFacts::Of(runtime());
  if (facts.bannerAdsEnabled) facts.bannerShown = adjustForBannerAd;
}

void Screen::StopWaitingForAds() {
  // Safe while the event is calling: it calls a copy of its listeners.
  if (adsListener_) BannerFacts::Of(runtime()).OnInitialised.RemoveListener(adsListener_);
  adsListener_ = 0;
}

void Screen::OnDestroyed() {
  StopWaitingForAds();
  AdjustLayoutForSafeArea::OnDestroyed();
}

void Screen::Transition(TransitionInfo& info, bool back, bool immediate, bool show) {
  const int serial = ++transition_;
  // A screen swiped away earlier is off to the side: a show that does not swipe brings it back
  // into place first, or it would turn visible where nobody sees it.
  if (show && (!info.animate || info.animationType != TransitionInfo::Type::Swipe)) {
    if (auto* swipe = UIAnimation::GetAnimation(object(), UIAnimation::Type::PositionX)) swipe->Stop();
    RectT().anchoredPosition.x = 0;
  }
  if (!info.animate) {
    SetVisible(show);
  } else {
    SetVisible(true);
    const float duration = immediate ? 0.f : info.animationDuration;
    UIAnimation* a = nullptr;
    if (info.animationType == TransitionInfo::Type::Fade) {
      a = show ? &UIAnimation::Alpha(object(), 0, 1, duration) : &UIAnimation::Alpha(object(), 1, 0, duration);
    } else {
      const float w = RectT().size().x;
      float from = 0, to = 0;
      if (show) from = back ? -w : w;
      else to = back ? w : -w;
      a = &UIAnimation::PositionX(object(), from, to, duration);
    }
    a->style = info.animationStyle;
    a->animationCurve = info.animationCurve;
    a->startOnFirstFrame = true;
    // A reused animation may still carry the end of an interrupted hide: only this one counts.
    a->OnAnimationFinished.RemoveAllListeners();
    if (!show) {
      engine::Ref<Screen> self(this);
      a->OnAnimationFinished.AddListener([self, serial](engine::SceneObject&) {
        if (Screen* s = self.get(); s && s->transition_ == serial) s->SetVisible(false);
      });
    }
    a->Play();
    if (immediate && !show) SetVisible(false);
  }
  info.onTransition.Invoke();
}

}  // namespace Tavolin
