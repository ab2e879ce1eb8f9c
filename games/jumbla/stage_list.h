#pragma once
// The stage list the scramble and matching games share the form of: content/<game>/stages.txt
// names one stage scene a line ("Tebo_Game..."; anything after a TAB is ignored, blank and `#`
// lines are skipped). Every listed stage is registered as a scene that its game builds when it
// is loaded; a built-in list stands in when the file is missing or names no stage.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace Jumbla {

// Fills the root of the stage scene `scene`.
using StageSceneBuilder =
    std::function<void(engine::Runtime& runtime, engine::SceneObject& root, const std::string& scene)>;

// Registers the stages `stagesFile` lists, or `builtIn` when it lists none. Lines that name no
// stage scene are logged under `logTag` (e.g. "[JumblaScenes]") and skipped.
void RegisterStageScenes(engine::Runtime& runtime, std::string_view stagesFile, std::string_view logTag,
                         const std::vector<std::string>& builtIn, const StageSceneBuilder& build);

// Appends the scene names of `count` stages of each series: "Tebo_Game<series>", then
// "Tebo_Game<series>2" ... "Tebo_Game<series><count>".
void AppendStageSeries(std::vector<std::string>& names, std::initializer_list<const char*> series, int count);

}  // namespace Jumbla
