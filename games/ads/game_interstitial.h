#pragma once
// The interstitial of a game scene (scramble, matching): loaded when the scene starts, shown
// at most once, when the game ends, if it is ready by then. A game controller keeps one as
// its `_interstitialAd` and calls RequestInterstitial from its start-up:
//
//   GameInterstitial _interstitialAd{"jumbla_interstitial_unit"};
//   void OnStart() override { _interstitialAd.RequestInterstitial(*this); }
//   ... at the end:  _interstitialAd.ShowIfReady();  then open the end panel.
//
// Load results and ad events reach the owner's main thread; they are dropped once the owner
// is gone.
#include <memory>
#include <string>

#include "engine/ads/full_screen_ad_slot.h"
#include "engine/ads/interstitial_ad.h"

class GameInterstitial {
 public:
  // `unitSettingKey`: the app setting holding the game's interstitial unit identifier.
  explicit GameInterstitial(std::string unitSettingKey);
  // A copy (a copied controller) starts without an ad.
  GameInterstitial(const GameInterstitial& other);
  GameInterstitial& operator=(const GameInterstitial&) = delete;
  ~GameInterstitial() = default;

  // The unit identifier; read from the setting at the first request when empty.
  std::string unitId;

  // Releases a held interstitial and loads a new one for `owner`'s game.
  void RequestInterstitial(engine::Component& owner);
  // Held and the layer says it can be shown.
  bool IsReady() const;
  // Shows the held interstitial when it is ready; true when it started.
  bool ShowIfReady();
  const std::shared_ptr<engine::ads::InterstitialAd>& held() const { return slot_.held(); }

 private:
  void SetHandlers();
  std::string unitSettingKey_;
  engine::ads::FullScreenAdSlot<engine::ads::InterstitialAd> slot_;
};
