/*
 * Builds the game's interface pieces in code: coin display, hint and extra-words buttons,
 * level-complete overlay and two popups. Each builder makes its objects under the given parent,
 * adds the component that runs them, points its references at the new children and returns the
 * parts the caller needs. The small helpers at the top make the icons, captions, bars and popup
 * frames that the builders share. Nothing is kept here between calls; the scene objects hold the
 * result.
 */
#include "games/tilefind/screens/screen_builders.h"

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_ahead.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/picture_library.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_builder.h"
#include "games/tavolin/ui/progress_ring_block.h"
#include "games/tilefind/screens/coin_animation_manager.h"
#include "games/tilefind/screens/extra_words_button.h"
#include "games/tilefind/screens/extra_words_popup.h"
#include "games/tilefind/screens/hint_button.h"
#include "games/tilefind/screens/level_complete_handler.h"
#include "games/tilefind/screens/not_enough_coins_popup.h"

namespace Tavolin::Tilefind {

namespace b = engine::build;
using engine::Color;
using engine::SceneObject;
using engine::Vec2;

namespace {

// The first (free) theme's colours, for the pieces the themes do not repaint.
constexpr Color kButton = Color::Hex(0xE07A5F);
constexpr Color kText = Color::Hex(0x3D2C2E);
constexpr Color kPanel = Color::Hex(0xFBF3E4);
constexpr Color kGold = Color::Hex(0xF2B632);
// The text colour at 15 percent alpha, so a track tints whatever it lies on.
constexpr Color kTrack = Color::Hex(0x3D2C2E, 0.15f);
constexpr Vec2 kCentre{0.5f, 0.5f};

std::shared_ptr<engine::Picture> Pic(const char* name, int size = 128) { return engine::pictures::Shared(name, size); }

SceneObject& Icon(SceneObject& parent, std::string name, const char* picture, Vec2 anchor, Vec2 position, Vec2 size,
                  Color color = Color::White()) {
  SceneObject& o = b::Placed(parent, std::move(name), anchor, position, size);
  engine::Image& img = b::Fill(o, color, 0, Pic(picture));
  // Icons sit on top of other pieces, so they let presses through to what is behind them.
  img.raycastTarget = false;
  img.preserveAspect = true;
  return o;
}

engine::Label& Caption(SceneObject& parent, std::string name, std::string_view utf8, float fontSize, Color color, Vec2 anchor,
                       Vec2 position, Vec2 size) {
  SceneObject& o = b::Placed(parent, std::move(name), anchor, position, size);
  engine::Label& l = b::Text(o, utf8, fontSize, color);
  l.bestFit = true;
  return l;
}

// A bar that shows a fraction (not draggable): background, fill stretched from the left.
engine::Slider& ProgressBar(SceneObject& parent, std::string name, Vec2 position, Vec2 size, Color fill) {
  SceneObject& bar = b::Placed(parent, std::move(name), kCentre, position, size);
  // Half the height as corner radius makes the ends round: a bar 56 high gets 28.
  b::Fill(bar, kTrack, size.y / 2).raycastTarget = false;
  SceneObject& area = b::Stretched(bar, "FillArea");
  SceneObject& f = area.AddChild("Fill");
  f.rect().Stretch();
  b::Fill(f, fill, size.y / 2).raycastTarget = false;
  engine::Slider& slider = bar.AddComponent<engine::Slider>();
  // The slider resizes this rect to show its value, within FillArea.
  slider.fillRect = &f.rect();
  slider.interactable = false;
  // Sets the starting value without telling listeners of a change.
  slider.SetValueWithoutNotify(0);
  return slider;
}

// A closed popup over `parent`: a dimmed backdrop and a centred panel that grows in.
SceneObject& PopupFrame(SceneObject& parent, std::string name, Vec2 panelSize, SceneObject*& panel) {
  // The root covers the parent and gets the popup component from the caller; `panel` is handed
  // back through the reference for the caller to fill.
  SceneObject& root = b::Stretched(parent, std::move(name));
  b::Fill(root, Color(0, 0, 0, 0.55f));  // takes the presses meant for what lies beneath
  panel = &b::Placed(root, "Container", kCentre, {0, 0}, panelSize);
  b::Fill(*panel, kPanel, 48);
  // Switched off before the content is added, so the popup stays unseen until it is opened.
  root.SetActive(false);
  return root;
}

}  // namespace

// Builds the coin count and the manager that animates coins to it. The coins move in
// animationLayer, which the caller supplies, so they are not tied to this small block.
// extraWordsMarker is passed on as it comes.
CoinDisplay BuildCoinDisplay(SceneObject& parent, SceneObject& animationLayer, SceneObject* extraWordsMarker) {
  SceneObject& root = b::Placed(parent, "CoinDisplay", kCentre, {0, 0}, {300, 110});
  // The display takes no presses, so it does not block what lies under it.
  b::Fill(root, Color::White().WithAlpha(0.85f), 55).raycastTarget = false;
  SceneObject& icon = Icon(root, "CoinIcon", "coin", {0, 0.5f}, {60, 0}, {86, 86});
  // The text is centred 195 from the left and 180 wide, so it spans 105 to 285 of the 300, clear
  // of the icon, which ends at 103.
  engine::Label& text = Caption(root, "CoinsText", "0", 56, kText, {0, 0.5f}, {195, 0}, {180, 90});
  text.bold = true;

  // One coin, kept switched off; the pool copies it.
  SceneObject& coin = Icon(root, "CoinTemplate", "coin", kCentre, {0, 0}, {80, 80});
  coin.SetActive(false);

  auto& manager = root.AddComponent<CoinAnimationManager>();
  manager.coinsText = &text;
  manager.animationContainer = &animationLayer;
  // Coins head for the icon, not for the number beside it.
  manager.animateToMarker = &icon;
  manager.extraWordsMarker = extraWordsMarker;
  manager.coinTemplate = &coin;
  manager.amountPerCoin = 10;
  manager.animationDuration = 0.6f;
  manager.explodeAnimationDuration = 0.3f;
  manager.delayBeforeExtraWordsCoins = 0.6f;
  manager.explodeForceOffset = 60;
  return {&root, &manager, &text};
}

// Builds a round button with two blocks, price and stock, which HintButton::UpdateState switches
// between. The component gets its id and references here because its OnStart looks the hint up by
// that id.
HintButtonParts BuildHintButton(SceneObject& parent, const std::string& hintId, std::string_view captionUtf8) {
  SceneObject& root = b::Placed(parent, "HintButton_" + hintId, kCentre, {0, 0}, {200, 200});
  engine::Image& bg = b::Fill(root, Color::White(), 0, Pic("circle"));
  bg.color = kButton;
  engine::Button& button = root.AddComponent<engine::Button>();
  button.targetGraphic = &bg;
  Caption(root, "Caption", captionUtf8, 52, Color::White(), kCentre, {0, 6}, {170, 90}).bold = true;

  // The price, under the button, shown when none are in stock.
  SceneObject& cost = b::Placed(root, "Cost", {0.5f, 0}, {0, 0}, {150, 60});
  // Only the round background is meant to take the press; the price and the badge leave it to the
  // button.
  b::Fill(cost, kPanel, 30).raycastTarget = false;
  Icon(cost, "Coin", "coin", {0, 0.5f}, {32, 0}, {46, 46});
  engine::Label& costText = Caption(cost, "CostText", "0", 38, kText, kCentre, {22, 0}, {90, 50});

  // The stock, a badge at the upper right, shown when some are left.
  SceneObject& amount = b::Placed(root, "Amount", {1, 1}, {-28, -28}, {70, 70});
  b::Fill(amount, Color::White(), 0, Pic("circle")).raycastTarget = false;
  engine::Label& amountText = Caption(amount, "AmountText", "0", 38, kButton, kCentre, {0, 0}, {60, 56});
  amountText.bold = true;

  // Neither block shows until the button knows its hint (an unknown id leaves both hidden).
  cost.SetActive(false);
  amount.SetActive(false);
  auto& hint = root.AddComponent<HintButton>();
  hint.hintId = hintId;
  hint.costContainer = &cost;
  hint.costText = &costText;
  hint.amountContainer = &amount;
  hint.amountText = &amountText;
  // The click is wired here, so the caller needs to add nothing for the hint to be used.
  button.onClick.AddPersistentListener(hint, &HintButton::OnClicked);
  return {&root, &hint, &button};
}

// Builds the round button with its ring. No click listener is added; the button is returned so
// that the caller can decide what a press does.
ExtraWordsButtonParts BuildExtraWordsButton(SceneObject& parent) {
  SceneObject& root = b::Placed(parent, "ExtraWordsButton", kCentre, {0, 0}, {180, 180});
  engine::Image& bg = b::Fill(root, Color::White(), 0, Pic("circle"));
  engine::Button& button = root.AddComponent<engine::Button>();
  button.targetGraphic = &bg;

  // The ring: a faint track, then two halves, each turning in behind a mask of its own side.
  SceneObject& ring = b::Stretched(root, "ProgressRing");
  // One half-ring picture serves both sides: the right one as it is, the left one turned by 180
  // degrees. Anchored at 0.75 of the 180 wide ring and 90 wide, the right track covers 90 to 180.
  for (int side = 0; side < 2; ++side) {
    SceneObject& track = b::Placed(ring, side == 0 ? "TrackRight" : "TrackLeft", {side == 0 ? 0.75f : 0.25f, 0.5f},
                                   {0, 0}, {90, 180});
    b::Fill(track, kTrack, 0, Pic("ring_half", 256)).raycastTarget = false;
    if (side == 1) track.rect().rotation = 180;
  }
  SceneObject* halves[2] = {};
  for (int side = 0; side < 2; ++side) {
    SceneObject& mask = ring.AddChild(side == 0 ? "MaskRight" : "MaskLeft");
    // Each mask covers one half of the ring. The zero sizeDelta makes it exactly as large as its
    // anchors span, 90 by 180.
    mask.rect().anchorMin = {side == 0 ? 0.5f : 0.0f, 0};
    mask.rect().anchorMax = {side == 0 ? 1.0f : 0.5f, 1};
    mask.rect().sizeDelta = {0, 0};
    // Cuts off what has turned out of this side; without it both gold halves would show whole at
    // any progress.
    mask.AddComponent<engine::ClipRect>();
    // The turning piece is the whole ring's square, turning about the ring's centre; its half
    // ring lies on its right (first) or left (second) side.
    SceneObject& half = mask.AddChild(side == 0 ? "FirstHalf" : "SecondHalf");
    // The mask's inner edge runs through the ring's centre: x 0 in the right mask, 1 in the left.
    // Anchoring there puts the square's middle on that centre, so turning it keeps the gold on the
    // track.
    half.rect().anchorMin = half.rect().anchorMax = {side == 0 ? 0.0f : 1.0f, 0.5f};
    half.rect().sizeDelta = {180, 180};
    // Placed within the square just as the track is within the ring, so an unturned piece covers
    // its track.
    SceneObject& piece = b::Placed(half, "Piece", {side == 0 ? 0.75f : 0.25f, 0.5f}, {0, 0}, {90, 180});
    b::Fill(piece, kGold, 0, Pic("ring_half", 256)).raycastTarget = false;
    if (side == 1) piece.rect().rotation = 180;
    halves[side] = &half;
  }
  auto& block = ring.AddComponent<ProgressRingBlock>();
  // The order matters: the first half is the one in the right mask, the second the one in the
  // left.
  block.firstHalf = halves[0];
  block.secondHalf = halves[1];

  Caption(root, "Caption", "詞", 72, kButton, kCentre, {0, 0}, {110, 110}).bold = true;

  auto& extra = root.AddComponent<ExtraWordsButton>();
  extra.progressRing = &block;
  // One run of the ring. A word that fills the meter causes two, up to full and then down, so
  // about 1 second in all.
  extra.ringAnimDuration = 0.5f;
  extra.pulseAmount = 2;
  extra.pulseForce = 1.15f;
  extra.pulseAnimDuration = 0.3f;
  return {&root, &extra, &button};
}

// Builds the overlay's backdrop, panel, pack bar, word buttons and next button, then hands them to
// LevelCompleteHandler. Unlike the popups, the root stays active and is hidden by its GroupFader.
LevelCompleteOverlay BuildLevelCompleteOverlay(SceneObject& parent) {
  SceneObject& root = b::Stretched(parent, "LevelComplete");
  b::Fill(root, Color(0, 0, 0, 0.6f));
  SceneObject& panel = b::Placed(root, "Panel", kCentre, {0, 60}, {860, 1040});
  // Presses on the panel fall through to the backdrop, which takes them while the overlay blocks
  // input.
  b::Fill(panel, kPanel, 56).raycastTarget = false;
  Caption(panel, "Title", "過關了！", 96, kButton, {0.5f, 1}, {0, -120}, {760, 130}).bold = true;
  engine::Label& next = Caption(panel, "NextLevelText", "關卡 1", 60, kText, {0.5f, 1}, {0, -250}, {760, 90});

  // The level's place in its pack, and the pack reward at the bar's end.
  engine::Slider& slider = ProgressBar(panel, "RewardProgress", {-40, 0}, {620, 56}, kGold);
  engine::Label& progressText =
      Caption(slider.object(), "RewardProgressText", "0 / 0", 40, kText, kCentre, {0, 0}, {400, 50});
  // A child of the bar, like the progress text, so switching the bar off for a replay hides the
  // coins as well.
  SceneObject& coins = b::Placed(slider.object(), "CoinContainer", {1, 0.5f}, {80, 0}, {140, 140});
  SceneObject& marker = Icon(coins, "CoinMarker", "coin", kCentre, {0, 10}, {100, 100});
  engine::Label& amount = Caption(coins, "CoinAmountText", "x0", 40, kText, {0.5f, 0}, {0, -10}, {140, 50});
  Caption(panel, "PackRewardHint", "完成整包關卡可得金幣", 36, kText.WithAlpha(0.7f), kCentre, {0, -80}, {700, 50});

  // The level's words with a glossary entry: a tap opens it (filled in when the overlay shows).
  SceneObject& words = b::Placed(panel, "Words", kCentre, {0, -200}, {780, 120});
  auto& grid = words.AddComponent<engine::GridLayout>();
  // Four cells of 180 with three gaps of 20 fill the block's width of 780, and two rows of 55 with
  // a gap of 10 fill its height of 120. Change these together with the number of buttons below.
  grid.cellSize = {180, 55};
  grid.spacing = {20, 10};
  grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
  grid.constraintCount = 4;
  grid.childAlignment = engine::TextAnchor::UpperCenter;
  std::vector<engine::Ref<SceneObject>> wordButtons;
  // Eight buttons fill the grid of four by two. FillWords leaves out words beyond them, so this
  // number is the limit on words shown.
  for (int i = 0; i < 8; ++i) {
    SceneObject& o = b::Placed(words, "WordButton", kCentre, {0, 0}, {180, 55});
    engine::Button& wordButton = b::LabelledButton(o, "", 34, Color::White(), kText, 27);
    auto& w = o.AddComponent<LevelWordButton>();
    // The label is found by the child name "Text", so that name must match the one LabelledButton
    // gives it.
    w.wordText = o.FindChild("Text")->GetComponent<engine::Label>();
    if (w.wordText) w.wordText->bestFit = true;
    // The press opens whichever word FillWords last stored in this button, so the listener need
    // not change with the level.
    wordButton.onClick.AddPersistentListener(w, &LevelWordButton::OnClicked);
    o.SetActive(false);
    wordButtons.emplace_back(&o);
  }
  // Stays off until FillWords finds at least one word with an entry.
  words.SetActive(false);

  SceneObject& nextObj = b::Placed(panel, "NextButton", {0.5f, 0}, {0, 150}, {520, 150});
  engine::Button& nextButton = b::LabelledButton(nextObj, "下一關", 64, kButton, Color::White(), 75);

  auto& handler = root.AddComponent<LevelCompleteHandler>();
  handler.nextLevelText = &next;
  handler.rewardProgressText = &progressText;
  handler.rewardProgressSlider = &slider;
  handler.coinContainer = &coins;
  handler.coinMarker = &marker;
  handler.coinAmountText = &amount;
  handler.fadeInAnimDuration = 0.35f;
  handler.progressBarAnimDuration = 0.6f;
  // The list is moved, so the local one must not be used after this.
  handler.wordButtons = std::move(wordButtons);
  handler.wordsContainer = &words;
  // Hidden and letting presses through until a level is completed; what it draws first is made
  // ready while it is hidden.
  root.AddComponent<engine::DrawAhead>();
  engine::GroupFader& cg = root.AddComponent<engine::GroupFader>();
  // The same three values that LevelCompleteHandler::Hide sets. PrepareFor takes an alpha above 0
  // to mean the overlay is showing, so it has to start at 0.
  cg.alpha = 0;
  cg.interactable = false;
  cg.blocksInput = false;
  // The next button has no listener yet; it is returned for the caller to wire.
  return {&root, &handler, &nextButton};
}

// Builds the popup that lists the found words. The pieces made here are the ones
// ExtraWordsPopup::OnShowing fills: slider, reward text, word list and the note for an empty list.
ExtraWordsPopupParts BuildExtraWordsPopup(SceneObject& parent) {
  SceneObject* panel = nullptr;
  SceneObject& root = PopupFrame(parent, "ExtraWordsPopup", {900, 1200}, panel);
  Caption(*panel, "Title", "額外詞語", 80, kButton, {0.5f, 1}, {0, -100}, {760, 110}).bold = true;
  Caption(*panel, "Explain", "找到不在清單上的詞語可集滿進度，換取金幣", 36, kText, {0.5f, 1}, {0, -190}, {800, 60});

  // The bar spans -350 to 250 from the panel's centre; the reward at its end spans 265 to 415,
  // inside the half width of 450.
  engine::Slider& slider = ProgressBar(*panel, "ProgressSlider", {-50, 330}, {600, 50}, kGold);
  SceneObject& reward = b::Placed(slider.object(), "Reward", {1, 0.5f}, {90, 0}, {150, 70});
  Icon(reward, "Coin", "coin", {0, 0.5f}, {30, 0}, {56, 56});
  engine::Label& rewardText = Caption(reward, "RewardAmountText", "x0", 40, kText, kCentre, {25, 0}, {100, 56});

  // The found words, one label each, in a scrolled list.
  SceneObject& scroller = b::Placed(*panel, "WordsList", kCentre, {0, -80}, {780, 640});
  b::Fill(scroller, Color::White(), 32);
  // The returned content object, not the scroller, is what the word labels go into.
  SceneObject& content = b::VerticalScroll(scroller, 20);
  if (auto* layout = content.GetComponent<engine::VerticalLayout>()) layout->spacing = 8;
  // The template hangs on the panel, outside the scrolled content, so it is never one of the
  // listed words. Its preferred height of 70 gives the list's layout a row height for each copy.
  SceneObject& templ = b::Placed(*panel, "WordTemplate", kCentre, {0, 0}, {740, 70});
  templ.AddComponent<engine::LayoutElement>().preferredHeight = 70;
  engine::Label& wordLabel = b::Text(templ, "", 48, kText);
  // The template itself stays off; it holds no word and serves just as the pattern for the pool.
  templ.SetActive(false);

  // Lies over the middle of the list, at the same offset of -80. OnShowing turns it on when there
  // are no words and off otherwise.
  SceneObject& none = b::Placed(*panel, "NoWords", kCentre, {0, -80}, {700, 200});
  b::Text(none, "這一關還沒找到額外詞語", 44, kText.WithAlpha(0.6f));

  SceneObject& closeObj = b::Placed(*panel, "CloseButton", {0.5f, 0}, {0, 110}, {420, 130});
  engine::Button& close = b::LabelledButton(closeObj, "關閉", 56, kButton, Color::White(), 65);

  auto& popup = root.AddComponent<ExtraWordsPopup>();
  // The panel is the animated part, so the dimmed backdrop does not grow with it.
  popup.animContainer = panel;
  popup.rewardAmountText = &rewardText;
  popup.progressSlider = &slider;
  popup.noWordsContainer = &none;
  popup.extraWordsListContainer = &content;
  popup.extraWordsTextTemplate = &wordLabel;
  // This popup's close click is wired here; its Initialize adds no listener.
  close.onClick.AddPersistentListener(popup, &ExtraWordsPopup::OnCloseClicked);
  return {&root, &popup, &close};
}

// Builds a popup with fixed texts: nothing in it is filled in when it opens, so its component
// needs just the panel and the close button.
NotEnoughCoinsPopupParts BuildNotEnoughCoinsPopup(SceneObject& parent) {
  SceneObject* panel = nullptr;
  SceneObject& root = PopupFrame(parent, "NotEnoughCoinsPopup", {820, 700}, panel);
  Icon(*panel, "Coin", "coin", {0.5f, 1}, {0, -110}, {130, 130});
  Caption(*panel, "Title", "金幣不足", 76, kButton, {0.5f, 1}, {0, -240}, {700, 100}).bold = true;
  // The message is a full sentence in a box 700 wide, so it may wrap, unlike the one-line title.
  Caption(*panel, "Message", "金幣不夠了！過關或完成額外詞語都能賺取金幣。", 40, kText, kCentre, {0, -40}, {700, 120})
      .wrap = true;
  SceneObject& closeObj = b::Placed(*panel, "CloseButton", {0.5f, 0}, {0, 100}, {400, 130});
  engine::Button& close = b::LabelledButton(closeObj, "知道了", 56, kButton, Color::White(), 65);

  auto& popup = root.AddComponent<NotEnoughCoinsPopup>();
  popup.animContainer = panel;
  // The popup gets the button itself, and NotEnoughCoinsPopup::Initialize adds the click listener.
  // Wiring it here too would call OnCloseClicked twice for one press.
  popup.closeButton = &close;
  return {&root, &popup, &close};
}

}  // namespace Tavolin::Tilefind
