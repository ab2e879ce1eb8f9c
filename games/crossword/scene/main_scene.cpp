/*
 * Builds the crossword scene in code: a controller with its sound and ads objects, then a canvas
 * holding three screens, a popup and a switched-off holder of templates. BuildMainScene makes the
 * controller first and passes it to the screen builders, which store pointers to their widgets and
 * templates in its fields and connect click listeners to it or to the components they create. The
 * controller is thus the state the builders share, and it and the template holder must exist
 * before any of them runs. RegisterMainScene hands this work to the runtime under the scene's
 * name.
 */
#include "games/crossword/scene/main_scene.h"

#include <cmath>
#include <string>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/app_settings.h"
#include "engine/platform/audio.h"
#include "engine/platform/input.h"
#include "engine/platform/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/layout.h"
#include "engine/ui/picture_library.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_rect.h"
#include "games/ads/ads_controller.h"
#include "games/crossword/framework/popup.h"
#include "games/crossword/framework/progress_ring.h"
#include "games/crossword/framework/ui_screen.h"
#include "games/crossword/framework/ui_screen_controller.h"
#include "games/crossword/game/crossword_controller.h"
#include "games/crossword/game/grid_cell.h"
#include "games/crossword/game/keyboard.h"
#include "games/crossword/model/sections_file.h"
#include "games/crossword/ui/clue_list_item_ui.h"
#include "games/crossword/ui/completed_word_ui.h"
#include "games/crossword/ui/crossword_button_ui.h"
#include "games/crossword/ui/section_ui.h"
#include "games/common/game_assets.h"
#include "games/common/game_sounds.h"
#include "games/common/reading_aid_toggle.h"

