#pragma once
// A recycling list over a data list of which at most one item is expanded. Every data object
// has a placeholder rectangle in the scrolled content; only the placeholders in view hold an
// item, taken from a pool and given back as they scroll out. Expanding an item grows its
// placeholder (animated), brings it toward the middle of the view and collapses the one
// expanded before.
//
// Distances are measured downward from the content's top edge; the content's anchored y is how
// far it is scrolled.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "games/tavolin/ui/object_pool.h"

namespace engine {
class ScrollView;
class SceneObject;
}  // namespace engine

namespace Tavolin {

class ExpandableListBase;

// Base of the list's items: the placeholder index it sits in and its list, set each time it is
// placed.
class ExpandableListItemBase : public engine::Component {
 public:
  ExpandableListItemBase() = default;
  ExpandableListItemBase(const ExpandableListItemBase& o) : Component(o) {}

  int Index = -1;
  bool IsExpanded = false;
  ExpandableListBase* list() const;

  // The item went back to its placeholder's plain height / left its placeholder.
  virtual void Collapsed() {}
  virtual void Removed() {}

  // Ask the list to expand this item by `extraHeight`, or to collapse it.
  void Expand(float extraHeight);
  void Collapse();

 private:
  friend class ExpandableListBase;
  ExpandableListBase* list_ = nullptr;
  std::weak_ptr<void> listAlive_;
};

template <typename T>
class ExpandableListItem : public ExpandableListItemBase {
 public:
  ExpandableListItem() = default;
  ExpandableListItem(const ExpandableListItem& o) : ExpandableListItemBase(o) {}
  // Once, when the pool makes the item.
  virtual void Initialize(T& /*data*/) {}
  // Each time it is placed or refreshed.
  virtual void Setup(T& /*data*/, bool /*isExpanded*/) {}
};

// The data-independent part of the list: placeholders, recycling, expansion and scrolling.
class ExpandableListBase {
 public:
  ExpandableListBase(engine::SceneObject& itemTemplate, engine::SceneObject& listContainer,
                     engine::ScrollView& scrollView, float expandDuration);
  virtual ~ExpandableListBase();
  ExpandableListBase(const ExpandableListBase&) = delete;
  ExpandableListBase& operator=(const ExpandableListBase&) = delete;

  engine::Event<ExpandableListItemBase&> OnItemCreated;

  void Setup();
  void Reset();
  void Refresh();
  // Checks what scrolled in and out of view; runs on every scroll.
  void UpdateList();

  void Expand(int index, float extraHeight);
  void Collapse(int index) { Collapse(index, false); }

  bool IsExpandingOrCollapsing() const { return isExpandingOrCollapsing_; }
  int topItemIndex() const { return topItemIndex_; }
  int bottomItemIndex() const { return bottomItemIndex_; }
  int expandedItemIndex() const { return expandedItemIndex_; }
  float expandedHeight() const { return expandedHeight_; }
  float itemHeight() const { return itemHeight_; }
  int Count() const { return static_cast<int>(placeholders_.size()); }
  // The item placed in placeholder `index`, or none.
  ExpandableListItemBase* ItemAt(int index) const;
  engine::SceneObject* PlaceholderAt(int index) const;
  // Items currently placed (the ones alive in view).
  int NumItemsPlaced() const;
  ObjectPool& pool() { return *pool_; }

 protected:
  virtual int DataCount() const = 0;
  virtual void InitializeItem(ExpandableListItemBase& item, int index) = 0;
  virtual void SetupItem(ExpandableListItemBase& item, int index, bool isExpanded) = 0;

 private:
  // Scrolled distance and visible height.
  float Scrolled() const;
  float ViewHeight() const;
  void SetScrolled(float c);
  // Tops of the placeholders and the content's height, from the placeholders' heights.
  void Measure();
  float TopOf(int index) const { return tops_[static_cast<size_t>(index)]; }
  float HeightOf(int index) const;
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  bool IsVisible(int index) const;
  int Fill(int from, int direction);
  void Recycle();
  void AddItem(int index, bool onTop);
  void RemoveItem(int index);
  void SizePlaceholder(int index, bool onTop);
  void Collapse(int index, bool forNewItem);
  void ScrollTowardMiddle(int index, float height);
  void AnimateHeight(int index, float to, std::function<void()> onEnd);
  void StartAfterFrame();
  void LayOut();
  engine::Routine AfterFrame();

  engine::Ref<engine::SceneObject> template_;
  engine::Ref<engine::SceneObject> container_;
  engine::Ref<engine::ScrollView> scrollView_;
  float expandDuration_ = 0;
  float itemHeight_ = 0;
  std::unique_ptr<ObjectPool> pool_;
  std::vector<engine::Ref<engine::SceneObject>> placeholders_;
  std::vector<engine::Ref<ExpandableListItemBase>> items_;
  std::vector<float> tops_;
  float contentHeight_ = 0;
  float spacing_ = 0, paddingTop_ = 0, paddingBottom_ = 0;
  int topItemIndex_ = 0;
  int bottomItemIndex_ = 0;
  int expandedItemIndex_ = -1;
  float expandedHeight_ = 0;
  bool isExpandingOrCollapsing_ = false;
  engine::RoutineHandle afterFrame_;
  int scrollListener_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The list over a data list of T, whose template carries an ExpandableListItem<T> (or a
// component derived from it). The data list must outlive the list.
template <typename T>
class ExpandableList : public ExpandableListBase {
 public:
  ExpandableList(std::vector<T>& data, engine::SceneObject& itemTemplate, engine::SceneObject& listContainer,
                 engine::ScrollView& scrollView, float expandDuration)
      : ExpandableListBase(itemTemplate, listContainer, scrollView, expandDuration), data_(&data) {}

  std::vector<T>& data() const { return *data_; }

 protected:
  int DataCount() const override { return static_cast<int>(data_->size()); }
  void InitializeItem(ExpandableListItemBase& item, int index) override {
    if (auto* typed = dynamic_cast<ExpandableListItem<T>*>(&item)) typed->Initialize((*data_)[static_cast<size_t>(index)]);
  }
  void SetupItem(ExpandableListItemBase& item, int index, bool isExpanded) override {
    if (auto* typed = dynamic_cast<ExpandableListItem<T>*>(&item))
      typed->Setup((*data_)[static_cast<size_t>(index)], isExpanded);
  }

 private:
  std::vector<T>* data_;
};

}  // namespace Tavolin
