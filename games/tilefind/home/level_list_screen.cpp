/*
 * Builds the recycling list of packs, hands every pack row the shared pool for its level items,
 * and refreshes or resets that list when the screen is shown. Initialize has to succeed first: if
 * a reference is missing, list_ stays empty and Show does only the base screen's work.
 */
#include "games/tilefind/home/level_list_screen.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/scroll_view.h"
#include "games/tilefind/progress/game_manager.h"

namespace Tavolin::Tilefind {

void LevelListScreen::Initialize() {
  GameManager* manager =
      GameManager::Exists(runtime()) ? GameManager::Instance(runtime()) : runtime().FindComponent<GameManager>();
  PackListItem* packTemplate = packListItemTemplate.get();
  LevelListItem* levelTemplate = levelListItemTemplate.get();
  if (!manager || !packTemplate || !levelTemplate || !packListContainer || !packListScrollView) {
    engine::Log::Error("[LevelListScreen] The level list is missing its game manager, templates, container or scroll view");
    return;
  }
  // The old list goes first, because its listener holds a raw pointer to the pool replaced next.
  list_.reset();
  levelPool_ = std::make_unique<ObjectPool>(levelTemplate->object(), 0,
                                            ObjectPool::CreatePoolContainer(object(), "pool_container"));
  list_ = std::make_unique<ExpandableList<PackInfo>>(manager->PackInfos(), packTemplate->object(), *packListContainer,
                                                     *packListScrollView, expandAnimDuration);
  ObjectPool* pool = levelPool_.get();
  // Added before Setup, so that rows created during Setup get the pool too.
  list_->OnItemCreated.AddListener([pool](ExpandableListItemBase& item) {
    if (auto* pack = dynamic_cast<PackListItem*>(&item)) pack->levelListItemPool = pool;
  });
  list_->Setup();
}

void LevelListScreen::Show(bool back, bool immediate) {
  Screen::Show(back, immediate);
  if (!list_) return;
  if (back) {
    list_->Refresh();
    return;
  }
  // A fresh visit takes back the level items before resetting; a return only refreshes.
  if (levelPool_) levelPool_->ReturnAllObjectsToPool();
  list_->Reset();
}

void LevelListScreen::RemapRefs(const engine::RefMap& map) {
  Screen::RemapRefs(map);
  map.Remap(packListScrollView, packListContainer, packListItemTemplate, levelListItemTemplate);
}

}  // namespace Tavolin::Tilefind
