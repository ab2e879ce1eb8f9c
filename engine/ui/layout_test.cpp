// Layouts: vertical and horizontal stacks, grids, layout elements, preferred sizes of nested
// content and FitToContent, run at once (LayoutPass::Rebuild) or by the frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/test_app.h"
#include "engine/core/scene_object.h"
#include "engine/platform/text_measurer.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_pass.h"
#include "engine/ui/ui_rect.h"

using namespace engine;

namespace {

// Compares the world rectangle, whose origin is the lower-left corner of the canvas with y growing
// upward. A null object ends only this helper, not the calling test.
void ExpectRect(const SceneObject* o, float x, float y, float w, float h) {
  ASSERT_NE(o, nullptr);
  RectF r = o->rect().WorldRect();
  EXPECT_NEAR(r.x, x, 0.01f) << o->name();
  EXPECT_NEAR(r.y, y, 0.01f) << o->name();
  EXPECT_NEAR(r.width, w, 0.01f) << o->name();
  EXPECT_NEAR(r.height, h, 0.01f) << o->name();
}

class LayoutTest : public ::testing::Test {
 protected:
  engine::testing::TestApp app;
  SceneObject* screen = nullptr;  // the whole 1080 x 1920 canvas
  void SetUp() override {
    screen = &app.runtime().CreateObject("Screen");
    screen->rect().Stretch();
  }
  // Sets only the preferred height. Minimum, flexible and width wishes stay at -1, so they count
  // as not set and the block has no width of its own to ask for.
  SceneObject& Block(SceneObject& parent, const std::string& name, float preferredHeight) {
    SceneObject& o = parent.AddChild(name);
    o.AddComponent<LayoutElement>().preferredHeight = preferredHeight;
    return o;
  }
  // Children fill the width but keep their preferred heights, since space left over vertically is
  // not shared out.
  VerticalLayout& StackWithBannerFlags(SceneObject& o) {
    auto& v = o.AddComponent<VerticalLayout>();
    v.controlChildWidth = true;
    v.controlChildHeight = true;
    v.childForceExpandWidth = true;
    v.childForceExpandHeight = false;
    return v;
  }
};

// The two heights fill the canvas exactly: 1790 + 130 = 1920. With the content first it spans y
// 130 to 1920 above the strip at 0; with the strip first, the strip starts at 1920 - 130 = 1790
// and the content at 0.
TEST_F(LayoutTest, ScreenContentAndBannerStripStackEitherWay) {
  struct Case {
    bool stripFirst;
    float contentY, stripY;
  };
  for (Case c : {Case{false, 130, 0}, Case{true, 0, 1790}}) {
    SceneObject& s = screen->AddChild("Stack");
    s.rect().Stretch();
    SceneObject& content = Block(s, "screen_content", 1790);
    SceneObject& strip = Block(s, "ad_placement", 130);
    if (c.stripFirst) strip.MoveFirst();
    StackWithBannerFlags(s);
    LayoutPass::Rebuild(s);
    ExpectRect(&content, 0, c.contentY, 1080, 1790);
    ExpectRect(&strip, 0, c.stripY, 1080, 130);
    EXPECT_TRUE(content.rect().drivenByLayout);
    // Both cases stretch a stack over the same screen, so the old one is destroyed and a frame run
    // before the next is built.
    app.runtime().Destroy(s);
    app.Frame();
  }
}

// No Rebuild here: the positions can only come from the pass that the frame itself runs.
TEST_F(LayoutTest, TheFrameRunsTheLayoutAfterUpdates) {
  SceneObject& content = Block(*screen, "content", 1790);
  SceneObject& strip = Block(*screen, "strip", 130);
  StackWithBannerFlags(*screen);
  app.Frame();
  ExpectRect(&content, 0, 130, 1080, 1790);
  strip.SetActive(false);  // left out: the content alone, at the top
  // A plain field write, which tells nobody. The frame pass sees it because it gathers the wishes
  // anew each frame; the block then sits at 1920 - 1000 = 920.
  content.GetComponent<LayoutElement>()->preferredHeight = 1000;
  app.Frame();
  ExpectRect(&content, 0, 920, 1080, 1000);
}

// Runs a change once in its frame update, as game code would.
class ChangeInFrame : public ComponentOf<ChangeInFrame> {
 public:
  static constexpr const char* kTypeName = "ChangeInFrame";
  std::function<void()> change;
  void OnFrame() override {
    // The function is moved out before it runs, so it runs once and stays alive in `run` even if
    // it alters this component. A moved-from std::function has an unspecified value, hence the
    // explicit reset.
    if (auto run = std::move(change)) {
      change = nullptr;
      run();
    }
  }
};

// Lists the object first, then each child's subtree in sibling order, inactive ones included. Two
// lists are equal only if the order and number of objects match as well as the rectangles.
std::vector<RectF> WorldRects(const SceneObject& o) {
  std::vector<RectF> out{o.rect().WorldRect()};
  for (auto& child : o.children()) {
    std::vector<RectF> below = WorldRects(*child);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

// The frame's pass keeps what it found in the tree while the tree stays as it is; after each
// kind of change (between frames or in the frame's updates) it must lay out exactly what a
// pass made from scratch lays out.
TEST_F(LayoutTest, TheFramePassFollowsEveryChangeOfTheTree) {
  using Change = std::function<void(SceneObject& stack, SceneObject& side)>;
  struct Case {
    const char* what;
    Change change;
    Change prepare = nullptr;  // before the frames that make the plan
  };
  // Each change must move at least one rectangle or alter the list from WorldRects, or the check
  // against `before` fails. The stack starts with A, B and C, the side with D and E and no layout.
  const Case cases[] = {
      {"a block added", [this](SceneObject& stack, SceneObject&) { Block(stack, "New", 300); }},
      {"a block moved first", [](SceneObject& stack, SceneObject&) { stack.Child(2)->MoveFirst(); }},
      {"a block moved into the stack", [](SceneObject& stack, SceneObject& side) { side.Child(0)->SetParent(stack); }},
      {"a block deactivated", [](SceneObject& stack, SceneObject&) { stack.Child(0)->SetActive(false); }},
      {"a block destroyed", [this](SceneObject& stack, SceneObject&) { app.runtime().Destroy(*stack.Child(1)); }},
      {"a layout added beside", [](SceneObject&, SceneObject& side) {
         side.AddComponent<VerticalLayout>().childForceExpandHeight = false;
       }},
      {"an inactive layout activated", [](SceneObject&, SceneObject& side) { side.SetActive(true); },
       [](SceneObject&, SceneObject& side) {
         side.AddComponent<VerticalLayout>().childForceExpandHeight = false;
         side.SetActive(false);
       }},
      {"a layout switched on", [](SceneObject&, SceneObject& side) { side.GetComponent<VerticalLayout>()->SetEnabled(true); },
       [](SceneObject&, SceneObject& side) {
         // The disabled layout is already there when the plan is made, so this case covers a
         // component that is planned for but not yet used.
         side.AddComponent<VerticalLayout>().childForceExpandHeight = false;
         side.GetComponent<VerticalLayout>()->SetEnabled(false);
       }},
      {"a block's size wish switched off",
       [](SceneObject& stack, SceneObject&) { stack.Child(0)->GetComponent<LayoutElement>()->SetEnabled(false); }},
      {"a size wish given to a block that had none",
       [](SceneObject& stack, SceneObject&) { stack.Child(2)->AddComponent<LayoutElement>().preferredHeight = 444; }},
      {"the stack made to fit its content", [](SceneObject& stack, SceneObject&) {
         // With both anchors at one point the size is sizeDelta alone. The width stays 540, as
         // only the height is fitted by default, and the height of 10 gives way to 100 + 200 + 0 =
         // 300.
         stack.rect().anchorMin = stack.rect().anchorMax = {0, 1};
         stack.rect().pivot = {0, 1};
         stack.rect().sizeDelta = {540, 10};
         stack.AddComponent<FitToContent>();
       }},
  };
  // Between frames, the change is in place before the next frame starts; in a frame update, it
  // comes after the frame has begun but before its Layout phase. The plan must be renewed in both.
  for (bool inFrame : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (inFrame ? ", in a frame update" : ", between frames"));
      SceneObject& root = screen->AddChild("Root");
      root.rect().Stretch();
      SceneObject& stack = root.AddChild("Stack");
      stack.rect().Stretch(0, 0, 540, 0);
      stack.AddComponent<VerticalLayout>().childForceExpandHeight = false;
      Block(stack, "A", 100);
      Block(stack, "B", 200);
      stack.AddChild("C");  // no wishes of its own
      SceneObject& side = root.AddChild("Side");
      side.rect().Stretch(540, 0, 0, 0);
      // These wishes have no effect until the side gets a layout or a block moves into the stack.
      Block(side, "D", 150);
      Block(side, "E", 250);
      // Added in both modes and before the plan is made, so that adding it is not itself the
      // change that renews the plan.
      auto& changer = root.AddComponent<ChangeInFrame>();
      if (c.prepare) c.prepare(stack, side);
      app.Frames(3);  // the pass has its plan
      const std::vector<RectF> before = WorldRects(root);
      // The stored lambda refers to locals of this loop turn; it runs within the frames just
      // below, while they still exist.
      if (inFrame)
        changer.change = [&] { c.change(stack, side); };
      else
        c.change(stack, side);
      app.Frames(2);  // a destroyed block is gone after the first
      const std::vector<RectF> laidOut = WorldRects(root);
      // Rebuild uses a new pass with no stored plan. If the frame pass had worked from an outdated
      // one, this would move some rectangle and the lists would differ.
      LayoutPass::Rebuild(root);
      EXPECT_EQ(laidOut, WorldRects(root));
      EXPECT_NE(laidOut, before) << "the change moves something";
      app.runtime().Destroy(root);
      app.Frame();
    }
}

// Takes one column through four settings: spare space left at the bottom, left at the top, given
// to one flexible child, and shared by both.
TEST_F(LayoutTest, LeftoverSpaceGoesToFlexibleChildrenOrFollowsTheAlignment) {
  auto& v = screen->AddComponent<VerticalLayout>();
  v.childForceExpandHeight = false;
  v.spacing = 20;
  // In the order left, right, top, bottom: children are 1080 - 10 - 30 = 1040 wide, A's lower edge
  // is at 1920 - 40 - 200 = 1680 and B's at 1680 - 20 - 300 = 1360.
  v.padding = {10, 30, 40, 50};
  SceneObject& a = Block(*screen, "A", 200);
  SceneObject& b = Block(*screen, "B", 300);
  LayoutPass::Rebuild(*screen);
  ExpectRect(&a, 10, 1920 - 40 - 200, 1040, 200);
  ExpectRect(&b, 10, 1920 - 40 - 200 - 20 - 300, 1040, 300);
  // The column now rests on the bottom padding, so B's lower edge is at 50.
  v.childAlignment = TextAnchor::LowerCenter;
  LayoutPass::Rebuild(*screen);
  ExpectRect(&b, 10, 50, 1040, 300);
  // A keeps its 200 and B grows from 300 to 1920 - 40 - 200 - 20 - 50 = 1610.
  b.GetComponent<LayoutElement>()->flexibleHeight = 1;  // b takes what is left
  LayoutPass::Rebuild(*screen);
  ExpectRect(&a, 10, 1920 - 40 - 200, 1040, 200);
  ExpectRect(&b, 10, 50, 1040, 1920 - 40 - 200 - 20 - 50);
  v.childForceExpandHeight = true;  // both share the rest
  // Unset again, so neither child has a flexible wish and the equal split comes from the forced
  // expansion alone.
  b.GetComponent<LayoutElement>()->flexibleHeight = -1;
  LayoutPass::Rebuild(*screen);
  // 1310 is left after padding, spacing and preferred heights; each child gets 655, making A 855
  // and B 955 high.
  float share = (1920 - 40 - 50 - 20 - 500) / 2.f;
  EXPECT_NEAR(a.rect().size().y, 200 + share, 0.01f);
  EXPECT_NEAR(b.rect().size().y, 300 + share, 0.01f);
}

// The minimums add up to 200 and the preferred heights to 400. The box's 300 lies halfway between,
// so each child ends halfway from 100 to 200, at 150.
TEST_F(LayoutTest, TooLittleRoomShrinksChildrenTowardTheirMinimum) {
  SceneObject& box = screen->AddChild("Box");
  box.rect().Place({0.5f, 0.5f}, {0, 0}, {400, 300});
  auto& v = box.AddComponent<VerticalLayout>();
  v.childForceExpandHeight = false;
  for (const char* n : {"A", "B"}) {
    auto& e = box.AddChild(n).AddComponent<LayoutElement>();
    e.minHeight = 100;
    e.preferredHeight = 200;
  }
  LayoutPass::Rebuild(box);
  EXPECT_NEAR(box.Child(0)->rect().size().y, 150, 0.01f);
  EXPECT_NEAR(box.Child(1)->rect().size().y, 150, 0.01f);
}

// The row is 1000 x 200 around the canvas centre (540, 960), so its left edge is at 40. Vertically
// the 80 high tiles are centred on 960, which puts their lower edge at 920.
TEST_F(LayoutTest, HorizontalRowCentresChildrenItDoesNotSize) {
  SceneObject& row = screen->AddChild("Row");
  row.rect().Place({0.5f, 0.5f}, {0, 0}, {1000, 200});
  auto& h = row.AddComponent<HorizontalLayout>();
  h.childAlignment = TextAnchor::MiddleCenter;
  h.spacing = 10;
  // With control off the layout only positions the tiles, and they keep the 100 x 80 set through
  // sizeDelta.
  h.controlChildWidth = h.controlChildHeight = false;
  h.childForceExpandWidth = h.childForceExpandHeight = false;
  for (int i = 0; i < 3; ++i) row.AddChild("Tile").rect().sizeDelta = {100, 80};
  LayoutPass::Rebuild(row);
  // 3 x 100 + 2 x 10 = 320 wide, centred in 1000: starts 340 from the row's left edge (at 40).
  for (int i = 0; i < 3; ++i) ExpectRect(row.Child(i), 40 + 340 + 110.f * i, 960 - 40, 100, 80);
}

// The ignored child keeps its own place, 10 x 10 around the centre: 540 - 5 = 535 and 960 - 5 =
// 955. The stack starts with A at the top, at 1920 - 100 = 1820.
TEST_F(LayoutTest, IgnoredAndInactiveChildrenAreLeftAlone) {
  auto& v = screen->AddComponent<VerticalLayout>();
  v.childForceExpandHeight = false;
  SceneObject& free = screen->AddChild("Free");
  free.AddComponent<LayoutElement>().ignoreLayout = true;
  free.rect().Place({0.5f, 0.5f}, {0, 0}, {10, 10});
  SceneObject& a = Block(*screen, "A", 100);
  LayoutPass::Rebuild(*screen);
  ExpectRect(&free, 535, 955, 10, 10);
  EXPECT_FALSE(free.rect().drivenByLayout);
  ExpectRect(&a, 0, 1820, 1080, 100);
}

// Seven cells in three columns make three rows, the last holding one cell. Columns are 100 + 10
// apart and rows 100 + 20, so child 4 (column 1, row 1) is at x 5 + 110 = 115 and y 1920 - 7 - 100
// - 120 = 1693.
TEST_F(LayoutTest, GridWithFixedColumnsPlacesChildrenRowMajorFromTheUpperLeft) {
  SceneObject& grid = screen->AddChild("Grid");
  grid.rect().Place({0, 1}, {0, 0}, {1000, 1000});  // upper-left corner of the screen
  auto& g = grid.AddComponent<GridLayout>();
  g.cellSize = {100, 100};
  g.spacing = {10, 20};
  g.constraint = GridLayout::Constraint::FixedColumnCount;
  g.constraintCount = 3;
  g.padding = {5, 0, 7, 0};
  for (int i = 0; i < 7; ++i) grid.AddChild("Cell");
  LayoutPass::Rebuild(grid);
  for (int i = 0; i < 7; ++i) {
    int col = i % 3, row = i / 3;
    ExpectRect(grid.Child(i), 5 + 110.f * col, 1920 - 7 - 100 - 120.f * row, 100, 100);
  }
  // The wish covers whole columns and rows plus padding, 325 x 347, whatever the rectangle's own
  // 1000 x 1000.
  LayoutSizes w = LayoutPass::SizesOf(grid, 0), h = LayoutPass::SizesOf(grid, 1);
  EXPECT_FLOAT_EQ(w.preferred, 5 + 3 * 100 + 2 * 10);
  EXPECT_FLOAT_EQ(h.preferred, 7 + 3 * 100 + 2 * 20);
}

// No column count is fixed, so it follows from the width: three cells of 100 fit in 350 and the
// fourth child starts a second row, 100 lower.
TEST_F(LayoutTest, GridStartCornerAndFlexibleColumns) {
  SceneObject& grid = screen->AddChild("Grid");
  grid.rect().Place({0, 1}, {0, 0}, {350, 1000});
  auto& g = grid.AddComponent<GridLayout>();
  g.cellSize = {100, 100};
  g.startCorner = GridLayout::Corner::UpperRight;
  for (int i = 0; i < 4; ++i) grid.AddChild("Cell");
  LayoutPass::Rebuild(grid);
  // Three columns fit in 350; the first row fills from the right.
  ExpectRect(grid.Child(0), 200, 1820, 100, 100);
  ExpectRect(grid.Child(2), 0, 1820, 100, 100);
  ExpectRect(grid.Child(3), 200, 1720, 100, 100);
  // Two rows of 100. The height wish depends on the rectangle's present width, since that decides
  // how many columns there are.
  EXPECT_FLOAT_EQ(LayoutPass::SizesOf(grid, 1).preferred, 200);
}

// Reads the wishes without laying anything out. A column is as wide as its widest child (label 80,
// image 64, row 98), while its height adds up the children, the spacing and the padding.
TEST_F(LayoutTest, PreferredSizesComeFromLabelsImagesAndNestedLayouts) {
  SceneObject& col = screen->AddChild("Column");
  auto& v = col.AddComponent<VerticalLayout>();
  v.spacing = 10;
  v.padding = {0, 0, 5, 5};
  auto& label = col.AddChild("Title").AddComponent<Label>();
  label.fontSize = 40;
  label.SetText("成語");  // two CJK characters of one em each in the estimate
  auto& image = col.AddChild("Icon").AddComponent<Image>();
  image.picture = Picture::Create(64, 48);
  SceneObject& row = col.AddChild("Row");
  auto& h = row.AddComponent<HorizontalLayout>();
  h.spacing = 4;
  // Along its own direction the row adds up its dots; across it the tallest counts, so its height
  // is 20.
  for (int i = 0; i < 3; ++i) {
    auto& e = row.AddChild("Dot").AddComponent<LayoutElement>();
    e.preferredWidth = 30;
    e.preferredHeight = 20;
  }
  LayoutSizes w = LayoutPass::SizesOf(col, 0);
  LayoutSizes hgt = LayoutPass::SizesOf(col, 1);
  EXPECT_FLOAT_EQ(w.preferred, 98);  // the row: 3 x 30 + 2 x 4
  float lineHeight = app.runtime().textMeasurer().LineHeight(40);
  EXPECT_FLOAT_EQ(hgt.preferred, 5 + lineHeight + 10 + 48 + 10 + 20 + 5);
  EXPECT_FLOAT_EQ(LayoutPass::SizesOf(*label.objectPtr(), 0).preferred, 80);
  EXPECT_FLOAT_EQ(LayoutPass::SizesOf(*image.objectPtr(), 0).preferred, 64);
}

TEST_F(LayoutTest, FitToContentSizesScrollContentToItsChildren) {
  SceneObject& content = screen->AddChild("Content");
  // Anchored across the parent's top edge with the pivot at the top, so the width follows the
  // parent and a fitted height grows downward from the top edge.
  content.rect().anchorMin = {0, 1};
  content.rect().anchorMax = {1, 1};
  content.rect().pivot = {0.5f, 1};
  content.rect().sizeDelta = {0, 0};
  auto& v = content.AddComponent<VerticalLayout>();
  v.childForceExpandHeight = false;
  v.spacing = 10;
  content.AddComponent<FitToContent>();  // height only, by default
  for (int i = 0; i < 12; ++i) Block(content, "Row", 200);
  // The fitted height is 12 x 200 + 11 x 10 = 2510, more than the canvas, so the last row's lower
  // edge lies at 1920 - 2510 = -590.
  LayoutPass::Rebuild(content);
  EXPECT_NEAR(content.rect().size().y, 12 * 200 + 11 * 10, 0.01f);
  EXPECT_NEAR(content.rect().size().x, 1080, 0.01f);  // width still from the anchors
  ExpectRect(content.Child(11), 0, 1920 - 12 * 200 - 11 * 10, 1080, 200);
}

// Shows why widths come first: the column hands its 200 to the label, and only then is the text's
// height measured, at that width. Five characters of 40 fit on a line, so ten take two lines.
TEST_F(LayoutTest, WrappedLabelHeightFollowsTheWidthItIsGiven) {
  SceneObject& col = screen->AddChild("Column");
  col.rect().Place({0.5f, 0.5f}, {0, 0}, {200, 100});
  col.AddComponent<VerticalLayout>().childForceExpandHeight = false;
  // Fits the height only, so the width of 200 stays and the initial height of 100 is replaced.
  col.AddComponent<FitToContent>();
  auto& label = col.AddChild("Text").AddComponent<Label>();
  label.fontSize = 40;
  label.SetText("一二三四五六七八九十");  // 400 wide on one line: two lines in 200
  LayoutPass::Rebuild(col);
  float lineHeight = app.runtime().textMeasurer().LineHeight(40);
  EXPECT_NEAR(col.rect().size().y, 2 * lineHeight, 0.01f);
  EXPECT_NEAR(label.rect().size().x, 200, 0.01f);
}

}  // namespace
