// The stage menu of one series: a title, one large button per stage (stage 1 open, the others
// opened by the series' LevelScript from the stored best scores), a back button to the start
// menu, and a last "coming soon" button for the stage after the last one that exists.
#include <memory>

#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/picture_library.h"
#include "engine/ui/ui_rect.h"
#include "games/menus/global_music.h"
#include "games/menus/jumbla_load_level.h"
#include "games/menus/level_scripts.h"
#include "games/menus/menu_scene_builders.h"
#include "games/menus/menu_widgets.h"
#include "games/menus/pairo_load_level.h"
#include "games/menus/select_button.h"
#include "games/common/game_assets.h"

namespace Menus {
namespace {

constexpr const char* kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
constexpr const char* kComingSoon = "敬請期待";

std::string StageLabel(int stage) {
  return std::string("第") + (stage >= 1 && stage <= 10 ? kNumerals[stage - 1] : std::to_string(stage)) + "關";
}

StageMenu& AddLevelScript(engine::SceneObject& o, Series series) {
  switch (series) {
    case Series::CY: return o.AddComponent<LevelScriptCY>();
    case Series::XHY: return o.AddComponent<LevelScriptXHY>();
    case Series::YY: return o.AddComponent<LevelScriptYY>();
    case Series::TextText: return o.AddComponent<LevelScriptSame>();
    case Series::TextTextD: break;
  }
  return o.AddComponent<LevelScriptDiff>();
}

void AddLock(engine::Button& button) {
  engine::SceneObject& lock = button.object().AddChild("Lock");
  lock.rect().Place({1, 1}, {1, 1}, {-18, -18}, {72, 72});
  auto& image = lock.AddComponent<engine::Image>();
  GameAssets::Register();
  image.picture = engine::pictures::Shared("lock", 96);
  image.raycastTarget = false;
  auto& badge = button.object().AddComponent<LockBadge>();
  badge.button = &button;
  badge.badge = &lock;
}

}  // namespace

void BuildStageMenu(engine::Runtime& runtime, engine::SceneObject& root, Series series) {
  const SeriesInfo& info = InfoOf(series);
  // The music first: its holder drops a reloaded copy before anything looks it up.
  engine::SceneObject& music = AddMusicObject(root, 0.6f);
  if (info.matching)
    music.AddComponent<Pairo::PairoGlobalMusic>();
  else
    music.AddComponent<Jumbla::JumblaGlobalMusic>();
  AddSoundObject(root);

  engine::SceneObject& canvas = AddCanvas(root);
  engine::SceneObject& panel = AddSafeArea(canvas);

  engine::Button& back = AddButton(panel, "ButtonBack", "返回", {-380, -40}, {240, 120}, palette::kSettings, 52);
  if (info.matching)
    BindSceneLoad<Pairo::PairoLoadLevel>(back, kStartMenuScene);
  else
    BindSceneLoad<Jumbla::JumblaLoadLevel>(back, kStartMenuScene);

  engine::Label& title = AddLabel(panel, "Title", SeriesDisplayName(runtime, info), 110, palette::kTitle);
  title.bold = true;
  title.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -190}, {960, 150});
  engine::Label& subtitle = AddLabel(panel, "Subtitle", "選擇關卡", 56, palette::kInk);
  subtitle.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -345}, {960, 80});

  engine::SceneObject& stages = panel.AddChild("Stages");
  stages.rect().Stretch(0, 0, 0, 460);
  StageMenu& menu = AddLevelScript(stages, series);

  const int buttons = menu.lastButton();
  const bool twoColumns = buttons > 5;
  const engine::Vec2 size = twoColumns ? engine::Vec2{440, 190} : engine::Vec2{720, 180};
  const float gapX = 48, gapY = twoColumns ? 34 : 40;
  const engine::Color colour = info.matching ? palette::kMatching : palette::kScramble;
  engine::Button* first = nullptr;
  for (int b = 1; b <= buttons; ++b) {
    const int row = twoColumns ? (b - 1) / 2 : b - 1;
    const float x = twoColumns ? ((b - 1) % 2 == 0 ? -1.f : 1.f) * (size.x + gapX) / 2 : 0.f;
    const engine::Vec2 position{x, -row * (size.y + gapY)};
    const std::string name = "Button" + std::to_string(b);
    if (b > info.stageScenes) {
      // No stage scene beyond the last one yet: the button only says so, and loads nothing.
      engine::Button& soon = AddButton(stages, name, kComingSoon, position, size, palette::kComingSoon, 56);
      soon.interactable = false;
      continue;
    }
    engine::Button& button = AddButton(stages, name, StageLabel(b), position, size, colour, 64);
    if (info.matching)
      BindSceneLoad<Pairo::PairoLoadLevel>(button, StageScene(info, b));
    else
      BindSceneLoad<Jumbla::JumblaLoadLevel>(button, StageScene(info, b));
    if (b == 1) {
      first = &button;
    } else {
      button.interactable = false;  // opened by the LevelScript from the best scores
      AddLock(button);
    }
  }

  engine::Label& rule = AddLabel(panel, "Rule",
                                 "前一關最高得分達 " + std::to_string(menu.levelScore) + " 分，即可開啟下一關", 44,
                                 palette::kInk);
  rule.object().rect().Place({0.5f, 0}, {0.5f, 0}, {0, 70}, {980, 90});

  if (info.matching)
    panel.AddComponent<Pairo::PairoSelectButton>().selectedButton = first;
  else
    panel.AddComponent<Jumbla::JumblaSelectButton>().selectedButton = first;
}

}  // namespace Menus
