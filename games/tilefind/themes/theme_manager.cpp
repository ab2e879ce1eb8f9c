/*
 * Holds the themes, the active index and the unlocked names, and answers what a themed element
 * should show. An item is found by position: the place of its id in `ids` is its place in a
 * theme's themeItems, so both must be filled in the same order. On creation the saved section is
 * read and its index checked against `themes`; with no themes filled in by then, the index is kept
 * unchecked. Changing the active theme notifies the listeners, which ask back through
 * GetThemeItem.
 */
#include "games/tilefind/themes/theme_manager.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "games/tavolin/save/save_manager.h"
#include "games/tilefind/data/game_settings.h"
#include "games/tilefind/themes/theme_pictures.h"

namespace Tavolin::Tilefind {
using engine::json::Value;

const char* TypeName(Type type) {
  switch (type) {
    case Type::Color: return "Color";
    case Type::Image: return "Image";
    case Type::Template: return "Template";
  }
  return "Color";
}

// Copies the configuration only. Listeners, unlocked names and the active index start empty or at
// zero, since the listeners registered with the other manager and not with this one.
ThemeManager::ThemeManager(const ThemeManager& o)
    : ComponentOf(o),
      ISaveable(o),
      themesEnabled(o.themesEnabled),
      debugUnlockAllThemes(o.debugUnlockAllThemes),
      ids(o.ids),
      themes(o.themes) {}

// The template references sit inside the themes' items, so each one is handed the map. A new
// reference added to Theme or ThemeItem needs the same step here.
void ThemeManager::RemapRefs(const engine::RefMap& map) {
  for (Theme& theme : themes)
    for (ThemeItem& item : theme.themeItems) item.templateObj.Remap(map);
}

void ThemeManager::OnSingletonCreated() {
  unlockedThemes_.clear();
  listeners_.clear();
  activeThemeIndex_ = 0;
  SaveManager* save = SaveManager::Exists(runtime()) ? SaveManager::Instance(runtime())
                                                     : runtime().FindComponent<SaveManager>(true);
  if (!save) return;  // nothing kept: the first theme, nothing unlocked
  // Registering comes before the return for a missing section, so that a new player's choices are
  // saved as well.
  save->Register(*this);
  std::optional<Value> section = save->LoadSave(*this);
  if (!section) return;
  const Value& index = (*section)["active_theme_index"];
  for (const Value& name : (*section)["unlocked_themes"].Items())
    if (name.IsString()) unlockedThemes_.insert(name.AsString());
  // An index that is not an integer becomes -1, which the range check rejects. The check is done
  // in 64 bits and the cast comes after it, so 4294967297 is refused instead of wrapping to 1.
  const int64_t wanted = index.IsInteger() ? index.AsInt() : -1;
  if (themes.empty()) {
    // No themes configured: nothing to show, but the player's choice stays in the file.
    if (wanted >= 0 && wanted <= INT32_MAX) activeThemeIndex_ = static_cast<int32_t>(wanted);
    return;
  }
  if (wanted < 0 || wanted >= static_cast<int64_t>(themes.size())) {
    engine::Log::Warning("[ThemeManager] The saved active theme index " + index.AsString() +
                         " is out of range; using the first theme");
    activeThemeIndex_ = 0;
  } else {
    activeThemeIndex_ = static_cast<int32_t>(wanted);
  }
}

Value ThemeManager::Save() {
  Value v = Value::Object();
  v.Set("active_theme_index", Value(activeThemeIndex_));
  Value names = Value::Array();
  // The set is sorted, so the names are written in alphabetical order and not in the order of
  // unlocking.
  for (const std::string& name : unlockedThemes_) names.Append(Value(name));
  v.Set("unlocked_themes", std::move(names));
  return v;
}

const Theme* ThemeManager::ActiveTheme() const {
  if (themes.empty()) return nullptr;
  if (activeThemeIndex_ < 0 || activeThemeIndex_ >= static_cast<int32_t>(themes.size())) return &themes.front();
  return &themes[static_cast<size_t>(activeThemeIndex_)];
}

void ThemeManager::Register(IThemeBehaviour& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void ThemeManager::Unregister(IThemeBehaviour& listener) { std::erase(listeners_, &listener); }

void ThemeManager::SetActiveTheme(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(themes.size())) {
    engine::Log::Error("[ThemeManager] There is no theme at index " + std::to_string(index));
    return;
  }
  activeThemeIndex_ = index;
  // A listener may register or unregister others while repainting: walk a copy, skipping any
  // that went meanwhile.
  std::vector<IThemeBehaviour*> listeners = listeners_;
  // A listener added during the walk is not in the copy and is not told in this round.
  for (IThemeBehaviour* listener : listeners)
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) listener->NotifyThemeChanged();
}

