#include "games/pairo/pairo_scenes.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "engine/ui/picture_library.h"
#include "games/ads/game_interstitial.h"
#include "games/pairo/pairo_game_controller.h"
#include "games/pairo/pairo_scene_builder.h"
#include "games/pairo/pairo_stage_file.h"

namespace Pairo {
namespace {
constexpr const char* kStagesFile = "pairo/stages.txt";

// Scene names from the stage list; the nine known stages when the list cannot be read.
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
        engine::Log::Warning("[PairoScenes] " + std::string(kStagesFile) + ":" + std::to_string(line) +
                             ": not a stage scene name: '" + scene + "'; line skipped");
        continue;
      }
      names.push_back(std::move(scene));
    }
    if (!names.empty()) return names;
  }
  engine::Log::Error(std::string("[PairoScenes] ") + kStagesFile + " is missing or lists no stage; using the built-in list");
  for (const char* series : {"TextText", "TextTextD"})
    for (int stage = 1; stage <= 4; ++stage)
      names.push_back(std::string("Tebo_Game") + series + (stage > 1 ? std::to_string(stage) : std::string()));
  names.push_back("Tebo_GameImageText");
  return names;
}

// The picture of a recipe, named after the idiom it shows (the name is what its partner card
// reads). Pictures never change once drawn, so every build of a scene shares them.
std::shared_ptr<engine::Picture> NamedPicture(const std::string& recipe, const std::string& idiom) {
  static std::map<std::pair<std::string, std::string>, std::shared_ptr<engine::Picture>> cache;
  auto key = std::make_pair(recipe, idiom);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<engine::Picture> picture = engine::pictures::FromRecipe(recipe);
  if (!picture) return nullptr;
  picture->SetName(idiom);
  cache.emplace(std::move(key), picture);
  return picture;
}

PairoSceneSetup SetupFor(const engine::Resources& resources, const std::string& scene) {
  PairoSceneSetup setup;
  const std::string file = "pairo/" + scene + ".txt";
  auto text = resources.LoadText(file);
  if (!text) {
    engine::Log::Error("[PairoScenes] No pair list " + file + " for scene " + scene + "; the stage has nothing to play");
    return setup;
  }
  StageFile stage = ParseStageFile(file, *text);
  if (stage.pairs.empty()) engine::Log::Error("[PairoScenes] " + file + " holds no pair; the stage has nothing to play");
  setup.title = stage.title;
  const bool pictures = IsPictureStage(scene);
  for (const StagePair& pair : stage.pairs) {
    if (!pictures) {
      setup.textPairs.push_back({pair.first, pair.second});
      continue;
    }
    const std::string recipe = engine::ToUtf8(pair.first);
    if (auto picture = NamedPicture(recipe, engine::ToUtf8(pair.second)))
      setup.pictures.push_back(std::move(picture));
    else
      engine::Log::Warning("[PairoScenes] " + file + ":" + std::to_string(pair.line) + ": picture '" + recipe +
                           "' cannot be drawn; the pair is left out");
  }
  setup.configure = [stage](PairoGameController& c) { ApplyStageSettings(stage, c); };
  setup.makeInterstitial = [](engine::Runtime&) { return std::make_shared<GameInterstitial>(kInterstitialUnitSetting); };
  return setup;
}
}  // namespace

bool IsPictureStage(std::string_view sceneName) { return sceneName.find("ImageText") != std::string_view::npos; }

void RegisterPairoScenes(engine::Runtime& runtime) {
  for (const std::string& scene : StageNames(runtime.resources())) {
    runtime.scenes().Register(scene, [scene](engine::Runtime& rt, engine::SceneObject& root) {
      BuildPairoScene(rt, root, SetupFor(rt.resources(), scene));
    });
  }
}

}  // namespace Pairo
