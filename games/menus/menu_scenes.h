#pragma once
// The menu scenes of the scramble and matching games: "Tebo_StartMenu" and one stage menu per
// series ("Tebo_MenuCY", "Tebo_MenuXHY", "Tebo_MenuYY", "Tebo_MenuTextText", "Tebo_MenuTextTextD").
// Which series and stages there are, and their display names, come from the games' stage lists
// (content/jumbla/stages.txt, content/pairo/stages.txt); the code only knows which series has
// which stage menu component.
#include <string>
#include <vector>

namespace engine {
class Resources;
class Runtime;
}  // namespace engine

namespace Menus {

inline constexpr const char* kStartMenuScene = "Tebo_StartMenu";

struct SeriesInfo {
  std::string series;       // "CY"
  std::string menuScene;    // "Tebo_MenuCY"; empty for a series without a stage menu
  std::string firstScene;   // stage 1's scene; stage k >= 2 is this name followed by k
  int stageScenes = 0;      // stage scenes listed (1 .. stageScenes)
  std::string displayName;  // the series' display name (UTF-8)
  bool matching = false;    // matching game (else scramble)
};

// The series of both stage lists, scramble first, in list order.
std::vector<SeriesInfo> ReadSeries(const engine::Resources& resources);

void RegisterMenuScenes(engine::Runtime& runtime);

}  // namespace Menus
