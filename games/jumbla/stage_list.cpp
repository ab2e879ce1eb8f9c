/*
 * Turns a stage list file into registered scenes. StageNames reads and filters the lines or falls
 * back to the built-in names, and RegisterStageScenes gives each name a builder that runs when
 * that scene is loaded. AppendStageSeries makes numbered names for such lists.
 */
#include "games/jumbla/stage_list.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "games/jumbla/stage_file_reader.h"

namespace Jumbla {
namespace {

std::vector<std::string> StageNames(const engine::Resources& resources, const std::string& stagesFile,
                                    const std::string& logTag, const std::vector<std::string>& builtIn) {
  std::vector<std::string> names;
  if (auto text = resources.LoadText(stagesFile)) {
    ForEachContentLine(*text, [&](int line, engine::TextView row) {
      std::string scene = engine::ToUtf8(row.substr(0, row.find(u'\t')));
      // The prefix must stand at the very start, and a space, slash, backslash or dot anywhere
      // rejects the name.
      if (scene.rfind("Tebo_Game", 0) != 0 || scene.find_first_of(" /\\.") != std::string::npos) {
        engine::Log::Warning(logTag + " " + stagesFile + ":" + std::to_string(line) + ": not a stage scene name: '" +
                             scene + "'; line skipped");
        return;
      }
      names.push_back(std::move(scene));
    });
    // One valid name is enough to keep the built-in list out; the two are not merged.
    if (!names.empty()) return names;
  }
  engine::Log::Error(logTag + " " + stagesFile + " is missing or lists no stage; using the built-in list");
  return builtIn;
}

}  // namespace

void RegisterStageScenes(engine::Runtime& runtime, std::string_view stagesFile, std::string_view logTag,
                         const std::vector<std::string>& builtIn, const StageSceneBuilder& build) {
  for (const std::string& scene :
       StageNames(runtime.resources(), std::string(stagesFile), std::string(logTag), builtIn)) {
    // Name and builder are captured by value, because the scene is built after this loop and its
    // arguments are gone.
    runtime.scenes().Register(scene, [scene, build](engine::Runtime& rt, engine::SceneObject& root) {
      build(rt, root, scene);
    });
  }
}

void AppendStageSeries(std::vector<std::string>& names, std::initializer_list<const char*> series, int count) {
  for (const char* name : series)
    for (int stage = 1; stage <= count; ++stage)
      names.push_back(std::string("Tebo_Game") + name + (stage > 1 ? std::to_string(stage) : std::string()));
}

}  // namespace Jumbla
