#pragma once
// The visual themes of the word-grid game: which are unlocked, which one is active, and the
// themed elements to repaint when the active one changes. Kept in the save file's section
// "theme_manager".
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/singleton_component.h"
#include "engine/core/text.h"
#include "engine/json/json.h"
#include "games/tavolin/save/saveable.h"

namespace engine {
class Picture;
class SceneObject;
}  // namespace engine

namespace Tavolin::Tilefind {

enum class Type { Color = 0, Image = 1, Template = 2 };
// "Color", "Image", "Template" (log lines).
const char* TypeName(Type type);

struct ItemId {
  std::string id;
  Type type = Type::Color;
};

struct ThemeItem {
  engine::Color color{1, 1, 1, 1};
  std::string image;                          // a picture's name in the picture library
  engine::Ref<engine::SceneObject> templateObj;  // a background piece to copy
};

struct Theme {
  std::string name;           // key in unlockedThemes
  engine::Text displayName;   // shown to the player
  std::string listItemImage;  // a picture's name in the picture library
  bool setActiveThemeInEditor = false;
  bool isLocked = false;
  int32_t coinsToUnlock = 0;
  std::vector<ThemeItem> themeItems;  // parallel to ThemeManager::ids
};

// Told when the active theme changes.
class IThemeBehaviour {
 public:
  virtual ~IThemeBehaviour() = default;
  virtual void NotifyThemeChanged() = 0;
};

class ThemeManager : public engine::ComponentOf<ThemeManager, engine::SingletonComponent<ThemeManager>>,
                     public ISaveable {
 public:
  static constexpr const char* kTypeName = "ThemeManager";
  ThemeManager() = default;
  ThemeManager(const ThemeManager& o);

  bool themesEnabled = false;
  bool debugUnlockAllThemes = false;  // development builds only
  std::vector<ItemId> ids;
  std::vector<Theme> themes;

  bool Enabled() const { return themesEnabled; }
  const std::vector<Theme>& Themes() const { return themes; }
  int32_t ActiveThemeIndex() const { return activeThemeIndex_; }
  const Theme* ActiveTheme() const;

  // A listener unregisters before it goes.
  void Register(IThemeBehaviour& listener);
  void Unregister(IThemeBehaviour& listener);
  void SetActiveTheme(int32_t index);
  void SetActiveTheme(const Theme& theme);
  bool GetThemeItem(const std::string& id, ThemeItem& item, ItemId& itemId) const;
  bool IsThemeLocked(int32_t index) const;
  bool IsThemeLocked(const Theme& theme) const;
  void UnlockTheme(const Theme& theme);

  std::string SaveId() const override { return "theme_manager"; }
  engine::json::Value Save() override;

 protected:
  void OnSingletonCreated() override;

 private:
  std::set<std::string> unlockedThemes_;
  std::vector<IThemeBehaviour*> listeners_;
  int32_t activeThemeIndex_ = 0;
};

}  // namespace Tavolin::Tilefind
