#pragma once
// Scene builders behind RegisterMenuScenes, and what they share.
#include <string>

#include "engine/core/text.h"
#include "games/menus/menu_scenes.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace Menus {

void BuildStartMenu(engine::Runtime& runtime, engine::SceneObject& root);
void BuildStageMenu(engine::Runtime& runtime, engine::SceneObject& root, Series series);

// The series' display name from its content stage list (the built-in name when not listed).
std::string SeriesDisplayName(const engine::Runtime& runtime, const SeriesInfo& info);
// Stage k's scene: "Tebo_GameCY" for 1, "Tebo_GameCY2" for 2, ...
std::string StageScene(const SeriesInfo& info, int stage);

}  // namespace Menus
