/*
 * Shows a long data list with few live items: each data entry has a placeholder that keeps its
 * height, and pooled items are put only into placeholders overlapping the view. Scrolling calls
 * UpdateList, which measures, recycles rows that left and fills from both ends of the placed
 * range. Expand and Collapse animate a placeholder's height and the content's position together,
 * while the scroll view is disabled and an end-of-frame routine keeps layout and placed items in
 * step. Setup must run before anything is shown. Visibility reads tops_, so Measure has to follow
 * every change of height.
 */
#include "games/tavolin/ui/expandable_list.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_pass.h"
#include "engine/ui/scroll_view.h"
#include "games/tavolin/ui/ui_animation.h"

namespace Tavolin {
using engine::SceneObject;

namespace {
// Runs the list's after-frame routine; lives on the list container, which stays switched on
// while the scroll view is held still.
class ExpandableListRoutines : public engine::ComponentOf<ExpandableListRoutines> {
 public:
  static constexpr const char* kTypeName = "ExpandableListRoutines";
};
}  // namespace

// --- Items -------------------------------------------------------------------------------------

ExpandableListBase* ExpandableListItemBase::list() const { return listAlive_.expired() ? nullptr : list_; }

// Goes through list(), which gives null for an item never placed or one whose list is destroyed;
// the request is then dropped.
void ExpandableListItemBase::Expand(float extraHeight) {
  if (ExpandableListBase* l = list()) l->Expand(Index, extraHeight);
}

void ExpandableListItemBase::Collapse() {
  if (ExpandableListBase* l = list()) l->Collapse(Index);
}

// --- The list ----------------------------------------------------------------------------------

ExpandableListBase::ExpandableListBase(SceneObject& itemTemplate, SceneObject& listContainer,
                                       engine::ScrollView& scrollView, float expandDuration)
    : template_(&itemTemplate), container_(&listContainer), scrollView_(&scrollView), expandDuration_(expandDuration) {
  // Read once here; later changes to the template's height do not reach the list.
  itemHeight_ = itemTemplate.rect().size().y;
  pool_ = std::make_unique<ObjectPool>(itemTemplate, 0, ObjectPool::CreatePoolContainer(listContainer, "pool_container"),
                                       PoolBehaviour::Deactivate);
  if (auto* layout = listContainer.GetComponent<engine::VerticalLayout>()) {
    // Placeholders keep the heights the list gives them.
    layout->controlChildHeight = false;
    layout->childForceExpandHeight = false;
    // Copied so that Measure arrives at the same positions as the layout. Without a VerticalLayout
    // all three stay 0.
    spacing_ = layout->spacing;
    paddingTop_ = layout->padding.top;
    paddingBottom_ = layout->padding.bottom;
  }
}

// The scroll view can outlive the list, and its listener captures this list. A handle of 0 means
// Setup never registered one.
ExpandableListBase::~ExpandableListBase() {
  if (engine::ScrollView* sv = scrollView_.get(); sv && scrollListener_) sv->onPositionChanged.RemoveListener(scrollListener_);
}

float ExpandableListBase::Scrolled() const { return container_ ? container_->rect().anchoredPosition.y : 0.f; }

void ExpandableListBase::SetScrolled(float c) {
  if (container_) container_->rect().anchoredPosition.y = c;
}

float ExpandableListBase::ViewHeight() const {
  engine::ScrollView* sv = scrollView_.get();
  if (!sv) return 0;
  if (engine::UiRect* view = sv->viewport.get()) return view->size().y;
  return sv->rect().size().y;
}

float ExpandableListBase::HeightOf(int index) const {
  SceneObject* p = PlaceholderAt(index);
  return p ? p->rect().size().y : itemHeight_;
}

// Spacing goes between rows but not after the last. With top padding 10, spacing 5 and three rows
// of 100 the tops are 10, 115 and 220, and the content is 320 plus the bottom padding.
void ExpandableListBase::Measure() {
  const int n = Count();
  tops_.resize(static_cast<size_t>(n));
  float y = paddingTop_;
  for (int i = 0; i < n; ++i) {
    tops_[static_cast<size_t>(i)] = y;
    y += HeightOf(i) + (i + 1 < n ? spacing_ : 0.f);
  }
  contentHeight_ = y + paddingBottom_;
}

// Both comparisons are strict, so a row that only touches the view's edge does not count. With
// rows of 100 in a 900 view at scroll 0, row 8 (800 to 900) is visible and row 9 is not.
bool ExpandableListBase::IsVisible(int index) const {
  if (!Valid(index)) return false;
  const float a = TopOf(index);
  const float h = HeightOf(index);
  const float c = Scrolled();
  return a + h > c && a < c + ViewHeight();
}

SceneObject* ExpandableListBase::PlaceholderAt(int index) const {
  return Valid(index) ? placeholders_[static_cast<size_t>(index)].get() : nullptr;
}

ExpandableListItemBase* ExpandableListBase::ItemAt(int index) const {
  return Valid(index) ? items_[static_cast<size_t>(index)].get() : nullptr;
}

int ExpandableListBase::NumItemsPlaced() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const auto& r) { return r.get() != nullptr; }));
}

