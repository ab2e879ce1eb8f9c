#pragma once
// The scene's interstitial advertisement as a timed-game controller uses it: requested when
// the scene starts, shown at most once, just before an end panel opens. The scene builder gives
// the controller one (the ads layer's, see ads_interstitial.h); without one the game simply
// shows no advertisement.
#include <memory>

namespace engine {
class Component;
}

namespace TimedGame {

class InterstitialSlot {
 public:
  virtual ~InterstitialSlot() = default;
  // Drops a held advertisement and loads a new one (again after each one closes).
  virtual void RequestInterstitial(engine::Component& owner) = 0;
  // An advertisement is loaded and can be shown now.
  virtual bool IsReady() const = 0;
  virtual void Show() = 0;
  // A slot of the same kind that holds no advertisement yet: what a copied controller gets.
  virtual std::unique_ptr<InterstitialSlot> Fresh() const = 0;
};

// The controller's slot. Owned by one controller only: a copy (a copied controller) gets a
// fresh slot of the same kind, so two controllers never share, show or reload one ad.
class InterstitialHolder {
 public:
  InterstitialHolder() = default;
  explicit InterstitialHolder(std::unique_ptr<InterstitialSlot> slot) : slot_(std::move(slot)) {}
  InterstitialHolder(const InterstitialHolder& other) : slot_(other.slot_ ? other.slot_->Fresh() : nullptr) {}
  InterstitialHolder& operator=(const InterstitialHolder& other) {
    if (this != &other) slot_ = other.slot_ ? other.slot_->Fresh() : nullptr;
    return *this;
  }
  InterstitialHolder(InterstitialHolder&&) = default;
  InterstitialHolder& operator=(InterstitialHolder&&) = default;

  explicit operator bool() const { return slot_ != nullptr; }
  InterstitialSlot* get() const { return slot_.get(); }
  InterstitialSlot* operator->() const { return slot_.get(); }

 private:
  std::unique_ptr<InterstitialSlot> slot_;
};

}  // namespace TimedGame
