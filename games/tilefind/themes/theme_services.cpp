/*
 * Assembles the theme side of a scene from settings: a theme manager and a daily gift manager on
 * child objects, and a background whose colour and effect follow the theme through ids. The
 * returned struct holds plain pointers to components that live on those child objects, so it must
 * not be used after they are destroyed.
 */
#include "games/tilefind/themes/theme_services.h"

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/image.h"
#include "games/tilefind/data/game_settings.h"
#include "games/tilefind/themes/background_pieces.h"
#include "games/tilefind/themes/daily_gift_manager.h"
#include "games/tilefind/themes/theme_behaviour.h"
#include "games/tilefind/themes/theme_manager.h"
#include "games/tilefind/themes/theme_pictures.h"

namespace Tavolin::Tilefind {

ThemeServices BuildThemeServices(engine::SceneObject& parent, const GameSettings& settings) {
  // Registering again for another scene is harmless, so each build can simply ask for it.
  RegisterThemePictures();
  ThemeServices s;
  auto& themes = parent.AddChild("ThemeManager").AddComponent<ThemeManager>();
  themes.themesEnabled = true;
  LoadThemes(themes, settings);
  s.themes = &themes;
  auto& gifts = parent.AddChild("DailyGiftManager").AddComponent<DailyGiftManager>();
  gifts.giftInfos = GiftInfosFromSettings(settings.giftInfos);
  s.gifts = &gifts;
  return s;
}

engine::SceneObject& BuildThemedBackground(engine::SceneObject& parent) {
  engine::SceneObject& bg = parent.AddChild("ThemedBackground");
  bg.rect().Stretch();
  bg.MoveFirst();
  auto& image = bg.AddComponent<engine::Image>();
  // The image covers the whole parent, so it is kept from catching pointer input.
  image.raycastTarget = false;
  bg.AddComponent<ThemeColorBehaviour>().id = "background";
  // As a child of the background, the effect moves and hides together with it and is drawn over
  // its colour.
  engine::SceneObject& effect = bg.AddChild("BackgroundEffect");
  effect.rect().Stretch();
  effect.AddComponent<ThemeTemplateBehaviour>().id = "background_effect";
  return bg;
}

}  // namespace Tavolin::Tilefind
