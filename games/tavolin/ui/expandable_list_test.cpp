// The expandable recycling list in a headless scene: a 900-high view over rows 100 high,
// scrolled by wheel and drag as a player would, rows expanded and collapsed by their items.
#include "games/tavolin/ui/expandable_list.h"

#include <gtest/gtest.h>

#include <numeric>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/test_app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_builder.h"

namespace Tavolin {
namespace {
namespace b = engine::build;
using engine::SceneObject;

// An item that counts the calls the list makes to it and remembers the last data it was given; -1
// means none yet.
class Row : public engine::ComponentOf<Row, ExpandableListItem<int>> {
 public:
  static constexpr const char* kTypeName = "Row";
  int initialized = 0;
  int setups = 0;
  int collapsed = 0;
  int removed = 0;
  int data = -1;
  void Initialize(int& d) override {
    ++initialized;
    data = d;
  }
  void Setup(int& d, bool) override {
    ++setups;
    data = d;
  }
  void Collapsed() override { ++collapsed; }
  void Removed() override { ++removed; }
};

class ExpandableListTest : public ::testing::Test {
 protected:
  // Builds the scene and a list of `count` rows whose data equals their index, which lets the
  // checks spot a recycled row that still shows old data.
  void Make(int count) {
    data.resize(static_cast<size_t>(count));
    std::iota(data.begin(), data.end(), 0);
    SceneObject& canvas = app.runtime().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.rect().Stretch();
    SceneObject& scroller = b::Placed(canvas, "Scroller", {0.5f, 0.5f}, {0, 0}, {1000, 900});
    b::Fill(scroller, engine::Color::White());
    content = &b::VerticalScroll(scroller);
    scrollView = scroller.GetComponent<engine::ScrollView>();
    // Keeps the scroll within the content, so the expected distances are exact at both ends.
    scrollView->movement = engine::ScrollView::Movement::Clamped;
    SceneObject& templ = b::Placed(canvas, "RowTemplate", {0.5f, 0.5f}, {0, 0}, {1000, 100});
    b::Fill(templ, engine::Color::White()).raycastTarget = false;
    templ.AddComponent<Row>();
    // The template only serves to be copied and must not show up as a row itself.
    templ.SetActive(false);
    list = std::make_unique<ExpandableList<int>>(data, templ, *content, *scrollView, 0.3f);
    // Added before Setup, which already creates the first screenful of items.
    list->OnItemCreated.AddListener([this](ExpandableListItemBase&) { ++created; });
    list->Setup();
    app.Frame();
  }

  float Scrolled() const { return content->rect().anchoredPosition.y; }
  // Null when the row is out of view and holds no item.
  Row* RowAt(int i) const { return dynamic_cast<Row*>(list->ItemAt(i)); }

  // Every placed item sits in a placeholder overlapping the view, and every such placeholder
  // holds one.
  void ExpectPlacedExactlyInView() {
    // Adds up the heights itself instead of asking the list for its tops, so an error in the
    // list's own measuring would show. This relies on rows lying without spacing or padding.
    const float c = Scrolled();
    float top = 0;
    for (int i = 0; i < list->Count(); ++i) {
      const float h = list->PlaceholderAt(i)->rect().size().y;
      const bool visible = top + h > c && top < c + 900;
      EXPECT_EQ(list->ItemAt(i) != nullptr, visible) << "placeholder " << i << " at " << top << ", scrolled " << c;
      if (RowAt(i)) {
        EXPECT_EQ(RowAt(i)->data, i);
      }
      top += h;
    }
  }

  // Outlasts the 0.3 second animation, including its start on the first frame.
  void Settle() { app.RunFor(0.5f); }

