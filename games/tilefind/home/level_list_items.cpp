/*
 * Fills the level list's two kinds of rows and turns their clicks into actions. A pack row borrows
 * level rows from a pool when it opens and returns them when set up closed. A click on a level row
 * raises its event, which the owning pack row answers by starting the level through the game
 * manager. Lock and completion marks are worked out in Setup, so changed progress shows after the
 * next Setup.
 */
#include "games/tilefind/home/level_list_items.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_pass.h"
#include "games/tavolin/ui/object_pool.h"
#include "games/tilefind/progress/game_manager.h"

namespace Tavolin::Tilefind {
namespace {
// May return null when the scene has no manager; Setup then shows levels as neither locked nor
// completed.
GameManager* Manager(engine::Runtime& runtime) {
  return GameManager::Exists(runtime) ? GameManager::Instance(runtime) : runtime.FindComponent<GameManager>();
}
}  // namespace

// Works on a copy, leaving the pack's own name as it was. Full-width letters keep their width:
// U+FF42 becomes U+FF22.
engine::Text PackDisplayName(engine::TextView name) {
  engine::Text out(name);
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    else if (c >= u'\uFF41' && c <= u'\uFF5A') c = static_cast<char16_t>(c - u'\uFF41' + u'\uFF21');  // full-width
    else c = engine::ToUpperUnit(c);
  }
  return out;
}

// --- Level item ----------------------------------------------------------------------------------

void LevelListItem::Setup(const std::shared_ptr<LevelData>& level) {
  // Stored even when null, so that a reused row forgets its former level and a click on it does
  // nothing.
  levelData = level;
  if (!level) return;
  GameManager* manager = Manager(runtime());
  const int32_t number = level->LevelNumber();
  const bool locked = manager && manager->IsLevelLocked(number);
  // With level 1 as the last completed, 1 is completed and 2 is not.
  const bool completed = manager && number <= manager->LastCompletedLevel();
  if (engine::Label* t = levelNumberText.get()) t->SetText("關卡 " + std::to_string(number));
  if (engine::Label* t = levelHintText.get()) {
    t->SetText(level->Hint());
    t->object().SetActive(!locked);
  }
  if (engine::Button* b = itemButton.get()) b->interactable = !locked;
  if (engine::SceneObject* o = playIcon.get()) o->SetActive(!locked);
  if (engine::SceneObject* o = lockedIcon.get()) o->SetActive(locked);
  if (engine::SceneObject* o = completedIcon.get()) o->SetActive(completed);
  if (engine::Image* bg = background.get())
    bg->color = locked ? lockedColor : completed ? completedColor : currentColor;
}

void LevelListItem::OnItemClicked() {
  if (levelData) OnLevelItemSelected.Invoke(levelData);
}

void LevelListItem::RemapRefs(const engine::RefMap& map) {
  map.Remap(itemButton, levelNumberText, levelHintText, playIcon, lockedIcon, completedIcon, background);
  OnLevelItemSelected.Remap(map);
}

// --- Pack item -----------------------------------------------------------------------------------

void PackListItem::Initialize(PackInfo&) {
  // Its rectangle is stretched over a placeholder by now: the closed height is the list's row.
  collapsedHeight = list() ? list()->itemHeight() : rect().size().y;
}

void PackListItem::Setup(PackInfo& data, bool isExpanded) {
  // Keeps a pointer, not a copy: the PackInfo must outlive this row's use of it.
  packInfo = &data;
  GameManager* manager = Manager(runtime());
  if (engine::Label* t = packNameText.get()) t->SetText(PackDisplayName(data.displayName));
  if (engine::Label* t = levelRangeText.get())
    t->SetText(std::to_string(data.FromLevelNumber) + " - " + std::to_string(data.ToLevelNumber));
  if (engine::SceneObject* o = lockedIcon.get()) o->SetActive(manager && manager->IsLevelLocked(data.FromLevelNumber));
  if (engine::SceneObject* o = completedIcon.get())
    o->SetActive(manager && data.ToLevelNumber <= manager->LastCompletedLevel());
  // A reused row may still hold another pack's levels; both branches return those to the pool
  // first.
  if (isExpanded) MakeLevelItems();
  else RemoveLevelItems();
}

void PackListItem::OnPackClicked() {
  ExpandableListBase* l = list();
  // A press during the animation is dropped, so a pack can't be reversed halfway.
  if (!l || l->IsExpandingOrCollapsing()) return;
  if (IsExpanded) {
    Collapse();
    return;
  }
  // The rows must exist and be laid out before the content's height is read: three rows of 150 and
  // the padding of 16 give 466 to expand by.
  MakeLevelItems();
  engine::SceneObject* content = levelListContent.get();
  if (!content) return;
  engine::LayoutPass::Rebuild(*content);
  Expand(content->rect().size().y);
}

void PackListItem::MakeLevelItems() {
  RemoveLevelItems();
  engine::SceneObject* content = levelListContent.get();
  if (!packInfo || !levelListItemPool || !content) return;
  for (const std::shared_ptr<LevelData>& level : packInfo->LevelDatas) {
    engine::SceneObject* o = levelListItemPool->GetObject(*content);
    if (!o) continue;
    auto* item = o->GetComponent<LevelListItem>();
    if (!item) continue;
    item->Setup(level);
    // A pooled row can come back with a listener from earlier use, and one click would then be
    // answered twice.
    item->OnLevelItemSelected.RemoveAllListeners();
    // The listener holds a Ref and checks it, rather than a bare `this`, in case the pack row is
    // gone when the click comes.
    engine::Ref<PackListItem> self(this);
    item->OnLevelItemSelected.AddListener([self](const std::shared_ptr<LevelData>& selected) {
      if (PackListItem* p = self.get()) p->OnLevelItemSelected(selected);
    });
    levelListItems.emplace_back(item);
  }
  engine::LayoutPass::Rebuild(*content);
}

void PackListItem::RemoveLevelItems() {
  for (auto& ref : levelListItems) {
    LevelListItem* item = ref.get();
    if (!item) continue;
    // Cut the tie before the row goes back, so that it can't call this pack while in another's
    // hands.
    item->OnLevelItemSelected.RemoveAllListeners();
    if (levelListItemPool) levelListItemPool->ReturnObjectToPool(item->object());
  }
  levelListItems.clear();
}

void PackListItem::OnLevelItemSelected(const std::shared_ptr<LevelData>& level) {
  GameManager* manager = Manager(runtime());
  if (!manager || !level) return;
  // Asked again at the click, as progress may have changed since Setup.
  if (manager->IsLevelLocked(level->LevelNumber())) return;
  PackInfo* pack = nullptr;
  std::shared_ptr<LevelData> found;
  if (!manager->GetPackAndLevel(level->LevelNumber(), pack, found) || !pack) {
    engine::Log::Error("[PackListItem] Level " + std::to_string(level->LevelNumber()) + " is in no pack");
    return;
  }
  // The level starts right after this call, whatever its result.
  manager->TryShowInterstitialAd(nullptr);
  manager->StartLevel(*pack, level);
}

void PackListItem::RemapRefs(const engine::RefMap& map) {
  // levelListItems is left out because MakeLevelItems fills it at run time.
  map.Remap(packListItemButton, packNameText, levelRangeText, lockedIcon, completedIcon, levelListContent);
}

}  // namespace Tavolin::Tilefind