void ExpandableListBase::LayOut() {
  if (SceneObject* c = container_.get()) engine::LayoutPass::Rebuild(*c);
  Measure();
}

// Can be called again when the data changes length: the scroll listener is added only the first
// time, while the placeholders are destroyed and rebuilt from DataCount.
void ExpandableListBase::Setup() {
  SceneObject* container = container_.get();
  engine::ScrollView* sv = scrollView_.get();
  if (!container || !sv) return;
  if (!scrollListener_) {
    std::weak_ptr<int> alive = alive_;
    scrollListener_ = sv->onPositionChanged.AddListener([this, alive](engine::Vec2) {
      if (!alive.expired()) UpdateList();
    });
  }
  const int n = DataCount();
  for (auto& p : placeholders_)
    if (SceneObject* o = p.get()) container->rect().runtime().Destroy(*o);
  placeholders_.clear();
  items_.assign(static_cast<size_t>(n), {});
  for (int i = 0; i < n; ++i) {
    SceneObject& p = container->AddChild("list_item");
    // Anchor and pivot at the top left, so a row that changes height grows downward from its top
    // edge.
    p.rect().anchorMin = p.rect().anchorMax = p.rect().pivot = {0, 1};
    p.rect().sizeDelta = {template_ ? template_->rect().size().x : 0.f, itemHeight_};
    placeholders_.emplace_back(&p);
  }
  LayOut();
  Reset();
}

// Puts the list back at the top with every row at plain height. Heights are restored and laid out,
// and the expanded index cleared, before Fill, because Fill decides by the measured tops and sizes
// rows by that index.
void ExpandableListBase::Reset() {
  SetScrolled(0);
  if (engine::ScrollView* sv = scrollView_.get()) sv->StopMotion();
  for (int i = 0; i < Count(); ++i) {
    RemoveItem(i);
    if (SceneObject* p = PlaceholderAt(i)) {
      if (auto* a = UIAnimation::GetAnimation(*p, UIAnimation::Type::Height)) a->Stop();
      p->rect().SetSize({p->rect().size().x, itemHeight_});
    }
  }
  LayOut();
  expandedItemIndex_ = -1;
  topItemIndex_ = 0;
  bottomItemIndex_ = Fill(0, +1);
}

// Sets up the placed items again from their data without moving or resizing anything. The test
// against Count matters for an empty list, where bottomItemIndex_ is 0 though no row 0 exists.
void ExpandableListBase::Refresh() {
  for (int i = std::max(0, topItemIndex_); i <= bottomItemIndex_ && i < Count(); ++i) {
    ExpandableListItemBase* item = ItemAt(i);
    if (!item) continue;
    item->IsExpanded = i == expandedItemIndex_;
    SetupItem(*item, i, item->IsExpanded);
  }
}

// The order matters: fresh tops first, then Recycle shrinks the placed range to what is visible,
// then Fill extends it both ways. Scrolling rows of 100 in a 900 view from 0 to 250 returns rows 0
// and 1 to the pool and fills down to row 11. The early return also protects the clamp in Recycle,
// which needs at least one row.
void ExpandableListBase::UpdateList() {
  if (Count() == 0) return;
  Measure();
  Recycle();
  topItemIndex_ = Fill(topItemIndex_, -1);
  bottomItemIndex_ = Fill(bottomItemIndex_, +1);
}

// Walks from a row in one direction while rows are visible, adding missing items. Returns the last
// visible index, or `from` itself when that row is out of view.
int ExpandableListBase::Fill(int from, int direction) {
  int i = from;
  int last = from;
  while (Valid(i) && IsVisible(i)) {
    if (!ItemAt(i)) AddItem(i, direction < 0);
    last = i;
    i += direction;
  }
  return last;
}

