#pragma once
// The word-grid game's main screen: the play button that goes on from the last completed level,
// the way to the level list, and the way back to the other games.
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/label.h"
#include "games/tavolin/screen/screen.h"

namespace engine {
class SceneObject;
}

namespace Tavolin::Tilefind {

class MainScreen : public engine::ComponentOf<MainScreen, Screen> {
 public:
  static constexpr const char* kTypeName = "MainScreen";
  MainScreen() = default;
  MainScreen(const MainScreen&) = default;

  engine::Ref<engine::Label> playButtonText;
  engine::Ref<engine::SceneObject> playButton;
  // Where the other games are: the scene the player came from.
  std::string otherGamesScene = "Main";

  void Show(bool back, bool immediate) override;
  // Sets the play button from the progress: "關卡 N" for the next level, hidden after the last.
  void UpdatePlayButton();
  void OnPlayButtonClicked();
  void OnLevelListButtonClicked();
  void OnOtherGamesButtonClicked();

  void RemapRefs(const engine::RefMap& map) override;
};

}  // namespace Tavolin::Tilefind
