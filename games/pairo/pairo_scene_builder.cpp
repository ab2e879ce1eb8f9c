/*
 * Assembles a matching stage in code. BuildPairoScene creates the controller, gives it its sounds
 * and lets the setup configure it, then attaches the pair lists and builds the canvas. The play
 * area stores the two columns and the card template back in the controller, which needs them to
 * deal cards. Configuration has to come before the canvas, because the back button copies a
 * controller field while it is being built. The sizes below are shared by the template, the
 * columns and the cursor, so they have to change together.
 */
#include "games/pairo/pairo_scene_builder.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "games/common/game_sounds.h"
#include "engine/ui/button.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_rect.h"
#include "games/menus/pairo_load_level.h"
#include "games/pairo/card_plate.h"
#include "games/pairo/pairo_game_controller.h"
#include "games/pairo/pairo_pairs.h"
#include "games/timed/timed_game_scene.h"

namespace Pairo {
namespace {
using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using namespace TimedGame::timed_scene;

// Two columns of 470 and the 30 between them take 970 of the play area's 1000.
constexpr float kColumnWidth = 470;
// A full level needs 8 x 130 for the cards and 7 x 16 for the gaps, 1152 in all, so 1200 leaves 48
// to spare.
constexpr float kColumnHeight = 1200;
constexpr float kCardGap = 16;

// The card's clips: it lifts a little while picked, settles back, pulses and dims once
// matched (and stays so), and wobbles on a wrong pair.
void AddCardClips(SceneObject& card) {
  auto& player = card.AddComponent<engine::ClipPlayer>();
  auto select = Clip("PairSelect", 0.12f);
  // The lift ends at 1.06, the scale at which the other three clips begin, so a card that was
  // picked moves on without a jump.
  select.scale = {{0, {1, 1}}, {0.12f, {1.06f, 1.06f}}};
  auto idle = Clip("PairIdle", 0.12f);
  idle.scale = {{0, {1.06f, 1.06f}}, {0.12f, {1, 1}}};
  auto correct = Clip("PairCorrect", 0.45f);
  correct.scale = {{0, {1.06f, 1.06f}}, {0.15f, {1.14f, 1.14f}}, {0.45f, {1, 1}}};
  // The card stays fully opaque through the pulse's peak at 0.15 s and fades only from 0.2 s on.
  correct.alpha = {{0, 1}, {0.2f, 1}, {0.45f, 0.35f}};
  auto wrong = Clip("PairWrong", 0.4f);
  // The swings shrink from 4 degrees to 2 and end at 0, so the card comes to rest upright.
  wrong.rotation = {{0, 0}, {0.08f, 4}, {0.16f, -4}, {0.24f, 3}, {0.32f, -2}, {0.4f, 0}};
  wrong.scale = {{0, {1.06f, 1.06f}}, {0.4f, {1, 1}}};
  // The clips are moved into the player, so the four locals must not be used after this loop.
  for (auto* c : {&select, &idle, &correct, &wrong}) player.AddClip(std::move(*c));
  auto& fader = card.AddComponent<engine::GroupFader>();
  fader.blocksInput = true;
}

// The card template: a plate, the card's image (the picture of a picture card), the face
// "Text", the hidden matching key "Text2", a button and the clips.
SceneObject& AddCardTemplate(SceneObject& parent) {
  SceneObject& card = parent.AddChild("Card");
  card.rect().Place(kCentre, {0, 0}, {kColumnWidth, kCardHeight});
  auto& plate = card.AddComponent<CardPlate>();
  plate.color = kTile;
  auto& image = card.AddComponent<engine::Image>();
  image.preserveAspect = true;
  image.raycastTarget = false;
  // Off until a picture card needs it. As it is no raycast target either, taps go to the plate,
  // which is the button's graphic.
  image.SetEnabled(false);
  auto& button = card.AddComponent<engine::Button>();
  button.targetGraphic = &plate;
  button.navigationGroup = kPlayArea;
  auto& element = card.AddComponent<engine::LayoutElement>();
  element.preferredHeight = kCardHeight;
  // With the minimum equal to the preferred height, the column cannot squeeze a card below 130.
  element.minHeight = kCardHeight;

  engine::Label& face = AddLabel(card, "Text", "", 60, kInk);
  face.bold = true;
  face.bestFit = true;
  face.minFontSize = 28;
  // Without wrapping, a long face stays on one line and shrinks from 60 towards 28 to fit.
  face.wrap = false;
  face.object().rect().Stretch(16, 8, 16, 8);
  engine::Label& key = AddLabel(card, "Text2", "", 20, kInk);
  key.SetEnabled(false);  // the key is for matching, never shown
  key.object().rect().Stretch();
  // Shown on a matched card whose idiom has a glossary entry: a small button that opens the
  // entry card.
  engine::Button& mark = AddButton(card, "EntryMark", "查看", {1, 0.5f}, {-70, 0}, {112, 84}, kGold);
  // Pivoted at its centre, the mark sits 70 in from the card's right edge and reaches 112 / 2 = 56
  // to each side, which leaves 14 to the edge.
  mark.object().rect().pivot = kCentre;
  // The same group as the cards, so keyboard navigation treats the mark as part of the play area.
  mark.navigationGroup = kPlayArea;
  if (auto* text = mark.object().FindChild("Text")) text->GetComponent<engine::Label>()->fontSize = 34;
  // Read at full strength on the dimmed matched card.
  mark.object().AddComponent<engine::GroupFader>().ignoreParentGroups = true;
  mark.object().SetActive(false);
  AddCardClips(card);
  return card;
}

SceneObject& AddColumn(SceneObject& parent, const char* name, float x) {
  SceneObject& column = parent.AddChild(name);
  column.rect().Place(kCentre, {x, 0}, {kColumnWidth, kColumnHeight});
  auto& layout = column.AddComponent<engine::VerticalLayout>();
  layout.spacing = kCardGap;
  layout.childAlignment = engine::TextAnchor::MiddleCenter;
  // Cards keep their height and stay together around the middle on a short level: four take 4 x
  // 130 + 3 x 16 = 568, leaving 316 free above and below.
  layout.childForceExpandHeight = false;
  return column;
}

void BuildHeader(SceneObject& top, const PairoSceneSetup& setup) {
  AddScoreAndTimer(top);
  engine::Label& title = AddLabel(top, "StageTitle", setup.title, 48, kInk);
  title.bestFit = true;
  title.object().rect().Place(kTop, {0, -235}, {900, 70});
  engine::Label& level = AddLabel(top, "LevelText", "", 56, kRed);
  level.bold = true;
  level.object().rect().Place(kTop, {0, -310}, {600, 70});

  // What a wrong pair costs, floating up beside the clock.
  engine::Label& penalty = AddLabel(top, "TimePenaltyText", "−3", 64, kRed);
  penalty.bold = true;
  penalty.object().rect().Place({1, 1}, {1, 1}, {-500, -100}, {180, 100});
  auto& player = penalty.object().AddComponent<engine::ClipPlayer>();
  auto rise = Clip("PenaltyFloat", 0.9f);
  rise.position = {{0, {0, 0}}, {0.9f, {0, 70}}};
  // Readable for the first 0.6 s of the rise, then gone by its end.
  rise.alpha = {{0, 1}, {0.6f, 1}, {0.9f, 0}};
  rise.scale = {{0, {1.3f, 1.3f}}, {0.15f, {1, 1}}};
  player.AddClip(std::move(rise));
  // The floating text must not catch taps meant for what lies beneath it.
  penalty.object().AddComponent<engine::GroupFader>().blocksInput = false;
}

void BuildPlayArea(SceneObject& canvas, PairoGameController& controller) {
  SceneObject& area = canvas.AddChild("Pairs");
  area.rect().Place(kCentre, {0, -20}, {1000, kColumnHeight});
  // 470 / 2 + 15 = 250, so the left column spans -485 to -15 and the right one 15 to 485.
  controller.firstGroup = &AddColumn(area, "FirstGroup", -(kColumnWidth / 2 + 15));
  controller.secondGroup = &AddColumn(area, "SecondGroup", kColumnWidth / 2 + 15);
  // The template hangs under the play area and not in a column, so it takes no place in either
  // column's layout.
  controller.defaultButton = &AddCardTemplate(area).rect();

  // 12 wider than a card on each side and 10 taller above and below, so the cursor frames it.
  AddCursor(canvas, {kColumnWidth + 24, kCardHeight + 20});

  engine::Button& back = AddBackButton(canvas);
  auto& loader = back.object().AddComponent<PairoLoadLevel>();
  // Copied now; a menu name set on the controller later would not reach this button.
  loader.levelName = controller.mainMenuLevelName;
  loader.soundLoad = GameAssets::Shared(GameAssets::Sound::ButtonClick);
  back.onClick.AddPersistentListener<Menus::SceneLoader>(loader, &Menus::SceneLoader::LoadLevel);

  AddPauseButton(canvas, controller);
}

}  // namespace

PairoGameController& BuildPairoScene(engine::Runtime& runtime, SceneObject& root, const PairoSceneSetup& setup) {
  SceneObject& game = root.AddChild("GameController");
  game.SetTag("GameController");
  auto& controller = game.AddComponent<PairoGameController>();
  using GameAssets::Sound;
  controller.soundSelect = GameAssets::Shared(Sound::Select);
  controller.soundCorrect = GameAssets::Shared(Sound::Correct);
  controller.soundWrong = GameAssets::Shared(Sound::Wrong);
  controller.soundTimeUp = GameAssets::Shared(Sound::TimeUp);
  controller.soundLevelUp = GameAssets::Shared(Sound::LevelUp);
  controller.soundGameOver = GameAssets::Shared(Sound::GameOver);
  controller.soundVictory = GameAssets::Shared(Sound::Victory);
  // Runs after the sounds are assigned, so a setup may replace them as well.
  if (setup.configure) setup.configure(controller);
  if (setup.makeInterstitial) controller._interstitialAd = TimedGame::InterstitialHolder(setup.makeInterstitial(runtime));

  // An empty list adds no component, which leaves the controller's own list as it is.
  if (!setup.pictures.empty())
    game.AddComponent<PairoPairsImageText>().pairs = Types::MakePictureList(setup.pictures);
  if (!setup.textPairs.empty())
    game.AddComponent<PairoPairsTextText>().pairsTextText = Types::MakeTextPairList(setup.textPairs);

  AddSoundSource(root);
  SceneObject& canvas = AddGameCanvas(root);
  BuildHeader(AddSafeArea(canvas), setup);
  BuildPlayArea(canvas, controller);
  AddPauseAndEndPanels(root, controller);
  // Has to follow the panels, since the toggle is placed on the pause panel.
  if (controller.pauseCanvas) AddSoundToggle<Types::PairoToggleSound>(*controller.pauseCanvas);
  return controller;
}

}  // namespace Pairo
