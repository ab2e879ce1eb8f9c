// Pointer routing: presses go to the topmost element that takes input, through faders that
// let input pass, not to clipped-away parts of scroll views; drags go to the nearest handler.
#include <gtest/gtest.h>

#include "engine/testing/test_app.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"

using namespace engine;

namespace {

class PointerRoutingTest : public ::testing::Test {
 protected:
  engine::testing::TestApp app;
  SceneObject* canvas = nullptr;
  void SetUp() override {
    canvas = &app.runtime().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->rect().Stretch();
  }
  // A 400 x 200 button at `pos` from the canvas centre that counts its clicks in `clicks`.
  Button& AddButton(SceneObject& parent, const std::string& name, Vec2 pos, int* clicks) {
    SceneObject& o = parent.AddChild(name);
    o.rect().Place({0.5f, 0.5f}, pos, {400, 200});
    o.AddComponent<Image>();
    auto& b = o.AddComponent<Button>();
    b.onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
};

TEST_F(PointerRoutingTest, APressOverStackedButtonsReachesTheTopOne) {
  int below = 0, above = 0;
  AddButton(*canvas, "Below", {0, 0}, &below);
  AddButton(*canvas, "Above", {100, 0}, &above);  // later sibling: drawn over
  app.Frame();
  ASSERT_TRUE(app.TapAt({540 + 50, 960}));  // where both overlap
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  ASSERT_TRUE(app.TapAt({540 - 150, 960}));  // only the lower one there
  EXPECT_EQ(below, 1);
  EXPECT_EQ(app.runtime().uiEvents().HitTest({540 + 50, 960}), app.Find("Canvas/Above"));
  EXPECT_EQ(app.runtime().uiEvents().HitTest({10, 10}), nullptr);
}

TEST_F(PointerRoutingTest, AHigherSortOrderCanvasComesFirst) {
  int back = 0, front = 0;
  SceneObject& overlay = app.runtime().CreateObject("Overlay");
  overlay.AddComponent<Canvas>().sortOrder = 5;
  overlay.rect().Stretch();
  AddButton(overlay, "Front", {0, 0}, &front);
  AddButton(*canvas, "Back", {0, 0}, &back);  // later in the tree, but under the overlay
  app.Frame();
  app.Tap("Canvas/Back");
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
}

TEST_F(PointerRoutingTest, AFaderThatDoesNotBlockInputLetsPressesThrough) {
  int below = 0, cover = 0;
  AddButton(*canvas, "Below", {0, 0}, &below);
  SceneObject& panel = canvas->AddChild("Panel");
  panel.rect().Stretch();
  panel.AddComponent<Image>();
  auto& fader = panel.AddComponent<GroupFader>();
  AddButton(panel, "Cover", {0, 0}, &cover);
  fader.blocksInput = false;
  app.Frame();
  app.Tap("Canvas/Below");
  EXPECT_EQ(below, 1);
  EXPECT_EQ(cover, 0);
  fader.blocksInput = true;  // now the panel's image stops it, and the cover button takes it
  app.Tap("Canvas/Below");
  EXPECT_EQ(below, 1);
  EXPECT_EQ(cover, 1);
  fader.interactable = false;  // blocks, but its buttons do nothing
  app.Tap("Canvas/Below");
  EXPECT_EQ(below, 1);
  EXPECT_EQ(cover, 1);
}

TEST_F(PointerRoutingTest, ANonInteractableButtonIgnoresPressesAndStillCoversWhatIsBelow) {
  int below = 0, off = 0;
  AddButton(*canvas, "Below", {0, 0}, &below);
  Button& b = AddButton(*canvas, "Off", {0, 0}, &off);
  b.interactable = false;
  app.Frame();
  app.Tap("Canvas/Off");
  EXPECT_EQ(off, 0);
  EXPECT_EQ(below, 0);
  EXPECT_FALSE(b.pressed());
  b.interactable = true;
  app.Tap("Canvas/Off");
  EXPECT_EQ(off, 1);
}

TEST_F(PointerRoutingTest, ReleasingAwayFromThePressedButtonIsNoClick) {
  int clicks = 0, other = 0;
  AddButton(*canvas, "A", {0, 300}, &clicks);
  AddButton(*canvas, "B", {0, -300}, &other);
  app.Frame();
  app.Press("Canvas/A");
  EXPECT_TRUE(app.Find("Canvas/A")->GetComponent<Button>()->pressed());
  app.Release("Canvas/B");
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(other, 0);
  EXPECT_FALSE(app.Find("Canvas/A")->GetComponent<Button>()->pressed());
}

TEST_F(PointerRoutingTest, HiddenAndSwitchedOffGraphicsTakeNoPresses) {
  int below = 0, top = 0;
  AddButton(*canvas, "Below", {0, 0}, &below);
  AddButton(*canvas, "Top", {0, 0}, &top);
  app.Frame();
  app.Find("Canvas/Top")->GetComponent<Image>()->raycastTarget = false;
  app.Tap("Canvas/Below");
  EXPECT_EQ(below, 1);
  app.Find("Canvas/Top")->GetComponent<Image>()->raycastTarget = true;
  app.Find("Canvas/Top")->SetActive(false);
  app.Tap("Canvas/Below");
  EXPECT_EQ(below, 2);
  EXPECT_EQ(top, 0);
}

// A scroll view of 600 x 400 at the canvas centre, holding a 600 x 1600 column of content with
// one button at the content's top and one far below the viewport.
class ScrollRoutingTest : public PointerRoutingTest {
 protected:
  ScrollView* view = nullptr;
  int topClicks = 0, hiddenClicks = 0, behindClicks = 0;
  void SetUp() override {
    PointerRoutingTest::SetUp();
    AddButton(*canvas, "Behind", {0, -300}, &behindClicks);  // under the lower part of the content
    SceneObject& sv = canvas->AddChild("Scroll");
    sv.rect().Place({0.5f, 0.5f}, {0, 0}, {600, 400});
    sv.AddComponent<Image>();
    view = &sv.AddComponent<ScrollView>();
    view->horizontal = false;
    sv.AddComponent<ClipRect>();
    SceneObject& content = sv.AddChild("Content");
    content.rect().anchorMin = {0, 1};
    content.rect().anchorMax = {1, 1};
    content.rect().pivot = {0.5f, 1};
    content.rect().sizeDelta = {0, 1600};
    content.AddComponent<Image>();
    view->content = &content.rect();
    AddButton(content, "Top", {0, 0}, &topClicks).rect().Place({0.5f, 1}, {0, -100}, {400, 150});
    AddButton(content, "Hidden", {0, 0}, &hiddenClicks).rect().Place({0.5f, 1}, {0, -425}, {400, 150});
    app.Frame();
  }
};

TEST_F(ScrollRoutingTest, PressesOutsideTheViewportDoNotReachClippedContent) {
  // "Hidden" lies just below the viewport, over the "Behind" button.
  RectF hidden = app.Find("Canvas/Scroll/Content/Hidden")->rect().ScreenRect();
  EXPECT_LT(hidden.yMax(), 960 - 200);
  app.TapAt(hidden.center());
  EXPECT_EQ(hiddenClicks, 0);
  EXPECT_EQ(app.runtime().uiEvents().HitTest(hidden.center()), app.Find("Canvas/Behind"));
  app.Tap("Canvas/Scroll/Content/Top");
  EXPECT_EQ(topClicks, 1);
}

TEST_F(ScrollRoutingTest, ADragOnTheViewMovesTheContentAndIsNoClick) {
  app.Press("Canvas/Scroll/Content/Top");
  app.DragBy({0, 300}, 6);
  EXPECT_TRUE(view->dragging());
  EXPECT_NEAR(view->contentPosition().y, 300, 0.5f);
  app.Release();
  EXPECT_EQ(topClicks, 0);  // the press became a drag
  EXPECT_FALSE(view->dragging());
  // Scrolled up by 300, the button below the viewport has come into view and takes a tap.
  view->StopMotion();
  view->SetContentPosition({0, 300});
  app.Frame();
  app.Tap("Canvas/Scroll/Content/Hidden");
  EXPECT_EQ(hiddenClicks, 1);
}

}  // namespace

// A fast click (a touchpad tap) presses and releases between two frames; both reach the
// frame as queued events, so it is still a click, and two such clicks are two.
TEST_F(PointerRoutingTest, PressesAndReleasesWithinOneFrameAreClicks) {
  int clicks = 0, other = 0;
  AddButton(*canvas, "Key", {0, 0}, &clicks);
  AddButton(*canvas, "Other", {0, 400}, &other);
  app.Frame();
  const Vec2 key = app.ScreenCenterOf("Canvas/Key");
  const Vec2 elsewhere = app.ScreenCenterOf("Canvas/Other");
  Input& in = app.runtime().input();
  in.SetMousePosition(key);
  in.SetMouseButton(0, true);
  in.SetMouseButton(0, false);
  app.Frame();
  EXPECT_EQ(clicks, 1) << "a press and a release in one frame";
  for (int i = 0; i < 2; ++i) {
    in.SetMouseButton(0, true);
    in.SetMouseButton(0, false);
  }
  app.Frame();
  EXPECT_EQ(clicks, 3) << "two clicks in one frame";
  // A press on one key, a move and a release on another within one frame clicks neither.
  in.SetMouseButton(0, true);
  in.SetMousePosition(elsewhere);
  in.SetMouseButton(0, false);
  app.Frame();
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(other, 0);
  // A touch that begins and ends in one frame.
  in.AddTouchEvent(0, true, key);
  in.AddTouchEvent(0, false, key);
  app.Frame();
  EXPECT_EQ(clicks, 4) << "a short touch";
  ASSERT_TRUE(app.QuickTap("Canvas/Other"));
  EXPECT_EQ(other, 1) << "the driver's one-frame tap";
}
