/*
 * Adapts GameInterstitial to the InterstitialSlot interface, so callers need not include the ads
 * header.
 */
#include "games/jumbla/jumbla_interstitial.h"

#include "games/ads/game_interstitial.h"

namespace Jumbla {
namespace {
class AdsInterstitial : public InterstitialSlot {
 public:
  void RequestInterstitial(engine::Component& owner) override { ad_.RequestInterstitial(owner); }
  bool IsReady() const override { return ad_.IsReady(); }
  void Show() override { ad_.ShowIfReady(); }

 private:
  // Held by value, so request and show must go through the same slot.
  GameInterstitial ad_{kInterstitialUnitSetting};
};
}  // namespace

std::shared_ptr<InterstitialSlot> MakeAdsInterstitial() { return std::make_shared<AdsInterstitial>(); }

}  // namespace Jumbla
