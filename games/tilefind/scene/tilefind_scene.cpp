// Builds the word-grid scene from its pieces and the content folder.
#include "games/tilefind/scene/tilefind_scene.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_builder.h"
#include "games/common/game_assets.h"
#include "games/tavolin/ads/consent_popup.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tavolin/popup/popup.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/save/save_manager.h"
#include "games/tavolin/screen/screen.h"
#include "games/tavolin/screen/screen_manager.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tavolin/ui/progress_ring_block.h"
#include "games/tilefind/data/content_files.h"
#include "games/tilefind/data/game_settings.h"
#include "games/tilefind/decor/connection_dot.h"
#include "games/tilefind/decor/connection_spawner.h"
#include "games/tilefind/game/entry_card_watch.h"
#include "games/tilefind/game/game_controller.h"
#include "games/tilefind/grid/grid_handler.h"
#include "games/tilefind/home/home_screens.h"
#include "games/tilefind/home/level_list_screen.h"
#include "games/tilefind/home/main_screen.h"
#include "games/tilefind/progress/game_manager.h"
#include "games/tilefind/screens/coin_animation_manager.h"
#include "games/tilefind/screens/extra_words_button.h"
#include "games/tilefind/screens/extra_words_popup.h"
#include "games/tilefind/screens/hint_button.h"
#include "games/tilefind/screens/level_complete_handler.h"
#include "games/tilefind/screens/not_enough_coins_popup.h"
#include "games/tilefind/screens/screen_builders.h"
#include "games/tilefind/themes/daily_gift_manager.h"
#include "games/tilefind/themes/daily_gift_popup.h"
#include "games/tilefind/themes/theme_pictures.h"
#include "games/tilefind/store/store_screens.h"
#include "games/tilefind/themes/background_pieces.h"
#include "games/tilefind/themes/theme_behaviour.h"
#include "games/tilefind/themes/theme_manager.h"
#include "games/tilefind/themes/theme_services.h"
#include "games/tilefind/wordlist/selected_word_handler.h"
#include "games/tilefind/wordlist/word_list_handler.h"

