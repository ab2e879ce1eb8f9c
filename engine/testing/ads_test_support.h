#pragma once
// Helpers for tests of the ads layer and of its users: settings that answer at once, and a
// way to let the ads thread and the main thread finish what is under way.
#include "engine/ads/ads_settings.h"
#include "engine/ads/mobile_ads.h"
#include "engine/testing/test_app.h"

namespace engine::ads::testing {

// Every load fills after no delay, nothing fails to open, full-screen ads last one second.
inline AdsSettings InstantSettings() {
  AdsSettings s;
  s.defaults.fillRate = 1;
  s.defaults.loadDelay = 0;
  s.defaults.failureRate = 0;
  s.adDuration = 1;
  return s;
}

// Lets the ads thread deliver everything that is due, then runs frames so the main thread
// runs what was handed to it (answers may lead to new requests, hence a few rounds). A
// runtime without an ads layer just runs the frames: settling never creates one.
inline void Settle(HeadlessApp& app, int rounds = 3) {
  for (int i = 0; i < rounds; ++i) {
    if (MobileAds* ads = MobileAds::Find(app.runtime())) ads->WaitIdle();
    app.Frame();
  }
}

}  // namespace engine::ads::testing
