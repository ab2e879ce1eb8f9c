#pragma once
// Paints a drawable of the scene in a colour of the active theme (the background, bars,
// buttons), and again whenever the theme changes. Without the theme service, or with themes
// off, the drawable keeps the colour the scene gave it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "games/tilefind/themes/theme_manager.h"

namespace engine {
class Graphic;
}

namespace Tavolin::Tilefind {

class ThemeTint : public engine::ComponentOf<ThemeTint>, public IThemeBehaviour {
 public:
  static constexpr const char* kTypeName = "ThemeTint";
  ThemeTint() = default;
  ThemeTint(const ThemeTint& o) : ComponentOf(o), IThemeBehaviour(o), themeId(o.themeId), alpha(o.alpha) {}
  ~ThemeTint() override;

  std::string themeId;
  float alpha = 1;  // multiplies the theme colour's own alpha

  void OnStart() override;
  void OnDestroyed() override;
  void NotifyThemeChanged() override;

 private:
  engine::Ref<ThemeManager> registeredWith_;
};

}  // namespace Tavolin::Tilefind
