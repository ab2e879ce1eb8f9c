#pragma once
// The menu scenes of the scramble and matching games: "Tebo_StartMenu" and one stage menu per
// series ("Tebo_MenuCY", "Tebo_MenuXHY", "Tebo_MenuYY", "Tebo_MenuTextText", "Tebo_MenuTextTextD").
#include <array>
#include <string_view>

namespace engine {
class Runtime;
}

namespace Menus {

inline constexpr const char* kStartMenuScene = "Tebo_StartMenu";

enum class Series { CY, XHY, YY, TextText, TextTextD };

struct SeriesInfo {
  Series series;
  const char* menuScene;     // the stage menu scene
  const char* firstScene;    // stage 1's scene; stage k >= 2 is this name followed by k
  int stageScenes;           // stage scenes that exist (1 .. stageScenes)
  const char* listPath;      // content stage list naming the series
  size_t listSeriesField;    // field of the series display name in that list
  const char* fallbackName;  // display name when the list is missing
  bool matching;             // matching game (else scramble)
};

const std::array<SeriesInfo, 5>& AllSeries();
const SeriesInfo& InfoOf(Series series);

void RegisterMenuScenes(engine::Runtime& runtime);

}  // namespace Menus
