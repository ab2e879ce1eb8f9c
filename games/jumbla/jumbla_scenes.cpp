/*
 * Connects stage content files to scenes. RegisterJumblaScenes registers the listed stages with
 * one shared builder; when a scene is built, SetupFor loads and parses its file into a
 * JumblaSceneSetup, which goes straight to BuildJumblaScene. The file is read again on each build.
 */
#include "games/jumbla/jumbla_scenes.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "engine/ui/picture_library.h"
#include "games/jumbla/jumbla_game_controller.h"
#include "games/jumbla/jumbla_scene_builder.h"
#include "games/jumbla/jumbla_stage_file.h"
#include "games/timed/ads_interstitial.h"
#include "games/timed/stage_list.h"
#include "games/common/game_assets.h"

namespace Jumbla {
namespace {
constexpr int kHintPictureSize = 192;

JumblaSceneSetup SetupFor(const engine::Resources& resources, const std::string& scene) {
  // Comes before the early return too, so it has run by the time BuildJumblaScene asks GameAssets
  // for its sounds.
  GameAssets::Register();
  JumblaSceneSetup setup;
  const std::string file = "jumbla/" + scene + ".txt";
  auto text = resources.LoadText(file);
  if (!text) {
    engine::Log::Error("[JumblaScenes] No word list " + file + " for scene " + scene + "; the stage has nothing to play");
    // The scene is still built from this default setup: no start panel, no entries, no stage
    // settings and no interstitial.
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
      // A picture that cannot be made costs only the hint; the entry stays in the list and in
      // play.
      if (!entry.imageHint)
        engine::Log::Warning("[JumblaScenes] " + file + ":" + std::to_string(e.line) + ": picture '" + e.pictureRecipe +
                             "' cannot be drawn; the entry has no picture hint");
    }
    setup.entries.push_back(std::move(entry));
  }
  // Captures the stage by value, because configure is called after this function has returned and
  // its local is gone.
  setup.configure = [stage](JumblaGameController& c) { ApplyStageSettings(stage, c); };
  setup.makeInterstitial = [](engine::Runtime&) { return TimedGame::MakeAdsInterstitial(kInterstitialUnitSetting); };
  return setup;
}
}  // namespace

void RegisterJumblaScenes(engine::Runtime& runtime) {
  TimedGame::RegisterStageScenes(runtime, TimedGame::LoadStageList(runtime.resources(), TimedGame::kScrambleStageList),
                                 [](engine::Runtime& rt, engine::SceneObject& root, const std::string& scene) {
                                   BuildJumblaScene(rt, root, SetupFor(rt.resources(), scene));
                                 });
}

}  // namespace Jumbla
