// "Tebo_StartMenu": the hub of the scramble and matching games. Buttons to the five series
// menus, the picture stage, the crossword ("Main") and the word-grid game ("tilefind"), the
// glossary and the review with its count of due items, the music and sound toggles, and a rate
// button opening the app's store page.
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/app_settings.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "games/learner/learner.h"
#include "games/menus/global_music.h"
#include "games/menus/jumbla_load_level.h"
#include "games/menus/menu_scene_builders.h"
#include "games/menus/menu_widgets.h"
#include "games/menus/pairo_load_level.h"
#include "games/menus/play_sound.h"
#include "games/menus/select_button.h"
#include "games/menus/sound_toggle.h"
#include "games/common/reading_aid_toggle.h"

namespace Menus {
namespace {

// The music plays at this volume when on; the music toggle uses it as its "on" volume.
constexpr float kMusicVolume = 0.6f;
constexpr engine::Vec2 kGameButton{300, 180};
constexpr engine::Vec2 kWideButton{465, 180};
constexpr engine::Vec2 kLearnerButton{465, 140};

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

// "ButtonCY" for the series "CY".
std::string SeriesButtonName(const SeriesInfo& info) { return "Button" + info.series; }

// A series button: to the series' stage menu, or to its only stage when it has no menu.
engine::Button& AddSeriesButton(engine::SceneObject& panel, const SeriesInfo& info, float x, float y) {
  // Up to four characters at 60 px; 52 px keeps five on one line inside the 268 px label.
  const float fontSize = engine::ToUtf16(info.displayName).size() > 4 ? 52.f : 60.f;
  engine::Button& b = AddButton(panel, SeriesButtonName(info), info.displayName, {x, y}, kGameButton,
                                info.matching ? palette::kMatching : palette::kScramble, fontSize);
  const std::string& target = info.menuScene.empty() ? info.firstScene : info.menuScene;
  if (info.matching)
    BindSceneLoad<Pairo::PairoLoadLevel>(b, target);
  else
    BindSceneLoad<Jumbla::JumblaLoadLevel>(b, target);
  return b;
}

// Centre x of button `index` of `count` buttons in a centred row.
float RowX(int index, int count, float width, float gap) {
  return (static_cast<float>(index) - static_cast<float>(count - 1) / 2) * (width + gap);
}

// The settings row: five round switches and buttons across the panel's width.
constexpr engine::Vec2 kSettingsButton{172, 172};
float SettingsX(int index) { return RowX(index, 5, kSettingsButton.x, 24); }

engine::Button& AddToggle(engine::SceneObject& parent, const std::string& name, const std::string& text, float x) {
  engine::Button& button = AddButton(parent, name, text, {x, 0}, kSettingsButton, palette::kSettings, 48);
  auto& click = button.object().AddComponent<Jumbla::JumblaPlaySound>();
  click.sound = ClickSound();
  return button;
}

}  // namespace

void BuildStartMenu(engine::Runtime& runtime, engine::SceneObject& root, const std::vector<SeriesInfo>& series) {
  engine::SceneObject& music = AddMusicObject(root, kMusicVolume);
  music.AddComponent<Jumbla::JumblaGlobalMusic>();
  AddSoundObject(root);

  engine::SceneObject& canvas = AddCanvas(root);
  engine::SceneObject& panel = AddSafeArea(canvas);

  engine::Label& title = AddLabel(panel, "Title", "成語闖天關", 120, palette::kTitle);
  title.bold = true;
  title.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -100}, {980, 150});
  engine::Label& subtitle = AddLabel(panel, "Subtitle", "學成語・歇後語・諺語", 52, palette::kInk);
  subtitle.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -260}, {980, 70});

  // One row per game: the scramble series, then the matching series and the picture stage.
  engine::Button* first = nullptr;
  struct Row {
    bool matching;
    const char* heading;
    const char* headingText;
    float headingY, buttonsY;
  };
  for (const Row& row : {Row{false, "HeadingScramble", "排字遊戲", -370, -450},
                         Row{true, "HeadingMatching", "配對遊戲", -655, -735}}) {
    AddHeading(panel, row.heading, row.headingText, row.headingY);
    std::vector<const SeriesInfo*> inRow;
    for (const SeriesInfo& info : series)
      if (info.matching == row.matching) inRow.push_back(&info);
    const int count = static_cast<int>(inRow.size());
    for (int i = 0; i < count; ++i) {
      engine::Button& b = AddSeriesButton(panel, *inRow[static_cast<size_t>(i)], RowX(i, count, kGameButton.x, 30),
                                          row.buttonsY);
      if (!first) first = &b;
    }
  }

  // The other games.
  AddHeading(panel, "HeadingMore", "更多遊戲", -940);
  engine::Button& crossword = AddButton(panel, "ButtonCrossword", "成語填字", {RowX(0, 2, kWideButton.x, 30), -1020},
                                        kWideButton, palette::kMore, 64);
  BindSceneLoad<Jumbla::JumblaLoadLevel>(crossword, "Main");
  engine::Button& tiles = AddButton(panel, "ButtonTilefind", "連字找詞", {RowX(1, 2, kWideButton.x, 30), -1020},
                                    kWideButton, palette::kMore, 64);
  BindSceneLoad<Jumbla::JumblaLoadLevel>(tiles, "tilefind");

  // Learning: the glossary, and the review with the number of items due.
  AddHeading(panel, "HeadingLearn", "學習", -1225);
  engine::Button& glossary = AddButton(panel, "ButtonGlossary", "成語辭典", {RowX(0, 2, kLearnerButton.x, 30), -1305},
                                       kLearnerButton, palette::kLearn, 60);
  BindSceneLoad<Jumbla::JumblaLoadLevel>(glossary, Learner::kGlossaryScene);
  engine::Button& review = AddButton(panel, "ButtonReview", "複習", {RowX(1, 2, kLearnerButton.x, 30), -1305},
                                     kLearnerButton, palette::kLearn, 60);
  BindSceneLoad<Jumbla::JumblaLoadLevel>(review, Learner::kReviewScene);
  review.object().AddComponent<DueReviewLabel>().label = review.object().FindChild("Label")->GetComponent<engine::Label>();

  // Settings row at the bottom: music, sound effects, the two reading aids, rate.
  engine::SceneObject& bar = panel.AddChild("Settings");
  bar.rect().Place({0.5f, 0}, {0.5f, 0}, {0, 110}, {980, 200});
  engine::Button& musicButton = AddToggle(bar, "ButtonMusic", "音樂", SettingsX(0));
  auto& musicToggle = musicButton.object().AddComponent<ToggleMusic>();
  musicToggle.soundObjectTag = "Music";
  musicToggle.playerPref = "MusicVolume";  // its own key: music and effects are switched apart
  musicToggle.volumeOn = kMusicVolume;
  musicButton.onClick.AddPersistentListener<SoundToggle>(musicToggle, &SoundToggle::ToggleSound);
  AddToggleState(musicToggle);

  engine::Button& soundButton = AddToggle(bar, "ButtonSound", "音效", SettingsX(1));
  auto& soundToggle = soundButton.object().AddComponent<Jumbla::Types::JumblaToggleSound>();
  soundButton.onClick.AddPersistentListener<SoundToggle>(soundToggle, &SoundToggle::ToggleSound);
  AddToggleState(soundToggle);

  int aidIndex = 2;
  for (auto [name, caption, aid] : {std::tuple{"ButtonHighContrast", GameAssets::kHighContrastCaption,
                                               GameAssets::ReadingAid::HighContrast},
                                    std::tuple{"ButtonLargeText", GameAssets::kLargeTextCaption,
                                               GameAssets::ReadingAid::LargeText}}) {
    engine::Button& aidButton = AddToggle(bar, name, caption, SettingsX(aidIndex++));
    auto& aidToggle = aidButton.object().AddComponent<GameAssets::ReadingAidToggle>();
    aidToggle.aid = aid;
    aidToggle.stateLabel = &AddStateLabel(aidButton.object());
    aidButton.onClick.AddPersistentListener<GameAssets::ReadingAidToggle>(aidToggle,
                                                                          &GameAssets::ReadingAidToggle::Toggle);
  }

  engine::Button& rate = AddButton(bar, "ButtonRate", "評分", {SettingsX(4), 0}, kSettingsButton,
                                   palette::kSettings, 56);
  auto& rateLoader = rate.object().AddComponent<Jumbla::JumblaLoadLevel>();
  rateLoader.urlName = StorePageAddress(runtime);
  rateLoader.soundLoad = ClickSound();
  rate.onClick.AddPersistentListener<SceneLoader>(rateLoader, &SceneLoader::LoadURL);

  if (!first) first = &crossword;
  panel.AddComponent<Jumbla::JumblaSelectButton>().selectedButton = first;
}

}  // namespace Menus
