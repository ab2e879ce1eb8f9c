// Keeping one full-screen ad loaded: answers on the main thread, stale answers released, a new
// ad asked for after every showing, nothing delivered to an owner that has gone.
#include "engine/ads/full_screen_ad_slot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/ads_test_support.h"
#include "engine/ads/interstitial_ad.h"
#include "engine/core/scene_object.h"

namespace engine::ads {
namespace {

constexpr const char* kUnit = "test/interstitial";

// A component whose slot handlers write each step to a log, so a test can compare the whole order
// of calls.
class Owner : public ComponentOf<Owner> {
 public:
  static constexpr const char* kTypeName = "Owner";
  FullScreenAdSlot<InterstitialAd> slot;
  // Kept by the test too, so what reaches the handlers can be read after the owner has gone.
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  // Must stay declared after log: members are initialised in declaration order, and this reference
  // binds to the vector log points to.
  std::vector<std::string>& events = *log;
  void OnCreated() override {
    // The handlers capture the shared pointer and not the component, so the log stays valid after
    // the owner is destroyed.
    auto l = log;
    slot.handlers.onLoading = [l] { l->push_back("loading"); };
    slot.handlers.onLoadFailed = [l](const std::optional<AdError>& e) {
      l->push_back(e ? "failed:" + e->GetMessage() : "failed");
    };
    slot.handlers.onLoaded = [l](InterstitialAd&) { l->push_back("loaded"); };
    slot.handlers.onShowEnded = [l](const AdError* f) { l->push_back(f ? "show-failed" : "closed"); };
    slot.handlers.afterShowEnded = [l] { l->push_back("after"); };
  }
};

// Start fills in layer and owner, so each test calls it before touching either.
class FullScreenAdSlotTest : public ::testing::Test {
 protected:
  // A non-zero delay leaves time to act while an answer is still on its way.
  void Start(double loadDelay = 0) {
    auto s = testing::InstantSettings();
    s.defaults.loadDelay = loadDelay;
    layer = &MobileAds::Install(app.runtime(), s);
    owner = &app.runtime().CreateObject("Owner").AddComponent<Owner>();
  }
  engine::testing::TestApp app;
  MobileAds* layer = nullptr;
  Owner* owner = nullptr;
};

TEST_F(FullScreenAdSlotTest, LoadsAndAfterEachShowingAsksForTheNext) {
  Start();
  owner->slot.Load(*owner, kUnit);
  EXPECT_FALSE(owner->slot.IsReady());  // the answer comes on a later frame
  testing::Settle(app);
  ASSERT_TRUE(owner->slot.IsReady());
  auto first = owner->slot.held();
  first->Show();
  app.RunFor(1.1f);
  testing::Settle(app);
  // Load released the shown ad when asking for the next; the test's own pointer keeps the object
  // alive for this check.
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_EQ(layer->LoadRequests(kUnit), 2);
  EXPECT_TRUE(owner->slot.IsReady());
  EXPECT_NE(owner->slot.held(), first);
  // ShowEnded calls Load between its two handlers, which puts the second "loading" between
  // "closed" and "after"; the new ad's answer comes later still.
  EXPECT_EQ(owner->events, (std::vector<std::string>{"loading", "loaded", "closed", "loading", "after", "loaded"}));
}

TEST_F(FullScreenAdSlotTest, FailureToOpenAlsoAsksForTheNext) {
  Start();
  owner->slot.Load(*owner, kUnit);
  testing::Settle(app);
  // DecideShow takes a queued outcome before it rolls, so this show fails whatever the failure
  // rate is.
  layer->ForceNextShow(kUnit, ShowOutcome::FailToOpen);
  owner->slot.held()->Show();
  testing::Settle(app);
  EXPECT_EQ(layer->LoadRequests(kUnit), 2);
  EXPECT_EQ(owner->events, (std::vector<std::string>{"loading", "loaded", "show-failed", "loading", "after", "loaded"}));
}

TEST_F(FullScreenAdSlotTest, FailedLoadHoldsNothingAndIsNotRetried) {
  Start();
  layer->ForceNextLoad(kUnit, LoadOutcome::NoFill);
  owner->slot.Load(*owner, kUnit);
  testing::Settle(app);
  // Extra time in which a retry would raise the request count above 1.
  app.RunFor(3);
  testing::Settle(app);
  EXPECT_FALSE(owner->slot.held());
  EXPECT_EQ(layer->LoadRequests(kUnit), 1);
  ASSERT_EQ(owner->events.size(), 2u);
  // Tests only that the entry starts with "failed", so the message may change.
  EXPECT_EQ(owner->events[1].rfind("failed", 0), 0u);
}

TEST_F(FullScreenAdSlotTest, OnlyTheNewestRequestIsHeld) {
  Start(1);
  owner->slot.Load(*owner, kUnit);
  // Each Load raises the generation twice, once in Release and once itself: the first request
  // carries 2, the second 4. The first answer no longer matches 4, so its ad is destroyed without
  // a "loaded" entry.
  owner->slot.Load(*owner, kUnit);
  app.RunFor(1.5f);
  testing::Settle(app);
  EXPECT_EQ(layer->LoadRequests(kUnit), 2);
  EXPECT_EQ(owner->events, (std::vector<std::string>{"loading", "loading", "loaded"}));
  EXPECT_TRUE(owner->slot.IsReady());
}

TEST_F(FullScreenAdSlotTest, AnswerForAnOwnerThatHasGoneIsDropped) {
  Start(1);
  owner->slot.Load(*owner, kUnit);
  // Taken first, since owner must not be followed once its object is destroyed.
  auto events = owner->log;
  app.runtime().Destroy(owner->object());
  app.Frame();
  app.RunFor(1.5f);
  testing::Settle(app);  // the answer arrives now, for no one
  EXPECT_EQ(*events, (std::vector<std::string>{"loading"}));  // no "loaded": it was dropped
}

TEST_F(FullScreenAdSlotTest, CopyStartsEmptyAndReleaseDropsAnAnswerOnItsWay) {
  Start(1);
  owner->slot.Load(*owner, kUnit);
  FullScreenAdSlot<InterstitialAd> copy(owner->slot);
  EXPECT_FALSE(copy.held());
  // Moves the generation from 2 to 3, so the pending answer, which carries 2, is dropped. The copy
  // made no request, hence the single "loading".
  owner->slot.Release();
  app.RunFor(1.5f);
  testing::Settle(app);
  EXPECT_FALSE(owner->slot.held());
  EXPECT_EQ(owner->events, (std::vector<std::string>{"loading"}));
}

}  // namespace
}  // namespace engine::ads
