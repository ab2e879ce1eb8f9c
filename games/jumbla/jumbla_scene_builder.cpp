#include "games/jumbla/jumbla_scene_builder.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/audio.h"
#include "engine/platform/sound_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "games/jumbla/jumbla_game_controller.h"
#include "games/jumbla/jumbla_letter.h"
#include "games/jumbla/jumbla_words.h"
#include "games/jumbla/letter_grid_layout.h"
#include "games/menus/jumbla_load_level.h"

namespace Jumbla {
namespace {
using engine::Color;
using engine::SceneObject;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kBottom{0.5f, 0};
constexpr Color kPaper = Color::Hex(0xFBF3E4);
constexpr Color kInk = Color::Hex(0x3B2A20);
constexpr Color kRed = Color::Hex(0xB8322A);
constexpr Color kJade = Color::Hex(0x2E7D6B);
constexpr Color kTile = Color::Hex(0xF2D9A9);
constexpr Color kDim{0, 0, 0, 0.6f};

engine::Label& AddLabel(SceneObject& parent, const char* name, const char* text, float fontSize, Color color) {
  SceneObject& o = parent.AddChild(name);
  auto& label = o.AddComponent<engine::Label>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

engine::Image& AddImage(SceneObject& parent, const char* name, Color color, float cornerRadius = 0) {
  SceneObject& o = parent.AddChild(name);
  auto& image = o.AddComponent<engine::Image>();
  image.color = color;
  image.cornerRadius = cornerRadius;
  return image;
}

// A rounded button with a label child "Text".
engine::Button& AddButton(SceneObject& parent, const char* name, const char* text, Vec2 anchor, Vec2 position, Vec2 size,
                          Color color) {
  engine::Image& image = AddImage(parent, name, color, 36);
  image.object().rect().Place(anchor, position, size);
  auto& button = image.object().AddComponent<engine::Button>();
  engine::Label& label = AddLabel(image.object(), "Text", text, 56, Color::White());
  label.bold = true;
  label.bestFit = true;
  label.object().rect().Stretch(16, 8, 16, 8);
  return button;
}

SceneObject& AddCanvas(SceneObject& root, const char* name, int sortOrder) {
  SceneObject& o = root.AddChild(name);
  o.AddComponent<engine::Canvas>().sortOrder = sortOrder;
  o.rect().Stretch();
  return o;
}

engine::AnimationClip Clip(const char* name, float length) {
  engine::AnimationClip c;
  c.name = name;
  c.length = length;
  return c;
}

// The tile's clips: it pops in, grows a little while selected, settles back, and dances when
// the entry is solved.
void AddTileClips(SceneObject& tile) {
  auto& player = tile.AddComponent<engine::ClipPlayer>();
  auto spawn = Clip("LetterSpawn", kLetterSpawnSeconds);
  spawn.scale = {{0, {0.2f, 0.2f}}, {0.3f, {1.1f, 1.1f}}, {kLetterSpawnSeconds, {1, 1}}};
  spawn.alpha = {{0, 0}, {0.2f, 1}};
  auto select = Clip("LetterSelect", 0.12f);
  select.scale = {{0, {1, 1}}, {0.12f, {1.12f, 1.12f}}};
  auto idle = Clip("LetterIdle", 0.12f);
  idle.scale = {{0, {1.12f, 1.12f}}, {0.12f, {1, 1}}};
  auto correct = Clip("LetterCorrect", kLetterCorrectSeconds);
  correct.scale = {{0, {1, 1}}, {0.2f, {1.2f, 1.2f}}, {kLetterCorrectSeconds, {1, 1}}};
  correct.rotation = {{0, 0}, {0.15f, 8}, {0.3f, -8}, {0.45f, 4}, {kLetterCorrectSeconds, 0}};
  for (auto* c : {&spawn, &select, &idle, &correct}) player.AddClip(std::move(*c));
  player.defaultClip = "LetterSpawn";
  player.playDefaultOnEnable = true;
  tile.AddComponent<engine::GroupFader>();
}

void AddHintClips(SceneObject& o) {
  auto& player = o.AddComponent<engine::ClipPlayer>();
  auto intro = Clip("HintIntro", 0.3f);
  intro.alpha = {{0, 0}, {0.3f, 1}};
  intro.scale = {{0, {0.9f, 0.9f}}, {0.3f, {1, 1}}};
  auto outro = Clip("HintOutro", 0.3f);
  outro.alpha = {{0, 1}, {0.3f, 0}};
  player.AddClip(std::move(intro));
  player.AddClip(std::move(outro));
  o.AddComponent<engine::GroupFader>().blocksInput = false;
}

void BuildTopBar(SceneObject& canvas) {
  engine::Label& caption = AddLabel(canvas, "ScoreCaption", "分數", 40, kInk);
  caption.alignment = engine::TextAnchor::MiddleLeft;
  caption.object().rect().Place({0, 1}, {0, 1}, {60, -70}, {400, 60});
  engine::Label& score = AddLabel(canvas, "ScoreText", "0", 84, kRed);
  score.bold = true;
  score.alignment = engine::TextAnchor::MiddleLeft;
  score.object().rect().Place({0, 1}, {0, 1}, {60, -130}, {420, 110});

  SceneObject& timer = canvas.AddChild("TimerIcon");
  timer.rect().Place({1, 1}, {1, 1}, {-60, -90}, {440, 130});
  AddImage(timer, "Back", Color::Hex(0xE3D3B8), 30).object().rect().Stretch();
  engine::Image& bar = AddImage(timer, "Bar", kJade, 30);
  bar.object().rect().Stretch();
  bar.fillMethod = engine::Image::FillMethod::Horizontal;
  bar.raycastTarget = false;
  engine::Label& clock = AddLabel(timer, "Text", "10", 72, Color::White());
  clock.bold = true;
  clock.object().rect().Stretch();
  auto& timerClips = timer.AddComponent<engine::ClipPlayer>();
  auto shake = Clip("TimerShake", 0.6f);
  shake.rotation = {{0, 0}, {0.1f, 6}, {0.2f, -6}, {0.3f, 5}, {0.4f, -5}, {0.5f, 2}, {0.6f, 0}};
  shake.scale = {{0, {1, 1}}, {0.3f, {1.1f, 1.1f}}, {0.6f, {1, 1}}};
  timerClips.AddClip(std::move(shake));
  timerClips.defaultClip = "TimerShake";

  engine::Label& bonus = AddLabel(canvas, "TimeBonusText", "+5", 56, kJade);
  bonus.object().rect().Place({1, 1}, {1, 1}, {-60, -230}, {300, 80});

}

void BuildPlayArea(SceneObject& canvas, JumblaGameController& controller, engine::Runtime&) {
  engine::Image& picture = AddImage(canvas, "ImageHint", Color::White());
  picture.preserveAspect = true;
  picture.raycastTarget = false;
  picture.object().rect().Place(kCentre, {0, 560}, {660, 220});
  AddHintClips(picture.object());

  engine::Label& hint = AddLabel(canvas, "TextHint", "", 52, kInk);
  hint.bestFit = true;
  hint.minFontSize = 28;
  hint.object().rect().Place(kCentre, {0, 300}, {960, 260});
  AddHintClips(hint.object());

  SceneObject& grid = canvas.AddChild("LettersGrid");
  grid.rect().Place(kCentre, {0, -180}, {1040, 460});
  grid.AddComponent<LetterGridLayout>();

  engine::Image& tileImage = AddImage(grid, "Letter", kTile, 28);
  SceneObject& tile = tileImage.object();
  tile.rect().Place(kCentre, {0, 0}, {200, 200});
  auto& tileButton = tile.AddComponent<engine::Button>();
  auto& relay = tile.AddComponent<JumblaLetter>();
  relay.gameController = &controller;
  tileButton.onClick.AddPersistentListener(relay, &JumblaLetter::Pressed);
  engine::Label& letter = AddLabel(tile, "Text", "", 120, kInk);
  letter.bold = true;
  letter.bestFit = true;
  letter.minFontSize = 24;
  letter.wrap = false;
  letter.object().rect().Stretch(8, 8, 8, 8);
  AddTileClips(tile);

  AddButton(canvas, "ButtonHint", "Hint (-15s)", kBottom, {0, 420}, {560, 140}, kJade);

  engine::Image& cursor = AddImage(canvas, "Cursor", kRed.WithAlpha(0.35f), 32);
  cursor.raycastTarget = false;
  cursor.object().rect().Place(kCentre, {0, 0}, {230, 230});

  auto& back = AddButton(canvas, "ButtonBack", "返回", {0, 0}, {170, 180}, {220, 110}, kInk).object();
  back.rect().pivot = kCentre;
  auto& loader = back.AddComponent<JumblaLoadLevel>();
  loader.levelName = controller.mainMenuLevelName;
  loader.soundLoad = engine::sounds::Shared(engine::sounds::Sound::ButtonClick);
  back.GetComponent<engine::Button>()->onClick.AddPersistentListener<Menus::SceneLoader>(loader, &Menus::SceneLoader::LoadLevel);

  // Touch screens have no pause key: this button pauses with the menu.
  engine::Button& pause = AddButton(canvas, "ButtonPause", "暫停", {1, 0}, {-170, 180}, {220, 110}, kInk);
  pause.object().rect().pivot = kCentre;
  pause.onClick.AddPersistentListener<TimedGameController>(controller, &TimedGameController::Pause, true);
}

// A full-screen panel over a dimmed game: "TextTitle", optional score texts and buttons.
SceneObject& AddPanel(SceneObject& root, const char* name, const char* title, bool withScores) {
  SceneObject& canvas = AddCanvas(root, name, 10);
  AddImage(canvas, "Dim", kDim).object().rect().Stretch();
  engine::Image& box = AddImage(canvas, "Panel", kPaper, 48);
  box.object().rect().Place(kCentre, {0, 0}, {900, 1100});
  engine::Label& heading = AddLabel(canvas, "TextTitle", title, 96, kRed);
  heading.bold = true;
  heading.object().rect().Place(kCentre, {0, 380}, {820, 160});
  if (withScores) {
    SceneObject& scores = canvas.AddChild("ScoreTexts");
    scores.rect().Place(kCentre, {0, 110}, {820, 300});
    AddLabel(scores, "TextScore", "分數 0", 64, kInk).object().rect().Place(kTop, {0, -70}, {820, 110});
    AddLabel(scores, "TextHighScore", "最高得分 0", 56, kInk).object().rect().Place(kBottom, {0, 70}, {820, 100});
  }
  return canvas;
}

void BuildPanels(SceneObject& root, JumblaGameController& controller, const JumblaSceneSetup& setup) {
  using TGC = TimedGameController;
  if (!setup.title.empty()) {
    SceneObject& start = AddPanel(root, "StartCanvas", "", false);
    start.FindChild("TextTitle")->GetComponent<engine::Label>()->SetText(setup.title);
    engine::Label& how = AddLabel(start, "TextInfo", "點選兩個字塊交換位置，\n排出正確的詞句。", 52, kInk);
    how.object().rect().Place(kCentre, {0, 100}, {800, 260});
    AddButton(start, "ButtonStart", "開始", kCentre, {0, -300}, {520, 150}, kJade)
        .onClick.AddPersistentListener<JumblaGameController>(controller, &JumblaGameController::Unpause);
    controller.startCanvas = &start;
  }

  SceneObject& pause = AddPanel(root, "PauseCanvas", "暫停", false);
  AddButton(pause, "ButtonResume", "繼續", kCentre, {0, 20}, {520, 150}, kJade)
      .onClick.AddPersistentListener<JumblaGameController>(controller, &JumblaGameController::Unpause);
  AddButton(pause, "ButtonMainMenu", "主選單", kCentre, {0, -200}, {520, 150}, kInk)
      .onClick.AddPersistentListener<TGC>(controller, &TGC::MainMenu);
  controller.pauseCanvas = &pause;

  for (bool victory : {false, true}) {
    SceneObject& end = AddPanel(root, victory ? "VictoryCanvas" : "GameOverCanvas", "", true);
    AddButton(end, "ButtonRestart", "再玩一次", kCentre, {0, -200}, {520, 150}, kJade)
        .onClick.AddPersistentListener<TGC>(controller, &TGC::Restart);
    AddButton(end, "ButtonMainMenu", "主選單", kCentre, {0, -400}, {520, 150}, kInk)
        .onClick.AddPersistentListener<TGC>(controller, &TGC::MainMenu);
    (victory ? controller.victoryCanvas : controller.gameOverCanvas) = &end;
    end.SetActive(false);
  }
  pause.SetActive(false);
}

}  // namespace

JumblaGameController& BuildJumblaScene(engine::Runtime& runtime, SceneObject& root, const JumblaSceneSetup& setup) {
  SceneObject& game = root.AddChild("GameController");
  game.SetTag("GameController");
  auto& controller = game.AddComponent<JumblaGameController>();
  using engine::sounds::Sound;
  controller.soundSelect = engine::sounds::Shared(Sound::Select);
  controller.soundSwap = engine::sounds::Shared(Sound::Swap);
  controller.soundCorrect = engine::sounds::Shared(Sound::Correct);
  controller.soundTimeUp = engine::sounds::Shared(Sound::TimeUp);
  controller.soundGameOver = engine::sounds::Shared(Sound::GameOver);
  controller.soundVictory = engine::sounds::Shared(Sound::Victory);
  if (setup.configure) setup.configure(controller);
  if (setup.makeInterstitial) controller._interstitialAd = setup.makeInterstitial(runtime);

  auto& list = game.AddComponent<JumblaWordsWithHints>();
  list.wordsWithHints = Types::MakeWordList(setup.entries);
  list.showHintAtStart = setup.showHintAtStart;

  SceneObject& sound = root.AddChild("Sound");
  sound.SetTag("Sound");
  sound.AddComponent<engine::SoundSource>();

  SceneObject& canvas = AddCanvas(root, "Canvas", 0);
  AddImage(canvas, "Background", kPaper).raycastTarget = false;
  canvas.FindChild("Background")->rect().Stretch();
  BuildTopBar(canvas);
  BuildPlayArea(canvas, controller, runtime);
  BuildPanels(root, controller, setup);
  return controller;
}

}  // namespace Jumbla
