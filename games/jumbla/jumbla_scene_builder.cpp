/*
 * Assembles the object tree of a scramble scene from a JumblaSceneSetup and wires its buttons to
 * the controller. BuildJumblaScene makes the controller first, because the tile, the back button,
 * the pause button and the panels are given it or read from it. The setup's configure runs next,
 * followed by the word list, the canvas and the panels. The helpers in the unnamed namespace each
 * fill one part of the tree, and child names such as "Text" and "TextTitle" are lookup keys, so
 * renaming one means changing its lookup too.
 */
#include "games/jumbla/jumbla_scene_builder.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/audio.h"
#include "games/common/game_sounds.h"
#include "engine/ui/button.h"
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
#include "games/timed/timed_game_scene.h"

namespace Jumbla {
namespace {
using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using namespace TimedGame::timed_scene;

// The tile's clips: it pops in, grows a little while selected, settles back, and dances when
// the entry is solved.
void AddTileClips(SceneObject& tile) {
  auto& player = tile.AddComponent<engine::ClipPlayer>();
  // Key times are seconds from the clip's start. The spawn overshoots: scale goes from 0.2 to 1.1
  // at 0.3 s and back to 1 at 0.45 s, while the fade is complete by 0.2 s.
  auto spawn = Clip("LetterSpawn", kLetterSpawnSeconds);
  spawn.scale = {{0, {0.2f, 0.2f}}, {0.3f, {1.1f, 1.1f}}, {kLetterSpawnSeconds, {1, 1}}};
  spawn.alpha = {{0, 0}, {0.2f, 1}};
  auto select = Clip("LetterSelect", 0.12f);
  select.scale = {{0, {1, 1}}, {0.12f, {1.12f, 1.12f}}};
  // Starts at 1.12, the size LetterSelect ends on, so a deselected tile shrinks back without a
  // jump. Change the two clips together.
  auto idle = Clip("LetterIdle", 0.12f);
  idle.scale = {{0, {1.12f, 1.12f}}, {0.12f, {1, 1}}};
  auto correct = Clip("LetterCorrect", kLetterCorrectSeconds);
  correct.scale = {{0, {1, 1}}, {0.2f, {1.2f, 1.2f}}, {kLetterCorrectSeconds, {1, 1}}};
  correct.rotation = {{0, 0}, {0.15f, 8}, {0.3f, -8}, {0.45f, 4}, {kLetterCorrectSeconds, 0}};
  // The list holds pointers because the elements of a braced list are const: listing the clips
  // themselves would copy them, and std::move could not move them out.
  for (auto* c : {&spawn, &select, &idle, &correct}) player.AddClip(std::move(*c));
  player.defaultClip = "LetterSpawn";
  player.playDefaultOnEnable = true;
  tile.AddComponent<engine::GroupFader>();
}

// Used for both the picture and the text hint. The intro's first keys put alpha at 0 and scale at
// 0.9, so a hint can come back after an outro left it transparent. The outro has no scale track.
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

void BuildTopBar(SceneObject& top) {
  AddScoreAndTimer(top);
  engine::Label& bonus = AddLabel(top, "TimeBonusText", "+5", 56, kJade);
  // Anchor and pivot are both the top right corner, so the label's right edge sits 60 in from the
  // screen side and its top 230 down.
  bonus.object().rect().Place({1, 1}, {1, 1}, {-60, -230}, {300, 80});
}

void BuildPlayArea(SceneObject& canvas, JumblaGameController& controller, engine::Runtime&) {
  engine::Image& picture = AddImage(canvas, "ImageHint", Color::White());
  picture.preserveAspect = true;
  picture.raycastTarget = false;
  // Offsets are from the centre, upwards positive. The picture covers 450 to 670, the text hint
  // 170 to 430 and the grid -410 to 50, so the three do not overlap when all are shown.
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

  // Only one tile is built, as the template for the grid. Its relay sits on the tile itself and
  // carries the controller pointer, so a press goes from the button through JumblaLetter to the
  // controller.
  engine::Image& tileImage = AddImage(grid, "Letter", kTile, 28);
  SceneObject& tile = tileImage.object();
  tile.rect().Place(kCentre, {0, 0}, {200, 200});
  auto& tileButton = tile.AddComponent<engine::Button>();
  tileButton.navigationGroup = kPlayArea;
  auto& relay = tile.AddComponent<JumblaLetter>();
  relay.gameController = &controller;
  tileButton.onClick.AddPersistentListener(relay, &JumblaLetter::Pressed);
  engine::Label& letter = AddLabel(tile, "Text", "", 120, kInk);
  // A text too wide for the tile shrinks towards size 24 on one line instead of wrapping. The
  // margins of 8 leave it 184 x 184 inside the 200 x 200 tile.
  letter.bold = true;
  letter.bestFit = true;
  letter.minFontSize = 24;
  letter.wrap = false;
  letter.object().rect().Stretch(8, 8, 8, 8);
  AddTileClips(tile);

  AddButton(canvas, "ButtonHint", "Hint (-15s)", kBottom, {0, 420}, {560, 140}, kJade).navigationGroup = kPlayArea;

  // Between the back and pause buttons: opens the entry card of the entry solved last.
  engine::Button& entry = AddButton(canvas, "ButtonEntry", "查看", kBottom, {0, 180}, {380, 110}, kGold);
  // With a centred pivot the offset of 180 places the button's middle, so at 110 high it spans 125
  // to 235 above the bottom edge.
  entry.object().rect().pivot = kCentre;
  entry.navigationGroup = kPlayArea;
  if (auto* label = entry.object().FindChild("Text")) label->GetComponent<engine::Label>()->minFontSize = 24;

  AddCursor(canvas, {230, 230});

  SceneObject& back = AddBackButton(canvas).object();
  auto& loader = back.AddComponent<JumblaLoadLevel>();
  // Read while building, so configure must already have set the menu's name on the controller.
  loader.levelName = controller.mainMenuLevelName;
  loader.soundLoad = GameAssets::Shared(GameAssets::Sound::ButtonClick);
  // The template argument is spelled out because the loader is a JumblaLoadLevel while LoadLevel
  // belongs to its base, SceneLoader.
  back.GetComponent<engine::Button>()->onClick.AddPersistentListener<Menus::SceneLoader>(loader, &Menus::SceneLoader::LoadLevel);

  AddPauseButton(canvas, controller);
}

void BuildPanels(SceneObject& root, JumblaGameController& controller, const JumblaSceneSetup& setup) {
  // With an empty title no start panel is made and controller.startCanvas is left as it was.
  if (!setup.title.empty()) {
    SceneObject& start = AddPanel(root, "StartCanvas", "", false);
    start.FindChild("TextTitle")->GetComponent<engine::Label>()->SetText(setup.title);
    engine::Label& how = AddLabel(start, "TextInfo", "點選兩個字塊交換位置，\n排出正確的詞句。", 52, kInk);
    how.object().rect().Place(kCentre, {0, 100}, {800, 260});
    AddButton(start, "ButtonStart", "開始", kCentre, {0, -300}, {520, 150}, kJade)
        .onClick.AddPersistentListener<JumblaGameController>(controller, &JumblaGameController::Unpause);
    controller.startCanvas = &start;
  }

  AddPauseAndEndPanels(root, controller);
  // Must follow the call above, since the toggle goes onto the pause panel.
  if (controller.pauseCanvas) AddSoundToggle<Types::JumblaToggleSound>(*controller.pauseCanvas);
}

}  // namespace

JumblaGameController& BuildJumblaScene(engine::Runtime& runtime, SceneObject& root, const JumblaSceneSetup& setup) {
  SceneObject& game = root.AddChild("GameController");
  game.SetTag("GameController");
  auto& controller = game.AddComponent<JumblaGameController>();
  using GameAssets::Sound;
  controller.soundSelect = GameAssets::Shared(Sound::Select);
  controller.soundSwap = GameAssets::Shared(Sound::Swap);
  controller.soundCorrect = GameAssets::Shared(Sound::Correct);
  controller.soundTimeUp = GameAssets::Shared(Sound::TimeUp);
  controller.soundGameOver = GameAssets::Shared(Sound::GameOver);
  controller.soundVictory = GameAssets::Shared(Sound::Victory);
  // Runs after the sounds are set, so a setup can replace them, and before the canvas and panels
  // are built, so they see its values. Both callbacks are optional; calling an empty std::function
  // would throw.
  if (setup.configure) setup.configure(controller);
  if (setup.makeInterstitial) controller._interstitialAd = TimedGame::InterstitialHolder(setup.makeInterstitial(runtime));

  auto& list = game.AddComponent<JumblaWordsWithHints>();
  list.wordsWithHints = Types::MakeWordList(setup.entries);
  // The list has its own copy of this flag. For stage files the controller's flag is set
  // separately, by ApplyStageSettings through configure.
  list.showHintAtStart = setup.showHintAtStart;

  AddSoundSource(root);

  SceneObject& canvas = AddGameCanvas(root);
  BuildTopBar(AddSafeArea(canvas));
  BuildPlayArea(canvas, controller, runtime);
  // The panels hang from the root beside the canvas, not inside it, so their paths start at the
  // panel name, as in "StartCanvas/ButtonStart".
  BuildPanels(root, controller, setup);
  return controller;
}

}  // namespace Jumbla
