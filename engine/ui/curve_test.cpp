// Keyframed curves and the frame-time step of one animated value.
#include "engine/ui/curve.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/test_app.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/property_animation.h"

namespace engine {
namespace {

TEST(AnimationCurve, HoldsTheEndsAndPassesThroughEveryKey) {
  // Sorting must happen before the end checks in Evaluate make sense: unsorted, the front key
  // would be the one at time 1.
  AnimationCurve overshoot({{1, 1, 0, 0}, {0, 0, 0, 0}, {0.6f, 1.2f, 0, 0}});  // given out of order
  EXPECT_FLOAT_EQ(overshoot.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(overshoot.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(overshoot.Evaluate(0.6f), 1.2f);
  EXPECT_FLOAT_EQ(overshoot.Evaluate(1), 1);
  EXPECT_FLOAT_EQ(overshoot.Evaluate(2), 1);
  // 0.8 is midway between the keys at 0.6 and 1; with flat slopes that gives (1.2 + 1) / 2 = 1.1.
  EXPECT_GT(overshoot.Evaluate(0.8f), 1);  // between the overshoot and the end
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  EXPECT_FLOAT_EQ(AnimationCurve({{0.3f, 7, 0, 0}}).Evaluate(0.9f), 7);
}

TEST(AnimationCurve, SlopesShapeTheWayBetweenKeys) {
  AnimationCurve linear = AnimationCurve::Linear();
  AnimationCurve eased = AnimationCurve::EaseInOut();
  // When both slopes equal the rise over the run, the cubic reduces to a straight line.
  for (float t : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}) EXPECT_NEAR(linear.Evaluate(t), t, 1e-5f) << t;
  // Flat ends give 3s² - 2s³, so 0.1 maps to 0.028 and 0.9 to 0.972.
  EXPECT_LT(eased.Evaluate(0.1f), 0.1f);  // flat start
  EXPECT_GT(eased.Evaluate(0.9f), 0.9f);  // flat end
  EXPECT_NEAR(eased.Evaluate(0.5f), 0.5f, 1e-5f);
  AnimationCurve added;
  added.AddKey({1, 10, 10, 10});
  // Added after the later key but must sort before it. Slope 10 matches the rise from 0 to 10 over
  // one second, so halfway is 5.
  added.AddKey({0, 0, 10, 10});
  EXPECT_NEAR(added.Evaluate(0.5f), 5, 1e-4f);
}

class PropertyAnimationTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so every one starts with a fresh app and item.
  void SetUp() override {
    item = &app.runtime().CreateObject("Item");
    item->rect().Place({0.5f, 0.5f}, {0, 0}, {100, 100});
  }
  testing::TestApp app;
  SceneObject* item = nullptr;
};

TEST_F(PropertyAnimationTest, StepsEaseTheValueAndReportTheEnd) {
  PropertyAnimation a;
  a.property = UiProperty::AnchoredX;
  a.from = 0;
  a.to = 100;
  a.duration = 1;
  a.ease = EaseIn;
  EXPECT_FALSE(a.Step(*item, 0.5f));
  // The ease in is cubic here: 0.5 cubed is 0.125, times 100.
  EXPECT_FLOAT_EQ(item->rect().anchoredPosition.x, 12.5f);
  // The steps add up to 1.25 s against a duration of 1, so this one reports the end and the value
  // stops at 100.
  EXPECT_TRUE(a.Step(*item, 0.75f));
  EXPECT_FLOAT_EQ(item->rect().anchoredPosition.x, 100);  // never past the end
}

TEST_F(PropertyAnimationTest, ZeroDurationJumpsToTheEnd) {
  PropertyAnimation a;
  a.property = UiProperty::Width;
  a.from = 10;
  a.to = 40;
  // Duration is left at its default, and even a step of no time finishes the animation.
  EXPECT_TRUE(a.Step(*item, 0));
  EXPECT_FLOAT_EQ(item->rect().sizeDelta.x, 40);
}

TEST_F(PropertyAnimationTest, CurrentStartSwappedEndsAndMissingParts) {
  PropertyAnimation fade;
  fade.property = UiProperty::GroupAlpha;
  EXPECT_FALSE(fade.TakeCurrentAsStart(*item));  // no group fader
  EXPECT_FALSE(fade.Apply(*item));
  item->AddComponent<GroupFader>().alpha = 0.25f;
  ASSERT_TRUE(fade.TakeCurrentAsStart(*item));
  EXPECT_FLOAT_EQ(fade.from, 0.25f);
  fade.SwapEnds();
  // fade.to was never set, so the 1 swapped into from is its default.
  EXPECT_FLOAT_EQ(fade.from, 1);
  EXPECT_FLOAT_EQ(fade.to, 0.25f);

  PropertyAnimation tint;
  tint.colour = UiColour::Graphic;
  tint.toColour = {1, 0, 0, 1};
  tint.duration = 2;
  EXPECT_FALSE(tint.Apply(*item));  // no drawable
  auto& image = item->AddComponent<Image>();
  image.color = {0, 0, 1, 1};
  ASSERT_TRUE(tint.TakeCurrentAsStart(*item));
  // One of two seconds: red is halfway from 0 to 1, and blue halfway from the 1 taken as the start
  // down to 0.
  tint.Step(*item, 1);
  EXPECT_FLOAT_EQ(image.color.r, 0.5f);
  EXPECT_FLOAT_EQ(image.color.b, 0.5f);
}

}  // namespace
}  // namespace engine