namespace CrosswordGame {
using engine::Button;
using engine::Color;
using engine::Image;
using engine::Label;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Vec2;
namespace build = engine::build;

namespace {
// The scene's palette: warm paper, ink, vermilion and gold.
const Color kPaper = Color::Hex(0xFBF4E4);
const Color kPaperDark = Color::Hex(0xF1E4C8);
const Color kInk = Color::Hex(0x3A2E2A);
const Color kRed = Color::Hex(0xB83A2E);
const Color kGold = Color::Hex(0xE3B23C);
const Color kWhite = Color::White();
const Color kHighlight = Color::Hex(0xFCE7A8);
const Color kIncorrect = Color::Hex(0xE0302A);
const Color kJade = Color::Hex(0xA9D9B4);  // a word just completed

// Anchors are fractions of the parent, with y counted upwards: 1 is the top edge. Offsets from
// kTop are therefore negative to go down into the parent, and offsets from kBottom positive to go
// up.
const Vec2 kTop{0.5f, 1};
const Vec2 kCenter{0.5f, 0.5f};
const Vec2 kBottom{0.5f, 0};

// A picture turned a quarter clockwise (for the direction icons drawn from one arrow).
std::shared_ptr<engine::Picture> RotatedQuarter(const engine::Picture& p) {
  // Width and height change places, so the target can hold the turned picture. For a source 4 wide
  // and 3 high, pixel (0, 0) goes to (2, 0) and pixel (3, 2) to (0, 3), which both lie inside the
  // 3 by 4 result.
  auto out = engine::Picture::Create(p.height(), p.width(), p.name() + "_down");
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) out->SetPixel(p.height() - 1 - y, x, p.GetPixel(x, y));
  out->Commit();
  return out;
}

// Position is the offset from `anchor`, and size is in canvas units. The Button is returned so
// that callers can add listeners, or reach its object to add further components or switch it off.
Button& AddButton(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, std::string_view text,
                  float fontSize, Color bg, Color fg) {
  SceneObject& o = build::Placed(parent, std::move(name), anchor, pos, size);
  return build::LabelledButton(o, text, fontSize, bg, fg);
}

UIScreen& AddScreen(SceneObject& parent, std::string id, bool banner) {
  // The object's name is formed from `id` before the string is moved into the screen below; the
  // other way round the name would lose its ending.
  SceneObject& s = build::Stretched(parent, "Screen_" + id);
  auto& screen = s.AddComponent<UIScreen>();
  screen.id = std::move(id);
  screen.showBannerAd = banner;
  screen.bannerPosition = BannerPosition::Bottom;
  screen.fitBandToBanner = true;
  return screen;
}

// --- Main screen ------------------------------------------------------------------------

void BuildMainScreen(SceneObject& screen, CrosswordController& controller) {
  // The elements under the top anchor are placed by their centre: the title covers 90 to 250 below
  // the edge and the subtitle 265 to 335. Changing a height means moving the neighbours as well.
  SceneObject& title = build::Placed(screen, "Title", kTop, {0, -170}, {1000, 160});
  build::Text(title, "成語填字", 120, kRed).bold = true;
  SceneObject& subtitle = build::Placed(screen, "Subtitle", kTop, {0, -300}, {1000, 70});
  build::Text(subtitle, "一格一字，填出四字成語", 44, kInk);

  // Progress ring: two half rings, each turning inside the half of the ring box that shows it.
  SceneObject& ringBox = build::Placed(screen, "ProgressRing", kCenter, {0, 260}, {520, 520});
  // The ring's parts are the track, the hole that makes a band of it, and two half rings in
  // clipping holders. ProgressRing gets pointers to the halves and the percentage text at the end,
  // once they exist.
  auto& ring = ringBox.AddComponent<ProgressRing>();
  // The track shows the same band as the half rings (radii 0.35 to 0.49 of the ring box's 520, the
  // circle picture's radius being 0.47 of its box), so the arc covers it exactly.
  SceneObject& track = build::Placed(ringBox, "Track", kCenter, {0, 0}, {542, 542});
  build::Fill(track, kPaperDark, 0, engine::pictures::Make("circle", 256));
  // A disc in the paper colour covers the middle of the track, so it has to follow the track. Its
  // size comes from the inner radius: 0.47 of 387 is about 182, as is 0.35 of 520. For the track,
  // 0.47 of 542 is about 255, as is 0.49 of 520.
  SceneObject& hole = build::Placed(ringBox, "Hole", kCenter, {0, 0}, {387, 387});
  build::Fill(hole, kPaper, 0, engine::pictures::Make("circle", 256));
  // With anchorX 0.5 the holder spans the right half of the ring box, with 0 the left half; a zero
  // sizeDelta adds nothing, so each is 260 by 520. The ClipRect cuts off the part of a half ring
  // that has turned out of its holder, and without it both halves would show at any angle.
  auto halfHolder = [&](const char* name, float anchorX) -> SceneObject& {
    SceneObject& h = ringBox.AddChild(name);
    h.rect().anchorMin = {anchorX, 0};
    h.rect().anchorMax = {anchorX + 0.5f, 1};
    h.rect().sizeDelta = {0, 0};
    h.AddComponent<engine::ClipRect>();
    return h;
  };
  // The right holder shows the first half (0 to 50%), the left the second.
  SceneObject& rightHolder = halfHolder("RightHalf", 0.5f);
  SceneObject& first = rightHolder.AddChild("FirstHalf");
  // Anchor and pivot both lie at the middle of the holder's left edge, which is the centre of the
  // whole ring. Turning the half therefore moves it along the band instead of round its own
  // middle.
  first.rect().anchorMin = first.rect().anchorMax = {0, 0.5f};
  first.rect().pivot = {0, 0.5f};
  first.rect().sizeDelta = {260, 520};
  build::Fill(first, kRed, 0, engine::pictures::Make("ring_half", 256));
  SceneObject& leftHolder = halfHolder("LeftHalf", 0);
  SceneObject& second = leftHolder.AddChild("SecondHalf");
  // The same right half ring, pivoting on the ring's centre and mirrored so that it lies on the
  // left of it: turned half round (no progress) it is on the right, outside its holder.
  second.rect().anchorMin = second.rect().anchorMax = {1, 0.5f};
  second.rect().pivot = {0, 0.5f};
  second.rect().sizeDelta = {260, 520};
  second.rect().localScale = {-1, 1, 1};
  build::Fill(second, kRed, 0, engine::pictures::Make("ring_half", 256));
  SceneObject& percent = build::Placed(ringBox, "Percent", kCenter, {0, 20}, {360, 140});
  ring.percentText = &build::Text(percent, "0%", 110, kInk);
  ring.percentText->bold = true;
  SceneObject& percentCaption = build::Placed(ringBox, "Caption", kCenter, {0, -80}, {360, 60});
  build::Text(percentCaption, "完成進度", 40, kInk);
  ring.firstHalf = &first;
  ring.secondHalf = &second;
  controller.mainScreenProgressRing = &ring;

  Button& cont = AddButton(screen, "ContinueButton", kCenter, {0, -120}, {680, 150}, "繼續上次的謎題", 54, kGold, kInk);
  cont.onClick.AddPersistentListener(controller, &CrosswordController::OnContinueButtonClicked);
  controller.mainScreenContinueButton = &cont.object();

  Button& play = AddButton(screen, "PlayButton", kCenter, {0, -300}, {680, 150}, "開始解謎", 60, kRed, kWhite);
  // No listener is added here: the UIScreenButton component holds the id of the screen to open.
  // The sections screen's back button works the same way, with isBackButton set in addition.
  auto& toSections = play.object().AddComponent<UIScreenButton>();
  toSections.screenIdToShow = UIScreenController::SectionsScreenId;

  // The other games and the glossary, one row of three under the play button.
  Button& scramble =
      AddButton(screen, "ScrambleButton", kCenter, {-340, -480}, {310, 140}, "成語小遊戲", 46, kInk, kWhite);
  scramble.onClick.AddPersistentListener(controller, &CrosswordController::OnScrambleButtonClicked);
  // Centres 340 apart and widths of 310 leave gaps of 30, and the row reaches from -495 to 495
  // about the middle.
  Button& glossary = AddButton(screen, "GlossaryButton", kCenter, {0, -480}, {310, 140}, "成語辭典", 46, kGold, kInk);
  glossary.onClick.AddPersistentListener(controller, &CrosswordController::OnGlossaryButtonClicked);
  Button& words = AddButton(screen, "WordGridButton", kCenter, {340, -480}, {310, 140}, "連字找詞", 46, kInk, kWhite);
  words.onClick.AddPersistentListener(controller, &CrosswordController::OnBackClicked);

  // The bottom row: the two reading aids shared by every game (each says its state under its
  // caption), rate, more games, exit.
  auto rowX = [](int i) { return (static_cast<float>(i) - 2) * 208; };
  // Five columns 208 apart run from -416 to 416. With buttons 196 wide the gaps are 12 and the row
  // spans -514 to 514, so a sixth column or wider buttons would not fit in a width of 1080.
  const Vec2 small{196, 110};
  // Counts the columns the reading aids take, here 0 and 1. The buttons after the loop use the
  // fixed columns 2 to 4, so a third aid in the list would land on the rate button unless those
  // are moved too.
  int column = 0;
  for (auto [name, caption, aid] : {std::tuple{"HighContrastButton", GameAssets::kHighContrastCaption,
                                               GameAssets::ReadingAid::HighContrast},
                                    std::tuple{"LargeTextButton", GameAssets::kLargeTextCaption,
                                               GameAssets::ReadingAid::LargeText}}) {
    Button& aidButton = AddButton(screen, name, kBottom, {rowX(column++), 190}, small, "", 36, kPaperDark, kInk);
    auto& toggle = aidButton.object().AddComponent<GameAssets::ReadingAidToggle>();
    toggle.aid = aid;
    toggle.onText = std::string(caption) + "\n開";
    toggle.offText = std::string(caption) + "\n關";
    // Both states share one text colour, so the difference is told by the second line of the
    // caption.
    toggle.onTextColor = toggle.offTextColor = kInk;
    toggle.offPlateAlpha = 1;
    // The button was made with an empty caption; the toggle writes its two-line text into that
    // label. The lookup must therefore come after AddButton has created it.
    toggle.stateLabel = aidButton.object().GetComponentInChildren<engine::Label>();
    aidButton.onClick.AddPersistentListener(toggle, &GameAssets::ReadingAidToggle::Toggle);
  }
  Button& rate = AddButton(screen, "RateButton", kBottom, {rowX(2), 190}, small, "評分", 42, kPaperDark, kInk);
  rate.onClick.AddPersistentListener(controller, &CrosswordController::OnRateButtonClicked);
  Button& more = AddButton(screen, "MoreButton", kBottom, {rowX(3), 190}, small, "更多遊戲", 40, kPaperDark, kInk);
  more.onClick.AddPersistentListener(controller, &CrosswordController::OnMoreButtonClicked);
  Button& exit = AddButton(screen, "ExitButton", kBottom, {rowX(4), 190}, small, "離開", 42, kPaperDark, kInk);
  exit.onClick.AddPersistentListener(controller, &CrosswordController::OnExitButtonClicked);
}

// --- Sections screen ----------------------------------------------------------------------

void BuildSectionsScreen(SceneObject& screen, SceneObject& templates, CrosswordController& controller) {
  SceneObject& bar = build::Placed(screen, "TopBar", kTop, {0, -80}, {1080, 160});
  build::Fill(bar, kRed);
  SceneObject& title = build::Stretched(bar, "Title");
  build::Text(title, "選擇謎題", 64, kWhite).bold = true;
  Button& back = AddButton(bar, "BackButton", {0, 0.5f}, {120, 0}, {200, 110}, "返回", 46, kPaper, kRed);
  auto& toMain = back.object().AddComponent<UIScreenButton>();
  toMain.screenIdToShow = UIScreenController::MainScreenId;
  toMain.isBackButton = true;

  // The insets are given as left, bottom, right, top. The 180 at the top clears the bar, which is
  // 160 high, with 20 to spare.
  SceneObject& scroll = build::Stretched(screen, "SectionsScroll", 0, 40, 0, 180);
  build::Fill(scroll, kPaper.WithAlpha(0));
  SceneObject& content = build::VerticalScroll(scroll);
  // VerticalScroll puts a VerticalLayout on the content object it returns; the result is
  // dereferenced directly, so this relies on that.
  auto& list = *content.GetComponent<engine::VerticalLayout>();
  list.spacing = 36;
  list.padding = {40, 40, 20, 40};
  controller.sectionUIContainer = &content;

  // Section view template.
  SceneObject& section = templates.AddChild("SectionUI");
  section.rect().sizeDelta = {1000, 820};
  // The list's layout asks for this height, while the rectangle above gives the template its own.
  // Both say 820 and should be changed together, as should the page measures that are worked out
  // from it below.
  section.AddComponent<engine::LayoutElement>().preferredHeight = 820;
  build::Fill(section, kWhite, 36);
  auto& sectionUi = section.AddComponent<SectionUI>();
  SceneObject& header = build::Placed(section, "Header", {0, 1}, {60, -70}, {600, 100});
  // With the pivot at the left middle, the offset of 60 is where the text begins and not where its
  // box is centred. The count on the right is mirrored: its right edge stays 60 from the border
  // however long the text is.
  header.rect().pivot = {0, 0.5f};
  sectionUi.headerText = &build::Text(header, "", 60, kRed, TextAnchor::MiddleLeft);
  sectionUi.headerText->bold = true;
  SceneObject& done = build::Placed(section, "Completed", {1, 1}, {-60, -70}, {300, 100});
  done.rect().pivot = {1, 0.5f};
  sectionUi.completedText = &build::Text(done, "0 / 0", 48, kInk, TextAnchor::MiddleRight);
  // Insets of 90, 20, 90 and 140 in a section of 1000 by 820 leave 820 by 660. A page of puzzle
  // buttons needs 3 * 250 + 2 * 30 = 810 across and 2 * 310 + 30 = 650 down, so it just fits.
  SceneObject& marker = build::Stretched(section, "Page", 90, 20, 90, 140);
  sectionUi.crosswordParentMarker = &marker;
  marker.AddComponent<engine::ClipRect>();
  auto arrowButton = [&](const char* name, float anchorX, float x, const char* text) -> Button& {
    // The arrows are 80 wide and centred 45 from the edge, so they end at 85, short of the page's
    // inset of 90. The offset of -60 brings them level with the middle of the page, which lies 350
    // above the section's lower edge, while the section's own middle is at 410.
    SceneObject& o = build::Placed(section, name, {anchorX, 0.5f}, {x, -60}, {80, 200});
    return build::LabelledButton(o, text, 56, kPaperDark, kInk, 20);
  };
  arrowButton("LeftArrow", 0, 45, "‹").onClick.AddPersistentListener(sectionUi, &SectionUI::OnLeftArrowClicked);
  arrowButton("RightArrow", 1, -45, "›").onClick.AddPersistentListener(sectionUi, &SectionUI::OnRightArrowClicked);
  controller.sectionUITemplate = &section;

  // Page container template: three columns of two rows.
  SceneObject& page = templates.AddChild("CrosswordPage");
  page.rect().Stretch();
  auto& grid = page.AddComponent<engine::GridLayout>();
  grid.cellSize = {250, 310};
  grid.spacing = {30, 30};
  grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
  // Only the number of columns is fixed here. Two rows is what the page's height allows: a seventh
  // button would start a third row and need 990, which is more than the 660 there is.
  grid.constraintCount = 3;
  grid.childAlignment = TextAnchor::MiddleCenter;
  controller.crosswordButtonParentTemplate = &page;

  // Puzzle button template.
  SceneObject& button = templates.AddChild("CrosswordButton");
  button.rect().sizeDelta = {250, 310};
  Image& buttonBg = build::Fill(button, kPaper, 24);
  auto& b = button.AddComponent<Button>();
  b.targetGraphic = &buttonBg;
  auto& ui = button.AddComponent<CrosswordButtonUI>();
  ui.crosswordButton = &b;
  SceneObject& icon = build::Placed(button, "Icon", kTop, {0, -110}, {180, 180});
  ui.crosswordIcon = &build::Fill(icon, kWhite);
  // Pictures laid over the button take no part in hit testing, so a tap on them still reaches the
  // button beneath. The lock, time and unavailable plates below are set up alike.
  ui.crosswordIcon->raycastTarget = false;
  SceneObject& number = build::Placed(button, "Number", kBottom, {0, 80}, {230, 60});
  ui.levelNumberText = &build::Text(number, "1", 44, kInk);
  ui.levelNumberText->bold = true;
  // The lock plate has the same place and size as the icon and is partly transparent, so the icon
  // stays faintly visible through it. The unavailable plate further down is opaque and hides it.
  SceneObject& lock = build::Placed(button, "Locked", kTop, {0, -110}, {180, 180});
  build::Fill(lock, kInk.WithAlpha(0.55f), 12).raycastTarget = false;
  SceneObject& lockIcon = build::Placed(lock, "LockIcon", kCenter, {0, 0}, {110, 110});
  build::Fill(lockIcon, kWhite, 0, engine::pictures::Make("lock", 128)).raycastTarget = false;
  ui.lockedIndicator = &lock;
  SceneObject& time = build::Placed(button, "Time", kBottom, {0, 28}, {200, 46});
  build::Fill(time, kGold, 20).raycastTarget = false;
  ui.completeTimeText = &build::TextChild(time, "Text", "0:00", 32, kInk);
  ui.completeTimeContainer = &time;
  SceneObject& unavailable = build::Placed(button, "Unavailable", kTop, {0, -110}, {180, 180});
  build::Fill(unavailable, kPaperDark, 12).raycastTarget = false;
  build::TextChild(unavailable, "Text", "無法開啟", 34, kInk);
  ui.unavailableIndicator = &unavailable;
  // This plate starts switched off, while the lock and time plates are left on in the template.
  // Whoever fills a copy has to set those two for the puzzle it stands for.
  unavailable.SetActive(false);
  b.onClick.AddPersistentListener(ui, &CrosswordButtonUI::OnClicked);
  controller.crosswordButtonUITemplate = &button;
}

// --- Game screen --------------------------------------------------------------------------

void BuildKeyboard(SceneObject& parent, SceneObject& templates, CrosswordController& controller, float height) {
  SceneObject& area = parent.AddChild("Keyboard");
  // Anchored along the whole bottom edge with the pivot on it, so the area is as wide as the
  // screen and grows upwards by `height`.
  area.rect().anchorMin = {0, 0};
  area.rect().anchorMax = {1, 0};
  area.rect().pivot = {0.5f, 0};
  area.rect().sizeDelta = {0, height};
  build::Fill(area, kPaperDark);
  auto& keyboard = area.AddComponent<Keyboard>();
  // With a keyboard 400 high the insets leave 380, which is exactly three rows of 120 and two gaps
  // of 10. A fourth row would need 510, so the row height or the keyboard height would have to
  // change.
  SceneObject& rows = build::Stretched(area, "Rows", 10, 10, 10, 10);
  auto& column = rows.AddComponent<engine::VerticalLayout>();
  column.spacing = 10;
  column.childAlignment = TextAnchor::MiddleCenter;
  column.childForceExpandHeight = false;
  // Keys are looked for below this object, by the autoplay code too, so key rows belong here and
  // not directly under the keyboard area.
  keyboard.keyboardContainer = &rows;

  SceneObject& row = templates.AddChild("KeyboardRow");
  row.rect().sizeDelta = {1060, 120};
  row.AddComponent<engine::LayoutElement>().preferredHeight = 120;
  auto& line = row.AddComponent<engine::HorizontalLayout>();
  line.spacing = 6;
  line.childAlignment = TextAnchor::MiddleCenter;
  // The row sets the widths of its keys, between their minimum of 60 and the preferred 88. Eleven
  // keys at full width take 11 * 88 + 10 * 6 = 1028 of the 1060; twelve would take 1122 and have
  // to be narrower. At the minimum, sixteen keys need 1050, and seventeen no longer fit.
  line.controlChildWidth = true;
  line.childForceExpandWidth = false;
  keyboard.keyboardRowTemplate = &row;

  // Makes one key template under the switched-off holder. The three kinds differ in colours,
  // caption and keyId; the id is what tells them apart afterwards, so it must be set on the
  // template. The character key has no caption here, as that depends on the character it stands
  // for.
  auto makeKey = [&](const char* name, const char* text, Color bg, Color fg, Keyboard::KeyId id) -> SceneObject& {
    SceneObject& key = templates.AddChild(name);
    key.rect().sizeDelta = {88, 120};
    auto& element = key.AddComponent<engine::LayoutElement>();
    element.preferredWidth = 88;
    element.minWidth = 60;
    Image& bgImage = build::Fill(key, bg, 14);
    auto& b = key.AddComponent<Button>();
    b.targetGraphic = &bgImage;
    auto& kb = key.AddComponent<KeyboardButton>();
    kb.keyId = id;
    kb.textUi = &build::TextChild(key, "Text", text, 56, fg);
    return key;
  };
  keyboard.characterKeyboardButtonTemplate = &makeKey("CharacterKey", "", kWhite, kInk, Keyboard::KeyId::Character);
  keyboard.closeKeyboardButtonTemplate = &makeKey("CloseKey", "▼", kInk, kWhite, Keyboard::KeyId::CloseKeyboard);
  keyboard.backspaceKeyboardButtonTemplate = &makeKey("BackspaceKey", "←", kInk, kWhite, Keyboard::KeyId::Backspace);
  controller.keyboard = &keyboard;
}

void BuildGridCellTemplate(SceneObject& templates, CrosswordController& controller) {
  SceneObject& cell = templates.AddChild("GridCell");
  cell.rect().sizeDelta = {100, 100};
  auto& g = cell.AddComponent<GridCell>();
  // One image serves as the cell's background and as the button's target graphic, so both the
  // cell's colours and the button's effects act on it.
  g.bkgImage = &build::Fill(cell, kWhite, 6);
  auto& b = cell.AddComponent<Button>();
  b.targetGraphic = g.bkgImage.get();
  g.cellButton = &b;
  b.navigationGroup = "crossword_grid";  // the arrows never carry the focus off the grid
  // The selected and block overlays fill the cell and come before the number and the character, so
  // that the texts lie above them. Neither is switched off here, unlike the mark for a wrong
  // letter, so a cell's state has to be set on each copy.
  SceneObject& selected = build::Stretched(cell, "Selected");
  build::Fill(selected, kGold, 6).raycastTarget = false;
  g.selectedObj = &selected;
  SceneObject& block = build::Stretched(cell, "Block");
  build::Fill(block, kInk, 4).raycastTarget = false;
  g.blockObj = &block;
  SceneObject& number = build::Placed(cell, "Number", {0, 1}, {6, -4}, {40, 28});
  // The pivot is the upper left corner, so the number sits 6 in and 4 down from the cell's corner
  // whatever its size.
  number.rect().pivot = {0, 1};
  g.numberText = &build::Text(number, "", 24, kInk, TextAnchor::UpperLeft);
  SceneObject& character = build::Placed(cell, "Character", kCenter, {0, -4}, {100, 100});
  g.characterText = &build::Text(character, "", 66, kInk);
  SceneObject& mark = build::Placed(cell, "IncorrectMark", {0.5f, 0}, {0, 12}, {64, 8});
  build::Fill(mark, kIncorrect, 4).raycastTarget = false;
  mark.SetActive(false);
  g.incorrectMark = &mark;
  g.bkgNormalColor = kWhite;
  g.bkgHighlightedColor = kHighlight;
  g.bkgCompletedColor = kJade;
  g.textNormalColor = kInk;
  g.textHighlightedColor = kInk;
  g.textIncorrectColor = kIncorrect;
  b.onClick.AddPersistentListener(g, &GridCell::OnClicked);
  controller.gridCellTemplate = &cell;
  // Repeats the side of the template's rectangle, to which the font sizes and offsets above are
  // matched. Change both together, or cells drawn at another size get their texts scaled wrongly.
  controller.gridCellDesignSize = 100;
  controller.minNumberTextScale = 0.8f;
}

void BuildClueRowTemplate(SceneObject& templates, CrosswordController& controller) {
  SceneObject& row = templates.AddChild("ClueRow");
  row.rect().sizeDelta = {1000, 100};
  row.AddComponent<engine::LayoutElement>().preferredHeight = 100;
  auto& ui = row.AddComponent<ClueListItemUI>();
  ui.backgroundImage = &build::Fill(row, kWhite, 14);
  auto& b = row.AddComponent<Button>();
  b.targetGraphic = ui.backgroundImage.get();
  SceneObject& number = build::Placed(row, "Number", {0, 0.5f}, {20, 0}, {80, 90});
  // Left edge at 20 and a width of 80 end the number at 100; the clue text begins at 110.
  number.rect().pivot = {0, 0.5f};
  ui.numberText = &build::Text(number, "", 40, kInk);
  ui.numberText->bold = true;
  SceneObject& clue = build::Stretched(row, "Clue", 110, 6, 20, 6);
  ui.clueText = &build::Text(clue, "", 36, kInk, TextAnchor::MiddleLeft);
  // Long clues shrink from 36 down to 24 to fit the row, whose height stays fixed.
  ui.clueText->bestFit = true;
  ui.clueText->minFontSize = 24;
  // Shown once the row's word is solved: opens its glossary entry (the rest of the row still
  // selects the word).
  Button& entry = AddButton(row, "EntryButton", {1, 0.5f}, {-70, 0}, {120, 76}, "辭典", 32, kGold, kInk);
  entry.onClick.AddPersistentListener(ui, &ClueListItemUI::OnEntryClicked);
  entry.object().SetActive(false);
  ui.entryButton = &entry.object();
  // Right margin of the clue text without and with the entry button. The button is 120 wide and
  // centred 70 from the right edge, so it covers 10 to 130; a margin of 145 leaves 15 between text
  // and button. The first value repeats the right inset given to the clue text above.
  ui.clueRightInset = 20;
  ui.clueRightInsetWithEntry = 145;
  ui.normalBkgColor = kWhite;
  ui.selectedBkgColor = kRed;
  ui.normalTextColor = kInk;
  ui.selectedTextColor = kWhite;
  // The row has two separate click targets: its own button and the smaller entry button on top of
  // it, both handled by the same ClueListItemUI.
  b.onClick.AddPersistentListener(ui, &ClueListItemUI::OnClicked);
  controller.clueListItemUITemplate = &row;
}

void BuildGameScreen(SceneObject& screen, SceneObject& templates, CrosswordController& controller, bool onScreenKeyboard) {
  // The screen's content is about 1830 high (a strip as high as the banner is kept below it).
  constexpr float kBarHeight = 130;
  // Distances are measured from the screen's top. The grid's frame runs from 137 to 1013, the bar
  // ends at 130 above it, and the lower area begins at 1031. With the keyboard shown, about 1830 -
  // 1031 - 400 = 399 remains for clues, so enlarging the grid takes its space from them.
  constexpr float kGridTop = 145;
  constexpr float kGridSide = 860;
  constexpr float kKeyboardHeight = 400;
  constexpr float kClueBarHeight = 130;

  SceneObject& bar = build::Placed(screen, "TopBar", kTop, {0, -kBarHeight / 2}, {1080, kBarHeight});
  build::Fill(bar, kRed);
  Button& back = AddButton(bar, "BackButton", {0, 0.5f}, {110, 0}, {180, 100}, "返回", 44, kPaper, kRed);
  back.onClick.AddPersistentListener(controller, &CrosswordController::OnGameScreenBackButtonClicked);
  SceneObject& timer = build::Placed(bar, "Timer", {0, 0.5f}, {320, 0}, {200, 100});
  controller.timerText = &build::Text(timer, "0:00", 54, kWhite);
  controller.timerText->bold = true;
  Button& clear = AddButton(bar, "ClearButton", {0, 0.5f}, {520, 0}, {160, 100}, "清除", 44, kPaper, kRed);
  clear.onClick.AddPersistentListener(controller, &CrosswordController::OnClearButtonClicked);
  Button& incorrect =
      AddButton(bar, "ShowIncorrectButton", {1, 0.5f}, {-220, 0}, {400, 110}, "觀看廣告即可顯示錯字", 34, kGold, kInk);
  incorrect.onClick.AddPersistentListener(controller, &CrosswordController::OnShowIncorrectButtonClicked);
  controller.showIncorrectButton = &incorrect;
  // The caption is fetched by its child name, "Text", and neither lookup is tested. A change to
  // the name that LabelledButton gives its caption has to be made here as well.
  controller.showIncorrectButtonText = incorrect.object().FindChild("Text")->GetComponent<Label>();

  // The frame is 16 larger than the grid on both axes, which leaves an ink border 8 wide; the gaps
  // of 4 between cells show the same ink.
  SceneObject& gridFrame = build::Placed(screen, "GridFrame", kTop, {0, -kGridTop - kGridSide / 2}, {kGridSide + 16, kGridSide + 16});
  build::Fill(gridFrame, kInk, 12);
  SceneObject& grid = build::Placed(gridFrame, "Grid", kCenter, {0, 0}, {kGridSide, kGridSide});
  auto& layout = grid.AddComponent<engine::GridLayout>();
  layout.spacing = {4, 4};
  // Neither the cell size nor the column count is set here, as both depend on the puzzle. With 10
  // columns, for example, the nine gaps of 4 leave (860 - 36) / 10 = 82.4 for a cell.
  layout.constraint = engine::GridLayout::Constraint::FixedColumnCount;
  layout.childAlignment = TextAnchor::MiddleCenter;
  controller.gridCellParent = &grid;

  // The area between the grid and the keyboard holds the clue lists and the clue bar.
  float lowerBottom = onScreenKeyboard ? kKeyboardHeight : 0;
  SceneObject& lower = build::Stretched(screen, "Lower", 0, lowerBottom, 0, kGridTop + kGridSide + 26);
  SceneObject& clueScroll = build::Stretched(lower, "ClueList", 20, 0, 20, 0);
  build::Fill(clueScroll, kPaperDark, 20);
  SceneObject& content = build::VerticalScroll(clueScroll, 10);
  auto& col = *content.GetComponent<engine::VerticalLayout>();
  col.spacing = 8;
  // With the on-screen keyboard the clue bar lies over the bottom of the list. The extra 130 of
  // padding lets the last clue be scrolled clear of it.
  col.padding = {10, 10, 10, onScreenKeyboard ? kClueBarHeight + 10 : 10};
  auto listHeader = [&](const char* name, const char* text) {
    SceneObject& h = content.AddChild(name);
    h.AddComponent<engine::LayoutElement>().preferredHeight = 64;
    build::Text(h, text, 42, kRed, TextAnchor::MiddleLeft).bold = true;
  };
  auto listParent = [&](const char* name) -> SceneObject& {
    SceneObject& p = content.AddChild(name);
    auto& v = p.AddComponent<engine::VerticalLayout>();
    v.spacing = 8;
    v.childForceExpandHeight = false;
    return p;
  };
  // The content stacks its children in the order they are added, so these calls have to stay as
  // header, list, header, list.
  listHeader("AcrossHeader", "橫向");
  controller.acrossClueListParent = &listParent("AcrossClues");
  listHeader("DownHeader", "縱向");
  controller.downClueListParent = &listParent("DownClues");
  controller.clueListContainer = &clueScroll;
  controller.clueListContent = &content;

  SceneObject& clueBar = lower.AddChild("SelectedClue");
  clueBar.rect().anchorMin = {0, onScreenKeyboard ? 0.f : 1.f};
  clueBar.rect().anchorMax = {1, onScreenKeyboard ? 0.f : 1.f};
  clueBar.rect().pivot = {0.5f, onScreenKeyboard ? 0.f : 1.f};
  clueBar.rect().sizeDelta = {0, kClueBarHeight};
  // With the keyboard, the bar starts its own height below the lower area, where the keyboard
  // covers it, and must be moved up by 130 to be seen. Otherwise it starts in place at the area's
  // top edge.
  clueBar.rect().anchoredPosition = {0, onScreenKeyboard ? -kClueBarHeight : 0};
  build::Fill(clueBar, kInk);
  Button& left = AddButton(clueBar, "LeftArrow", {0, 0.5f}, {60, 0}, {100, 110}, "‹", 70, kInk, kGold);
  // Both arrows share one handler, and the bound string tells it which was pressed; the text has
  // to match what the handler compares it with.
  left.onClick.AddPersistentListener(controller, &CrosswordController::OnSelectedClueArrowClicked, std::string("left"));
  Button& right = AddButton(clueBar, "RightArrow", {1, 0.5f}, {-180, 0}, {100, 110}, "›", 70, kInk, kGold);
  right.onClick.AddPersistentListener(controller, &CrosswordController::OnSelectedClueArrowClicked, std::string("right"));
  // The insets keep the clue clear of the buttons. On the left the arrow ends at 110 and the text
  // starts at 120. Counted from the right edge, the switch button covers 10 to 120 and the arrow
  // 130 to 230, so the text stops at 240.
  SceneObject& clueText = build::Stretched(clueBar, "Text", 120, 10, 240, 10);
  controller.selectedClueText = &build::Text(clueText, "", 40, kWhite, TextAnchor::MiddleLeft);
  controller.selectedClueText->bestFit = true;
  controller.selectedClueText->minFontSize = 24;
  SceneObject& switchButton = build::Placed(clueBar, "SwitchDirection", {1, 0.5f}, {-65, 0}, {110, 110});
  // A corner radius of 55, half the side of 110, makes the plate round.
  Image& switchBg = build::Fill(switchButton, kGold, 55);
  auto& sb = switchButton.AddComponent<Button>();
  sb.targetGraphic = &switchBg;
  sb.onClick.AddPersistentListener(controller, &CrosswordController::OnSwitchDirectionsButtonClicked);
  SceneObject& switchIcon = build::Placed(switchButton, "Icon", kCenter, {0, 0}, {70, 70});
  auto arrow = engine::pictures::Make("arrow", 96);
  controller.switchDirectionAcrossIcon = arrow;
  // The down icon is made from the across icon, so a single drawing serves both. It has to be
  // assigned before the next line, which reads it as the image's first picture.
  controller.switchDirectionDownIcon = RotatedQuarter(*arrow);
  controller.switchDirectionIconImage = &build::Fill(switchIcon, kInk, 0, controller.switchDirectionDownIcon);
  controller.switchDirectionIconImage->raycastTarget = false;
  controller.selectedClueContainer = &clueBar;

  // The keyboard is built in either case; `onScreenKeyboard` only decides how the space above is
  // shared out. It comes after the lower area so that it lies over the clue bar's starting place.
  BuildKeyboard(screen, templates, controller, kKeyboardHeight);
  BuildGridCellTemplate(templates, controller);
  BuildClueRowTemplate(templates, controller);
}

void BuildCompletedPopup(SceneObject& canvas, SceneObject& templates, CrosswordController& controller) {
  SceneObject& popupObj = build::Stretched(canvas, "CompletedPopup");
  auto& popup = popupObj.AddComponent<Popup>();
  // The dimming layer fills the popup and comes before the box, which lies above it. They are
  // handed to Popup separately, as background and container.
  SceneObject& dim = build::Stretched(popupObj, "Background");
  popup.background = &build::Fill(dim, Color::Black().WithAlpha(0.35f));
  SceneObject& box = build::Placed(popupObj, "Box", kCenter, {0, 80}, {860, 1100});
  build::Fill(box, kPaper, 40);
  popup.uiContainer = &box;
  SceneObject& title = build::Placed(box, "Title", kTop, {0, -130}, {800, 140});
  build::Text(title, "恭喜過關", 96, kRed).bold = true;
  SceneObject& star = build::Placed(box, "Star", kTop, {0, -300}, {150, 150});
  build::Fill(star, kGold, 0, engine::pictures::Make("star", 192)).raycastTarget = false;
  SceneObject& line = build::Placed(box, "Message", kTop, {0, -420}, {800, 70});
  build::Text(line, "成語都填對了！", 46, kInk);
  // The solve time and the idioms just solved, each with its clue (filled in when shown).
  SceneObject& time = build::Placed(box, "Time", kTop, {0, -500}, {800, 70});
  controller.completedTimeText = &build::Text(time, "", 44, kRed);
  // One row per word; a tap on a row with the 辭典 mark opens the word's glossary entry.
  constexpr float kListHeight = 370;
  // Centred at 735, the list covers 550 to 920 of the box's 1100. The time line above ends at 535
  // and the buttons below begin at 925, so a taller list needs a taller box.
  SceneObject& idioms = build::Placed(box, "Idioms", kTop, {0, -735}, {780, kListHeight});
  auto& rows = idioms.AddComponent<engine::VerticalLayout>();
  rows.spacing = 6;
  rows.childForceExpandHeight = false;
  rows.childAlignment = TextAnchor::UpperCenter;
  controller.completedWordListParent = &idioms;
  // The controller gets the list's measures because the number of words varies. Four rows of 80
  // with gaps of 6 take 338 and fit in 370; five would take 424, so they can be at most (370 - 24)
  // / 5 = 69.2 high.
  controller.completedWordListHeight = kListHeight;
  // Read from the layout itself so the two values cannot differ; it must follow the line that sets
  // the spacing.
  controller.completedWordRowSpacing = rows.spacing;
  controller.completedWordMaxRowHeight = 80;

  SceneObject& row = templates.AddChild("IdiomRow");
  row.rect().sizeDelta = {780, 80};
  row.AddComponent<engine::LayoutElement>().preferredHeight = 80;
  Image& rowBg = build::Fill(row, kPaperDark, 16);
  auto& rowButton = row.AddComponent<Button>();
  rowButton.targetGraphic = &rowBg;
  auto& word = row.AddComponent<CompletedWordUI>();
  word.button = &rowButton;
  // The right inset of 130 keeps the text off the entry mark, which covers 8 to 116 from the row's
  // right edge.
  SceneObject& wordText = build::Stretched(row, "Text", 16, 2, 130, 2);
  word.wordText = &build::Text(wordText, "", 34, kInk, TextAnchor::MiddleLeft);
  word.wordText->bestFit = true;
  word.wordText->minFontSize = 18;
  SceneObject& mark = build::Placed(row, "EntryMark", {1, 0.5f}, {-62, 0}, {108, 56});
  // The mark is no button of its own, unlike the one in a clue row: plate and caption let taps
  // through to the row, which handles the click.
  build::Fill(mark, kGold, 14).raycastTarget = false;
  build::TextChild(mark, "Text", "辭典", 30, kInk).raycastTarget = false;
  word.entryMark = &mark;
  rowButton.onClick.AddPersistentListener(word, &CompletedWordUI::OnClicked);
  controller.completedWordTemplate = &row;
  Button& next = AddButton(box, "NextButton", kBottom, {160, 110}, {340, 130}, "下一題", 54, kRed, kWhite);
  next.onClick.AddPersistentListener(controller, &CrosswordController::OnCompletedNextButtonClicked);
  Button& back = AddButton(box, "BackButton", kBottom, {-200, 110}, {300, 130}, "返回", 50, kPaperDark, kInk);
  // Shares its handler with the back button in the game screen's top bar, so a change to that
  // handler affects the popup as well.
  back.onClick.AddPersistentListener(controller, &CrosswordController::OnGameScreenBackButtonClicked);
  // Hidden until the controller shows it. The pointers gathered above stay valid, as switching an
  // object off does not remove it.
  popupObj.SetActive(false);
  controller.completedPopup = &popup;
}
}  // namespace

