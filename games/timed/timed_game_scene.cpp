/*
 * Builds the object tree that a timed game's scene shares with its controller: the canvas, the
 * score and clock, the cursor, the pause panel and the two end panels. Small helpers make one
 * label, image or button each, and the larger functions combine them and return the new part for
 * the caller to place or wire further. The object names are a contract, since TimedGameController
 * finds the score, the clock and the parts of the end panels by name. AddPauseAndEndPanels also
 * stores the panels in the controller and leaves them hidden. One component works at run time,
 * scrolling the list of entries to a button that gets the selection.
 */
#include "games/timed/timed_game_scene.h"

#include <tuple>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/audio.h"
#include "engine/platform/sound_library.h"
#include "games/common/game_sounds.h"
#include "games/common/reading_aid_toggle.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "games/menus/play_sound.h"
#include "games/menus/safe_area_script.h"
#include "games/menus/sound_toggle.h"
#include "games/menus/start_events.h"
#include "games/timed/timed_game_controller.h"

namespace TimedGame::timed_scene {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// Sets no position or size; callers reach the rect through the returned label's object().
engine::Label& AddLabel(SceneObject& parent, const char* name, std::string_view utf8, float fontSize, Color color) {
  SceneObject& o = parent.AddChild(name);
  auto& label = o.AddComponent<engine::Label>();
  label.SetText(utf8);
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

engine::Image& AddImage(SceneObject& parent, const char* name, Color color, float cornerRadius) {
  SceneObject& o = parent.AddChild(name);
  auto& image = o.AddComponent<engine::Image>();
  image.color = color;
  image.cornerRadius = cornerRadius;
  return image;
}

engine::Button& AddButton(SceneObject& parent, const char* name, std::string_view utf8, Vec2 anchor, Vec2 position,
                          Vec2 size, Color color) {
  // The image, the button and the rect share one object, so placing or hiding that object moves or
  // hides the whole button.
  engine::Image& image = AddImage(parent, name, color, 36);
  image.object().rect().Place(anchor, position, size);
  auto& button = image.object().AddComponent<engine::Button>();
  // The child must be called "Text": the controller looks for that name when it writes an entry on
  // a copied button.
  engine::Label& label = AddLabel(image.object(), "Text", utf8, 56, Color::White());
  label.bold = true;
  // The caption fits itself into what the margins leave: a 220 by 110 button has 188 by 94 units
  // for its text.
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
  // Sets only the name and length; the caller adds the curves.
  engine::AnimationClip c;
  c.name = name;
  c.length = length;
  return c;
}

SceneObject& AddSoundSource(SceneObject& root) {
  SceneObject& sound = root.AddChild("Sound");
  // FindSoundSource looks for the tag, not the name, and this one equals the controller's default
  // soundSourceTag.
  sound.SetTag("Sound");
  sound.AddComponent<engine::SoundSource>();
  sound.AddComponent<Menus::StoredSoundVolume>();
  return sound;
}

SceneObject& AddGameCanvas(SceneObject& root) {
  SceneObject& canvas = AddCanvas(root, "Canvas", 0);
  engine::Image& background = AddImage(canvas, "Background", kPaper);
  // The background takes no pointer hits, so it never counts as the thing clicked or touched.
  background.raycastTarget = false;
  background.object().rect().Stretch();
  return canvas;
}

SceneObject& AddSafeArea(SceneObject& canvas) {
  SceneObject& panel = canvas.AddChild("SafeArea");
  panel.rect().Stretch();
  auto& safeArea = panel.AddComponent<Menus::SafeAreaScript>();
  // The safe area is applied through the start event, not while the tree is being built.
  panel.AddComponent<Menus::StartEvents>().onStart.AddPersistentListener(safeArea, &Menus::SafeAreaScript::AdjustScreen);
  return panel;
}

// "ScoreText", "TimerIcon" and the names below the icon are the paths FindScoreAndTimer looks up.
// A renamed part is not found and simply stops being updated. The texts "0" and "10" stand only
// until the controller writes its own.
void AddScoreAndTimer(SceneObject& canvas) {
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
  // UpdateTime writes fillAmount, so the bar drains along its width while its rect keeps its full
  // size.
  bar.fillMethod = engine::Image::FillMethod::Horizontal;
  bar.raycastTarget = false;
  // The digits in two colours, so they read over both parts: dark over the pale track, and
  // white over the bar (a copy clipped to the bar's filled part, which the controller sizes).
  engine::Label& clock = AddLabel(timer, "Text", "10", 72, kInk);
  clock.bold = true;
  clock.object().rect().Stretch();
  SceneObject& onBar = timer.AddChild("BarText");
  onBar.rect().anchorMin = {0, 0};
  onBar.rect().anchorMax = {1, 1};
  // With no extra size the clip's width depends on its anchors alone. UpdateTime sets the right
  // anchor to the fill, so at 0.5 the clip covers 220 of the icon's 440 units.
  onBar.rect().sizeDelta = {0, 0};
  onBar.AddComponent<engine::ClipRect>();
  engine::Label& clockOnBar = AddLabel(onBar, "Text", "10", 72, Color::White());
  clockOnBar.bold = true;
  // A fixed size, held at the clip's left edge. Were it stretched like the dark label, the digits
  // would be centred again in the shrinking clip and drift away from the dark ones beneath. At the
  // full 440 by 130 both copies stay in line.
  clockOnBar.object().rect().Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {440, 130});
  clockOnBar.object().rect().pivot = {0, 0.5f};
  auto& timerClips = timer.AddComponent<engine::ClipPlayer>();
  auto shake = Clip("TimerShake", 0.6f);
  // The keys pair a time with a value. Rotation and scale both end where they began, so the icon
  // comes to rest upright and at its normal size.
  shake.rotation = {{0, 0}, {0.1f, 6}, {0.2f, -6}, {0.3f, 5}, {0.4f, -5}, {0.5f, 2}, {0.6f, 0}};
  shake.scale = {{0, {1, 1}}, {0.3f, {1.1f, 1.1f}}, {0.6f, {1, 1}}};
  timerClips.AddClip(std::move(shake));
  // UpdateTime calls PlayDefault at time-up without naming a clip, so the shake has to be the
  // default.
  timerClips.defaultClip = "TimerShake";
}

SceneObject& AddCursor(SceneObject& canvas, Vec2 size) {
  engine::Image& cursor = AddImage(canvas, "Cursor", kRed.WithAlpha(0.35f), 32);
  // The cursor lies over the selected control and must let clicks through to it.
  cursor.raycastTarget = false;
  cursor.object().rect().Place(kCentre, {0, 0}, size);
  return cursor.object();
}

engine::Button& AddBackButton(SceneObject& canvas) {
  // No click action is set here; the returned button is for the caller to wire.
  engine::Button& back = AddButton(canvas, "ButtonBack", "返回", {0, 0}, {170, 180}, {220, 110}, kInk);
  // With the pivot at the centre, the position is the button's middle: x 170 and a width of 220
  // cover 60 to 280 from the left edge, and the pause button mirrors this on the right.
  back.object().rect().pivot = kCentre;
  return back;
}

engine::Button& AddPauseButton(SceneObject& canvas, TimedGameController& controller) {
  engine::Button& pause = AddButton(canvas, "ButtonPause", "暫停", {1, 0}, {-170, 180}, {220, 110}, kInk);
  pause.object().rect().pivot = kCentre;
  // The bound `true` is Pause's showMenu, so the button opens the pause panel and suspends the
  // per-frame update.
  pause.onClick.AddPersistentListener<TimedGameController>(controller, &TimedGameController::Pause, true);
  return pause;
}

SceneObject& AddPanel(SceneObject& root, const char* name, std::string_view title, bool withScores) {
  // Sort order 10 puts the panel above the game canvas, which has 0.
  SceneObject& canvas = AddCanvas(root, name, 10);
  AddImage(canvas, "Dim", kDim).object().rect().Stretch();
  engine::Image& box = AddImage(canvas, "Panel", kPaper, 48);
  box.object().rect().Place(kCentre, {0, 0}, {900, 1100});
  engine::Label& heading = AddLabel(canvas, "TextTitle", title, 96, kRed);
  heading.bold = true;
  heading.object().rect().Place(kCentre, {0, 380}, {820, 160});
  // Only panels asked to have scores get this block. Its names are the paths EndGame reads,
  // "ScoreTexts/TextScore" and "ScoreTexts/TextHighScore".
  if (withScores) {
    SceneObject& scores = canvas.AddChild("ScoreTexts");
    scores.rect().Place(kCentre, {0, 110}, {820, 300});
    // The two lines share the 300-unit block with a 50-unit gap between them.
    AddLabel(scores, "TextScore", "分數 0", 64, kInk).object().rect().Place(kTop, {0, -20}, {820, 110});
    AddLabel(scores, "TextHighScore", "最高得分 0", 56, kInk).object().rect().Place(kBottom, {0, 20}, {820, 100});
  }
  return canvas;
}

// The pause panel's bottom row: the sound switch, then the two reading aids.
constexpr engine::Vec2 kSwitchSize{260, 150};
// Centres 280 apart with buttons 260 wide leave gaps of 20. The row runs from -410 to 410, inside
// the 900-unit panel.
constexpr float kSwitchX[] = {-280, 0, 280};

engine::Button& AddSoundButton(SceneObject& pausePanel) {
  engine::Button& button = AddButton(pausePanel, "ButtonSound", "音效", kCentre, {kSwitchX[0], -400}, kSwitchSize, kGold);
  button.object().AddComponent<Jumbla::JumblaPlaySound>().sound =
      GameAssets::Shared(GameAssets::Sound::ButtonClick);
  return button;
}

void AddReadingAidButtons(SceneObject& pausePanel) {
  // Column 0 belongs to the sound switch. Each pass takes the next one, so a third aid would need
  // another entry in kSwitchX.
  int column = 1;
  for (auto [name, caption, aid] : {std::tuple{"ButtonHighContrast", GameAssets::kHighContrastCaption,
                                               GameAssets::ReadingAid::HighContrast},
                                    std::tuple{"ButtonLargeText", GameAssets::kLargeTextCaption,
                                               GameAssets::ReadingAid::LargeText}}) {
    engine::Button& button =
        AddButton(pausePanel, name, caption, kCentre, {kSwitchX[column++], -400}, kSwitchSize, kGold);
    button.object().AddComponent<Jumbla::JumblaPlaySound>().sound = GameAssets::Shared(GameAssets::Sound::ButtonClick);
    auto& toggle = button.object().AddComponent<GameAssets::ReadingAidToggle>();
    toggle.aid = aid;
    toggle.stateLabel = &Menus::AddStateLabel(button.object());
    button.onClick.AddPersistentListener<GameAssets::ReadingAidToggle>(toggle, &GameAssets::ReadingAidToggle::Toggle);
  }
}

void KeepSelectionInView::OnAfterFrame() {
  engine::Component* selected = runtime().uiEvents().selected();
  // Acts only when the selection changes. Correcting on every frame would pull the list back
  // whenever the player scrolls the selected button out of view.
  if (selected == lastSelected_.get()) return;
  lastSelected_ = selected;
  engine::ScrollView* view = scrollView.get();
  // Only direct children of this object, the list's buttons, are followed. Selecting the restart
  // or menu button leaves the scroll position as it is.
  if (!view || !view->content || !selected || !selected->objectPtr() || selected->object().parent() != objectPtr())
    return;
  const engine::UiRect& viewport = view->viewport ? *view->viewport : view->rect();
  const engine::RectF item = selected->rect().rectLocal();
  // Both edges are brought into the viewport's own space, so they compare directly with its rect
  // whatever the scroll offset or scale.
  const float top = viewport.WorldToLocalPoint(selected->rect().LocalToWorldPoint({item.x, item.yMax()})).y;
  const float bottom = viewport.WorldToLocalPoint(selected->rect().LocalToWorldPoint({item.x, item.y})).y;
  const engine::RectF shown = viewport.rectLocal();
  // Moves by the least amount that shows the button. In a viewport from -178 to 178, a top at 200
  // shifts the content by -22, and a bottom at -220 shifts it by 42. A button already in view
  // gives 0. If both edges stick out, the top one decides.
  float shift = 0;
  if (top > shown.yMax())
    shift = shown.yMax() - top;
  else if (bottom < shown.y)
    shift = shown.y - bottom;
  if (shift == 0) return;
  // Motion still under way would otherwise carry the list on past the corrected place.
  view->StopMotion();
  view->content->anchoredPosition.y += shift;
}

SceneObject& AddEntryList(SceneObject& panel, Vec2 position, Vec2 size) {
  SceneObject& list = panel.AddChild(kEntryListName);
  list.rect().Place(kCentre, position, size);
  engine::Label& caption = AddLabel(list, "Caption", "本局所學 · 點選查看", 44, kInk);
  caption.object().rect().Place(kTop, {0, -30}, {size.x, 60});

  // A clipped, vertically scrolled grid of two columns that grows with its buttons.
  engine::Image& scrollBack = AddImage(list, "Scroll", kTile.WithAlpha(0.35f), 24);
  SceneObject& scroll = scrollBack.object();
  // The lower part of the list, 100 units short of its height to leave room for the caption: 480
  // gives a scroll view of 380.
  scroll.rect().Place(kBottom, {0, 0}, {size.x, size.y - 100});
  auto& view = scroll.AddComponent<engine::ScrollView>();
  view.horizontal = false;
  view.movement = engine::ScrollView::Movement::Clamped;
  // "Scroll", "Viewport" and "Content" must nest under these names, because the controller walks
  // kEntryListContent to reach the buttons.
  SceneObject& viewport = scroll.AddChild("Viewport");
  viewport.rect().Stretch(12, 12, 12, 12);
  viewport.AddComponent<engine::ClipRect>();
  SceneObject& content = viewport.AddChild("Content");
  // Anchored and pivoted at the viewport's top edge, the content keeps its first row in place and
  // grows downward as rows are added.
  content.rect().anchorMin = {0, 1};
  content.rect().anchorMax = {1, 1};
  content.rect().pivot = {0.5f, 1};
  content.rect().sizeDelta = {0, 0};
  auto& grid = content.AddComponent<engine::GridLayout>();
  // The width without the viewport's two 12-unit margins and the 16-unit column gap, halved: 820
  // gives two cells of 390.
  grid.cellSize = {(size.x - 24 - 16) / 2, kEntryButtonHeight};
  grid.spacing = {16, 14};
  grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
  grid.constraintCount = 2;
  // Takes the height from the grid, which tells the scroll view how far it can go. Five buttons
  // make three rows, so three button heights and two gaps of 14.
  content.AddComponent<engine::FitToContent>().verticalFit = engine::FitToContent::Fit::PreferredSize;
  view.content = &content.rect();
  view.viewport = &viewport.rect();
  content.AddComponent<KeepSelectionInView>().scrollView = &view;

  engine::Button& entry = AddButton(content, kEntryTemplate, "", kCentre, {0, 0},
                                    {(size.x - 40) / 2, kEntryButtonHeight}, kGold);
  // The same group as the restart and main-menu buttons of the end panels.
  entry.navigationGroup = kEndPanelGroup;
  if (auto* label = entry.object().FindChild("Text"); label && label->GetComponent<engine::Label>())
    label->GetComponent<engine::Label>()->fontSize = 48;
  // The template stays hidden for good; FillEntryList copies it once for each entry met and
  // switches on the copies.
  entry.object().SetActive(false);
  return list;
}

// Must run on the controller that will drive the scene, since the button listeners and the panel
// references are bound to it here.
void AddPauseAndEndPanels(SceneObject& root, TimedGameController& controller) {
  using TGC = TimedGameController;
  SceneObject& pause = AddPanel(root, "PauseCanvas", "暫停", false);
  // Unpause is virtual: a game that does more on resume gets its own.
  AddButton(pause, "ButtonResume", "繼續", kCentre, {0, 20}, {520, 150}, kJade)
      .onClick.AddPersistentListener<TGC>(controller, &TGC::Unpause);
  AddButton(pause, "ButtonMainMenu", "主選單", kCentre, {0, -200}, {520, 150}, kInk)
      .onClick.AddPersistentListener<TGC>(controller, &TGC::MainMenu);
  controller.pauseCanvas = &pause;
  AddSoundButton(pause);
  AddReadingAidButtons(pause);

  for (bool victory : {false, true}) {
    // The title is left empty because EndGame writes it. The scores are requested because
    // "ScoreTexts" is fetched below without a null check.
    SceneObject& end = AddPanel(root, victory ? "VictoryCanvas" : "GameOverCanvas", "", true);
    // The end panels are taller than the others: the list of the entries met sits between the
    // scores and the buttons.
    end.FindChild("Panel")->rect().Place(kCentre, {0, 0}, {900, 1500});
    end.FindChild("TextTitle")->rect().Place(kCentre, {0, 620}, {820, 160});
    end.FindChild("ScoreTexts")->rect().Place(kCentre, {0, 380}, {820, 300});
    // From top to bottom the parts do not overlap: the title ends at 540, the scores span 530 to
    // 230, the list 210 to -270, and the buttons start at -325 and -525. The panel reaches from
    // 750 to -750, so a taller list needs the others moved.
    AddEntryList(end, {0, -30}, {820, 480});
    engine::Button& restart = AddButton(end, "ButtonRestart", "再玩一次", kCentre, {0, -400}, {520, 150}, kJade);
    restart.onClick.AddPersistentListener<TGC>(controller, &TGC::Restart);
    restart.navigationGroup = kEndPanelGroup;
    engine::Button& menu = AddButton(end, "ButtonMainMenu", "主選單", kCentre, {0, -600}, {520, 150}, kInk);
    menu.onClick.AddPersistentListener<TGC>(controller, &TGC::MainMenu);
    menu.navigationGroup = kEndPanelGroup;
    (victory ? controller.victoryCanvas : controller.gameOverCanvas) = &end;
    // Hidden only once everything has been added and wired; EndGame shows the panel again.
    end.SetActive(false);
  }
  pause.SetActive(false);
}

}  // namespace TimedGame::timed_scene
