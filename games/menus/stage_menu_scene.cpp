// The stage menu of one series: a title, one large button per stage (stage 1 open, the others
// opened by the series' LevelScript from the stored best scores), a back button to the start
// menu, and a last "coming soon" button for the stage after the last one that exists.
#include <memory>
#include <string_view>

#include "engine/core/log.h"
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
#include "games/menus/play_sound.h"
#include "games/menus/select_button.h"
#include "games/menus/sound_toggle.h"
#include "games/common/game_assets.h"

namespace Menus {
namespace {

constexpr const char* kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
constexpr const char* kComingSoon = "敬請期待";

std::string StageLabel(int stage) {
  return std::string("第") + (stage >= 1 && stage <= 10 ? kNumerals[stage - 1] : std::to_string(stage)) + "關";
}

template <typename M>
StageMenu& Add(engine::SceneObject& o) {
  return o.AddComponent<M>();
}

// The stage menu component of each series that has a stage menu.
struct SeriesMenu {
  std::string_view series;
  StageMenu& (*add)(engine::SceneObject&);
};
constexpr SeriesMenu kSeriesMenus[] = {
    {"CY", &Add<LevelScriptCY>},         {"XHY", &Add<LevelScriptXHY>},        {"YY", &Add<LevelScriptYY>},
    {"TextText", &Add<LevelScriptSame>}, {"TextTextD", &Add<LevelScriptDiff>},
};

// The stage menu component of a series; null for a series that has none.
StageMenu* AddLevelScript(engine::SceneObject& o, std::string_view series) {
  for (const SeriesMenu& m : kSeriesMenus)
    if (m.series == series) return &m.add(o);
  return nullptr;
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

bool HasStageMenu(std::string_view series) {
  for (const SeriesMenu& m : kSeriesMenus)
    if (m.series == series) return true;
  return false;
}

void BuildStageMenu(engine::Runtime&, engine::SceneObject& root, const SeriesInfo& info) {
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

  // The sound-effects switch, across from the back button: the start menu's, with the same
  // stored state.
  engine::Button& sound = AddButton(panel, "ButtonSound", "音效", {380, -40}, {240, 120}, palette::kSettings, 52);
  sound.object().AddComponent<Jumbla::JumblaPlaySound>().sound = ClickSound();
  if (info.matching) {
    auto& toggle = sound.object().AddComponent<Pairo::Types::PairoToggleSound>();
    sound.onClick.AddPersistentListener<SoundToggle>(toggle, &SoundToggle::ToggleSound);
    AddToggleState(toggle);
  } else {
    auto& toggle = sound.object().AddComponent<Jumbla::Types::JumblaToggleSound>();
    sound.onClick.AddPersistentListener<SoundToggle>(toggle, &SoundToggle::ToggleSound);
    AddToggleState(toggle);
  }

  engine::Label& title = AddLabel(panel, "Title", info.displayName, 110, palette::kTitle);
  title.bold = true;
  title.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -190}, {960, 150});
  engine::Label& subtitle = AddLabel(panel, "Subtitle", "選擇關卡", 56, palette::kInk);
  subtitle.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -345}, {960, 80});

  engine::SceneObject& stages = panel.AddChild("Stages");
  stages.rect().Stretch(0, 0, 0, 460);
  StageMenu* menu = AddLevelScript(stages, info.series);
  if (!menu) {
    engine::Log::Error("[MenuScenes] The series " + info.series + " has no stage menu component");
    return;
  }

  const int buttons = menu->lastButton();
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
      soon.object().AddComponent<StaysClosed>().button = &soon;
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
                                 "前一關最高得分達 " + std::to_string(menu->levelScore) + " 分，即可開啟下一關", 44,
                                 palette::kInk);
  rule.object().rect().Place({0.5f, 0}, {0.5f, 0}, {0, 70}, {980, 90});

  if (info.matching)
    panel.AddComponent<Pairo::PairoSelectButton>().selectedButton = first;
  else
    panel.AddComponent<Jumbla::JumblaSelectButton>().selectedButton = first;
}

}  // namespace Menus
