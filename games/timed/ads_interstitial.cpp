/*
 * Lets a timed-game controller use the ads layer's interstitial by forwarding the slot's calls to
 * it.
 */
#include "games/timed/ads_interstitial.h"

#include "games/ads/game_interstitial.h"

namespace TimedGame {
namespace {
class AdsInterstitial : public InterstitialSlot {
 public:
  // Members initialise in declaration order, so key_ is copied before the string is moved into
  // ad_.
  explicit AdsInterstitial(std::string unitSettingKey) : key_(unitSettingKey), ad_(std::move(unitSettingKey)) {}

  void RequestInterstitial(engine::Component& owner) override { ad_.RequestInterstitial(owner); }
  bool IsReady() const override { return ad_.IsReady(); }
  void Show() override { ad_.ShowIfReady(); }
  // Only the key is passed on, so the new slot holds no ad.
  std::unique_ptr<InterstitialSlot> Fresh() const override { return std::make_unique<AdsInterstitial>(key_); }

 private:
  std::string key_;
  GameInterstitial ad_;
};
}  // namespace

std::unique_ptr<InterstitialSlot> MakeAdsInterstitial(std::string unitSettingKey) {
  return std::make_unique<AdsInterstitial>(std::move(unitSettingKey));
}

}  // namespace TimedGame