void ExpandableListBase::Recycle() {
  while (topItemIndex_ <= bottomItemIndex_ && Valid(topItemIndex_) && !IsVisible(topItemIndex_)) {
    RemoveItem(topItemIndex_);
    ++topItemIndex_;
  }
  while (bottomItemIndex_ >= topItemIndex_ && Valid(bottomItemIndex_) && !IsVisible(bottomItemIndex_)) {
    RemoveItem(bottomItemIndex_);
    --bottomItemIndex_;
  }
  if (topItemIndex_ <= bottomItemIndex_) return;
  // The view jumped past every filled placeholder: look for the one now in view.
  int start = Valid(topItemIndex_) ? topItemIndex_ : bottomItemIndex_;
  start = std::clamp(start, 0, Count() - 1);
  // The scroll position against the start row's middle tells which way to search. After a jump
  // from rows 0 to 8 to scroll 5000, the search starts at row 9, goes down and stops at row 50;
  // UpdateList then fills around it.
  const bool below = Scrolled() > TopOf(start) + HeightOf(start) / 2;
  for (int i = start; Valid(i); i += below ? 1 : -1) {
    if (IsVisible(i)) {
      topItemIndex_ = bottomItemIndex_ = i;
      return;
    }
  }
}

void ExpandableListBase::AddItem(int index, bool onTop) {
  SceneObject* placeholder = PlaceholderAt(index);
  if (!placeholder) return;
  bool madeNew = false;
  SceneObject* object = pool_->GetObject(*placeholder, &madeNew);
  if (!object) return;
  SizePlaceholder(index, onTop);
  object->rect().Stretch();
  ExpandableListItemBase* item = object->GetComponent<ExpandableListItemBase>();
  if (!item) return;
  items_[static_cast<size_t>(index)] = item;
  // Index and list are set before the created event and InitializeItem, so both can already use
  // them. A reused item skips those two and gets only SetupItem.
  item->Index = index;
  item->list_ = this;
  item->listAlive_ = alive_;
  if (madeNew) {
    OnItemCreated.Invoke(*item);
    InitializeItem(*item, index);
  }
  item->IsExpanded = index == expandedItemIndex_;
  SetupItem(*item, index, item->IsExpanded);
}

void ExpandableListBase::RemoveItem(int index) {
  if (!Valid(index)) return;
  ExpandableListItemBase* item = items_[static_cast<size_t>(index)].get();
  // The slot is emptied first and Removed is called last, so within Removed the list no longer
  // reports the item at this index.
  items_[static_cast<size_t>(index)] = {};
  if (!item) return;
  pool_->ReturnObjectToPool(item->object());
  item->Removed();
}

// Gives a placeholder the height its state calls for, as an item is put in it. The closing Measure
// lets the Fill in progress judge the next row by the new tops.
void ExpandableListBase::SizePlaceholder(int index, bool onTop) {
  SceneObject* p = PlaceholderAt(index);
  if (!p) return;
  // While its height animates the animation sizes it.
  if (auto* a = UIAnimation::GetAnimation(*p, UIAnimation::Type::Height); a && a->IsPlaying()) return;
  const float height = index == expandedItemIndex_ ? expandedHeight_ : itemHeight_;
  const float change = height - p->rect().size().y;
  if (change == 0) return;
  // Growing a placeholder above the view would push what is in view down: scroll with it.
  if (onTop) SetScrolled(Scrolled() + change);
  p->rect().SetSize({p->rect().size().x, height});
  Measure();
}

// Ignored while another expansion or collapse is running. The flag is raised before
// StartAfterFrame, whose routine runs only as long as it is set.
void ExpandableListBase::Expand(int index, float extraHeight) {
  if (isExpandingOrCollapsing_ || !Valid(index)) return;
  if (expandedItemIndex_ != -1 && expandedItemIndex_ != index) Collapse(expandedItemIndex_, true);
  isExpandingOrCollapsing_ = true;
  const float height = itemHeight_ + extraHeight;
  // Must come before expandedItemIndex_ and expandedHeight_ are overwritten, since it reads the
  // previously expanded row from them.
  ScrollTowardMiddle(index, height);
  expandedItemIndex_ = index;
  expandedHeight_ = height;
  std::weak_ptr<int> alive = alive_;
  AnimateHeight(index, height, [this, alive] {
    if (alive.expired()) return;
    if (engine::ScrollView* sv = scrollView_.get()) sv->SetEnabled(true);
    isExpandingOrCollapsing_ = false;
  });
  if (engine::ScrollView* sv = scrollView_.get()) {
    sv->StopMotion();
    sv->SetEnabled(false);
  }
  StartAfterFrame();
  if (ExpandableListItemBase* item = ItemAt(index)) item->IsExpanded = true;
}

