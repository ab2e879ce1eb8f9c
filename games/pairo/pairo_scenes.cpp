/*
 * Turns the stage list into registered scenes. Registration only stores a builder; when a scene is
 * built, SetupFor reads and parses that stage's file, and BuildPairoScene makes the scene from the
 * result. A broken stage is logged and still built, with whatever pairs could be read. Pictures go
 * through a cache that the builders share, so rebuilding a stage does not draw them again.
 */
#include "games/pairo/pairo_scenes.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "engine/ui/picture_library.h"
#include "games/pairo/pairo_game_controller.h"
#include "games/pairo/pairo_scene_builder.h"
#include "games/pairo/pairo_stage_file.h"
#include "games/timed/ads_interstitial.h"
#include "games/timed/stage_list.h"
#include "games/common/game_assets.h"

namespace Pairo {
namespace {
// The pictures of the picture stages, named after the idiom each shows (the name is what its
// partner card reads). Pictures never change once drawn, so every build of a scene in one
// runtime shares them; the cache belongs to the scenes registered with that runtime.
class PictureCache {
 public:
  // The idiom is part of the key because the name is set on the picture itself: two idioms using
  // one recipe need two pictures, or the second would rename the first's. A recipe that cannot be
  // drawn gives null and is not stored, so the next build tries it again.
  std::shared_ptr<engine::Picture> Named(const std::string& recipe, const std::string& idiom) {
    auto key = std::make_pair(recipe, idiom);
    if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
    GameAssets::Register();
    std::shared_ptr<engine::Picture> picture = engine::pictures::FromRecipe(recipe);
    if (!picture) return nullptr;
    picture->SetName(idiom);
    pictures_.emplace(std::move(key), picture);
    return picture;
  }

 private:
  std::map<std::pair<std::string, std::string>, std::shared_ptr<engine::Picture>> pictures_;
};

PairoSceneSetup SetupFor(const engine::Resources& resources, const std::string& scene, PictureCache& cache) {
  PairoSceneSetup setup;
  const std::string file = "pairo/" + scene + ".txt";
  auto text = resources.LoadText(file);
  if (!text) {
    engine::Log::Error("[PairoScenes] No pair list " + file + " for scene " + scene + "; the stage has nothing to play");
    // Title, lists and both callbacks are still empty here; the scene builder skips callbacks that
    // are not set.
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
    if (auto picture = cache.Named(recipe, engine::ToUtf8(pair.second)))
      setup.pictures.push_back(std::move(picture));
    else
      engine::Log::Warning("[PairoScenes] " + file + ":" + std::to_string(pair.line) + ": picture '" + recipe +
                           "' cannot be drawn; the pair is left out");
  }
  // The stage is captured by value, as the callback runs after this function has returned.
  setup.configure = [stage](PairoGameController& c) { ApplyStageSettings(stage, c); };
  setup.makeInterstitial = [](engine::Runtime&) { return TimedGame::MakeAdsInterstitial(kInterstitialUnitSetting); };
  return setup;
}
}  // namespace

// Matches the word anywhere in the name, so a further picture stage only needs to contain it.
bool IsPictureStage(std::string_view sceneName) { return sceneName.find("ImageText") != std::string_view::npos; }

void RegisterPairoScenes(engine::Runtime& runtime) {
  // The builder holds a share of the cache, which keeps the pictures alive after this function
  // returns; each call makes a separate cache.
  auto cache = std::make_shared<PictureCache>();
  TimedGame::RegisterStageScenes(runtime, TimedGame::LoadStageList(runtime.resources(), TimedGame::kMatchingStageList),
                                 [cache](engine::Runtime& rt, engine::SceneObject& root, const std::string& scene) {
                                   BuildPairoScene(rt, root, SetupFor(rt.resources(), scene, *cache));
                                 });
}

}  // namespace Pairo
