#pragma once
// Builds the word-grid scene's main screen ("main") and level list ("levels") for the 1080 x 1920
// portrait canvas, registers both with the screen manager and makes "main" its home screen.
#include <string>

namespace engine {
class SceneObject;
}

namespace Tavolin {
class ScreenManager;
}

namespace Tavolin::Tilefind {

class MainScreen;
class LevelListScreen;

struct HomeScreens {
  MainScreen* mainScreen = nullptr;
  LevelListScreen* levelListScreen = nullptr;
};

// `otherGamesScene` is where the main screen's way back to the other games leads.
HomeScreens BuildHomeScreens(engine::SceneObject& canvas, ScreenManager& screens, const std::string& otherGamesScene);

}  // namespace Tavolin::Tilefind
