// The banner-strip split of a screen: content and strip stacked, the strip first or last.
#include "engine/ui/banner_strip.h"

#include <gtest/gtest.h>

#include "engine/testing/test_app.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

// The parameter says whether the strip goes on top, so the same checks run for both edges.
class BannerStripTest : public ::testing::TestWithParam<bool> {
 protected:
  BannerStripTest() {
    app.runtime().scenes().Register("S", [](Runtime&, SceneObject& root) {
      auto& canvas = root.AddChild("Canvas");
      canvas.AddComponent<Canvas>();
      canvas.rect().Stretch();
      auto& screen = canvas.AddChild("Screen");
      screen.rect().Stretch();
      // Two children with different names, so that a change of order during the move would show.
      screen.AddChild("Title");
      screen.AddChild("Body");
    });
    app.runtime().LoadSceneNow("S");
  }
  engine::testing::TestApp app;
};

TEST_P(BannerStripTest, ChildrenMoveInOrderIntoTheContentAndTheStripTakesItsEdge) {
  const bool onTop = GetParam();
  SceneObject& screen = *app.Find("Canvas/Screen");
  // 1790 and 130 add up to the 1920 screen height, so the layout has no spare height to hand out
  // and both parts should keep their preferred size.
  BannerStripSplit split = SplitForBannerStrip(screen, 1790, 130, onTop, Color(0, 0, 0, 0.15f));
  ASSERT_TRUE(split.content && split.strip);
  EXPECT_EQ(split.content->name(), "screen_content");
  EXPECT_EQ(split.strip->name(), "ad_placement");
  // Title and Body must no longer be direct children; just the two new objects remain.
  ASSERT_EQ(screen.ChildCount(), 2u);
  EXPECT_EQ(screen.Child(onTop ? 0 : 1), split.strip);
  ASSERT_EQ(split.content->ChildCount(), 2u);
  EXPECT_EQ(split.content->Child(0)->name(), "Title");
  EXPECT_EQ(split.content->Child(1)->name(), "Body");
  EXPECT_EQ(split.strip->GetComponent<Image>()->color, Color(0, 0, 0, 0.15f));
  app.Frame();  // the layout pass stacks them
  RectF content = split.content->rect().WorldRect(), strip = split.strip->rect().WorldRect();
  EXPECT_NEAR(content.height, 1790, 0.5f);
  EXPECT_NEAR(strip.height, 130, 0.5f);
  // The split gives the strip no width, so 1080 can only come from the layout stretching it across
  // the screen.
  EXPECT_NEAR(strip.width, 1080, 0.5f);
  // World y grows upwards: a strip on top starts at 1790, one at the bottom at 0.
  if (onTop) EXPECT_NEAR(strip.y, 1920 - 130, 0.5f);
  else EXPECT_NEAR(strip.y, 0, 0.5f);
}

// Bool() supplies false and true, the bottom case and the top case.
INSTANTIATE_TEST_SUITE_P(TopAndBottom, BannerStripTest, ::testing::Bool());

}  // namespace
}  // namespace engine
