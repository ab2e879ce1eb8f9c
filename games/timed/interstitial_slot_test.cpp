// A controller's interstitial is its own: copying the holder (as copying a controller does)
// gives a fresh slot of the same kind, never a second handle on the same ad.
#include "games/timed/interstitial_slot.h"

#include <gtest/gtest.h>

#include "games/timed/fake_interstitial.h"

namespace TimedGame {
namespace {
using testing::FakeAdRecord;
using testing::FakeInterstitial;

TEST(InterstitialHolder, ACopyGetsAFreshSlotOfTheSameKind) {
  auto record = std::make_shared<FakeAdRecord>();
  record->ready = true;
  InterstitialHolder original(std::make_unique<FakeInterstitial>(record));
  InterstitialHolder copy(original);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), original.get());
  auto* fake = dynamic_cast<FakeInterstitial*>(copy.get());
  ASSERT_NE(fake, nullptr);
  EXPECT_NE(fake->record(), record);
  EXPECT_FALSE(copy->IsReady()) << "the copy holds no ad yet";
  copy->Show();
  EXPECT_EQ(record->shown, 0) << "showing the copy's ad leaves the original's alone";

  InterstitialHolder assigned;
  assigned = original;
  EXPECT_NE(assigned.get(), original.get());
  EXPECT_TRUE(original->IsReady());
}

TEST(InterstitialHolder, AnEmptyHolderCopiesEmpty) {
  InterstitialHolder none;
  InterstitialHolder copy(none);
  EXPECT_FALSE(copy);
}

}  // namespace
}  // namespace TimedGame