// Returns an empty list both when the file is missing and when it does not parse. The log entry is
// the only thing that tells the two apart, and the scene is still built, without sections.
std::vector<SectionInfo> LoadShippedSections(engine::Runtime& runtime) {
  engine::Resources& res = runtime.resources();
  auto text = res.LoadText(kSectionsFile);
  if (!text) {
    engine::Log::Error("[CrosswordController] The sections list " + std::string(kSectionsFile) + " is missing");
    return {};
  }
  // The parser touches no resources itself: it gets a function for asking whether a path exists.
  // That function holds `res` by reference and is meant for use during this call.
  auto parsed = ParseSectionsText(*text, [&res](const std::string& p) { return res.Exists(p); });
  if (!parsed.ok()) {
    engine::Log::Error("[CrosswordController] " + std::string(kSectionsFile) + ": " + parsed.error);
    return {};
  }
  return parsed.sections;
}

void BuildMainScene(engine::Runtime& runtime, SceneObject& root, const MainSceneOptions& options) {
  // Kept ahead of the first request for a shared sound or a named picture further down.
  GameAssets::Register();
  engine::AppSettings settings = engine::AppSettings::Load(runtime.resources());

  // Comes first among the scene's objects because the builders called below write into its fields.
  SceneObject& controllerObj = root.AddChild("CrosswordController");
  auto& controller = controllerObj.AddComponent<CrosswordController>();
  // An empty list in the options means the shipped sections, so a scene without sections cannot be
  // asked for this way. A list that is given replaces the shipped one entirely, and the file is
  // then not read.
  controller.sectionInfos = options.sections.empty() ? LoadShippedSections(runtime) : options.sections;
  controller.forceUseOnScreenKeyboard = options.forceUseOnScreenKeyboard;
  controller.numCrosswordsTillAdShown = options.numCrosswordsTillAdShown;
  controller.rateUrl = settings.GetString("store_rate_url");
  controller.moreUrl = settings.GetString("store_more_url");
  controller.rewardedAdUnitId = settings.GetString("crossword_rewarded_unit");

  // The effects' source; the controller plays each effect once on it.
  SceneObject& sound = root.AddChild("Sound");
  sound.SetTag("Sound");
  controller.soundSource = &sound.AddComponent<engine::SoundSource>();
  controller.cellClickSound = GameAssets::Shared(GameAssets::Sound::CellClick);
  controller.letterEntrySound = GameAssets::Shared(GameAssets::Sound::LetterEntry);
  controller.wordCompleteSound = GameAssets::Shared(GameAssets::Sound::WordComplete);
  controller.puzzleCompleteSound = GameAssets::Shared(GameAssets::Sound::PuzzleComplete);

  SceneObject& ads = root.AddChild("AdsController");
  ads.AddComponent<AdsController>();

  // Forcing the keyboard gives the touch layout on a device without touch input, which is useful
  // for trying it out. When both are false, the lower area reaches down to the screen's bottom
  // edge.
  bool onScreenKeyboard = options.forceUseOnScreenKeyboard || runtime.input().touchScreenKeyboardSupported;
  SceneObject& canvas = build::Canvas(root);
  // Added to the canvas before the screens, so it lies behind them and shows wherever a screen
  // paints nothing.
  build::Fill(build::Stretched(canvas, "Background"), kPaper);
  // Templates wait under a switched-off holder; pools copy them.
  SceneObject& templates = canvas.AddChild("Templates");
  // Switched off before any template is added, so that the templates are inactive from the start
  // and never appear on the canvas.
  templates.SetActive(false);

  SceneObject& screens = build::Stretched(canvas, "Screens");
  auto& switcher = root.AddChild("UIScreenController").AddComponent<UIScreenController>();
  switcher.animationSpeed = 350;
  UIScreen& mainScreen = AddScreen(screens, UIScreenController::MainScreenId, false);
  UIScreen& sectionsScreen = AddScreen(screens, UIScreenController::SectionsScreenId, true);
  UIScreen& gameScreen = AddScreen(screens, UIScreenController::GameScreenId, false);
  // The switcher keeps pointers to screens owned by the scene tree. A new screen has to be listed
  // here as well as added above, or the switcher does not know its id.
  switcher.uiScreens = {&mainScreen, &sectionsScreen, &gameScreen};

  BuildMainScreen(mainScreen.object(), controller);
  BuildSectionsScreen(sectionsScreen.object(), templates, controller);
  BuildGameScreen(gameScreen.object(), templates, controller, onScreenKeyboard);
  // Built on the canvas itself and after the screens, so that it covers whichever screen is
  // showing.
  BuildCompletedPopup(canvas, templates, controller);
}

void RegisterMainScene(engine::Runtime& runtime) {
  // The function uses the runtime it is called with and captures nothing, so it can be kept for
  // later loads. It passes no options and so builds the scene with the defaults.
  runtime.scenes().Register(kMainSceneName, [](engine::Runtime& rt, SceneObject& root) { BuildMainScene(rt, root); });
}

}  // namespace CrosswordGame
