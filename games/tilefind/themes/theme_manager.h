#pragma once
// The visual themes of the word-grid game: which are unlocked, which one is active, and the
// themed elements to repaint when the active one changes. Kept in the save file's section
// "theme_manager".
#include <cstdint>
#include <functional>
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
  // The background piece's name as the settings give it ("CloudImage", ...); a template
  // element builds the piece by this name when no templateObj is set.
  std::string templateName;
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

struct GameSettings;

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
  // The index kept in the save file; ActiveTheme() falls back to the first theme when it is
  // out of range.
  int32_t ActiveThemeIndex() const { return activeThemeIndex_; }
  // Null only when there are no themes.
  const Theme* ActiveTheme() const;
  const std::set<std::string>& UnlockedThemes() const { return unlockedThemes_; }

  // Adds a listener (once); a listener unregisters before it goes.
  void Register(IThemeBehaviour& listener);
  void Unregister(IThemeBehaviour& listener);
  size_t ListenerCount() const { return listeners_.size(); }
  // Makes the theme active and tells every listener, in registration order. An index out of
  // range is logged and changes nothing.
  void SetActiveTheme(int32_t index);
  void SetActiveTheme(const Theme& theme);
  // The active theme's value for the item. When the active theme has fewer items than ids,
  // the first theme's value is used. False (and both outputs empty) for an unknown id.
  bool GetThemeItem(const std::string& id, ThemeItem& item, ItemId& itemId) const;
  // An index out of range counts as locked.
  bool IsThemeLocked(int32_t index) const;
  bool IsThemeLocked(const Theme& theme) const;
  // Adds the name to the unlocked themes (takes no coins).
  void UnlockTheme(const Theme& theme);

  void RemapRefs(const engine::RefMap& map) override;

  std::string SaveId() const override { return "theme_manager"; }
  engine::json::Value Save() override;

 protected:
  void OnSingletonCreated() override;

 private:
  int32_t IndexOf(const Theme& theme) const;
  std::set<std::string> unlockedThemes_;
  std::vector<IThemeBehaviour*> listeners_;
  int32_t activeThemeIndex_ = 0;
  mutable std::set<std::string> warnedMissing_;  // "theme/id" pairs already logged
};

// Fills the manager's ids and themes from the parsed settings (theme_items and themes). A
// theme's list picture is the picture of its first background piece. A template item keeps the
// piece's name; `makeTemplate`, when given, turns that name into the
// scene object to copy.
using ThemeTemplateMaker = std::function<engine::Ref<engine::SceneObject>(const std::string& pieceName)>;
void ApplyThemeSettings(ThemeManager& manager, const GameSettings& settings, const ThemeTemplateMaker& makeTemplate = {});

}  // namespace Tavolin::Tilefind
