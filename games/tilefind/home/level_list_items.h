#pragma once
// The rows of the level list: a pack (its name, level range, locked and completed marks, and,
// when opened, its levels below) and a level (its number and hint, play or locked mark).
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "games/tavolin/ui/expandable_list.h"
#include "games/tilefind/data/level_data.h"
#include "games/tilefind/data/pack_info.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace Tavolin {
class ObjectPool;
}

namespace Tavolin::Tilefind {

class LevelListItem : public engine::ComponentOf<LevelListItem> {
 public:
  static constexpr const char* kTypeName = "LevelListItem";
  LevelListItem() = default;
  LevelListItem(const LevelListItem& o)
      : ComponentOf(o), itemButton(o.itemButton), levelNumberText(o.levelNumberText), levelHintText(o.levelHintText),
        playIcon(o.playIcon), lockedIcon(o.lockedIcon), completedIcon(o.completedIcon), background(o.background),
        normalColor(o.normalColor), currentColor(o.currentColor), completedColor(o.completedColor),
        lockedColor(o.lockedColor) {}

  engine::Ref<engine::Button> itemButton;
  engine::Ref<engine::Label> levelNumberText;
  engine::Ref<engine::Label> levelHintText;
  engine::Ref<engine::SceneObject> playIcon;
  engine::Ref<engine::SceneObject> lockedIcon;
  // Our additions, so that completed, current and locked levels look different: a mark on
  // completed levels and a background tinted by the level's state.
  engine::Ref<engine::SceneObject> completedIcon;
  engine::Ref<engine::Image> background;
  engine::Color normalColor = engine::Color::White();
  engine::Color currentColor = engine::Color::White();
  engine::Color completedColor = engine::Color::White();
  engine::Color lockedColor = engine::Color::White();

  std::shared_ptr<LevelData> levelData;
  engine::Event<const std::shared_ptr<LevelData>&> OnLevelItemSelected;

  void Setup(const std::shared_ptr<LevelData>& level);
  void OnItemClicked();

  void RemapRefs(const engine::RefMap& map) override;
};

class PackListItem : public engine::ComponentOf<PackListItem, ExpandableListItem<PackInfo>> {
 public:
  static constexpr const char* kTypeName = "PackListItem";
  PackListItem() = default;
  PackListItem(const PackListItem& o)
      : ComponentOf(o), packListItemButton(o.packListItemButton), packNameText(o.packNameText),
        levelRangeText(o.levelRangeText), lockedIcon(o.lockedIcon), completedIcon(o.completedIcon),
        levelListContent(o.levelListContent) {}

  engine::Ref<engine::Button> packListItemButton;
  engine::Ref<engine::Label> packNameText;
  engine::Ref<engine::Label> levelRangeText;
  engine::Ref<engine::SceneObject> lockedIcon;
  engine::Ref<engine::SceneObject> completedIcon;
  engine::Ref<engine::SceneObject> levelListContent;
  PackInfo* packInfo = nullptr;
  ObjectPool* levelListItemPool = nullptr;  // given by the screen
  std::vector<engine::Ref<LevelListItem>> levelListItems;
  float collapsedHeight = 0;

  void Initialize(PackInfo& data) override;
  void Setup(PackInfo& data, bool isExpanded) override;
  void Collapsed() override { RemoveLevelItems(); }
  void Removed() override { RemoveLevelItems(); }

  void OnPackClicked();
  // A level of this pack was tapped: an interstitial may show, then the level starts.
  void OnLevelItemSelected(const std::shared_ptr<LevelData>& level);

  void RemapRefs(const engine::RefMap& map) override;

 private:
  void MakeLevelItems();
  void RemoveLevelItems();
};

// The pack's name as the list shows it: letters in upper case.
engine::Text PackDisplayName(engine::TextView name);

}  // namespace Tavolin::Tilefind
