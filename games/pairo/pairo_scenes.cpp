#include "games/pairo/pairo_scenes.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "engine/ui/picture_library.h"
#include "games/ads/game_interstitial.h"
#include "games/jumbla/stage_list.h"
#include "games/pairo/pairo_game_controller.h"
#include "games/pairo/pairo_scene_builder.h"
#include "games/pairo/pairo_stage_file.h"
#include "games/common/game_assets.h"

namespace Pairo {
namespace {
constexpr const char* kStagesFile = "pairo/stages.txt";

// The picture of a recipe, named after the idiom it shows (the name is what its partner card
// reads). Pictures never change once drawn, so every build of a scene shares them.
std::shared_ptr<engine::Picture> NamedPicture(const std::string& recipe, const std::string& idiom) {
  static std::map<std::pair<std::string, std::string>, std::shared_ptr<engine::Picture>> cache;
  auto key = std::make_pair(recipe, idiom);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  GameAssets::Register();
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
  std::vector<std::string> builtIn;  // the nine known stages
  Jumbla::AppendStageSeries(builtIn, {"TextText", "TextTextD"}, 4);
  builtIn.push_back("Tebo_GameImageText");
  Jumbla::RegisterStageScenes(runtime, kStagesFile, "[PairoScenes]", builtIn,
                              [](engine::Runtime& rt, engine::SceneObject& root, const std::string& scene) {
                                BuildPairoScene(rt, root, SetupFor(rt.resources(), scene));
                              });
}

}  // namespace Pairo
