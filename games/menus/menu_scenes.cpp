#include "games/menus/menu_scenes.h"

#include "engine/core/runtime.h"
#include "games/menus/menu_scene_builders.h"

namespace Menus {

const std::array<SeriesInfo, 5>& AllSeries() {
  static const std::array<SeriesInfo, 5> all{{
      {Series::CY, "Tebo_MenuCY", "Tebo_GameCY", 9, "jumbla/stages.txt", 2, "四字成語", false},
      {Series::XHY, "Tebo_MenuXHY", "Tebo_GameXHY", 9, "jumbla/stages.txt", 2, "歇後語", false},
      {Series::YY, "Tebo_MenuYY", "Tebo_GameYY", 9, "jumbla/stages.txt", 2, "諺語", false},
      {Series::TextText, "Tebo_MenuTextText", "Tebo_GameTextText", 4, "pairo/stages.txt", 1, "近義成語", true},
      {Series::TextTextD, "Tebo_MenuTextTextD", "Tebo_GameTextTextD", 4, "pairo/stages.txt", 1, "反義成語", true},
  }};
  return all;
}

const SeriesInfo& InfoOf(Series series) {
  for (const SeriesInfo& info : AllSeries())
    if (info.series == series) return info;
  return AllSeries().front();
}

void RegisterMenuScenes(engine::Runtime& runtime) {
  runtime.scenes().Register(kStartMenuScene, BuildStartMenu);
  for (const SeriesInfo& info : AllSeries()) {
    const Series series = info.series;
    runtime.scenes().Register(info.menuScene, [series](engine::Runtime& rt, engine::SceneObject& root) {
      BuildStageMenu(rt, root, series);
    });
  }
}

}  // namespace Menus

#include "engine/core/log.h"
#include "games/menus/stage_list.h"

namespace Menus {

std::string SeriesDisplayName(const engine::Runtime& runtime, const SeriesInfo& info) {
  const auto list = LoadStageList(runtime.resources(), info.listPath, info.listSeriesField);
  if (auto name = SeriesNameOf(list, info.firstScene)) return engine::ToUtf8(*name);
  if (!list.empty())
    engine::Log::Warning(std::string("[MenuScenes] ") + info.listPath + " does not list " + info.firstScene);
  return info.fallbackName;
}

std::string StageScene(const SeriesInfo& info, int stage) {
  return std::string(info.firstScene) + (stage <= 1 ? std::string() : std::to_string(stage));
}

}  // namespace Menus