namespace Tavolin::Tilefind {
namespace b = engine::build;
using engine::Color;
using engine::Label;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Vec2;

namespace {

// The scene's own colours where no theme item applies (the themes colour the rest).
const Color kInk = Color::Hex(0x3D2C2E);
// The runtime colour for the back button, the traced-letters box, the dots and the lines. Those
// pieces also carry a ThemeColorBehaviour, so this colour matters where no theme item applies.
const Color kAccent = Color::Hex(0xE07A5F);
const Color kBlank = Color::Hex(0xE9DCC6);
const Color kFound = Color::Hex(0xF6C9B4);
const Color kWhite = Color::White();

// Anchors are fractions of the parent with y growing upwards, so {0.5, 1} is the middle of the top
// edge. Pieces hung from kTop therefore take negative y offsets to move down, and those on kBottom
// take positive ones to move up.
const Vec2 kTop{0.5f, 1};
const Vec2 kCenter{0.5f, 0.5f};
const Vec2 kBottom{0.5f, 0};

// The scene the player left for this one, kept by the runtime across scene loads.
struct CameFrom {
  // Empty until some other scene has been left; SceneCameFrom then answers with kDefaultBackScene.
  std::string scene;
  // Set once the teardown listener is in place, so that registering the scene again on the same
  // runtime does not add a second one.
  bool listening = false;
};

// The last argument to LabelledButton follows the height, so a button 120 units high passes 48.
// The click sound is attached here, which is why "btn-click" has to be among the ids given to the
// SoundManager.
engine::Button& Button(SceneObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                       std::string_view text, float fontSize, Color background, Color textColor) {
  SceneObject& o = b::Placed(parent, std::move(name), anchor, position, size);
  engine::Button& button = b::LabelledButton(o, text, fontSize, background, textColor, size.y / 2.5f);
  o.AddComponent<ButtonSound>().soundId = "btn-click";
  return button;
}

// One tile of the board: a rounded face with its letter.
GridLetterTile& BuildGridTile(SceneObject& parent) {
  // Builds the template that GridHandler receives. The face is inset by 8 on each side, so a
  // 200-unit tile shows a 184-unit face and neighbours keep a gap. The face and the letter ignore
  // raycasts, which lets presses reach the clear image that BuildBoard puts on the grid object.
  SceneObject& tile = b::Placed(parent, "GridLetterTile", kCenter, {0, 0}, {200, 200});
  SceneObject& face = b::Stretched(tile, "Face", 8, 8, 8, 8);
  engine::Image& bkg = b::Fill(face, kWhite, 36);
  bkg.raycastTarget = false;
  Label& letter = b::TextChild(face, "Letter", "", 120, kInk);
  letter.raycastTarget = false;
  auto& t = tile.AddComponent<GridLetterTile>();
  t.letterTileObj = &face;
  t.letterText = &letter;
  t.bkgImage = &bkg;
  // These ids name theme items. A selected tile takes the "button" colour for its face and the
  // normal face colour, "tile", for its letter; a hinted tile changes its face to "line" and keeps
  // the normal letter colour.
  t.normalBkgColorThemeId = "tile";
  t.normalLetterColorThemeId = "tile_letter";
  t.selectedBkgColorThemeId = "button";
  t.selectedLetterColorThemeId = "tile";
  t.hintBkgColorThemeId = "line";
  t.hintLetterColorThemeId = "tile_letter";
  t.shakeAmount = 3;
  t.shakeForce = 14;
  t.shakeAnimDuration = 0.06f;
  t.twistAmount = 2;
  t.twistForce = 12;
  t.twistAnimDuration = 0.08f;
  t.pulseAmount = 1;
  t.pulseForce = 1.12f;
  t.pulseAnimDuration = 0.12f;
  t.fadeAnimDuration = 0.25f;
  t.moveAnimDuration = 0.25f;
  t.hintAnimDuration = 0.3f;
  // The template stays switched off so that it is not seen as a tile of its own.
  tile.SetActive(false);
  return t;
}

// One slot of the word list: a blank face until the letter is found.
WordLetterTile& BuildWordTile(SceneObject& parent) {
  // Sibling order matters here: the blank face comes first, then the background, then the letter.
  // The blank and the background share the same inset of 3, so one covers the other exactly, 94
  // units wide on a 100-unit slot.
  SceneObject& tile = b::Placed(parent, "WordLetterTile", kCenter, {0, 0}, {100, 100});
  // The blank face lies under the found letter's background, which covers it when shown.
  SceneObject& blank = b::Stretched(tile, "Blank", 3, 3, 3, 3);
  b::Fill(blank, kBlank, 14).raycastTarget = false;
  SceneObject& bkgObject = b::Stretched(tile, "Background", 3, 3, 3, 3);
  engine::Image& bkg = b::Fill(bkgObject, kFound, 14);
  bkg.raycastTarget = false;
  SceneObject& face = b::Stretched(tile, "Face");
  Label& letter = b::TextChild(face, "Letter", "", 64, kInk);
  letter.raycastTarget = false;
  // A found word's slots open its glossary entry (the list makes them tappable then).
  engine::Image& hit = b::Fill(tile, Color{1, 1, 1, 0});
  // The clear image on the tile itself is what the button is pressed through, since the images and
  // the label below it ignore raycasts. The button starts out not interactable because an unfound
  // slot has nothing to open.
  engine::Button& tap = tile.AddComponent<engine::Button>();
  tap.targetGraphic = &hit;
  tap.interactable = false;
  auto& t = tile.AddComponent<WordLetterTile>();
  t.button = &tap;
  // The component has to exist before this line, as the listener is bound to that very instance.
  tap.onClick.AddPersistentListener(t, &WordLetterTile::OnClicked);
  t.letterTileObj = &face;
  t.letterText = &letter;
  t.bkgImage = &bkg;
  t.blankTileObj = &blank;
  t.fadeAnimDuration = 0.25f;
  t.startDelay = 0.08f;
  t.hintAnimDuration = 0.5f;
  t.hintPulseScale = 1.3f;
  tile.SetActive(false);
  return t;
}

// Back button, level number and the coin counter.
CoinDisplay BuildTopBar(SceneObject& safe, SceneObject& coinLayer, GameController& controller, TilefindBack& back) {
  // The bar is stretched first and then narrowed to the parent's top edge. With both anchors at y
  // = 1 and the pivot at its own top, a sizeDelta of {0, 180} means full width and 180 units of
  // height hanging down from that edge.
  SceneObject& bar = b::Stretched(safe, "TopBar");
  bar.rect().anchorMin = {0, 1};
  bar.rect().anchorMax = {1, 1};
  bar.rect().pivot = {0.5f, 1};
  bar.rect().anchoredPosition = {0, 0};
  bar.rect().sizeDelta = {0, 180};
  engine::Button& backButton = Button(bar, "BackButton", {0, 0.5f}, {120, 0}, {180, 120}, "返回", 48, kAccent, kWhite);
  // Relies on LabelledButton having put an Image on the button's object; the result is used
  // without a null check.
  backButton.object().GetComponent<engine::Image>()->object().AddComponent<ThemeColorBehaviour>().id = "button";
  backButton.onClick.AddPersistentListener(back, &TilefindBack::GoBack);

  Label& level = b::TextChild(b::Placed(bar, "LevelNumber", kCenter, {0, 0}, {460, 140}), "Text", "", 72, kInk);
  level.object().AddComponent<ThemeColorBehaviour>().id = "text";  // readable on dark backgrounds
  controller.levelNumberText = &level;

  // The display may come back without a root. Then only the placement is skipped, and the parts
  // are still returned, because the caller passes the manager to the hint bar and the root to the
  // store screens.
  CoinDisplay coins = BuildCoinDisplay(bar, coinLayer);
  if (coins.root) {
    // Both anchors go to the middle of the right edge, so the negative x below keeps the counter a
    // fixed distance from that edge at any screen width.
    coins.root->rect().anchorMin = coins.root->rect().anchorMax = {1, 0.5f};
    coins.root->rect().anchoredPosition = {-180, 0};
  }
  return coins;
}

void BuildLevelHint(SceneObject& safe, GameController& controller) {
  // The text is left empty here; the controller fills it through levelHintText. Wrapping lets a
  // long hint use the 140-unit height instead of running past the 1000-unit width.
  SceneObject& hint = b::Placed(safe, "LevelHint", kTop, {0, -250}, {1000, 140});
  Label& text = b::Text(hint, "", 46, kInk);
  text.wrap = true;
  hint.AddComponent<ThemeColorBehaviour>().id = "text";
  controller.levelHintText = &text;
}

// The three hint buttons and the extra-words button along the bottom.
void BuildHintBar(SceneObject& safe, GameController& controller, CoinAnimationManager* coins, GameManager& manager) {
  // Call this after BuildBoard, which sets controller.gridHandler. In the other order the
  // keyboardExit step below is passed over and Tab has no button to go to from the board.
  SceneObject& bar = b::Placed(safe, "HintBar", kBottom, {0, 150}, {1080, 240});
  // The id tells BuildHintButton which hint to make, while the name replaces that of the built
  // root, so tree paths such as "HintBar/LetterHintButton" depend on it. The x values are offsets
  // from the bar's centre, 240 apart.
  const struct {
    const char* name;
    const char* id;
    const char* caption;
    float x;
  } hints[] = {{"LetterHintButton", "letter", "字", -390},
               {"TileHintButton", "tile", "格", -150},
               {"ShuffleHintButton", "shuffle", "洗", 90}};
  for (const auto& h : hints) {
    HintButtonParts parts = BuildHintButton(bar, h.id, h.caption);
    // A hint without a root leaves its place empty; the others do not shift, because their
    // positions are fixed in the table.
    if (!parts.root) continue;
    // Tab from the board goes to the first hint button.
    if (controller.gridHandler && !controller.gridHandler->keyboardExit && parts.button)
      controller.gridHandler->keyboardExit = parts.button;
    parts.root->SetName(h.name);
    parts.root->AddComponent<ThemeColorBehaviour>().id = "button";
    parts.root->rect().anchoredPosition = {h.x, 0};
  }
  // The same root serves as the marker for both the controller and the coin animation, so both aim
  // at one place. Without a root neither marker is set.
  ExtraWordsButtonParts extra = BuildExtraWordsButton(bar);
  if (extra.root) {
    extra.root->rect().anchoredPosition = {370, 0};
    controller.extraWordsButton = extra.extraWordsButton;
    controller.extraWordsMarker = extra.root;
    if (coins) coins->extraWordsMarker = extra.root;
  }
  // The listener is bound to the GameManager instance, so that component has to be added before
  // this bar is built.
  if (extra.button) extra.button->onClick.AddPersistentListener(manager, &GameManager::ShowExtraWords);
}

void BuildBoard(SceneObject& safe, GameController& controller) {
  // Between the hint line and the button bar: the word list above, the traced letters, the grid.
  SceneObject& board = b::Stretched(safe, "BoardContainer", 40, 320, 40, 330);
  // One fader on the container lets the word list, the traced letters and the grid fade together.
  board.AddComponent<engine::GroupFader>();
  controller.boardContainer = &board;

  SceneObject& list = b::Placed(board, "WordList", kTop, {0, -200}, {1000, 400});
  // The anchors now span the board's whole width, so the 1000 units given above no longer count:
  // with a sizeDelta of {0, 400} the list is as wide as the board and 400 high.
  list.rect().anchorMin = {0, 1};
  list.rect().anchorMax = {1, 1};
  list.rect().sizeDelta = {0, 400};
  auto& words = list.AddComponent<WordListHandler>();
  // The template is made as a child of the list itself, already switched off by BuildWordTile.
  words.letterTileTemplate = &BuildWordTile(list);
  words.tileSizes = {{3, 110}, {5, 96}, {8, 80}, {12, 64}};
  controller.wordListHandler = &words;

  // The box rests at the centre of its holder (the display puts it back there on every trace).
  SceneObject& holder = b::Placed(board, "SelectedWord", kTop, {0, -470}, {640, 110});
  SceneObject& selected = b::Placed(holder, "Box", kCenter, {0, 0}, {640, 110});
  b::Fill(selected, kAccent, 55).raycastTarget = false;
  selected.AddComponent<ThemeColorBehaviour>().id = "button";
  auto& fader = selected.AddComponent<engine::GroupFader>();
  // The box starts invisible and does not block input, so it cannot swallow a press while it is
  // shown over the board.
  fader.alpha = 0;
  fader.blocksInput = false;
  Label& letters = b::TextChild(selected, "Text", "", 64, kWhite);
  letters.raycastTarget = false;
  auto& traced = selected.AddComponent<SelectedWordHandler>();
  traced.container = &fader;
  traced.selectedLettersText = &letters;
  controller.selectedWordHandler = &traced;

  SceneObject& gridObject = b::Stretched(board, "Grid", 0, 0, 0, 560);
  // This clear image takes the presses for the whole grid area, including gaps and empty cells.
  // The tiles ignore raycasts, so without it a trace could not start. The 560 units left free at
  // the top belong to the list and the traced letters.
  b::Fill(gridObject, Color{1, 1, 1, 0}).raycastTarget = true;
  auto& grid = gridObject.AddComponent<GridHandler>();
  grid.letterTileTemplate = &BuildGridTile(gridObject);
  controller.gridHandler = &grid;
}

// Both templates are complete objects with their theme colour, switched off once built. The
// spawner gets pointers to their components, so the dot and the line have to be made before it.
void BuildDots(SceneObject& screen) {
  SceneObject& area = b::Stretched(screen, "Dots");
  SceneObject& dotTemplate = b::Placed(area, "Dot", kCenter, {0, 0}, {18, 18});
  b::Fill(dotTemplate, kAccent, 9).raycastTarget = false;
  dotTemplate.AddComponent<ThemeColorBehaviour>().id = "line";
  auto& dot = dotTemplate.AddComponent<ConnectionDot>();
  dotTemplate.SetActive(false);
  SceneObject& lineTemplate = b::Stretched(area, "Line");
  auto& line = lineTemplate.AddComponent<UILine>();
  line.thickness = 2;
  line.lineRoundness = 4;
  line.raycastTarget = false;
  line.color = kAccent;
  lineTemplate.AddComponent<ThemeColorBehaviour>().id = "line";
  lineTemplate.SetActive(false);
  auto& spawner = area.AddComponent<ConnectionSpawner>();
  spawner.spawnObjectTemplate = &dot;
  spawner.spawnRate = 0.8f;
  spawner.uiLineTemplate = &line;
  spawner.dotLineThreshold1 = 320;
  spawner.dotLineThreshold2 = 120;
}

// A missing file and a faulty one are treated differently. Without a file the error is logged and
// default settings come back, so the scene still gets built. With problems in the text, each is
// logged as a warning and whatever was parsed is used.
GameSettings ReadSettings(const engine::Resources& resources, const std::string& folder) {
  std::vector<std::string> problems;
  const std::string path = folder + "/settings.txt";
  std::optional<std::string> text = resources.LoadBytes(path);
  if (!text) {
    engine::Log::Error("[TilefindScene] No settings at " + path + "; playing with empty settings");
    return {};
  }
  GameSettings s = ParseGameSettings(*text, path, problems);
  for (const std::string& p : problems) engine::Log::Warning("[TilefindScene] " + p);
  return s;
}

}  // namespace

std::string SceneCameFrom(engine::Runtime& runtime) {
  const CameFrom& c = runtime.State<CameFrom>();
  return c.scene.empty() ? kDefaultBackScene : c.scene;
}

// Looks for the highest level number over all packs, then picks the level after the last completed
// one, held within 1 and that number. With 5 levels, 0 completed gives level 1, and 5 completed
// gives 6, which is clamped to 5.
void TilefindStarter::OnStart() {
  GameManager* manager = GameManager::Exists(runtime()) ? GameManager::Instance(runtime()) : nullptr;
  if (!manager) return;
  int32_t last = 0;
  for (const PackInfo& p : manager->PackInfos()) last = std::max(last, p.ToLevelNumber);
  // This check has to come before the clamp: with no packs the upper bound would be 0, below the
  // lower bound 1, and std::clamp is undefined for such a range.
  if (last < 1) {
    engine::Log::Error("[TilefindScene] There are no levels to play");
    return;
  }
  const int32_t next = std::clamp(manager->LastCompletedLevel() + 1, 1, last);
  PackInfo* pack = nullptr;
  std::shared_ptr<LevelData> level;
  // Starts nothing unless the lookup succeeds and yields both a pack and a level.
  if (manager->GetPackAndLevel(next, pack, level) && pack && level) manager->StartLevel(*pack, level);
}

// One press does one thing: close the active popup, else go back one screen, else leave the scene.
// CloseActivePopup has to report that it closed something for the press to end there.
void TilefindBack::GoBack() {
  if (PopupManager::Exists(runtime()))
    if (PopupManager* popups = PopupManager::Instance(runtime()); popups && popups->CloseActivePopup()) return;
  // An empty back stack means there is no earlier screen to return to, and the press falls through
  // to the scene change.
  if (ScreenManager::Exists(runtime()))
    if (ScreenManager* screens = ScreenManager::Instance(runtime()); screens && !screens->backStack().empty()) {
      screens->Back();
      return;
    }
  runtime().LoadScene(SceneCameFrom(runtime()));
}

// Turns the safe area, given in pixels from the bottom left, into insets in canvas units. On a
// screen 2400 pixels high with a safe area from y = 0 to 2280 and a canvas scale of 2, the top
// inset is (2400 - 2280) / 2 = 60.
void SafeAreaInsets::Apply() {
  const engine::ScreenInfo& screen = runtime().screen();
  const float scale = screen.CanvasScale();
  // Written as a negation so that NaN is turned away along with zero and negative scales, before
  // anything is divided by it.
  if (!(scale > 0)) return;
  const engine::RectF& safe = screen.safeArea;
  // Clamping at zero keeps a safe area that reaches past the screen edge from pushing the
  // rectangle outwards.
  const float left = std::max(0.f, safe.x) / scale;
  const float bottom = std::max(0.f, safe.y) / scale;
  const float right = std::max(0.f, static_cast<float>(screen.width) - (safe.x + safe.width)) / scale;
  const float top = std::max(0.f, static_cast<float>(screen.height) - (safe.y + safe.height)) / scale;
  // Apply runs on every frame, so an unchanged result returns before touching the layout. The
  // stored insets start at -1, which no computed inset can equal, so the first pass with a usable
  // scale does set the rectangle.
  if (left == left_ && bottom == bottom_ && right == right_ && top == top_) return;
  left_ = left;
  bottom_ = bottom;
  right_ = right;
  top_ = top;
  rect().Stretch(left, bottom, right, top);
}

void BuildTilefindScene(engine::Runtime& runtime, SceneObject& root, const TilefindSceneOptions& options) {
  GameAssets::Register();
  // Owns the separate resources when a content root is given. It lives until the function returns,
  // because `resources` refers to it for the settings, the packs and the dictionary.
  std::unique_ptr<engine::Resources> own;
  if (options.contentRoot) own = std::make_unique<engine::Resources>(*options.contentRoot);
  const engine::Resources& resources = own ? *own : runtime.resources();
  const GameSettings settings = ReadSettings(resources, options.contentFolder);

  // Services first: the game manager reads its section when it is created.
  SceneObject& services = root.AddChild("Services");
  services.AddComponent<SaveManager>();
  auto& sounds = services.AddComponent<SoundManager>();
  // Sounds are looked up by these exact strings, and hyphens and underscores are both in use, so
  // an id must be spelled here as its caller spells it.
  for (const char* id : {"btn-click", "tile-selected", "tile-deselected", "word_correct", "word_already_found",
                         "word_extra", "word_invalid", "hint_used", "coins-awarded", "coin"})
    sounds.soundInfos.push_back(NamedSound(id));
  sounds.soundInfos.push_back(NamedSound("background_loop", SoundType::Music, true, 0.4f));
  root.AddChild("MobileAdsManager").AddComponent<MobileAdsManager>();
  auto& themes = services.AddComponent<ThemeManager>();
  LoadThemes(themes, settings);
  // Has to follow LoadThemes: asked before the list is filled, it would switch themes off.
  themes.themesEnabled = !themes.themes.empty();
  // One gift a day (UTC), offered when the scene starts; its pictures are drawn by the themes' code.
  RegisterThemePictures();
  services.AddComponent<DailyGiftManager>().giftInfos = GiftInfosFromSettings(settings.giftInfos);
  services.AddComponent<EntryCardWatch>();

  SceneObject& canvas = b::Canvas(root);
  auto& screens = canvas.AddComponent<ScreenManager>();
  // The same id as game.id below; the two strings have to change together.
  screens.homeScreenId = "game";
  auto& popups = canvas.AddComponent<PopupManager>();
  auto& back = canvas.AddComponent<TilefindBack>();
  // Escape closes an open entry card, and only that.
  screens.backKeyTaken = [rt = &runtime] { return EntryCardTakesKeys(*rt); };

  // The theme's colour with its drifting pieces (clouds, leaves, stars...), under everything.
  BuildThemedBackground(canvas);

  SceneObject& gameObject = b::Stretched(canvas, "GameScreen");
  auto& game = gameObject.AddComponent<Screen>();
  game.id = "game";
  game.adjustForBannerAd = true;
  // Replaces the whole list, so it must stay ahead of the builders that are handed `screens`;
  // anything they had added before would be lost.
  screens.screens = {&game};
  // Made before the safe area, because later siblings are drawn on top and the dots belong behind
  // the board.
  BuildDots(gameObject);
  SceneObject& safe = b::Stretched(gameObject, "SafeArea");
  safe.AddComponent<SafeAreaInsets>();

  // The controller comes before the builders below, since each of them fills in some of its
  // fields.
  auto& controller = gameObject.AddComponent<GameController>();
  controller.letterAnimDuration = 0.45f;
  controller.delayBetweenLetters = 0.08f;
  controller.fadeDuration = 0.3f;

  // Flying coins move in a layer above everything else (made now, moved last).
  SceneObject& coinLayer = b::Stretched(canvas, "CoinLayer");
  CoinDisplay coins = BuildTopBar(safe, coinLayer, controller, back);
  BuildLevelHint(safe, controller);
  BuildBoard(safe, controller);
  // Added after the SaveManager, whose section it reads on creation, and before the hint bar,
  // whose extra-words button calls it.
  auto& manager = services.AddComponent<GameManager>();
  BuildHintBar(safe, controller, coins.manager, manager);
  const HomeScreens home = BuildHomeScreens(canvas, screens, SceneCameFrom(runtime));
  // Either screen may be null, and a screen may lack a "SafeArea" child; in both cases it is
  // passed over.
  for (Screen* screen : {static_cast<Screen*>(home.mainScreen), static_cast<Screen*>(home.levelListScreen)})
    if (SceneObject* inner = screen ? screen->object().FindChild("SafeArea") : nullptr) inner->AddComponent<SafeAreaInsets>();

  LevelCompleteOverlay overlay = BuildLevelCompleteOverlay(canvas);
  controller.levelCompleteHandler = overlay.handler;
  if (overlay.nextButton) overlay.nextButton->onClick.AddPersistentListener(controller, &GameController::NextLevel);
  ExtraWordsPopupParts extra = BuildExtraWordsPopup(canvas);
  NotEnoughCoinsPopupParts poor = BuildNotEnoughCoinsPopup(canvas);
  // A popup is opened by its string id, so one that could not be built is left out of the list
  // rather than entered as null.
  if (extra.popup) popups.popupInfos.push_back({"extra_words", extra.popup});
  if (poor.popup) popups.popupInfos.push_back({"not_enough_coins", poor.popup});
  ConsentPopup& consent = BuildConsentPopup(canvas);
  popups.popupInfos.push_back({ConsentPopup::kPopupId, &consent});
  popups.popupInfos.push_back({DailyGiftManager::kPopupId, &BuildDailyGiftPopup(canvas)});
  // Settings, the store and the theme screen, with their buttons on the game screen.
  BuildStoreScreens(canvas, safe, coins.root, screens, popups, &themes);
  // Runs once the screens and popups are on the canvas, so the coins fly above them. The ad
  // intercept is added later still and so lies above the coins too.
  coinLayer.MoveLast();

  // The manager already exists at this point; its links and numbers are filled in during the
  // build, before the scene starts to run.
  manager.gameController = &controller;
  manager.startingCoins = settings.startingCoins;
  manager.packCompleteReward = settings.packCompleteReward;
  manager.extraWordsAmount = settings.extraWordsAmount;
  manager.extraWordsReward = settings.extraWordsReward;
  manager.hintInfos = settings.hintInfos;
  manager.timeBetweenAds = settings.timeBetweenAds;
  manager.minLevelsTillNextAd = settings.minLevelsTillNextAd;
  manager.numLevelsTillFirstAd = settings.numLevelsTillFirstAd;
  manager.packInfos = LoadPackInfos(resources, options.contentFolder);
  // The dictionary is optional: without it a warning is logged, extraWordsFile stays unset and the
  // build goes on.
  const std::string dictionary = options.contentFolder + "/extra_words.txt";
  if (std::optional<engine::Text> words = resources.LoadText(dictionary))
    manager.extraWordsFile = std::make_shared<const TextAsset>(TextAsset{dictionary, std::move(*words)});
  else
    engine::Log::Warning("[TilefindScene] No extra-word dictionary at " + dictionary);
  // While an interstitial is about to show, a clear layer over everything takes the presses.
  SceneObject& intercept = b::Stretched(canvas, "AdShowingIntercept");
  b::Fill(intercept, Color{0, 0, 0, 0});
  // Kept off during play, as an active full-screen layer would take the presses meant for the
  // board.
  intercept.SetActive(false);
  manager.adShowingIntercept = &intercept;
}

// The options are copied into the factory, because it runs at later scene loads, when the caller's
// object may be gone.
void RegisterTilefindScene(engine::Runtime& runtime, const TilefindSceneOptions& options) {
  CameFrom& cameFrom = runtime.State<CameFrom>();
  if (!cameFrom.listening) {
    cameFrom.listening = true;
    // Runs as any scene is left, while its name is still the active one.
    runtime.AddTeardownListener([rt = &runtime] {
      // Records the last scene left that was not this one. Going from A to B and then here stores
      // B; leaving or reloading this scene keeps B, so the way back is not replaced by the scene's
      // own name.
      const std::string& leaving = rt->activeSceneName();
      if (!leaving.empty() && leaving != kSceneName) rt->State<CameFrom>().scene = leaving;
    });
  }
  runtime.scenes().Register(kSceneName, [options](engine::Runtime& rt, SceneObject& root) {
    BuildTilefindScene(rt, root, options);
  });
}

}  // namespace Tavolin::Tilefind
