#pragma once
// The level list: every pack in a recycling list; a tapped pack opens to its levels and a tapped
// reachable level starts.
#include <memory>

#include "engine/core/ref.h"
#include "games/tavolin/screen/screen.h"
#include "games/tavolin/ui/expandable_list.h"
#include "games/tavolin/ui/object_pool.h"
#include "games/tilefind/data/pack_info.h"
#include "games/tilefind/home/level_list_items.h"

namespace engine {
class ScrollView;
class SceneObject;
}  // namespace engine

namespace Tavolin::Tilefind {

class LevelListScreen : public engine::ComponentOf<LevelListScreen, Screen> {
 public:
  static constexpr const char* kTypeName = "LevelListScreen";
  LevelListScreen() = default;
  // A copy keeps the configuration; it makes its own list when initialised.
  LevelListScreen(const LevelListScreen& o)
      : ComponentOf(o), packListScrollView(o.packListScrollView), packListContainer(o.packListContainer),
        packListItemTemplate(o.packListItemTemplate), levelListItemTemplate(o.levelListItemTemplate),
        expandAnimDuration(o.expandAnimDuration) {}

  engine::Ref<engine::ScrollView> packListScrollView;
  engine::Ref<engine::SceneObject> packListContainer;
  engine::Ref<PackListItem> packListItemTemplate;
  engine::Ref<LevelListItem> levelListItemTemplate;
  float expandAnimDuration = 0.3f;

  void Initialize() override;
  void Show(bool back, bool immediate) override;

  ExpandableList<PackInfo>* listHandler() const { return list_.get(); }
  ObjectPool* levelListItemPool() const { return levelPool_.get(); }

  void RemapRefs(const engine::RefMap& map) override;

 private:
  std::unique_ptr<ObjectPool> levelPool_;
  std::unique_ptr<ExpandableList<PackInfo>> list_;
};

}  // namespace Tavolin::Tilefind
