#pragma once
// Scene builders behind RegisterMenuScenes, and what they share.
#include <string>
#include <string_view>
#include <vector>

#include "games/menus/menu_scenes.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace Menus {

void BuildStartMenu(engine::Runtime& runtime, engine::SceneObject& root, const std::vector<SeriesInfo>& series);
void BuildStageMenu(engine::Runtime& runtime, engine::SceneObject& root, const SeriesInfo& info);

// True for the series that have a stage menu component (LevelScriptCY ... LevelScriptDiff).
bool HasStageMenu(std::string_view series);
// Stage k's scene: "Tebo_GameCY" for 1, "Tebo_GameCY2" for 2, ...
std::string StageScene(const SeriesInfo& info, int stage);

}  // namespace Menus
