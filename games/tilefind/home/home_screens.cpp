/*
 * Assembles the main screen and the level list in code, as trees of scene objects under the
 * canvas. BuildHomeScreens runs one builder per screen; both make their visual pieces first, then
 * add the screen component and hand it references to them. The pack and level rows are built once,
 * as inactive templates that the list screen is given for its rows. Colours set here are starting
 * values: a piece passed to Themed also carries a ThemeColorBehaviour with an id.
 */
#include "games/tilefind/home/home_screens.h"

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/picture_library.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_builder.h"
#include "games/tavolin/screen/screen_manager.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tilefind/home/level_list_items.h"
#include "games/tilefind/home/level_list_screen.h"
#include "games/tilefind/home/main_screen.h"
#include "games/tilefind/themes/theme_behaviour.h"

namespace Tavolin::Tilefind {
namespace b = engine::build;
using engine::Color;
using engine::SceneObject;
using engine::Vec2;

namespace {

// The first (free) theme's colours; the theme behaviours repaint the marked pieces.
constexpr Color kButton = Color::Hex(0xE07A5F);
constexpr Color kText = Color::Hex(0x3D2C2E);
constexpr Color kPanel = Color::Hex(0xFFFFFF);
constexpr Color kGold = Color::Hex(0xF2B632);
// Anchors are fractions of the parent with y growing upwards. kTop is the middle of the top edge,
// so positions measured from it go down with a negative y, as the title's -420 does.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1};

// The id stands for a colour role, not for one object: menu buttons, pack headers, the play mark
// and the back button share "button".
void Themed(SceneObject& o, const char* id) { o.AddComponent<ThemeColorBehaviour>().id = id; }

SceneObject& Icon(SceneObject& parent, std::string name, const char* picture, Vec2 anchor, Vec2 position, Vec2 size,
                  Color color = Color::White()) {
  SceneObject& o = b::Placed(parent, std::move(name), anchor, position, size);
  engine::Image& img = b::Fill(o, color, 0, engine::pictures::Shared(picture, 128));
  // Keeps the icon out of hit testing, so a tap on it lands on the face and button behind it.
  img.raycastTarget = false;
  img.preserveAspect = true;
  return o;
}

engine::Label& Caption(SceneObject& parent, std::string name, std::string_view utf8, float fontSize, Color color,
                       Vec2 anchor, Vec2 position, Vec2 size, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  SceneObject& o = b::Placed(parent, std::move(name), anchor, position, size);
  engine::Label& l = b::Text(o, utf8, fontSize, color, align);
  l.bestFit = true;
  l.wrap = false;
  return l;
}

// With `themed` false the button takes the panel colour with dark text and gets no theme id here.
// The last argument to LabelledButton follows the height: 190 gives 76, 130 gives 52.
engine::Button& MenuButton(SceneObject& parent, std::string name, Vec2 position, Vec2 size, std::string_view text,
                           float fontSize, bool themed = true) {
  SceneObject& o = b::Placed(parent, std::move(name), kCentre, position, size);
  engine::Button& button = b::LabelledButton(o, text, fontSize, themed ? kButton : kPanel, themed ? Color::White() : kText,
                                             size.y / 2.5f);
  if (themed) Themed(o, "button");
  o.AddComponent<ButtonSound>().soundId = "btn-click";
  return button;
}

// Titles and emblem hang from the top edge while the buttons are placed from the middle, so the
// gap between them shrinks with the screen. Taking positions as box centres in an area 1920 high,
// the lower tiles end at 1920 - 780 - 75 = 1065 and Play begins at 960 - 120 + 95 = 935, which
// leaves 130.
MainScreen& BuildMainScreen(SceneObject& canvas, const std::string& otherGamesScene) {
  SceneObject& root = b::Stretched(canvas, "MainScreen");
  SceneObject& safe = b::Stretched(root, "SafeArea");

  // The titles and the emblem's letters take the theme's text colours, readable on a dark theme.
  engine::Label& title = Caption(safe, "Title", "連字找詞", 150, kText, kTop, {0, -420}, {900, 200});
  title.bold = true;
  Themed(title.object(), "text");
  Themed(Caption(safe, "Subtitle", "在字塊中連出詞語", 56, kText.WithAlpha(0.7f), kTop, {0, -570}, {900, 90}).object(), "text");
  // A few tiles as the game's emblem, placed from the top like the titles so that a shorter
  // screen never slides them over the subtitle.
  const char* letters[] = {"連", "字", "找", "詞"};
  for (int i = 0; i < 4; ++i) {
    // The x positions come out as -255, -85, 85 and 255, symmetrical about the middle with 20
    // between tiles 150 wide. Odd tiles sit 30 higher, at -750 instead of -780.
    SceneObject& tile = b::Placed(safe, std::string("EmblemTile") + std::to_string(i), kTop,
                                  {-255.f + 170.f * static_cast<float>(i), -780.f + (i % 2 ? 30.f : 0.f)}, {150, 150});
    b::Fill(tile, kPanel, 30).raycastTarget = false;
    Themed(tile, "tile");
    engine::Label& letter = b::TextChild(tile, "Letter", letters[i], 90, kText);
    letter.raycastTarget = false;
    Themed(letter.object(), "tile_letter");
  }

  engine::Button& play = MenuButton(safe, "PlayButton", {0, -120}, {640, 190}, "關卡 1", 80);
  engine::Button& levels = MenuButton(safe, "LevelListButton", {0, -350}, {640, 150}, "選擇關卡", 60);
  engine::Button& others = MenuButton(safe, "OtherGamesButton", {0, -540}, {640, 130}, "其他遊戲", 52, false);

  auto& screen = root.AddComponent<MainScreen>();
  screen.id = "main";
  screen.adjustForBannerAd = true;
  screen.otherGamesScene = otherGamesScene;
  screen.playButton = &play.object();
  // The label is found by its child name, "Text". If the button has no such child, playButtonText
  // stays null and the screen has no label to write the level number into.
  screen.playButtonText = play.object().FindChild("Text") ? play.object().FindChild("Text")->GetComponent<engine::Label>() : nullptr;
  play.onClick.AddPersistentListener(screen, &MainScreen::OnPlayButtonClicked);
  levels.onClick.AddPersistentListener(screen, &MainScreen::OnLevelListButtonClicked);
  others.onClick.AddPersistentListener(screen, &MainScreen::OnOtherGamesButtonClicked);
  return screen;
}

// One level: a rounded row with its number, hint and a play, lock or completed mark.
LevelListItem& BuildLevelItemTemplate(SceneObject& parent) {
  SceneObject& row = b::Placed(parent, "LevelListItem", kTop, {0, 0}, {940, 150});
  // Repeats the rect's height because the pack's vertical layout asks a LayoutElement how tall its
  // row wants to be. Change both together.
  row.AddComponent<engine::LayoutElement>().preferredHeight = 150;
  // The insets leave a face of 920 x 134, so neighbouring rows show a gap of 16 without any
  // spacing set on the layout.
  SceneObject& face = b::Stretched(row, "Face", 10, 8, 10, 8);
  // Left without a theme id on purpose of state: LevelListItem::Setup paints this image by whether
  // the level is locked, completed or current.
  engine::Image& bg = b::Fill(face, kPanel, 28);
  engine::Button& button = face.AddComponent<engine::Button>();
  button.targetGraphic = &bg;
  // A locked row keeps its own solid colour (the lock says it cannot be played).
  button.disabledTint = Color::White();
  face.AddComponent<ButtonSound>().soundId = "btn-click";
  engine::Label& number = Caption(face, "LevelNumberText", "關卡 1", 46, kText, {0, 0.5f}, {150, 0}, {240, 70});
  number.bold = true;
  // Taking positions as box centres, the number spans 30 to 270, the hint 280 to 780, and the mark
  // at the right starts at 805 of the face's 920. A wider hint would run under that mark.
  engine::Label& hint =
      Caption(face, "LevelHintText", "", 36, kText.WithAlpha(0.8f), {0, 0.5f}, {530, 0}, {500, 110},
              engine::TextAnchor::MiddleLeft);
  hint.wrap = true;
  // Shares its spot with LockedIcon below; LevelListItem::Setup switches one on and the other off
  // from the same flag, so they don't overlap on screen.
  SceneObject& playIcon = b::Placed(face, "PlayIcon", {1, 0.5f}, {-70, 0}, {90, 90});
  b::Fill(playIcon, kButton, 0, engine::pictures::Shared("circle", 128)).raycastTarget = false;
  Themed(playIcon, "button");
  b::TextChild(playIcon, "Arrow", "▶", 44, Color::White()).raycastTarget = false;
  SceneObject& lockedIcon = Icon(face, "LockedIcon", "lock", {1, 0.5f}, {-70, 0}, {80, 80}, kText.WithAlpha(0.55f));
  SceneObject& completedIcon = Icon(face, "CompletedIcon", "star", {0, 0.5f}, {44, 0}, {56, 56}, kGold);

  auto& item = row.AddComponent<LevelListItem>();
  item.itemButton = &button;
  item.levelNumberText = &number;
  item.levelHintText = &hint;
  item.playIcon = &playIcon;
  item.lockedIcon = &lockedIcon;
  item.completedIcon = &completedIcon;
  item.background = &bg;
  // Setup tests locked first, then completed, and falls back to currentColor, so the highlight
  // marks a level that is open but not yet done.
  item.currentColor = Color::Hex(0xFFF4D6);
  item.completedColor = kPanel;
  item.lockedColor = Color::Hex(0xE9E4DC);
  item.normalColor = kPanel;
  button.onClick.AddPersistentListener(item, &LevelListItem::OnItemClicked);
  // Inactive in its own right as well as through its parent, so the template stays hidden even if
  // Templates is switched on.
  row.SetActive(false);
  return item;
}

// One pack: a header row (name, level range, marks) and the place its levels go below it,
// clipped to the height the list gives it.
PackListItem& BuildPackItemTemplate(SceneObject& parent) {
  // One height serves three places: the closed item, its header, and the offset at which the
  // levels begin. If they differed, levels would overlap the header or leave a gap under it.
  constexpr float kHeight = 200;
  SceneObject& item = b::Placed(parent, "PackListItem", kTop, {0, 0}, {1000, kHeight});
  item.AddComponent<engine::ClipRect>();
  SceneObject& header = item.AddChild("Header");
  // Pinned to the top edge with a fixed height: when the item grows to show its levels, the header
  // stays where it is and keeps its 200, instead of stretching with the item.
  header.rect().anchorMin = {0, 1};
  header.rect().anchorMax = {1, 1};
  header.rect().pivot = {0.5f, 1};
  header.rect().anchoredPosition = {0, 0};
  header.rect().sizeDelta = {0, kHeight};
  SceneObject& face = b::Stretched(header, "Face", 20, 14, 20, 14);
  engine::Image& bg = b::Fill(face, kButton, 36);
  Themed(face, "button");
  engine::Button& button = face.AddComponent<engine::Button>();
  button.targetGraphic = &bg;
  face.AddComponent<ButtonSound>().soundId = "btn-click";
  engine::Label& name =
      Caption(face, "PackNameText", "", 62, Color::White(), {0, 0.5f}, {330, 18}, {560, 90}, engine::TextAnchor::MiddleLeft);
  name.bold = true;
  engine::Label& range = Caption(face, "LevelRangeText", "", 40, Color::White().WithAlpha(0.85f), {0, 0.5f}, {330, -46},
                                 {560, 56}, engine::TextAnchor::MiddleLeft);
  // Both marks use the same spot at the right end. PackListItem::Setup decides them separately:
  // locked from the pack's first level, completed from its last.
  SceneObject& locked = Icon(face, "LockedIcon", "lock", {1, 0.5f}, {-90, 0}, {90, 90});
  SceneObject& completed = Icon(face, "CompletedIcon", "star", {1, 0.5f}, {-90, 0}, {90, 90}, kGold);

  SceneObject& levels = item.AddChild("LevelListContent");
  // Hangs from the top like the header, but 200 lower, so it grows downwards. The width is 1000 -
  // 60 = 940, the width of a level row.
  levels.rect().anchorMin = {0, 1};
  levels.rect().anchorMax = {1, 1};
  levels.rect().pivot = {0.5f, 1};
  levels.rect().anchoredPosition = {0, -kHeight};
  levels.rect().sizeDelta = {-60, 0};
  auto& layout = levels.AddComponent<engine::VerticalLayout>();
  // Rows keep the height they prefer rather than sharing out spare room. Three levels thus want 3
  // * 150 + 16 = 466, before any spacing.
  layout.childForceExpandHeight = false;
  layout.padding.bottom = 16;
  // The height starts at 0 and is set from the rows by the layout pass.
  // PackListItem::OnPackClicked reads it to know how far to expand, so this fitter must stay.
  levels.AddComponent<engine::FitToContent>().verticalFit = engine::FitToContent::Fit::PreferredSize;

  auto& pack = item.AddComponent<PackListItem>();
  pack.packListItemButton = &button;
  pack.packNameText = &name;
  pack.levelRangeText = &range;
  pack.lockedIcon = &locked;
  pack.completedIcon = &completed;
  pack.levelListContent = &levels;
  button.onClick.AddPersistentListener(pack, &PackListItem::OnPackClicked);
  item.SetActive(false);
  return pack;
}

// Also wires the back button, for which the canvas must already carry its ScreenManager: the
// pointer from GetComponent is dereferenced unchecked.
LevelListScreen& BuildLevelListScreen(SceneObject& canvas) {
  SceneObject& root = b::Stretched(canvas, "LevelListScreen");
  SceneObject& safe = b::Stretched(root, "SafeArea");
  SceneObject& bar = b::Placed(safe, "TopBar", kTop, {0, -90}, {1080, 180});
  engine::Label& title = Caption(bar, "Title", "選擇關卡", 76, kText, kCentre, {0, 0}, {600, 110});
  title.bold = true;
  Themed(title.object(), "text");
  SceneObject& backObj = b::Placed(bar, "BackButton", {0, 0.5f}, {120, 0}, {180, 120});
  engine::Button& back = b::LabelledButton(backObj, "返回", 48, kButton, Color::White(), 48);
  Themed(backObj, "button");
  backObj.AddComponent<ButtonSound>().soundId = "btn-click";
  // The cast picks the Back that takes no arguments, the signature a click listener needs.
  back.onClick.AddPersistentListener(
      *canvas.GetComponent<ScreenManager>(), static_cast<void (ScreenManager::*)()>(&ScreenManager::Back));

  // The inset of 200 keeps the list below the 180 high top bar, with 20 to spare.
  SceneObject& scroller = b::Stretched(safe, "PackList", 20, 40, 20, 200);
  // Fully transparent, yet still a raycast target, so presses between the rows can reach the
  // scroller.
  b::Fill(scroller, Color(1, 1, 1, 0));
  // Must come before the next lines: they use the VerticalLayout on the content and the ScrollView
  // on the scroller without a null check.
  SceneObject& content = b::VerticalScroll(scroller);
  content.GetComponent<engine::VerticalLayout>()->padding.bottom = 40;
  auto* scroll = scroller.GetComponent<engine::ScrollView>();
  scroll->horizontal = false;

  SceneObject& templates = b::Stretched(root, "Templates");
  // Switched off before the templates are built, so their pieces are inactive in the hierarchy
  // from the start.
  templates.SetActive(false);
  PackListItem& packTemplate = BuildPackItemTemplate(templates);
  LevelListItem& levelTemplate = BuildLevelItemTemplate(templates);

  auto& screen = root.AddComponent<LevelListScreen>();
  screen.id = "levels";
  screen.adjustForBannerAd = true;
  screen.packListScrollView = scroll;
  screen.packListContainer = &content;
  screen.packListItemTemplate = &packTemplate;
  screen.levelListItemTemplate = &levelTemplate;
  // Header presses are ignored while a pack expands or collapses, so a longer animation also means
  // a longer time without response.
  screen.expandAnimDuration = 0.3f;
  return screen;
}

}  // namespace

// The canvas and `screens` belong together: the list's back button uses the manager found on the
// canvas, while registration goes to the one passed in.
HomeScreens BuildHomeScreens(SceneObject& canvas, ScreenManager& screens, const std::string& otherGamesScene) {
  HomeScreens out;
  out.mainScreen = &BuildMainScreen(canvas, otherGamesScene);
  out.levelListScreen = &BuildLevelListScreen(canvas);
  screens.screens.emplace_back(out.mainScreen);
  screens.screens.emplace_back(out.levelListScreen);
  // Must match the id BuildMainScreen gives its screen, as the manager knows the home screen by
  // this string.
  screens.homeScreenId = "main";
  return out;
}

}  // namespace Tavolin::Tilefind
