/*
 * Builds the theme screen, five popups and the buttons that open them, and registers them with the
 * screen and popup managers. Small helpers at the top make icons, captions, buttons and popup
 * frames; the Build functions arrange these pieces and hand references to them to the component
 * that runs each screen or popup. BuildStoreScreens drives it all: screen first, then popups, then
 * the buttons on the game screen, main screen and coin counter. Child order decides what is drawn
 * on top, so the order of building matters. Popups are found later by id, which must match the
 * text passed to Show.
 */
#include "games/tilefind/store/store_screens.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/common/reading_aid_toggle.h"
#include "engine/ui/layout.h"
#include "engine/ui/picture_library.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_builder.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/screen/screen_manager.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tavolin/ui/toggle_slider.h"
#include "games/tilefind/scene/tilefind_scene.h"
#include "games/tilefind/store/reward_ad_button.h"
#include "games/tilefind/store/reward_popups.h"
#include "games/tilefind/store/settings_popup.h"
#include "games/tilefind/store/theme_screen.h"
#include "games/tilefind/themes/theme_behaviour.h"
#include "games/tilefind/themes/theme_manager.h"

namespace Tavolin::Tilefind {

namespace b = engine::build;
using engine::Color;
using engine::SceneObject;
using engine::Vec2;

namespace {

// The first (free) theme's colours; themed pieces take the active theme's instead.
constexpr Color kButton = Color::Hex(0xE07A5F);
constexpr Color kText = Color::Hex(0x3D2C2E);
constexpr Color kPanel = Color::Hex(0xFBF3E4);
constexpr Color kCard = Color::Hex(0xFFFFFF);
constexpr Color kGold = Color::Hex(0xF2B632);
// The second argument is the opacity: 0.12 leaves a faint line until the border takes another
// colour.
constexpr Color kBorder = Color::Hex(0x3D2C2E, 0.12f);
// Grey see-through: shows on light and dark panels alike.
constexpr Color kMuted = Color(0.5f, 0.5f, 0.5f, 0.25f);
// Anchors are fractions of the parent with y pointing up, so {0.5, 1} is the middle of the top
// edge and positions below it are negative.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kBottom{0.5f, 0};

// Paints the object's graphic with the theme's item `id`, when the themes have that id.
void Themed(SceneObject& o, const ThemeManager* themes, const char* id) {
  // With themes missing or switched off, the piece keeps the fixed colour it was built with. The
  // same holds for an id the theme manager does not list.
  if (!themes || !themes->Enabled()) return;
  const bool known = std::any_of(themes->ids.begin(), themes->ids.end(), [id](const ItemId& i) { return i.id == id; });
  if (known) o.AddComponent<ThemeColorBehaviour>().id = id;
}

SceneObject& Icon(SceneObject& parent, std::string name, const char* picture, Vec2 anchor, Vec2 position, Vec2 size,
                  Color color = Color::White()) {
  SceneObject& o = b::Placed(parent, std::move(name), anchor, position, size);
  engine::Image& img = b::Fill(o, color, 0, engine::pictures::Shared(picture, 128));
  // Icons let presses through, so one lying on a button does not swallow the button's click.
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

engine::Button& TextButton(SceneObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                           std::string_view utf8, float fontSize, const ThemeManager* themes) {
  SceneObject& o = b::Placed(parent, std::move(name), anchor, position, size);
  // Half the height is passed for the corners, which makes the ends round at whatever size the
  // caller picks: a height of 130 gives 65.
  engine::Button& button = b::LabelledButton(o, utf8, fontSize, kButton, Color::White(), size.y / 2);
  o.AddComponent<ButtonSound>().soundId = "btn-click";
  Themed(o, themes, "button");
  return button;
}

// A quieter button for the way out, beside a main one.
engine::Button& SecondaryButton(SceneObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                                std::string_view utf8, float fontSize, const ThemeManager* themes) {
  SceneObject& o = b::Placed(parent, std::move(name), anchor, position, size);
  engine::Button& button = b::LabelledButton(o, utf8, fontSize, kMuted, kText, size.y / 2);
  o.AddComponent<ButtonSound>().soundId = "btn-click";
  // The fill stays see-through grey, so just the label follows the theme, with the colour used for
  // text on a panel. The label is expected as the first child; the check for a Label component
  // skips theming if something else is there.
  if (SceneObject* label = o.children().empty() ? nullptr : o.children().front().get())
    if (label->GetComponent<engine::Label>()) Themed(*label, themes, "panel_text");
  return button;
}

// A closed popup over `parent`: a dimmed backdrop and a centred panel that grows in.
SceneObject& PopupFrame(SceneObject& parent, std::string name, Vec2 panelSize, SceneObject*& panel, const ThemeManager* themes) {
  // The root fills the parent and carries the backdrop, while the panel is a separate child handed
  // back through the reference. Callers add their popup component to the root and set the panel as
  // its animContainer, so the panel can grow without scaling the backdrop.
  SceneObject& root = b::Stretched(parent, std::move(name));
  b::Fill(root, Color(0, 0, 0, 0.55f));  // takes the presses meant for what lies beneath
  panel = &b::Placed(root, "Container", kCentre, {0, 0}, panelSize);
  b::Fill(*panel, kPanel, 48);
  Themed(*panel, themes, "panel");
  // Popups start inactive; otherwise the backdrop would cover the screen from the moment it is
  // built.
  root.SetActive(false);
  return root;
}

engine::Label& PanelText(SceneObject& panel, std::string name, std::string_view utf8, float fontSize, Vec2 anchor,
                         Vec2 position, Vec2 size, const ThemeManager* themes) {
  engine::Label& l = Caption(panel, std::move(name), utf8, fontSize, kText, anchor, position, size);
  Themed(l.object(), themes, "panel_text");
  return l;
}

// A row with a caption and a sliding switch on the right.
ToggleSlider& SwitchRow(SceneObject& panel, const char* name, std::string_view caption, float y, const ThemeManager* themes) {
  // The y offset counts from the panel's top edge, so rows further down take more negative values.
  SceneObject& row = b::Placed(panel, name, kTop, {0, y}, {700, 140});
  engine::Label& text = b::TextChild(row, "Caption", caption, 56, kText, engine::TextAnchor::MiddleLeft);
  Themed(text.object(), themes, "panel_text");
  SceneObject& track = b::Placed(row, "Track", {1, 0.5f}, {-120, 0}, {220, 100});
  engine::Image& trackImage = b::Fill(track, Color(0.75f, 0.75f, 0.75f, 1), 50);
  // Insets of 50 at both ends leave 120 of the track's 220 for the handle's centre to travel. The
  // handle is 86 wide, so at either end it stops 7 short of the track's edge.
  SceneObject& area = b::Stretched(track, "SlideArea", 50, 0, 50, 0);
  SceneObject& handle = b::Placed(area, "Handle", kCentre, {0, 0}, {86, 86});
  // The handle ignores presses so that they reach the track, which carries the ToggleSlider.
  b::Fill(handle, Color::White(), 43).raycastTarget = false;
  auto& toggle = track.AddComponent<ToggleSlider>();
  toggle.handle = &handle;
  toggle.handleSlideArea = &area;
  toggle.handleColorGraphic = &trackImage;
  toggle.handleOnColor = Color::Hex(0x6BAF5F);
  toggle.handleOffColor = Color(0.75f, 0.75f, 0.75f, 1);
  // A starting value for the switch; SettingsPopup replaces it with the stored choice when it
  // synchronises.
  toggle.defaultIsOn = true;
  return toggle;
}

ThemeListItem& BuildThemeItem(SceneObject& parent, const ThemeManager* themes) {
  SceneObject& item = b::Placed(parent, "ThemeListItem", kTop, {0, 0}, {960, 240});
  // The layout of the list reads its row height from here, so this must change together with the
  // 240 in the size above.
  item.AddComponent<engine::LayoutElement>().preferredHeight = 240;
  // The border is the item's own rounded fill; the card lies over it, inset.
  engine::Image& border = b::Fill(item, kBorder, 44);
  engine::Button& button = item.AddComponent<engine::Button>();
  button.targetGraphic = &border;
  item.AddComponent<ButtonSound>().soundId = "btn-click";
  SceneObject& card = b::Stretched(item, "Card", 10, 10, 10, 10);
  // The card covers nearly the whole item. It must ignore presses, or they would stop here instead
  // of reaching the border, which is the button's target graphic.
  b::Fill(card, kCard, 36).raycastTarget = false;

  SceneObject& pictureBack = b::Placed(card, "PictureBack", {0, 0.5f}, {120, 0}, {190, 190});
  b::Fill(pictureBack, kPanel, 30).raycastTarget = false;
  Themed(pictureBack, themes, "background");
  SceneObject& picture = b::Placed(pictureBack, "ThemeImage", kCentre, {0, 0}, {150, 150});
  engine::Image& image = b::Fill(picture, Color::White());
  image.raycastTarget = false;
  image.preserveAspect = true;

  engine::Label& name = Caption(card, "ThemeNameText", "", 64, kText, {0, 0.5f}, {450, 0}, {420, 110});
  // Names start at the same left edge whatever their length, instead of being centred in the box.
  name.alignment = engine::TextAnchor::MiddleLeft;

  // The lock and the price, on the right while the theme is locked.
  SceneObject& locked = b::Placed(card, "LockedContainer", {1, 0.5f}, {-150, 0}, {260, 180});
  b::Fill(locked, kPanel, 30).raycastTarget = false;
  Icon(locked, "Lock", "lock", kTop, {0, -50}, {80, 80}, kText);
  Icon(locked, "Coin", "coin", kBottom, {-50, 45}, {60, 60});
  engine::Label& coins = Caption(locked, "CoinsAmountText", "0", 44, kText, kBottom, {30, 45}, {120, 60});
  coins.bold = true;

  auto& t = item.AddComponent<ThemeListItem>();
  t.button = &button;
  t.themeImage = &image;
  t.themeNameText = &name;
  t.borderImage = &border;
  // The same colour as the initial fill, so an unselected item looks the same before and after the
  // component sets its border.
  t.borderNormalColor = kBorder;
  t.borderSelectedColor = kGold;
  t.lockedContainer = &locked;
  t.coinsAmountText = &coins;
  // The item serves as the list's template, so it stays inactive and does not appear as a row
  // itself.
  item.SetActive(false);
  return t;
}

ThemeScreen& BuildThemeScreen(SceneObject& canvas, const ThemeManager* themes) {
  SceneObject& root = b::Stretched(canvas, "ThemeScreen");
  auto& screen = root.AddComponent<ThemeScreen>();
  screen.id = kThemeScreenId;
  // The root covers the full canvas, while the bar and the list go under this child, which carries
  // the safe-area insets.
  SceneObject& safe = b::Stretched(root, "SafeArea");
  safe.AddComponent<SafeAreaInsets>();

  SceneObject& bar = b::Placed(safe, "TopBar", kTop, {0, -90}, {1080, 180});
  // Placed gave the bar a fixed width of 1080; the anchors now span the parent's width instead.
  // The size's x must then be 0, because with split anchors it is added to the span: leaving 1080
  // would make the bar that much wider than the safe area. Both anchors share y = 1, so 180
  // remains the plain height.
  bar.rect().anchorMin = {0, 1};
  bar.rect().anchorMax = {1, 1};
  bar.rect().sizeDelta = {0, 180};
  engine::Button& back = TextButton(bar, "BackButton", {0, 0.5f}, {120, 0}, {180, 120}, "返回", 48, themes);
  engine::Label& title = Caption(bar, "Title", "主題", 80, kText, kCentre, {0, 0}, {400, 120});
  title.bold = true;
  Themed(title.object(), themes, "text");
  SceneObject& coins = b::Placed(bar, "Coins", {1, 0.5f}, {-180, 0}, {300, 110});
  b::Fill(coins, Color::White().WithAlpha(0.85f), 55).raycastTarget = false;
  Icon(coins, "CoinIcon", "coin", {0, 0.5f}, {60, 0}, {86, 86});
  engine::Label& coinsText = Caption(coins, "CoinsText", "0", 56, kText, {0, 0.5f}, {195, 0}, {180, 90});
  coinsText.bold = true;

  // The inset of 200 keeps the list clear of the top bar, which is 180 high, with 20 to spare.
  SceneObject& scroller = b::Stretched(safe, "ThemeList", 40, 40, 40, 200);
  SceneObject& content = b::VerticalScroll(scroller, 0);
  if (auto* layout = content.GetComponent<engine::VerticalLayout>()) layout->spacing = 30;
  // The template hangs under the screen's root and not under the scrolled content, so it is not
  // counted among the rows.
  ThemeListItem& templ = BuildThemeItem(root, themes);

  screen.themeListItemTemplate = &templ;
  screen.themeListContainer = &content;
  // The ScrollView sits on the scroller, whereas the rows belong in the content object that
  // VerticalScroll returned; the screen needs both.
  screen.scrollView = scroller.GetComponent<engine::ScrollView>();
  screen.coinsText = &coinsText;
  // Captures the runtime by reference, so the runtime must outlive the button. The screen manager
  // is looked up at the press and need not exist while the screen is built.
  back.onClick.AddListener([&runtime = root.runtime()] {
    if (ScreenManager::Exists(runtime))
      if (ScreenManager* s = ScreenManager::Instance(runtime)) s->Back();
  });
  return screen;
}

SettingsPopup& BuildSettingsPopup(SceneObject& canvas, const ThemeManager* themes) {
  SceneObject* panel = nullptr;
  SceneObject& root = PopupFrame(canvas, "SettingsPopup", {860, 1220}, panel, themes);
  PanelText(*panel, "Title", "設定", 80, kTop, {0, -100}, {700, 110}, themes).bold = true;
  // Rows are 140 high and their offsets 160 apart, which leaves a gap of 20. Another row has to
  // continue at -900, and that would run into the consent button at -930.
  ToggleSlider& music = SwitchRow(*panel, "MusicRow", "音樂", -260, themes);
  ToggleSlider& sound = SwitchRow(*panel, "SoundRow", "音效", -420, themes);
  ToggleSlider& contrast = SwitchRow(*panel, "HighContrastRow", GameAssets::kHighContrastCaption, -580, themes);
  ToggleSlider& largeText = SwitchRow(*panel, "LargeTextRow", GameAssets::kLargeTextCaption, -740, themes);
  engine::Button& consent = TextButton(*panel, "ConsentButton", kTop, {0, -930}, {560, 120}, "廣告個人化設定", 46, themes);
  engine::Button& close = SecondaryButton(*panel, "CloseButton", kBottom, {0, 100}, {400, 120}, "關閉", 52, themes);
  auto& popup = root.AddComponent<SettingsPopup>();
  popup.animContainer = panel;
  // These references must be set before the popup's Initialize runs: it attaches listeners to
  // those it finds set and skips the rest.
  popup.musicToggle = &music;
  popup.soundToggle = &sound;
  popup.highContrastToggle = &contrast;
  popup.largeTextToggle = &largeText;
  popup.consentButton = &consent;
  popup.closeButton = &close;
  return popup;
}

MessagePopup& BuildNoAdPopup(SceneObject& canvas, const ThemeManager* themes) {
  SceneObject* panel = nullptr;
  SceneObject& root = PopupFrame(canvas, "NoAdPopup", {820, 640}, panel, themes);
  PanelText(*panel, "Title", "暫時沒有廣告", 72, kTop, {0, -110}, {700, 100}, themes).bold = true;
  PanelText(*panel, "Message", "現在沒有可以觀看的廣告，請稍後再試。", 42, kCentre, {0, 0}, {700, 120}, themes).wrap = true;
  // Closing is the one action here, so the button gets the main style instead of the quiet one.
  engine::Button& close = TextButton(*panel, "CloseButton", kBottom, {0, 100}, {400, 130}, "知道了", 56, themes);
  auto& popup = root.AddComponent<MessagePopup>();
  popup.animContainer = panel;
  popup.closeButton = &close;
  return popup;
}

RewardAdGrantedPopup& BuildRewardGrantedPopup(SceneObject& canvas, const ThemeManager* themes) {
  SceneObject* panel = nullptr;
  SceneObject& root = PopupFrame(canvas, "RewardAdGrantedPopup", {820, 760}, panel, themes);
  PanelText(*panel, "Title", "獲得獎勵！", 76, kTop, {0, -110}, {700, 100}, themes).bold = true;
  SceneObject& marker = Icon(*panel, "CoinMarker", "coin", kCentre, {-90, 30}, {150, 150});
  // "x 0" is a placeholder; OnShowing writes the real amount each time the popup opens.
  engine::Label& amount = PanelText(*panel, "CoinsRewardedText", "x 0", 72, kCentre, {100, 30}, {240, 110}, themes);
  amount.bold = true;
  engine::Button& claim = TextButton(*panel, "ClaimButton", kBottom, {0, 100}, {420, 130}, "領取", 60, themes);
  auto& popup = root.AddComponent<RewardAdGrantedPopup>();
  popup.animContainer = panel;
  popup.coinsRewardedText = &amount;
  // Doubles as the starting point of the flying coins: the claim passes this object's rect to the
  // coin animation.
  popup.coinMarker = &marker;
  // The popup class holds no reference to its claim button and attaches nothing itself, so without
  // this line a press on the button would do nothing.
  claim.onClick.AddPersistentListener(popup, &RewardAdGrantedPopup::OnClaimButtonClicked);
  return popup;
}

UnlockThemePopup& BuildUnlockThemePopup(SceneObject& canvas, const ThemeManager* themes) {
  SceneObject* panel = nullptr;
  SceneObject& root = PopupFrame(canvas, "UnlockThemePopup", {820, 900}, panel, themes);
  PanelText(*panel, "Title", "解鎖主題", 76, kTop, {0, -110}, {700, 100}, themes).bold = true;
  SceneObject& pictureBack = b::Placed(*panel, "PictureBack", kCentre, {0, 80}, {260, 260});
  b::Fill(pictureBack, kCard, 40).raycastTarget = false;
  SceneObject& picture = b::Placed(pictureBack, "ListItemImage", kCentre, {0, 0}, {210, 210});
  engine::Image& image = b::Fill(picture, Color::White());
  image.raycastTarget = false;
  image.preserveAspect = true;
  SceneObject& price = b::Placed(*panel, "Price", kCentre, {0, -130}, {300, 90});
  Icon(price, "Coin", "coin", {0, 0.5f}, {50, 0}, {80, 80});
  engine::Label& cost = PanelText(price, "CostText", "0", 60, {0, 0.5f}, {190, 0}, {180, 80}, themes);
  cost.bold = true;
  // The two buttons sit side by side around the centre: at -180 and 180 with a width of 320 they
  // cover -340 to -20 and 20 to 340, leaving 40 between them.
  engine::Button& unlock = TextButton(*panel, "UnlockButton", kBottom, {-180, 100}, {320, 130}, "解鎖", 56, themes);
  engine::Button& close = SecondaryButton(*panel, "CloseButton", kBottom, {180, 100}, {320, 130}, "取消", 56, themes);
  auto& popup = root.AddComponent<UnlockThemePopup>();
  popup.animContainer = panel;
  popup.listItemImage = &image;
  popup.costText = &cost;
  popup.unlockButton = &unlock;
  popup.closeButton = &close;
  return popup;
}

// Shared by the store popup and the game screen so that both offers read alike; 50 coins give "看廣告
// +50".
std::string WatchCaption(int32_t coins) { return "看廣告 +" + std::to_string(coins); }

// The popup itself needs no more than a working close button, so a MessagePopup is enough. The
// reward button inside is a component with its own logic, handed back through rewardButton.
MessagePopup& BuildStorePopup(SceneObject& canvas, const ThemeManager* themes, const StoreOptions& options,
                              RewardAdButtonStore*& rewardButton) {
  SceneObject* panel = nullptr;
  SceneObject& root = PopupFrame(canvas, "StorePopup", {820, 920}, panel, themes);
  PanelText(*panel, "Title", "免費金幣", 76, kTop, {0, -110}, {700, 100}, themes).bold = true;
  Icon(*panel, "Coin", "coin", kCentre, {0, 150}, {160, 160});
  PanelText(*panel, "Message", "看一段廣告，就能得到金幣。", 42, kCentre, {0, 10}, {700, 80}, themes).wrap = true;
  engine::Button& watch =
      TextButton(*panel, "RewardAdButton", kCentre, {0, -130}, {520, 130}, WatchCaption(options.rewardAdCoins), 54, themes);
  // The store variant stays visible with no ad loaded; the self-hiding one would leave a hole in
  // the panel between message and close button.
  auto& reward = watch.object().AddComponent<RewardAdButtonStore>();
  // The caption above shows the same options.rewardAdCoins; both must come from one value, or the
  // button would promise a different amount than it grants.
  reward.coinsToReward = options.rewardAdCoins;
  reward.testMode = options.rewardAdTestMode;
  reward.button = &watch;
  rewardButton = &reward;
  engine::Button& close = SecondaryButton(*panel, "CloseButton", kBottom, {0, 100}, {400, 120}, "關閉", 52, themes);
  auto& popup = root.AddComponent<MessagePopup>();
  popup.animContainer = panel;
  popup.closeButton = &close;
  return popup;
}

// Stores the popup's address, so the popup must stay alive as long as the manager may open it.
void ListPopup(PopupManager& popups, const char* id, Popup& popup) { popups.popupInfos.push_back({id, &popup}); }

}  // namespace

StoreScreens BuildStoreScreens(SceneObject& canvas, SceneObject& gameArea, SceneObject* coinDisplay, ScreenManager& screens,
                               PopupManager& popups, const ThemeManager* themes, const StoreOptions& options) {
  StoreScreens out;
  const bool themesOn = themes && themes->Enabled();

  // The theme screen lies right above the game screen, under the popups.
  ThemeScreen& themeScreen = BuildThemeScreen(canvas, themes);
  // With the game screen at index 2 the theme screen moves to 3, below whatever followed. If no
  // game screen is found, it stays where it was added. The popups are built after this, so they
  // end up above it in either case.
  if (SceneObject* game = canvas.FindChild("GameScreen")) themeScreen.object().SetSiblingIndex(game->SiblingIndex() + 1);
  screens.screens.push_back(&themeScreen);
  out.themeScreen = &themeScreen;

  out.settingsPopup = &BuildSettingsPopup(canvas, themes);
  // The reward button is written straight into the result through the reference parameter.
  out.storePopup = &BuildStorePopup(canvas, themes, options, out.rewardAdButtonStore);
  out.noAdPopup = &BuildNoAdPopup(canvas, themes);
  out.rewardGrantedPopup = &BuildRewardGrantedPopup(canvas, themes);
  out.unlockThemePopup = &BuildUnlockThemePopup(canvas, themes);
  ListPopup(popups, kSettingsPopupId, *out.settingsPopup);
  ListPopup(popups, kStorePopupId, *out.storePopup);
  // RewardAdButton opens this popup and the next by these exact ids; a changed spelling has to be
  // changed there too.
  ListPopup(popups, "no_ad", *out.noAdPopup);
  ListPopup(popups, "reward_ad_granted", *out.rewardGrantedPopup);
  ListPopup(popups, "unlock_theme", *out.unlockThemePopup);
  // The settings reopen the consent question: it must be drawn over them.
  if (SceneObject* consent = canvas.FindChild("ConsentPopup")) consent->MoveLast();

  // On the game screen: settings and themes under the back button, the store on the coins.
  engine::Runtime& runtime = canvas.runtime();
  // Makes a click handler for one popup id. The handler keeps the id's pointer, not a copy of its
  // text, so pass strings that live as long as the buttons. The runtime is captured by reference
  // and must outlive them as well, while the popup manager is looked up at each press.
  auto openPopup = [&runtime](const char* id) {
    return [&runtime, id] {
      if (PopupManager::Exists(runtime))
        if (PopupManager* p = PopupManager::Instance(runtime)) p->Show(id);
    };
  };
  SceneObject& row = b::Placed(gameArea, "StoreButtons", {0, 1}, {0, 0}, {1080, 120});
  // With the pivot at the upper left, the position below places that corner: the row begins 190
  // under the top of the game area and, being 120 high, ends at 310.
  row.rect().pivot = {0, 1};
  row.rect().anchoredPosition = {0, -190};
  engine::Button& settings = TextButton(row, "SettingsButton", {0, 0.5f}, {90, 0}, {130, 100}, "設定", 40, themes);
  settings.onClick.AddListener(openPopup(kSettingsPopupId));
  out.settingsButton = &settings;
  // The theme screen is built and registered even with themes off; leaving out its buttons is what
  // keeps it out of the player's reach here.
  if (themesOn) {
    // Settings covers 25 to 155 from the left and this button 175 to 305, so 20 remain between
    // them.
    engine::Button& themesButton = TextButton(row, "ThemesButton", {0, 0.5f}, {240, 0}, {130, 100}, "主題", 40, themes);
    themesButton.onClick.AddListener([&runtime] {
      if (ScreenManager::Exists(runtime))
        if (ScreenManager* s = ScreenManager::Instance(runtime)) s->Show(kThemeScreenId);
    });
    out.themesButton = &themesButton;
  }
  // And on the main screen, when there is one: settings at the upper left, themes at the right.
  SceneObject* mainScreen = canvas.FindChild("MainScreen");
  // Both the main screen and its safe area may be absent; the buttons are then skipped. They are
  // not recorded in the result, which holds the game screen's buttons.
  if (SceneObject* mainArea = mainScreen ? mainScreen->FindChild("SafeArea") : nullptr) {
    engine::Button& mainSettings =
        TextButton(*mainArea, "SettingsButton", {0, 1}, {120, -110}, {170, 110}, "設定", 46, themes);
    mainSettings.onClick.AddListener(openPopup(kSettingsPopupId));
    if (themesOn) {
      engine::Button& mainThemes = TextButton(*mainArea, "ThemesButton", {1, 1}, {-120, -110}, {170, 110}, "主題", 46, themes);
      mainThemes.onClick.AddListener([&runtime] {
        if (ScreenManager::Exists(runtime))
          if (ScreenManager* s = ScreenManager::Instance(runtime)) s->Show(kThemeScreenId);
      });
    }
  }
  // Without a coin display there is no store button, though the store popup is still registered
  // under its id.
  if (coinDisplay) {
    SceneObject& plus = b::Placed(*coinDisplay, "StoreButton", {1, 0.5f}, {-8, 0}, {72, 72});
    engine::Image& plusImage = b::Fill(plus, kButton, 36);
    Themed(plus, themes, "button");
    engine::Button& store = plus.AddComponent<engine::Button>();
    store.targetGraphic = &plusImage;
    plus.AddComponent<ButtonSound>().soundId = "btn-click";
    Caption(plus, "Plus", "+", 56, Color::White(), kCentre, {0, 4}, {64, 64}).bold = true;
    store.onClick.AddListener(openPopup(kStorePopupId));
    out.storeButton = &store;
    // The whole counter opens the store too.
    if (engine::Image* pill = coinDisplay->GetComponent<engine::Image>()) {
      // The counter's image has to accept presses before it can act as the target graphic of a
      // button.
      pill->raycastTarget = true;
      engine::Button& counter = coinDisplay->AddComponent<engine::Button>();
      counter.targetGraphic = pill;
      counter.onClick.AddListener(openPopup(kStorePopupId));
    }
  }
  engine::Button& free =
      TextButton(row, "FreeCoinsButton", {1, 0.5f}, {-150, 0}, {240, 100}, WatchCaption(options.rewardAdCoins), 36, themes);
  // This variant hides its own object when no ad is loaded. It sits on the button and not on the
  // row, so settings and themes stay visible.
  auto& reward = free.object().AddComponent<RewardAdButton>();
  reward.coinsToReward = options.rewardAdCoins;
  reward.testMode = options.rewardAdTestMode;
  reward.button = &free;
  out.rewardAdButton = &reward;
  return out;
}

}  // namespace Tavolin::Tilefind