// With forNewItem the row closes to make way for another: Expand then does the scrolling, replaces
// the expanded index, and its own animation releases the flag and the scroll view. IsExpanded
// turns false at once, but Collapsed is called only when the animation ends, and only if the item
// is still placed.
void ExpandableListBase::Collapse(int index, bool forNewItem) {
  if (!forNewItem && (isExpandingOrCollapsing_ || index != expandedItemIndex_ || !Valid(index))) return;
  if (!Valid(index)) return;
  isExpandingOrCollapsing_ = true;
  std::weak_ptr<int> alive = alive_;
  AnimateHeight(index, itemHeight_, [this, alive, index, forNewItem] {
    if (alive.expired()) return;
    if (ExpandableListItemBase* item = ItemAt(index)) item->Collapsed();
    if (!forNewItem) {
      if (engine::ScrollView* sv = scrollView_.get()) sv->SetEnabled(true);
      isExpandingOrCollapsing_ = false;
    }
  });
  if (!forNewItem) {
    ScrollTowardMiddle(index, itemHeight_);
    expandedItemIndex_ = -1;
    if (engine::ScrollView* sv = scrollView_.get()) {
      sv->StopMotion();
      sv->SetEnabled(false);
    }
    StartAfterFrame();
  }
  if (ExpandableListItemBase* item = ItemAt(index)) item->IsExpanded = false;
}

void ExpandableListBase::ScrollTowardMiddle(int index, float height) {
  SceneObject* container = container_.get();
  if (!container) return;
  Measure();
  const float c = Scrolled();
  const float v = ViewHeight();
  float m = TopOf(index) + height / 2;
  // A row expanded further up is closing at the same time, so its extra height is taken off the
  // target. Row 5 growing to 300 below a row 3 of 400 has its middle at 950 now and at 650 once
  // row 3 is closed.
  if (expandedItemIndex_ != -1 && expandedItemIndex_ < index) m -= expandedHeight_ - itemHeight_;
  float delta = m - (c + v / 2);
  // Centring a row taller than the view would push its top out of sight; its top is brought to the
  // view's top instead.
  if (m - height / 2 - delta < c) delta = m - height / 2 - c;
  if (delta > 0) {
    const float length = expandedItemIndex_ != -1 ? contentHeight_ : contentHeight_ + height - itemHeight_;
    // Stops at the content's end. For the last of 12 rows growing to 600 at scroll 300, the
    // content becomes 1700 high, so the wanted 650 is cut to 500.
    delta = std::min(delta, std::max(0.f, length - c - v));
  } else {
    delta = std::max(delta, -c);
  }
  UIAnimation& a = UIAnimation::PositionY(*container, c, c + delta, expandDuration_);
  a.style = UIAnimation::Style::EaseOut;
  a.startOnFirstFrame = true;
  a.OnAnimationFinished.RemoveAllListeners();
  a.Play();
}

void ExpandableListBase::AnimateHeight(int index, float to, std::function<void()> onEnd) {
  SceneObject* p = PlaceholderAt(index);
  if (!p) return;
  UIAnimation& a = UIAnimation::Height(*p, p->rect().size().y, to, expandDuration_);
  a.style = UIAnimation::Style::EaseOut;
  a.startOnFirstFrame = true;
  // Old listeners go before the new one is added, so an earlier run's onEnd cannot fire again with
  // this one.
  a.OnAnimationFinished.RemoveAllListeners();
  a.OnAnimationFinished.AddListener([onEnd = std::move(onEnd)](SceneObject&) { onEnd(); });
  a.Play();
}

void ExpandableListBase::StartAfterFrame() {
  if (afterFrame_.running() || !container_) return;
  auto* host = container_->GetComponent<ExpandableListRoutines>();
  if (!host) host = &container_->AddComponent<ExpandableListRoutines>();
  afterFrame_ = host->StartRoutine(AfterFrame());
}

// Heights change on every frame of the animation, so layout and placed items are brought up to
// date at each frame's end. The list may be destroyed during the wait, hence the check before any
// member is touched. When the flag drops during a wait, one more pass still runs and settles the
// final heights.
engine::Routine ExpandableListBase::AfterFrame() {
  std::weak_ptr<int> alive = alive_;
  while (!alive.expired() && isExpandingOrCollapsing_) {
    co_await engine::WaitEndOfFrame();
    if (alive.expired()) co_return;
    LayOut();
    UpdateList();
  }
}

}  // namespace Tavolin
