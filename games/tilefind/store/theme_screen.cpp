/*
 * Lists the themes as rows, and lets the player activate an unlocked one or buy a locked one with
 * coins. Rebuild() fills the list from the theme manager with pooled rows, and each row's click
 * comes back to OnThemeClicked() with its index. An unlocked theme is activated at once; a locked
 * one opens the "unlock_theme" popup, whose result leads to UnlockTheme() unless it was cancelled.
 * After either change the list is built again, so the rows hold no state that has to be kept in
 * step with the managers.
 */
#include "games/tilefind/store/theme_screen.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/ui/picture_library.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/ui/object_pool.h"
#include "games/tilefind/progress/game_manager.h"
#include "games/tilefind/themes/theme_manager.h"

namespace Tavolin::Tilefind {

namespace {

// Asks Exists() before Instance() and gives null when there is no manager, so callers must check
// the result. The two helpers below do the same.
ThemeManager* Themes(engine::Runtime& runtime) {
  return ThemeManager::Exists(runtime) ? ThemeManager::Instance(runtime) : nullptr;
}
GameManager* Game(engine::Runtime& runtime) {
  return GameManager::Exists(runtime) ? GameManager::Instance(runtime) : nullptr;
}
PopupManager* Popups(engine::Runtime& runtime) {
  return PopupManager::Exists(runtime) ? PopupManager::Instance(runtime) : nullptr;
}

// An empty name gives null, which leaves the image without a picture.
std::shared_ptr<engine::Picture> ListPicture(const std::string& name) {
  if (name.empty()) return nullptr;
  return engine::pictures::Shared(name, 256);
}

}  // namespace

// ---- ThemeListItem ----------------------------------------------------------------------

void ThemeListItem::Setup(const Theme& theme, bool locked) {
  if (engine::Image* image = themeImage.get()) image->picture = ListPicture(theme.listItemImage);
  // A theme without a display name is shown under its plain name.
  if (engine::Label* name = themeNameText.get())
    name->text = theme.displayName.empty() ? engine::ToUtf16(theme.name) : theme.displayName;
  if (engine::SceneObject* lock = lockedContainer.get()) lock->SetActive(locked);
  if (engine::Label* coins = coinsAmountText.get()) coins->text = engine::ToUtf16(std::to_string(theme.coinsToUnlock));
}

void ThemeListItem::SetSelected(bool selected) {
  selected_ = selected;
  if (engine::Image* border = borderImage.get()) border->color = selected ? borderSelectedColor : borderNormalColor;
}

// ---- ThemeScreen ------------------------------------------------------------------------

void ThemeScreen::Initialize() {
  // The pool doubles as the "done" mark: a second call would build another pool from the same
  // template.
  if (themeListItemPool) return;
  ThemeListItem* item = themeListItemTemplate.get();
  engine::SceneObject* container = themeListContainer.get();
  if (!item || !container) {
    engine::Log::Error("[ThemeScreen] The item template or the list container is not set; the list stays empty");
    return;
  }
  // The template is only copied from and must not appear as a row itself.
  item->object().SetActive(false);
  themeListItemPool = std::make_shared<ObjectPool>(item->object(), 1, *container);
}

void ThemeScreen::Show(bool back, bool immediate) {
  Screen::Show(back, immediate);
  // A fresh visit starts at the top of the list; coming back leaves the scroll position alone.
  if (!back)
    if (engine::ScrollView* scroll = scrollView.get()) scroll->SetVerticalNormalizedPosition(1);
  Rebuild();
}

std::vector<ThemeListItem*> ThemeScreen::Items() const {
  std::vector<ThemeListItem*> items;
  if (engine::SceneObject* container = themeListContainer.get())
    for (const auto& child : container->children())
      if (child->activeSelf())
        if (ThemeListItem* item = child->GetComponent<ThemeListItem>()) items.push_back(item);
  return items;
}

void ThemeScreen::Rebuild() {
  // The screen may be shown before it was initialized. The second check covers a failed
  // Initialize(), which leaves the pool null.
  if (!themeListItemPool) Initialize();
  if (!themeListItemPool) return;
  themeListItemPool->ReturnAllObjectsToPool();
  if (engine::Label* coins = coinsText.get())
    if (GameManager* game = Game(runtime())) coins->text = engine::ToUtf16(std::to_string(game->NumCoins()));
  ThemeManager* themes = Themes(runtime());
  if (!themes) {
    engine::Log::Error("[ThemeScreen] There is no theme manager; no themes to list");
    return;
  }
  engine::SceneObject* container = themeListContainer.get();
  const std::vector<Theme>& list = themes->Themes();
  for (size_t i = 0; i < list.size(); ++i) {
    engine::SceneObject* o = themeListItemPool->GetObject(*container);
    if (!o) break;
    // The pool may hand rows out in any order. Moving each to the end in turn makes the rows
    // follow the theme list: 0, 1, 2.
    o->MoveLast();
    o->SetName("ThemeListItem_" + list[i].name);
    ThemeListItem* item = o->GetComponent<ThemeListItem>();
    if (!item) continue;
    const int32_t index = static_cast<int32_t>(i);
    item->Setup(list[i], themes->IsThemeLocked(index));
    item->SetSelected(index == themes->ActiveThemeIndex());
    item->Index = index;
    // A reused row still carries the listener from its last use; left there, one tap would be
    // handled twice.
    item->OnListItemClicked.RemoveAllListeners();
    engine::Ref<ThemeScreen> self(this);
    item->OnListItemClicked.AddListener([self](int32_t clicked, const std::any&) {
      if (ThemeScreen* s = self.get()) s->OnThemeClicked(clicked);
    });
  }
}

void ThemeScreen::OnThemeClicked(int32_t index) {
  ThemeManager* themes = Themes(runtime());
  if (!themes || index < 0 || index >= static_cast<int32_t>(themes->Themes().size())) return;
  const Theme& theme = themes->Themes()[static_cast<size_t>(index)];
  if (themes->IsThemeLocked(index)) {
    PopupManager* popups = Popups(runtime());
    if (!popups) {
      engine::Log::Error("[ThemeScreen] No popup manager to open \"unlock_theme\"");
      return;
    }
    engine::Ref<ThemeScreen> self(this);
    // Order and types must match what UnlockThemePopup::OnShowing() casts to: the picture's name
    // first, then the price.
    popups->Show("unlock_theme", {std::any(theme.listItemImage), std::any(theme.coinsToUnlock)},
                 [self, index](bool cancelled, const std::vector<std::any>&) {
                   // Keeps the index and not the theme, so UnlockTheme() looks everything up
                   // afresh when the answer comes.
                   if (ThemeScreen* s = self.get(); s && !cancelled) s->UnlockTheme(index);
                 });
    return;
  }
  themes->SetActiveTheme(index);
  Rebuild();
}

void ThemeScreen::UnlockTheme(int32_t index) {
  ThemeManager* themes = Themes(runtime());
  GameManager* game = Game(runtime());
  if (!themes || !game || index < 0 || index >= static_cast<int32_t>(themes->Themes().size())) return;
  // Already unlocked (a second confirmation, say): nothing to pay for.
  if (!themes->IsThemeLocked(index)) return;
  const Theme& theme = themes->Themes()[static_cast<size_t>(index)];
  // Having exactly the price is enough: 60 coins buy a theme at 60, while 100 do not buy one at
  // 300.
  if (theme.coinsToUnlock > game->NumCoins()) {
    if (PopupManager* popups = Popups(runtime())) popups->Show("not_enough_coins");
    return;
  }
  // Pay, unlock, activate, then rebuild: the theme is no longer locked when it becomes active, and
  // the coin label shows the reduced balance.
  game->AddCoins(-theme.coinsToUnlock);
  themes->UnlockTheme(theme);
  themes->SetActiveTheme(index);
  Rebuild();
}

// ---- UnlockThemePopup -------------------------------------------------------------------

void UnlockThemePopup::Initialize() {
  // Without this guard a second call would add the listeners again, and one tap would hide the
  // popup twice.
  if (isInitialized()) return;
  Popup::Initialize();
  engine::Ref<UnlockThemePopup> self(this);
  if (engine::Button* b = unlockButton.get())
    b->onClick.AddListener([self] {
      if (UnlockThemePopup* p = self.get()) p->Hide(false);
    });
  if (engine::Button* b = closeButton.get())
    b->onClick.AddListener([self] {
      if (UnlockThemePopup* p = self.get()) p->Hide(true);
    });
}

void UnlockThemePopup::OnShowing(const std::vector<std::any>& inData) {
  if (!isInitialized()) Initialize();
  std::string picture;
  int32_t cost = 0;
  if (inData.size() >= 2) {
    // The pointer form of any_cast gives null on a wrong type instead of throwing, so the default
    // stays.
    if (const std::string* p = std::any_cast<std::string>(&inData[0])) picture = *p;
    if (const int32_t* c = std::any_cast<int32_t>(&inData[1])) cost = *c;
  } else {
    engine::Log::Error("[UnlockThemePopup] Expected the theme's picture and its price");
  }
  // Assigned on each showing, even when empty, so the picture of the theme shown before does not
  // linger.
  if (engine::Image* image = listItemImage.get()) image->picture = ListPicture(picture);
  if (engine::Label* text = costText.get()) text->text = engine::ToUtf16(std::to_string(cost));
}

}  // namespace Tavolin::Tilefind
