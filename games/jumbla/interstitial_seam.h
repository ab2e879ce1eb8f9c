#pragma once
// The scene's interstitial advertisement as a game controller uses it: requested when the
// scene starts, shown at most once, just before an end panel opens. The scene builder gives
// the controller one (the ads layer's, see jumbla_interstitial.h); without one the game
// simply shows no advertisement.
namespace engine {
class Component;
}

namespace Jumbla {

class InterstitialSlot {
 public:
  virtual ~InterstitialSlot() = default;
  // Drops a held advertisement and loads a new one (again after each one closes).
  virtual void RequestInterstitial(engine::Component& owner) = 0;
  // An advertisement is loaded and can be shown now.
  virtual bool IsReady() const = 0;
  virtual void Show() = 0;
};

}  // namespace Jumbla
