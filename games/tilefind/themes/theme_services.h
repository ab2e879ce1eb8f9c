#pragma once
// What the word-grid scene needs from this folder, made in one go: the theme manager (themes on,
// filled from the settings, with the background effects built once), the daily gift manager
// (the settings' gifts), and a themed background for a screen.
#include "engine/core/math.h"

namespace engine {
class SceneObject;
}

namespace Tavolin::Tilefind {

struct GameSettings;
class DailyGiftManager;
class ThemeManager;

struct ThemeServices {
  ThemeManager* themes = nullptr;
  DailyGiftManager* gifts = nullptr;
};
// Both managers on objects of their own under `parent` ("ThemeManager", "DailyGiftManager").
// The scene also builds the popup (BuildDailyGiftPopup) and lists it with its popup manager.
ThemeServices BuildThemeServices(engine::SceneObject& parent, const GameSettings& settings);

// A stretched background in the theme's "background" colour with the theme's
// "background_effect" spawning over it, as the first child of `parent` (drawn under the rest).
engine::SceneObject& BuildThemedBackground(engine::SceneObject& parent);

}  // namespace Tavolin::Tilefind
