// Rectangle maths: anchors, pivot, offsets, stretch, scale and rotation, canvas scaling.
#include <gtest/gtest.h>

#include "engine/testing/test_app.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"

using namespace engine;

namespace {

// The tolerance of a thousandth of a unit absorbs float rounding from the chained transforms.
void ExpectRect(const RectF& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

// Builds a canvas that fills the default 1080 by 1920 screen, a centred panel and a child that
// each test lays out itself. The panel's lower-left corner is at (540 - 500, 960 - 400) = (40,
// 560), the base of the sums in the expectations.
class UiRectTest : public ::testing::Test {
 protected:
  engine::testing::TestApp app;
  SceneObject* panel = nullptr;  // 1000 x 800 at the canvas centre
  SceneObject* child = nullptr;
  void SetUp() override {
    SceneObject& canvas = app.runtime().CreateObject("Canvas");
    canvas.rect().Stretch();
    panel = &canvas.AddChild("Panel");
    panel->rect().Place({0.5f, 0.5f}, {0, 0}, {1000, 800});
    child = &panel->AddChild("Child");
  }
};

TEST_F(UiRectTest, RootsFillTheCanvasAndChildrenSitAtTheirAnchors) {
  ExpectRect(panel->parent()->rect().WorldRect(), 0, 0, 1080, 1920);
  ExpectRect(panel->rect().WorldRect(), 40, 560, 1000, 800);
  child->rect().Place({1, 1}, {-10, -20}, {100, 50});  // top-right corner, pivot there too
  ExpectRect(child->rect().WorldRect(), 40 + 1000 - 10 - 100, 560 + 800 - 20 - 50, 100, 50);
  child->rect().Place({0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 50});  // centred on the lower-left corner
  ExpectRect(child->rect().WorldRect(), 40 - 50, 560 - 25, 100, 50);
}

TEST_F(UiRectTest, LocalRectangleIsRelativeToThePivot) {
  child->rect().Place({0.5f, 0.5f}, {0.25f, 1}, {0, 0}, {200, 100});
  // The pivot is a quarter of the way across and at the top, so the corner lies at -0.25 * 200 =
  // -50 and -1 * 100 = -100.
  ExpectRect(child->rect().rectLocal(), -50, -100, 200, 100);
  EXPECT_EQ(child->rect().size(), (Vec2{200, 100}));
}

TEST_F(UiRectTest, StretchWithInsetsFollowsTheParent) {
  child->rect().Stretch(10, 20, 30, 40);
  // The insets come off both sides: the width is 1000 - 10 - 30 = 960 and the height 800 - 20 - 40
  // = 740.
  ExpectRect(child->rect().WorldRect(), 50, 580, 960, 740);
  // The child is not touched again. The panel's corner moves to (540 - 250, 960 - 200) = (290,
  // 760), and the child must follow because it is computed on demand.
  panel->rect().sizeDelta = {500, 400};
  ExpectRect(child->rect().WorldRect(), 290 + 10, 760 + 20, 460, 340);
  EXPECT_EQ(child->rect().offsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(child->rect().offsetMax(), (Vec2{-30, -40}));
}

TEST_F(UiRectTest, OffsetSettersMoveOneCornerAndKeepTheOther) {
  struct Case {
    Vec2 pivot;
    Vec2 anchorMin, anchorMax;
  };
  // Covers anchors that are together, fully apart, apart on one axis, and uneven with an
  // off-centre pivot, since the setters weigh the shift by the pivot.
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {{0, 0}, {0, 0}, {1, 1}},
      {{1, 1}, {0, 1}, {1, 1}},
      {{0.2f, 0.7f}, {0.1f, 0.3f}, {0.6f, 0.9f}},
  };
  for (const Case& c : cases) {
    UiRect& r = child->rect();
    r.pivot = c.pivot;
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.anchoredPosition = {7, -3};
    r.sizeDelta = {120, 60};
    RectF before = r.WorldRect();
    r.SetOffsetMax({25, 35});
    EXPECT_NEAR(r.offsetMax().x, 25, 1e-3f);
    EXPECT_NEAR(r.offsetMax().y, 35, 1e-3f);
    RectF after = r.WorldRect();
    EXPECT_NEAR(after.x, before.x, 1e-3f) << "lower-left corner kept";
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    // Taken after the first setter, because that one has moved the upper-right corner which the
    // second must keep.
    Vec2 max = after.max();
    r.SetOffsetMin({-15, 5});
    EXPECT_NEAR(r.offsetMin().x, -15, 1e-3f);
    EXPECT_NEAR(r.offsetMin().y, 5, 1e-3f);
    EXPECT_NEAR(r.WorldRect().xMax(), max.x, 1e-3f) << "upper-right corner kept";
    EXPECT_NEAR(r.WorldRect().yMax(), max.y, 1e-3f);
  }
}

TEST_F(UiRectTest, SetSizeAccountsForStretchedAnchors) {
  UiRect& r = child->rect();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 0};
  r.SetSize({300, 90});
  EXPECT_EQ(r.size(), (Vec2{300, 90}));
  // The anchors span the panel's whole width but none of its height, so x is 300 - 1000 = -700
  // while y stays at 90.
  EXPECT_EQ(r.sizeDelta, (Vec2{-700, 90}));
}

TEST_F(UiRectTest, ScaleAndRotationTurnAboutThePivot) {
  UiRect& r = child->rect();
  r.Place({0.5f, 0.5f}, {0, 0}, {200, 100});
  r.localScale = {2, 2, 1};
  // The pivot is in the centre, so doubling the scale grows the rectangle evenly around (540,
  // 960).
  ExpectRect(r.WorldRect(), 540 - 200, 960 - 100, 400, 200);
  r.localScale = {1, 1, 1};
  r.rotation = 90;
  // A quarter turn swaps the extents of the bounding box: 200 by 100 becomes 100 by 200.
  ExpectRect(r.WorldRect(), 540 - 50, 960 - 100, 100, 200);
  Vec2 local;
  // A point right of the centre on screen lies "below" it in the turned rectangle.
  ASSERT_TRUE(r.ScreenToLocalPoint({540 + 30, 960}, local));
  EXPECT_NEAR(local.x, 0, 1e-3f);
  // At 90 degrees the local point (0, -30) maps to (30, 0) from the pivot, which is the point
  // asked for.
  EXPECT_NEAR(local.y, -30, 1e-3f);
}

TEST_F(UiRectTest, ScreenRectFollowsTheCanvasScale) {
  app.runtime().screen().width = 540;
  app.runtime().screen().height = 960;
  // Both sides are half the reference, so both logarithms are -1 and the result is 0.5 at any
  // blend.
  EXPECT_FLOAT_EQ(app.runtime().screen().CanvasScale(), 0.5f);
  ExpectRect(panel->rect().ScreenRect(), 20, 280, 500, 400);
  Vec2 local;
  // Dividing (320, 380) by the scale of 0.5 gives the canvas point (640, 760), which is 100 right
  // of and 200 below the panel's centre.
  ASSERT_TRUE(panel->rect().ScreenToLocalPoint({270 + 50, 480 - 100}, local));
  EXPECT_NEAR(local.x, 100, 1e-3f);
  EXPECT_NEAR(local.y, -200, 1e-3f);
}

// A phone's screen is narrower than the reference: the reference width still fits across it (the
// average of the width's and the height's scales would push rows past both edges); a wider one
// keeps the average.
TEST_F(UiRectTest, TheCanvasScaleNeverPutsTheReferenceWidthPastTheScreen) {
  struct Case {
    int width, height;
    float scale;
  };
  // In the first and third case the height ratio is the larger one, so the average would exceed
  // the width ratio and is capped to it. The square screen has ratios 1 and 0.5625, whose even
  // blend is 0.75, under the cap.
  const Case cases[] = {{780, 1688, 780.f / 1080}, {1080, 1920, 1}, {1170, 2532, 1170.f / 1080},
                        {1080, 1080, std::sqrt(1080.f / 1920)}};
  for (const Case& c : cases) {
    app.runtime().screen().width = c.width;
    app.runtime().screen().height = c.height;
    EXPECT_NEAR(app.runtime().screen().CanvasScale(), c.scale, 1e-5f) << c.width << "x" << c.height;
    EXPECT_GE(app.runtime().screen().CanvasSize().x, 1080.f - 1e-2f);
  }
}

TEST_F(UiRectTest, ADegenerateScaleHasNoLocalPoint) {
  // A zero x scale makes the determinant zero, so no screen point has a single local counterpart.
  child->rect().localScale = {0, 1, 1};
  Vec2 local;
  EXPECT_FALSE(child->rect().ScreenToLocalPoint({10, 10}, local));
}

}  // namespace

