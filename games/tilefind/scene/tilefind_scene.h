#pragma once
// The word-grid scene "tilefind": the game screen (top bar with the back button, level number
// and coins, the level hint, the word list, the traced letters, the board, the three hint
// buttons and the extra-words button), the level-complete overlay, the popups "extra_words" and
// "not_enough_coins", the dot lines behind the board and the scene's services.
#include <string>

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace Tavolin::Tilefind {

inline constexpr const char* kSceneName = "tilefind";

struct TilefindSceneOptions {
  // The content folder under the runtime's resources (packs, extra words, settings).
  std::string contentFolder = "tilefind";
};

// Builds the scene into `root`.
void BuildTilefindScene(engine::Runtime& runtime, engine::SceneObject& root, const TilefindSceneOptions& options = {});
// Registers "tilefind" with the shipped content.
void RegisterTilefindScene(engine::Runtime& runtime);

}  // namespace Tavolin::Tilefind
