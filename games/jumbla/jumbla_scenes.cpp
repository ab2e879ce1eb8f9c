#include "games/jumbla/jumbla_scenes.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "engine/ui/picture_library.h"
#include "games/jumbla/jumbla_game_controller.h"
#include "games/jumbla/jumbla_interstitial.h"
#include "games/jumbla/jumbla_scene_builder.h"
#include "games/jumbla/jumbla_stage_file.h"

namespace Jumbla {
namespace {
constexpr const char* kStagesFile = "jumbla/stages.txt";
constexpr int kHintPictureSize = 192;

// Scene names from the stage list; the 27 known stages when the list cannot be read.
std::vector<std::string> StageNames(const engine::Resources& resources) {
  std::vector<std::string> names;
  if (auto text = resources.LoadText(kStagesFile)) {
    int line = 0;
    for (const engine::Text& raw : engine::Split(*text, u'\n')) {
      ++line;
      std::string row = engine::ToUtf8(raw);
      if (!row.empty() && row.back() == '\r') row.pop_back();
      if (row.empty() || row.front() == '#') continue;
      std::string scene = row.substr(0, row.find('\t'));
      if (scene.rfind("Tebo_Game", 0) != 0 || scene.find_first_of(" /\\.") != std::string::npos) {
        engine::Log::Warning("[JumblaScenes] " + std::string(kStagesFile) + ":" + std::to_string(line) +
                             ": not a stage scene name: '" + scene + "'; line skipped");
        continue;
      }
      names.push_back(std::move(scene));
    }
    if (!names.empty()) return names;
  }
  engine::Log::Error(std::string("[JumblaScenes] ") + kStagesFile + " is missing or lists no stage; using the built-in list");
  for (const char* series : {"CY", "XHY", "YY"})
    for (int stage = 1; stage <= 9; ++stage)
      names.push_back(std::string("Tebo_Game") + series + (stage > 1 ? std::to_string(stage) : std::string()));
  return names;
}

JumblaSceneSetup SetupFor(const engine::Resources& resources, const std::string& scene) {
  JumblaSceneSetup setup;
  const std::string file = "jumbla/" + scene + ".txt";
  auto text = resources.LoadText(file);
  if (!text) {
    engine::Log::Error("[JumblaScenes] No word list " + file + " for scene " + scene + "; the stage has nothing to play");
    return setup;
  }
  StageFile stage = ParseStageFile(file, *text);
  if (stage.entries.empty()) engine::Log::Error("[JumblaScenes] " + file + " holds no entry; the stage has nothing to play");
  setup.title = stage.title;
  setup.showHintAtStart = stage.showHintAtStart.value_or(false);
  for (const StageEntry& e : stage.entries) {
    Types::WordWithHints entry;
    entry.word = e.word;
    if (!e.textHint.empty()) entry.textHint = e.textHint;
    if (!e.pictureRecipe.empty()) {
      entry.imageHint = engine::pictures::Shared(e.pictureRecipe, kHintPictureSize);
      if (!entry.imageHint)
        engine::Log::Warning("[JumblaScenes] " + file + ":" + std::to_string(e.line) + ": picture '" + e.pictureRecipe +
                             "' cannot be drawn; the entry has no picture hint");
    }
    setup.entries.push_back(std::move(entry));
  }
  setup.configure = [stage](JumblaGameController& c) { ApplyStageSettings(stage, c); };
  setup.makeInterstitial = [](engine::Runtime&) { return MakeAdsInterstitial(); };
  return setup;
}
}  // namespace

void RegisterJumblaScenes(engine::Runtime& runtime) {
  for (const std::string& scene : StageNames(runtime.resources())) {
    runtime.scenes().Register(scene, [scene](engine::Runtime& rt, engine::SceneObject& root) {
      BuildJumblaScene(rt, root, SetupFor(rt.resources(), scene));
    });
  }
}

}  // namespace Jumbla