  // Declared before the list, so the list is destroyed first, while the scroll view it unhooks
  // from still exists.
  engine::testing::TestApp app;
  std::vector<int> data;
  SceneObject* content = nullptr;
  engine::ScrollView* scrollView = nullptr;
  std::unique_ptr<ExpandableList<int>> list;
  int created = 0;
};

TEST_F(ExpandableListTest, WithNoDataTheListIsEmptyAndEveryActionIsHarmless) {
  Make(0);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(list->NumItemsPlaced(), 0);
  app.input().SetMousePosition(app.ScreenCenterOf("Canvas/Scroller"));
  app.input().AddScroll({0, -3});
  app.Frame();
  list->UpdateList();
  list->Refresh();
  // No index is valid in an empty list, so this returns before it raises the flag or disables the
  // scroll view.
  list->Expand(0, 100);
  list->Collapse(0);
  list->Reset();
  Settle();
  EXPECT_EQ(list->NumItemsPlaced(), 0);
  EXPECT_EQ(list->expandedItemIndex(), -1);
  EXPECT_FALSE(list->IsExpandingOrCollapsing());
}

TEST_F(ExpandableListTest, AThousandRowsKeepOnlyAScreenfulAliveWhileScrolled) {
  Make(1000);
  // Nine rows of 100 fill the 900 view exactly; row 9 only touches its lower edge.
  EXPECT_EQ(list->NumItemsPlaced(), 9);
  EXPECT_EQ(list->topItemIndex(), 0);
  EXPECT_EQ(list->bottomItemIndex(), 8);
  ExpectPlacedExactlyInView();

  // The wheel, then drags, then a jump far down and back to the top.
  app.input().SetMousePosition(app.ScreenCenterOf("Canvas/Scroller"));
  int most = 0;
  for (int i = 0; i < 40; ++i) {
    app.input().AddScroll({0, -2});
    app.Frame();
    most = std::max(most, list->NumItemsPlaced());
  }
  EXPECT_GT(Scrolled(), 1000);
  app.Frame();
  ExpectPlacedExactlyInView();
  for (int i = 0; i < 5; ++i) {
    app.Press("Canvas/Scroller");
    app.DragBy({0, 600}, 10);
    app.Release();
    most = std::max(most, list->NumItemsPlaced());
  }
  app.RunFor(1);
  ExpectPlacedExactlyInView();
  // 0 is the end of the content and 1 its top. Each of these jumps passes every placed row at
  // once, so the list has to search for the rows now in view.
  scrollView->SetVerticalNormalizedPosition(0);
  app.Frame();
  EXPECT_EQ(list->bottomItemIndex(), 999);
  ExpectPlacedExactlyInView();
  scrollView->SetVerticalNormalizedPosition(1);
  app.Frame();
  EXPECT_EQ(list->topItemIndex(), 0);
  ExpectPlacedExactlyInView();
  most = std::max(most, list->NumItemsPlaced());
  // Ten is the most a 900 view can overlap: at scroll 50, for instance, rows 0 to 9.
  EXPECT_LE(most, 10);
  // Items are reused: the pool never made many more than a screenful.
  EXPECT_LE(list->pool().poolObjects().size(), 12u);
  // The created event comes only for items the pool had to make, never for reused ones.
  EXPECT_EQ(created, static_cast<int>(list->pool().poolObjects().size()));
}

TEST_F(ExpandableListTest, ExpandingGrowsTheRowTowardTheMiddleAndCollapsesTheOneBefore) {
  Make(30);
  Row* third = RowAt(3);
  ASSERT_TRUE(third);
  third->Expand(300);
  EXPECT_TRUE(list->IsExpandingOrCollapsing());
  EXPECT_FALSE(scrollView->enabled());
  // Ignored while the first one runs.
  RowAt(5)->Expand(300);
  // Also ignored, which is why row 3 is still expanded after settling.
  third->Collapse();
  app.Frame();
  Settle();
  EXPECT_FALSE(list->IsExpandingOrCollapsing());
  EXPECT_TRUE(scrollView->enabled());
  EXPECT_EQ(list->expandedItemIndex(), 3);
  EXPECT_TRUE(third->IsExpanded);
  EXPECT_FLOAT_EQ(list->PlaceholderAt(3)->rect().size().y, 400);
  EXPECT_FLOAT_EQ(list->PlaceholderAt(5)->rect().size().y, 100);
  // Its middle (300 + 200) moved toward the view's middle (450): 50 down.
  EXPECT_NEAR(Scrolled(), 50, 0.5f);
  ExpectPlacedExactlyInView();

  Row* fifth = RowAt(5);
  ASSERT_TRUE(fifth);
  // Row 3 is still open at this point, so one call runs both animations: row 3 back to 100 and row
  // 5 to 100 + 200.
  fifth->Expand(200);
  Settle();
  EXPECT_EQ(list->expandedItemIndex(), 5);
  EXPECT_FALSE(third->IsExpanded);
  // A row closed to make way for another is told so just like one closed on request, and once
  // only.
  EXPECT_EQ(third->collapsed, 1);
  EXPECT_FLOAT_EQ(list->PlaceholderAt(3)->rect().size().y, 100);
  EXPECT_FLOAT_EQ(list->PlaceholderAt(5)->rect().size().y, 300);
  // Row 5 lies at 500 once row 3 is closed; its middle 650 comes to the view's middle.
  EXPECT_NEAR(Scrolled(), 200, 0.5f);
  ExpectPlacedExactlyInView();

  fifth->Collapse();
  Settle();
  EXPECT_EQ(list->expandedItemIndex(), -1);
  EXPECT_EQ(fifth->collapsed, 1);
  EXPECT_FLOAT_EQ(list->PlaceholderAt(5)->rect().size().y, 100);
  ExpectPlacedExactlyInView();
}

TEST_F(ExpandableListTest, ExpandingTheLastRowScrollsNoFurtherThanTheListEnds) {
  Make(12);
  scrollView->SetVerticalNormalizedPosition(0);
  app.Frame();
  // Twelve rows are 1200 high, which leaves 300 beyond the 900 view.
  EXPECT_NEAR(Scrolled(), 300, 0.5f);
  Row* last = RowAt(11);
  ASSERT_TRUE(last);
  // Centring the row, 600 high from 1100 on, would need a scroll of 950, more than the grown list
  // allows.
  last->Expand(500);
  Settle();
  // The list is 1700 high now: 800 below the view's top at most.
  EXPECT_NEAR(Scrolled(), 800, 0.5f);
  ExpectPlacedExactlyInView();
  // A row high above expands: its top comes to the view's top, not above it.
  scrollView->SetVerticalNormalizedPosition(1);
  app.Frame();
  // At 1600 the row is taller than the view, so it is aligned by its top, and that is already at
  // scroll 0. Row 11, still expanded, closes out of view meanwhile.
  RowAt(0)->Expand(1500);
  Settle();
  EXPECT_NEAR(Scrolled(), 0, 0.5f);
  EXPECT_EQ(list->expandedItemIndex(), 0);
}

TEST_F(ExpandableListTest, ResetClosesEverythingAndRefreshSetsPlacedItemsUpAgain) {
  Make(40);
  RowAt(2)->Expand(300);
  Settle();
  // Moves to about 1700, far past row 2 (200 to 600). Reset therefore has to restore the height of
  // a placeholder that holds no item.
  scrollView->SetVerticalNormalizedPosition(0.5f);
  app.Frame();
  const int removedBefore = RowAt(list->topItemIndex())->removed;
  list->Reset();
  // Reset takes effect at once, so these checks come before any frame.
  EXPECT_EQ(Scrolled(), 0);
  EXPECT_EQ(list->expandedItemIndex(), -1);
  EXPECT_FLOAT_EQ(list->PlaceholderAt(2)->rect().size().y, 100);
  EXPECT_EQ(list->topItemIndex(), 0);
  EXPECT_EQ(list->bottomItemIndex(), 8);
  app.Frame();
  ExpectPlacedExactlyInView();
  (void)removedBefore;

  const int setups = RowAt(4)->setups;
  list->Refresh();
  // Exactly one more setup: the placed row is set up again where it is, not taken out and put
  // back.
  EXPECT_EQ(RowAt(4)->setups, setups + 1);
}

}  // namespace
}  // namespace Tavolin
