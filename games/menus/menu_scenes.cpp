/*
 * Turns the two games' stage lists into one list of series, scramble series first, and registers
 * the start menu plus one stage menu for each series that has a menu component. The scenes are
 * only described here; the registered callbacks build them when they are loaded.
 */
#include "games/menus/menu_scenes.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "games/menus/menu_scene_builders.h"
#include "games/timed/stage_list.h"

namespace Menus {
namespace {

void AppendSeries(std::vector<SeriesInfo>& out, const TimedGame::StageList& list, bool matching) {
  for (const std::string& series : list.Series()) {
    const auto stages = list.StagesOf(series);
    SeriesInfo info;
    info.series = series;
    // Relies on each listed series having at least one stage, since front() on an empty list is
    // undefined.
    info.firstScene = stages.front()->scene;
    info.stageScenes = static_cast<int>(stages.size());
    info.displayName = engine::ToUtf8(stages.front()->seriesName);
    info.matching = matching;
    // Without a menu component menuScene stays empty, which tells RegisterMenuScenes to register
    // nothing for the series.
    if (HasStageMenu(series)) {
      info.menuScene = "Tebo_Menu" + series;
    } else if (info.stageScenes > 1) {
      engine::Log::Warning("[MenuScenes] The series " + series +
                           " has no stage menu; the start menu opens its first stage only");
    }
    out.push_back(std::move(info));
  }
}

}  // namespace

std::vector<SeriesInfo> ReadSeries(const engine::Resources& resources) {
  std::vector<SeriesInfo> out;
  AppendSeries(out, TimedGame::LoadStageList(resources, TimedGame::kScrambleStageList), false);
  AppendSeries(out, TimedGame::LoadStageList(resources, TimedGame::kMatchingStageList), true);
  return out;
}

void RegisterMenuScenes(engine::Runtime& runtime) {
  // The start menu's callback outlives this function, so it shares ownership of the list.
  auto all = std::make_shared<const std::vector<SeriesInfo>>(ReadSeries(runtime.resources()));
  runtime.scenes().Register(kStartMenuScene, [all](engine::Runtime& rt, engine::SceneObject& root) {
    BuildStartMenu(rt, root, *all);
  });
  for (const SeriesInfo& info : *all) {
    if (info.menuScene.empty()) continue;
    // Captured by copy, so this callback does not depend on the list's lifetime.
    runtime.scenes().Register(info.menuScene, [info](engine::Runtime& rt, engine::SceneObject& root) {
      BuildStageMenu(rt, root, info);
    });
  }
}

std::string StageScene(const SeriesInfo& info, int stage) {
  return info.firstScene + (stage <= 1 ? std::string() : std::to_string(stage));
}

}  // namespace Menus
