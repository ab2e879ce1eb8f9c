#pragma once
// A full-screen panel of the word-grid scene, shown and hidden with a fade or a swipe. Visible:
// alpha 1, interactive, blocking input; invisible: alpha 0, neither.
#include <string>

#include "engine/core/event.h"
#include "engine/ui/curve.h"
#include "games/tavolin/ui/layout_adjusters.h"
#include "games/tavolin/ui/ui_animation.h"

namespace Tavolin {

struct TransitionInfo {
  enum class Type { Fade = 0, Swipe = 1 };
  bool animate = false;
  Type animationType = Type::Fade;
  float animationDuration = 0.35f;
  UIAnimation::Style animationStyle = UIAnimation::Style::EaseOut;
  engine::AnimationCurve animationCurve = engine::AnimationCurve::EaseInOut();
  engine::Event<> onTransition;  // after every transition
};

class Screen : public engine::ComponentOf<Screen, AdjustLayoutForSafeArea> {
 public:
  static constexpr const char* kTypeName = "Screen";
  Screen() = default;
  Screen(const Screen& o) : ComponentOf(o), id(o.id), showTransition(o.showTransition), hideTransition(o.hideTransition) {}

  std::string id;
  TransitionInfo showTransition;
  TransitionInfo hideTransition;

  virtual void Initialize() {}
  virtual void Show(bool back, bool immediate);
  virtual void Hide(bool back, bool immediate);

  void RemapRefs(const engine::RefMap& map) override {
    showTransition.onTransition.Remap(map);
    hideTransition.onTransition.Remap(map);
  }
  void OnDestroyed() override;

 protected:
  void SetVisible(bool visible);

 private:
  void Transition(TransitionInfo& info, bool back, bool immediate, bool show);
  void SetBannerVisibility();
  void StopWaitingForAds();
  int transition_ = 0;      // the serial of the transition under way
  int adsListener_ = 0;
};

}  // namespace Tavolin
