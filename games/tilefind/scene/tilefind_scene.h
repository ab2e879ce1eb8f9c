#pragma once
// The word-grid scene "tilefind": the game screen (top bar with the back button, level number
// and coins, the level hint, the word list, the traced letters, the board, the three hint
// buttons and the extra-words button), the level-complete overlay, the popups "extra_words" and
// "not_enough_coins", the dot lines behind the board and the scene's services.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace Tavolin::Tilefind {

inline constexpr const char* kSceneName = "tilefind";
// Where the back button goes when the scene was opened first.
inline constexpr const char* kDefaultBackScene = "Main";

struct TilefindSceneOptions {
  // The folder of packs.txt, settings.txt and extra_words.txt, under the runtime's content
  // (or under `contentRoot` when given: tests bring small packs of their own).
  std::string contentFolder = "tilefind";
  std::optional<std::filesystem::path> contentRoot;
};

// Builds the scene into `root`.
void BuildTilefindScene(engine::Runtime& runtime, engine::SceneObject& root, const TilefindSceneOptions& options = {});
// Registers "tilefind" with the shipped content (or with `options`).
void RegisterTilefindScene(engine::Runtime& runtime, const TilefindSceneOptions& options = {});

// The scene the player came from (the one left when "tilefind" was loaded); "Main" when none.
std::string SceneCameFrom(engine::Runtime& runtime);

// Starts the level to play once the scene runs: the one after the last completed, or the last
// level when every level is done.
class TilefindStarter : public engine::ComponentOf<TilefindStarter> {
 public:
  static constexpr const char* kTypeName = "TilefindStarter";
  void OnStart() override;
};

// The top bar's back button: closes the open popup, else leaves for the scene the player came
// from. (The back key follows the screen manager: a popup closes, the home screen quits.)
class TilefindBack : public engine::ComponentOf<TilefindBack> {
 public:
  static constexpr const char* kTypeName = "TilefindBack";
  void GoBack();
};

// Keeps its rectangle inside the screen's safe area (notches, rounded corners, system bars).
class SafeAreaInsets : public engine::ComponentOf<SafeAreaInsets> {
 public:
  static constexpr const char* kTypeName = "SafeAreaInsets";
  void OnStart() override { Apply(); }
  void OnFrame() override { Apply(); }
  void Apply();

 private:
  float top_ = -1, bottom_ = -1, left_ = -1, right_ = -1;
};

}  // namespace Tavolin::Tilefind
