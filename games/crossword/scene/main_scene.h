#pragma once
// The crossword scene "Main": main screen, sections screen, game screen and the completed popup.
#include <optional>
#include <string>
#include <vector>

#include "games/crossword/model/crossword_model.h"

namespace engine {
class Runtime;
class SceneObject;
}

namespace CrosswordGame {

inline constexpr const char* kMainSceneName = "Main";

struct MainSceneOptions {
  // Chinese puzzles need the on-screen keyboard; tests of Latin puzzles switch it off.
  bool forceUseOnScreenKeyboard = true;
  // Sections to show; when empty, the shipped list in content/crossword/sections.txt.
  std::vector<SectionInfo> sections;
  int numCrosswordsTillAdShown = 3;
};

// Builds the scene into `root`.
void BuildMainScene(engine::Runtime& runtime, engine::SceneObject& root, const MainSceneOptions& options = {});
// Registers "Main" with the shipped content.
void RegisterMainScene(engine::Runtime& runtime);
// The shipped sections (empty, with a log line, when the list cannot be read).
std::vector<SectionInfo> LoadShippedSections(engine::Runtime& runtime);

}  // namespace CrosswordGame
