// "Tebo_StartMenu": the hub of the scramble and matching games. Buttons to the five series
// menus, the picture stage, the crossword ("Main") and the word-grid game ("tilefind"), the music
// and sound toggles, and a rate button opening the app's store page.
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/app_settings.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "games/menus/global_music.h"
#include "games/menus/jumbla_load_level.h"
#include "games/menus/menu_scene_builders.h"
#include "games/menus/menu_widgets.h"
#include "games/menus/pairo_load_level.h"
#include "games/menus/play_sound.h"
#include "games/menus/select_button.h"
#include "games/menus/sound_toggle.h"

namespace Menus {
namespace {

// The music plays at this volume when on; the music toggle uses it as its "on" volume.
constexpr float kMusicVolume = 0.6f;
constexpr engine::Vec2 kGameButton{300, 180};
constexpr engine::Vec2 kWideButton{465, 180};
constexpr engine::Vec2 kRoundButton{200, 200};

std::string StorePageAddress(const engine::Runtime& runtime) {
  std::string url = engine::AppSettings::Load(runtime.resources()).GetString("store_rate_url");
  if (url.empty())
    engine::Log::Warning("[StartMenu] No store page address (store_rate_url) in content/settings; the rate button opens nothing");
  return url;
}

engine::Label& AddHeading(engine::SceneObject& parent, const std::string& name, const std::string& text, float y) {
  engine::Label& heading = AddLabel(parent, name, text, 58, palette::kInk);
  heading.bold = true;
  heading.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, y}, {960, 70});
  return heading;
}

// "ButtonCY" for the series whose first stage is "Tebo_GameCY".
std::string SeriesButtonName(const SeriesInfo& info) {
  constexpr std::string_view prefix = "Tebo_Game";
  std::string_view scene = info.firstScene;
  if (scene.starts_with(prefix)) scene.remove_prefix(prefix.size());
  return "Button" + std::string(scene);
}

// Centre x of button `index` of `count` buttons in a centred row.
float RowX(int index, int count, float width, float gap) {
  return (static_cast<float>(index) - static_cast<float>(count - 1) / 2) * (width + gap);
}

engine::Button& AddToggle(engine::SceneObject& parent, const std::string& name, const std::string& text, float x) {
  engine::Button& button = AddButton(parent, name, text, {x, 0}, kRoundButton, palette::kSettings, 56);
  auto& click = button.object().AddComponent<Jumbla::JumblaPlaySound>();
  click.sound = ClickSound();
  return button;
}

}  // namespace

void BuildStartMenu(engine::Runtime& runtime, engine::SceneObject& root) {
  engine::SceneObject& music = AddMusicObject(root, kMusicVolume);
  music.AddComponent<Jumbla::JumblaGlobalMusic>();
  AddSoundObject(root);

  engine::SceneObject& canvas = AddCanvas(root);
  engine::SceneObject& panel = AddSafeArea(canvas);

  engine::Label& title = AddLabel(panel, "Title", "成語闖天關", 120, palette::kTitle);
  title.bold = true;
  title.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -150}, {980, 170});
  engine::Label& subtitle = AddLabel(panel, "Subtitle", "學成語・歇後語・諺語", 52, palette::kInk);
  subtitle.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -330}, {980, 70});

  // Scramble series.
  AddHeading(panel, "HeadingScramble", "排字遊戲", -480);
  engine::Button* first = nullptr;
  const Series scramble[] = {Series::CY, Series::XHY, Series::YY};
  for (int i = 0; i < 3; ++i) {
    const SeriesInfo& info = InfoOf(scramble[i]);
    const std::string name = SeriesButtonName(info);
    engine::Button& b = AddButton(panel, name, SeriesDisplayName(runtime, info), {RowX(i, 3, kGameButton.x, 30), -570},
                                  kGameButton, palette::kScramble, 60);
    BindSceneLoad<Jumbla::JumblaLoadLevel>(b, info.menuScene);
    if (!first) first = &b;
  }

  // Matching series and the picture stage.
  AddHeading(panel, "HeadingMatching", "配對遊戲", -810);
  const Series matching[] = {Series::TextText, Series::TextTextD};
  for (int i = 0; i < 2; ++i) {
    const SeriesInfo& info = InfoOf(matching[i]);
    const std::string name = SeriesButtonName(info);
    engine::Button& b = AddButton(panel, name, SeriesDisplayName(runtime, info), {RowX(i, 3, kGameButton.x, 30), -900},
                                  kGameButton, palette::kMatching, 60);
    BindSceneLoad<Pairo::PairoLoadLevel>(b, info.menuScene);
  }
  // Five characters: 52 px keeps them on one line inside the button's 268 px label.
  engine::Button& picture = AddButton(panel, "ButtonImageText", "看圖猜成語", {RowX(2, 3, kGameButton.x, 30), -900},
                                      kGameButton, palette::kMatching, 52);
  BindSceneLoad<Pairo::PairoLoadLevel>(picture, "Tebo_GameImageText");

  // The other games.
  AddHeading(panel, "HeadingMore", "更多遊戲", -1140);
  engine::Button& crossword = AddButton(panel, "ButtonCrossword", "成語填字", {RowX(0, 2, kWideButton.x, 30), -1230},
                                        kWideButton, palette::kMore, 64);
  BindSceneLoad<Jumbla::JumblaLoadLevel>(crossword, "Main");
  engine::Button& tiles = AddButton(panel, "ButtonTilefind", "連字找詞", {RowX(1, 2, kWideButton.x, 30), -1230},
                                    kWideButton, palette::kMore, 64);
  BindSceneLoad<Jumbla::JumblaLoadLevel>(tiles, "tilefind");

  // Settings row at the bottom: music, sound effects, rate.
  engine::SceneObject& bar = panel.AddChild("Settings");
  bar.rect().Place({0.5f, 0}, {0.5f, 0}, {0, 110}, {980, 200});
  engine::Button& musicButton = AddToggle(bar, "ButtonMusic", "音樂", RowX(0, 3, kRoundButton.x, 120));
  auto& musicToggle = musicButton.object().AddComponent<ToggleMusic>();
  musicToggle.soundObjectTag = "Music";
  musicToggle.playerPref = "MusicVolume";  // its own key: music and effects are switched apart
  musicToggle.volumeOn = kMusicVolume;
  musicButton.onClick.AddPersistentListener<SoundToggle>(musicToggle, &SoundToggle::ToggleSound);

  engine::Button& soundButton = AddToggle(bar, "ButtonSound", "音效", RowX(1, 3, kRoundButton.x, 120));
  auto& soundToggle = soundButton.object().AddComponent<Jumbla::Types::JumblaToggleSound>();
  soundButton.onClick.AddPersistentListener<SoundToggle>(soundToggle, &SoundToggle::ToggleSound);

  engine::Button& rate = AddButton(bar, "ButtonRate", "評分", {RowX(2, 3, kRoundButton.x, 120), 0}, kRoundButton,
                                   palette::kSettings, 56);
  auto& rateLoader = rate.object().AddComponent<Jumbla::JumblaLoadLevel>();
  rateLoader.urlName = StorePageAddress(runtime);
  rateLoader.soundLoad = ClickSound();
  rate.onClick.AddPersistentListener<SceneLoader>(rateLoader, &SceneLoader::LoadURL);

  panel.AddComponent<Jumbla::JumblaSelectButton>().selectedButton = first;
}

}  // namespace Menus
