#pragma once
// The theme screen: one row per theme (picture, name, a border that marks the active one, and a
// lock with the price while locked). A tap on an unlocked theme makes it active; a tap on a
// locked one opens "unlock_theme", and a confirmed unlock pays the price through the game
// manager. UnlockThemePopup is that popup: the theme's picture and its price.
#include <any>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "games/tavolin/popup/popup.h"
#include "games/tavolin/screen/screen.h"
#include "games/tavolin/ui/clickable_list_item.h"

namespace Tavolin {
class ObjectPool;
}

namespace Tavolin::Tilefind {

struct Theme;

class ThemeListItem : public engine::ComponentOf<ThemeListItem, ClickableListItem> {
 public:
  static constexpr const char* kTypeName = "ThemeListItem";
  ThemeListItem() = default;
  ThemeListItem(const ThemeListItem& o)
      : ComponentOf(o), themeImage(o.themeImage), themeNameText(o.themeNameText), borderImage(o.borderImage),
        borderNormalColor(o.borderNormalColor), borderSelectedColor(o.borderSelectedColor),
        lockedContainer(o.lockedContainer), coinsAmountText(o.coinsAmountText) {}

  engine::Ref<engine::Image> themeImage;
  engine::Ref<engine::Label> themeNameText;
  engine::Ref<engine::Image> borderImage;
  engine::Color borderNormalColor{1, 1, 1, 1};
  engine::Color borderSelectedColor{1, 1, 1, 1};
  engine::Ref<engine::SceneObject> lockedContainer;
  engine::Ref<engine::Label> coinsAmountText;

  void Setup(const Theme& theme, bool locked);
  void SetSelected(bool selected);
  bool IsSelected() const { return selected_; }

  void RemapRefs(const engine::RefMap& map) override {
    ClickableListItem::RemapRefs(map);
    map.Remap(themeImage, themeNameText, borderImage, lockedContainer, coinsAmountText);
  }

 private:
  bool selected_ = false;
};

class ThemeScreen : public engine::ComponentOf<ThemeScreen, Screen> {
 public:
  static constexpr const char* kTypeName = "ThemeScreen";
  ThemeScreen() = default;
  ThemeScreen(const ThemeScreen& o)
      : ComponentOf(o), themeListItemTemplate(o.themeListItemTemplate), themeListContainer(o.themeListContainer),
        scrollView(o.scrollView), coinsText(o.coinsText) {}

  engine::Ref<ThemeListItem> themeListItemTemplate;
  engine::Ref<engine::SceneObject> themeListContainer;
  engine::Ref<engine::ScrollView> scrollView;  // scrolled back to the start on a forward show
  engine::Ref<engine::Label> coinsText;        // the balance, for the prices beside it (optional)
  std::shared_ptr<ObjectPool> themeListItemPool;

  void Initialize() override;
  void Show(bool back, bool immediate) override;
  // Every item back to the pool, then one per theme in order.
  void Rebuild();
  void OnThemeClicked(int32_t index);
  // Pays for the theme and makes it active ("not_enough_coins" when too poor).
  void UnlockTheme(int32_t index);

  // The items showing, in theme order.
  std::vector<ThemeListItem*> Items() const;

  void RemapRefs(const engine::RefMap& map) override {
    Screen::RemapRefs(map);
    map.Remap(themeListItemTemplate, themeListContainer, scrollView, coinsText);
  }
};

class UnlockThemePopup : public engine::ComponentOf<UnlockThemePopup, Popup> {
 public:
  static constexpr const char* kTypeName = "UnlockThemePopup";
  UnlockThemePopup() = default;
  UnlockThemePopup(const UnlockThemePopup& o)
      : ComponentOf(o), listItemImage(o.listItemImage), costText(o.costText), unlockButton(o.unlockButton),
        closeButton(o.closeButton) {}

  engine::Ref<engine::Image> listItemImage;
  engine::Ref<engine::Label> costText;
  engine::Ref<engine::Button> unlockButton;  // closes not cancelled: the opener unlocks
  engine::Ref<engine::Button> closeButton;   // closes cancelled

  void Initialize() override;

  void RemapRefs(const engine::RefMap& map) override {
    Popup::RemapRefs(map);
    map.Remap(listItemImage, costText, unlockButton, closeButton);
  }

 protected:
  // Data: the theme's picture name, then its price.
  void OnShowing(const std::vector<std::any>& inData) override;
};

}  // namespace Tavolin::Tilefind