int32_t ThemeManager::IndexOf(const Theme& theme) const {
  // Identity is tried first, so a theme of this manager gets its own index even if two share a
  // name. A Theme copied elsewhere is then matched by name.
  for (size_t i = 0; i < themes.size(); ++i)
    if (&themes[i] == &theme) return static_cast<int32_t>(i);
  for (size_t i = 0; i < themes.size(); ++i)
    if (themes[i].name == theme.name) return static_cast<int32_t>(i);
  return -1;
}

void ThemeManager::SetActiveTheme(const Theme& theme) {
  int32_t index = IndexOf(theme);
  if (index < 0) {
    engine::Log::Error("[ThemeManager] There is no theme named " + theme.name);
    return;
  }
  SetActiveTheme(index);
}

bool ThemeManager::GetThemeItem(const std::string& id, ThemeItem& item, ItemId& itemId) const {
  item = ThemeItem{};
  itemId = ItemId{};
  auto it = std::find_if(ids.begin(), ids.end(), [&](const ItemId& i) { return i.id == id; });
  if (it == ids.end()) return false;
  const size_t i = static_cast<size_t>(it - ids.begin());
  const Theme* theme = ActiveTheme();
  if (!theme) return false;
  // With ids {"background", "tile"} and a theme holding one item, "tile" is at position 1 and
  // takes the first theme's second item. If the first theme is too short as well, the lookup
  // fails.
  if (i >= theme->themeItems.size()) {
    const Theme& first = themes.front();
    // insert reports true only for a new "theme/id" pair, so repeated painting does not fill the
    // log.
    if (warnedMissing_.insert(theme->name + "/" + id).second)
      engine::Log::Warning("[ThemeManager] The theme " + theme->name + " has no value for \"" + id +
                           "\"; using the first theme's");
    if (i >= first.themeItems.size()) return false;
    theme = &first;
  }
  item = theme->themeItems[i];
  itemId = *it;
  return true;
}

bool ThemeManager::IsThemeLocked(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(themes.size())) return true;
  return IsThemeLocked(themes[static_cast<size_t>(index)]);
}

bool ThemeManager::IsThemeLocked(const Theme& theme) const {
  // A manager that is not attached to an object has no runtime to ask about the build, so
  // objectPtr() is tested first.
  if (debugUnlockAllThemes && objectPtr() && runtime().developmentBuild()) return false;
  if (!theme.isLocked) return false;
  return !unlockedThemes_.contains(theme.name);
}

// Unlocking is by name and not by index: reordering the themes keeps it, while renaming a theme's
// key locks it again.
void ThemeManager::UnlockTheme(const Theme& theme) { unlockedThemes_.insert(theme.name); }

static Type ToType(ThemeItemKind kind) {
  switch (kind) {
    case ThemeItemKind::Color: return Type::Color;
    case ThemeItemKind::Image: return Type::Image;
    case ThemeItemKind::Template: return Type::Template;
  }
  return Type::Color;
}

void ApplyThemeSettings(ThemeManager& manager, const GameSettings& settings, const ThemeTemplateMaker& makeTemplate) {
  manager.ids.clear();
  manager.themes.clear();
  // The ids are filled first, because the loop below reads their types to decide how to take each
  // theme's values.
  for (const ThemeItemSetting& s : settings.themeItems) manager.ids.push_back({s.id, ToType(s.kind)});
  for (const ThemeSetting& s : settings.themes) {
    Theme theme;
    theme.name = s.key;
    theme.displayName = s.name;
    theme.isLocked = s.isLocked;
    theme.coinsToUnlock = s.coinsToUnlock;
    for (size_t i = 0; i < manager.ids.size(); ++i) {
      ThemeItem item;
      // A theme with fewer values than ids still gets an item for each id: an empty name, or the
      // default white for a missing colour.
      const std::string value = i < s.values.size() ? s.values[i] : std::string();
      switch (manager.ids[i].type) {
        case Type::Color:
          if (i < s.colors.size()) {
            const ThemeColor& c = s.colors[i];
            // Channels go from 0..255 to 0..1, so 51 becomes 0.2.
            item.color = engine::Color(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
          }
          break;
        case Type::Image: item.image = value; break;
        case Type::Template:
          item.templateName = value;
          // A later template item fills the list picture only while the earlier ones gave none.
          if (theme.listItemImage.empty()) theme.listItemImage = PieceListPicture(value);
          if (makeTemplate && !value.empty()) item.templateObj = makeTemplate(value);
          break;
      }
      theme.themeItems.push_back(std::move(item));
    }
    manager.themes.push_back(std::move(theme));
  }
}

}  // namespace Tavolin::Tilefind