namespace {
// Moving an object to a parent elsewhere keeps it where the player sees it.
TEST_F(UiRectTest, ReparentingKeepsThePivotWhereItIsOnScreen) {
  SceneObject& other = panel->parent()->AddChild("Other");
  other.rect().Place({0, 0}, {0, 0}, {200, 200});
  // Scale and rotation on the new parent make the test depend on the full inverse, as a plain
  // shift between the parents would not be enough.
  other.rect().localScale = {2, 2, 1};
  other.rect().rotation = 90;
  child->rect().Place({1, 1}, {-10, -20}, {100, 50});
  const Vec2 before = child->rect().LocalToWorldPoint({0, 0});
  // The pivot is at (1030, 1340) on the canvas, which is (670, -515) in the new parent. Its
  // upper-right anchor is at (200, 200), so the anchored position becomes (470, -715).
  SetParentKeepingPlace(*child, other);
  EXPECT_EQ(child->parent(), &other);
  const Vec2 after = child->rect().LocalToWorldPoint({0, 0});
  EXPECT_NEAR(after.x, before.x, 1e-2f);
  EXPECT_NEAR(after.y, before.y, 1e-2f);
  // A plain move keeps the local layout instead, and so lands elsewhere.
  SceneObject& third = panel->parent()->AddChild("Third");
  third.rect().Place({0, 0}, {0, 0}, {10, 10});
  child->SetParent(third);
  EXPECT_GT(std::abs(child->rect().LocalToWorldPoint({0, 0}).x - before.x), 1.f);
}
}  // namespace
