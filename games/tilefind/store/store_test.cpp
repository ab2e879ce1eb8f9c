// The reward-ad buttons, the settings popup and the theme screen in the real scene "tilefind",
// played as a player would: taps on the game screen's buttons, frames, labels and the save
// file across a restart. The packs under testdata/ start with 100 coins and three themes: Dawn
// (free), Bamboo (60 coins) and Night (300 coins).
#include <gtest/gtest.h>

#include "engine/platform/settings_store.h"
#include "engine/ui/accessibility.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/ads/mobile_ads.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/ads_test_support.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"
#include "engine/ui/image.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/screen/screen.h"
#include "games/tavolin/screen/screen_manager.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tavolin/ui/toggle_slider.h"
#include "games/tilefind/game/game_controller.h"
#include "games/tilefind/grid/grid_handler.h"
#include "games/tilefind/grid/grid_letter_tile.h"
#include "games/tilefind/progress/game_manager.h"
#include "games/tilefind/scene/tilefind_scene.h"
#include "games/tilefind/store/reward_ad_button.h"
#include "games/tilefind/store/store_screens.h"
#include "games/tilefind/store/theme_screen.h"
#include "games/tilefind/themes/theme_manager.h"

namespace Tavolin::Tilefind {
namespace {

using engine::Color;

// The ids the reward tests run with. rewardUnitId is also the key by which a test makes the next
// load of that unit fail.
const AdNetworkConfig kUnits{"store-app", "store/banner", "store/interstitial", "store/reward"};
// The counter as the player reads it. It can lag behind manager().NumCoins(), so the tests check
// the two separately.
const char* kCoins = "Canvas/GameScreen/SafeArea/TopBar/CoinDisplay/CoinsText";
// Ends in a slash so that a button's name can be appended. Wrap it in std::string first, since two
// C strings cannot be added.
const char* kButtons = "Canvas/GameScreen/SafeArea/StoreButtons/";

// The tolerance of 0.002 is about half of one 8-bit colour step (1/255 is about 0.0039), so
// rounding is forgiven while neighbouring hex values still count as different.
bool Near(Color a, Color b) {
  auto close = [](float x, float y) { return std::abs(x - y) < 0.002f; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

// Each test starts on the game screen with ads off, because SetUp() calls Open() with its
// defaults. A test that needs ads, the main screen or a restart calls Open() again, which replaces
// the whole program but keeps the data folder. Pointers to components taken before that call are
// dead after it, so look them up again.
class StoreScene : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }

  // A fresh program on the same data folder (a restart keeps the save file). With ads on, the
  // ads layer answers at once and only rewarded ads are served.
  void Open(bool adsOn = false) {
    // The old program must be gone before the new one starts on the same folder. Assigning over it
    // alone would construct the second while the first was still alive.
    app.reset();
    engine::HeadlessOptions o;
    o.dataDir = dir.path();
    app = std::make_unique<engine::testing::TestApp>(o);
    // A fixed seed keeps the program's random choices the same from run to run.
    runtime().SetRandomSeed(11);
    // The ad settings and the layer are put in place before the scene is loaded, so the scene
    // finds them from its first moment.
    auto& ads = MobileAdsSettings::Of(runtime());
    ads.adsEnabled = adsOn;
    ads.consentSetting = ConsentSetting::NotRequired;
    // A pointer kept from an earlier Open() was made for the runtime just destroyed. Without ads
    // it stays null.
    layer = nullptr;
    if (adsOn) {
      layer = &engine::ads::MobileAds::Install(runtime(), engine::ads::testing::InstantSettings());
      // Banners and interstitials get no network, so rewarded ads are the one kind that can load.
      ads.bannerNetworkId = ads.interstitialNetworkId = kNoNetworkId;
      ads.rewardNetworkId = kMobileAdsNetworkId;
      ads.mobileAdsConfig = kUnits;
    }
    TilefindSceneOptions options;
    options.contentRoot = std::filesystem::path(IDIOM_TEST_DATA_DIR) / "testdata";
    RegisterTilefindScene(runtime(), options);
    // A failed ASSERT leaves only the function it stands in. Reached from SetUp() it also keeps
    // the test body from running, but a test that calls Open() itself carries on after it.
    ASSERT_TRUE(runtime().LoadSceneNow(kSceneName));
    Settle();
    // SetUp() has already run with the flag false, so a test that wants the main screen sets the
    // flag and then calls Open() once more.
    if (!onMainScreen) Play();
  }
  // The main screen's play button: on to the game screen.
  void Play() {
    app->Tap("Canvas/MainScreen/SafeArea/PlayButton");
    Settle();
    ASSERT_EQ(CurrentScreen(), "game");
  }

  // Lets pending answers of the ads layer through first, then runs 0.6 s of program time so that
  // what they changed on screen can play out.
  void Settle() {
    engine::ads::testing::Settle(*app, 4);
    app->RunFor(0.6f);
  }
  // Lets a shown rewarded ad run to its end and its reward and close reach the main thread.
  void WatchToTheEnd() {
    // The extra 0.1 s carries the clock past the ad's end instead of stopping right on it. This
    // reads the layer, so it may be used only after Open(true).
    app->RunFor(static_cast<float>(layer->settings().adDuration) + 0.1f);
    engine::ads::testing::Settle(*app, 4);
  }

  engine::Runtime& runtime() { return app->runtime(); }
  // These helpers search the current runtime at each call and keep nothing, so they stay right
  // after a restart or a scene reload. They dereference the result, so the component has to exist.
  GameManager& manager() { return *runtime().FindComponent<GameManager>(); }
  ThemeManager& themes() { return *runtime().FindComponent<ThemeManager>(); }
  SoundManager& sounds() { return *runtime().FindComponent<SoundManager>(); }
  ThemeScreen& themeScreen() { return *runtime().FindComponent<ThemeScreen>(true); }
  PopupManager& popups() { return *runtime().FindComponent<PopupManager>(); }
  // An id the manager does not know counts as not showing.
  bool Showing(const std::string& id) {
    Popup* p = popups().GetPopupById(id);
    return p && p->isShowing();
  }
  std::string CurrentScreen() { return runtime().FindComponent<ScreenManager>()->CurrentScreenId(); }

  // Takes the theme's name as ThemeScreen::Rebuild() puts it into the object's name ("bamboo"),
  // not the label on screen ("Bamboo"). The theme screen has to be open, with no popup over the
  // row.
  void TapThemeItem(const std::string& name) {
    for (ThemeListItem* item : themeScreen().Items())
      if (item->object().name() == "ThemeListItem_" + name) {
        // Taps the screen position of the row's centre, as a finger would, instead of calling the
        // row's click event.
        app->TapAt(item->object().rect().ScreenRect().center());
        app->RunFor(0.4f);
        // The tap may have rebuilt the list, and rows are reused, so the pointers gathered before
        // it must not be walked any further.
        return;
      }
    ADD_FAILURE() << "no theme item " << name;
  }
  // Null when no shown row has that name. The row belongs to a pool and may stand for another
  // theme after the next rebuild, so ask again after each change.
  ThemeListItem* Item(const std::string& name) {
    for (ThemeListItem* item : themeScreen().Items())
      if (item->object().name() == "ThemeListItem_" + name) return item;
    return nullptr;
  }
  Color BackgroundColour() {
    engine::SceneObject* background = app->Find("Canvas/ThemedBackground");
    engine::Image* image = background ? background->GetComponent<engine::Image>() : nullptr;
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded and a
    // default colour is returned.
    if (!image) ADD_FAILURE() << "no themed background";
    return image ? image->color : Color{};
  }
  // The face colour of the first tile on the board.
  Color TileColour() {
    // Inactive tiles and tiles without a background image are passed over, since neither shows a
    // face colour.
    for (GridLetterTile* tile : runtime().FindComponents<GridLetterTile>())
      if (tile->object().ActiveInHierarchy() && tile->bkgImage) return tile->bkgImage->color;
    ADD_FAILURE() << "no tile on the board";
    return {};
  }

  // Declared before `app` so that it is destroyed after it: members go in reverse order, and the
  // program must close before its folder is removed.
  engine::testing::TempDataDir dir;
  std::unique_ptr<engine::testing::TestApp> app;
  // Not owned. Null unless the last Open() had ads on.
  engine::ads::MobileAds* layer = nullptr;
  engine::LogCapture log;
  bool onMainScreen = false;  // Open() stays on the main screen
};

// ---- Rewarded ads ----------------------------------------------------------------------

TEST_F(StoreScene, TheFreeCoinsButtonWaitsForARewardedAdAndAWatchedAdPaysOnceTheClaimCountsItIn) {
  // SetUp() opened the program without ads, so it is started again with them.
  Open(true);
  ASSERT_EQ(runtime().FindComponent<MobileAdsManager>()->RewardAdState(), AdState::Loaded);
  ASSERT_EQ(app->ActiveInHierarchy(std::string(kButtons) + "FreeCoinsButton"), true);
  EXPECT_EQ(app->LabelText(kCoins), "100");

  app->Tap(std::string(kButtons) + "FreeCoinsButton");
  WatchToTheEnd();
  // Credited when the reward arrived; the counter waits for the claim.
  EXPECT_EQ(manager().NumCoins(), 125);
  ASSERT_TRUE(Showing("reward_ad_granted"));
  EXPECT_EQ(app->LabelText("Canvas/RewardAdGrantedPopup/Container/CoinsRewardedText"), "x 25");
  EXPECT_EQ(app->LabelText(kCoins), "100");

  // Gives the popup time to finish opening before its button is tapped.
  app->RunFor(0.4f);
  app->Tap("Canvas/RewardAdGrantedPopup/Container/ClaimButton");
  // No frame is run between the tap and this check: the popup stops counting as showing within the
  // tap itself.
  EXPECT_FALSE(Showing("reward_ad_granted"));
  EXPECT_EQ(app->ActiveInHierarchy("Canvas/RewardAdGrantedPopup/Container/CoinMarker"), false);
  // Time for the counter to run from 100 up to 125.
  app->RunFor(2);
  EXPECT_EQ(app->LabelText(kCoins), "125");
  // Still 125 and not 150: the claim moves the counter but pays nothing more.
  EXPECT_EQ(manager().NumCoins(), 125);
}

TEST_F(StoreScene, TheFreeCoinsButtonStaysHiddenWhileNoRewardedAdHasLoadedAndShowsWhenOneDoes) {
  Open(true);
  auto* ads = runtime().FindComponent<MobileAdsManager>();
  ASSERT_EQ(ads->RewardAdState(), AdState::Loaded);
  // Watch one ad, then make the next load fail: the button goes and stays gone.
  layer->ForceNextLoad(kUnits.rewardUnitId, engine::ads::LoadOutcome::NoFill);
  // The failure is armed before this tap because the replacement for the watched ad is requested
  // without the test asking for it.
  app->Tap(std::string(kButtons) + "FreeCoinsButton");
  WatchToTheEnd();
  app->Tap("Canvas/RewardAdGrantedPopup/Container/ClaimButton");
  app->RunFor(0.5f);
  ASSERT_NE(ads->RewardAdState(), AdState::Loaded);
  EXPECT_EQ(app->ActiveInHierarchy(std::string(kButtons) + "FreeCoinsButton"), false);

  // The forced failure was used up by the load that followed the watched ad, so this request is
  // filled.
  ads->LoadRewardAd();
  Settle();
  ASSERT_EQ(ads->RewardAdState(), AdState::Loaded);
  // Nothing was tapped or reopened in between: the button came back by itself once the load
  // succeeded.
  EXPECT_EQ(app->ActiveInHierarchy(std::string(kButtons) + "FreeCoinsButton"), true);
}

TEST_F(StoreScene, AButtonMadeAfterTheAdLoadedShowsAtOnce) {
  Open(true);
  auto* ads = runtime().FindComponent<MobileAdsManager>();
  ASSERT_EQ(ads->RewardAdState(), AdState::Loaded);
  // The ads manager is kept across scene loads: the scene built again finds the ad ready and
  // no load event is coming for it.
  ASSERT_TRUE(runtime().LoadSceneNow(kSceneName));
  Settle();
  // The same address shows that the manager outlived the reload, so the new button must have read
  // the ad's state when it was set up.
  ASSERT_EQ(runtime().FindComponent<MobileAdsManager>(), ads);
  EXPECT_EQ(app->ActiveInHierarchy(std::string(kButtons) + "FreeCoinsButton"), true);
}

TEST_F(StoreScene, TheStoreWithNoAdReadyOpensNoAdAndKeepsItsButton) {
  // Ads are off in this program: nothing is ever loaded.
  app->Tap("Canvas/GameScreen/SafeArea/TopBar/CoinDisplay/StoreButton");
  app->RunFor(0.4f);
  ASSERT_TRUE(Showing("store"));
  // The two reward buttons differ here: the one on the game screen hides without an ad, while the
  // one in the store stays and answers with a popup.
  EXPECT_EQ(app->ActiveInHierarchy(std::string(kButtons) + "FreeCoinsButton"), false);

  app->Tap("Canvas/StorePopup/Container/RewardAdButton");
  app->RunFor(0.4f);
  EXPECT_TRUE(Showing("no_ad"));
  EXPECT_EQ(manager().NumCoins(), 100);
  EXPECT_EQ(app->ActiveInHierarchy("Canvas/StorePopup/Container/RewardAdButton"), true);

  app->Tap("Canvas/NoAdPopup/Container/CloseButton");
  app->RunFor(0.4f);
  EXPECT_FALSE(Showing("no_ad"));
  // "no_ad" opened on top of the store, so closing it brings the player back there.
  EXPECT_TRUE(Showing("store"));
}

TEST_F(StoreScene, TheTestModeGrantsWithoutAnAdOnlyInADevelopmentBuild) {
  // Test mode is on in both rounds and only the build flag differs. A development build pays the
  // 25 coins, 100 + 25 = 125; a release build pays nothing and says there is no ad.
  const struct {
    bool developmentBuild;
    int32_t coinsAfter;
    const char* popup;
  } cases[] = {{true, 125, "reward_ad_granted"}, {false, 100, "no_ad"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.developmentBuild ? "development build" : "release build");
    Open();
    // Set after the scene was loaded, so the flag has to be looked at when the button is tapped,
    // not when it is built.
    runtime().SetDevelopmentBuild(c.developmentBuild);
    runtime().FindComponent<RewardAdButtonStore>(true)->testMode = true;
    app->Tap("Canvas/GameScreen/SafeArea/TopBar/CoinDisplay/StoreButton");
    app->RunFor(0.4f);
    const int32_t before = manager().NumCoins();
    app->Tap("Canvas/StorePopup/Container/RewardAdButton");
    app->RunFor(0.4f);
    // Measured from the balance before the tap and shifted to a start of 100: a gain of 25 gives
    // 125, no gain gives 100.
    EXPECT_EQ(manager().NumCoins() - before + 100, c.coinsAfter);
    EXPECT_TRUE(Showing(c.popup));
    // Nothing is kept: the next round starts from the same save.
    manager().AddCoins(before - manager().NumCoins());
  }
}

// ---- Settings --------------------------------------------------------------------------

TEST_F(StoreScene, SwitchingMusicOffInTheSettingsIsKeptAcrossARestart) {
  app->Tap(std::string(kButtons) + "SettingsButton");
  app->RunFor(0.4f);
  ASSERT_TRUE(Showing("settings"));
  auto* music = app->Find("Canvas/SettingsPopup/Container/MusicRow/Track")->GetComponent<ToggleSlider>();
  auto* sound = app->Find("Canvas/SettingsPopup/Container/SoundRow/Track")->GetComponent<ToggleSlider>();
  EXPECT_TRUE(music->IsOn());
  EXPECT_TRUE(sound->IsOn());

  // A press on the left half of the switch turns it off.
  const engine::RectF track = music->object().rect().ScreenRect();
  // A fifth of the way across is well inside the left half: on a track 100 wide that starts at x =
  // 700 the tap lands at 720.
  app->TapAt({track.x + track.width * 0.2f, track.y + track.height / 2});
  app->RunFor(0.3f);
  EXPECT_FALSE(music->IsOn());
  EXPECT_FALSE(sounds().IsMusicOn());
  EXPECT_TRUE(sounds().IsSoundEffectsOn());
  app->Tap("Canvas/SettingsPopup/Container/CloseButton");
  app->RunFor(0.4f);
  EXPECT_FALSE(Showing("settings"));

  Open();
  // Checked before the settings are opened, so the value comes from the save and not from the
  // switch.
  EXPECT_FALSE(sounds().IsMusicOn());
  EXPECT_TRUE(sounds().IsSoundEffectsOn());
  app->Tap(std::string(kButtons) + "SettingsButton");
  app->RunFor(0.4f);
  // The earlier pointer belonged to the program that was closed, so the switch is looked up anew.
  music = app->Find("Canvas/SettingsPopup/Container/MusicRow/Track")->GetComponent<ToggleSlider>();
  EXPECT_FALSE(music->IsOn());
  // Asked again because opening the popup positions the switch, which must not turn the music back
  // on.
  EXPECT_FALSE(sounds().IsMusicOn());
}

TEST_F(StoreScene, OpeningTheSettingsFirstAfterARestartLeavesSavedSwitchesAsTheyWere) {
  // Set through the manager and not the popup, so that the popup's first opening comes after the
  // restart.
  sounds().SetSoundTypeOnOff(SoundType::SoundEffect, false);
  Open();
  ASSERT_FALSE(sounds().IsSoundEffectsOn());
  app->Tap(std::string(kButtons) + "SettingsButton");
  app->RunFor(0.6f);
  auto* sound = app->Find("Canvas/SettingsPopup/Container/SoundRow/Track")->GetComponent<ToggleSlider>();
  EXPECT_FALSE(sound->IsOn());
  // Placing the switch at its saved position must not write the opposite value back.
  EXPECT_FALSE(sounds().IsSoundEffectsOn());
  EXPECT_TRUE(sounds().IsMusicOn());
}

// The reading aids are the same switches as in every other game: kept in the settings.
TEST_F(StoreScene, TheReadingAidSwitchesTurnTheAidsOnAndShowThemAfterARestart) {
  app->Tap(std::string(kButtons) + "SettingsButton");
  app->RunFor(0.4f);
  // Captures by reference and searches at each call, so the same lambda works on the new program
  // after Open().
  auto track = [&](const char* row) {
    return app->Find(std::string("Canvas/SettingsPopup/Container/") + row + "/Track")->GetComponent<ToggleSlider>();
  };
  ASSERT_FALSE(track("LargeTextRow")->IsOn());
  const engine::RectF r = track("LargeTextRow")->object().rect().ScreenRect();
  app->TapAt({r.x + r.width * 0.8f, r.y + r.height / 2});  // the right half turns it on
  app->RunFor(0.3f);
  // Only the tapped aid changes, and it is stored as 1 at once, before any restart.
  EXPECT_TRUE(engine::Accessibility(runtime()).largeText);
  EXPECT_FALSE(engine::Accessibility(runtime()).highContrast);
  EXPECT_EQ(runtime().settings().GetInt(engine::kLargeTextKey), 1);

  Open();
  app->Tap(std::string(kButtons) + "SettingsButton");
  app->RunFor(0.4f);
  EXPECT_TRUE(track("LargeTextRow")->IsOn());
  EXPECT_FALSE(track("HighContrastRow")->IsOn());
}

TEST_F(StoreScene, TheConsentButtonOpensTheConsentPopupOverTheSettings) {
  app->Tap(std::string(kButtons) + "SettingsButton");
  app->RunFor(0.4f);
  app->Tap("Canvas/SettingsPopup/Container/ConsentButton");
  app->RunFor(0.4f);
  EXPECT_TRUE(Showing("consent"));
  EXPECT_TRUE(Showing("settings"));
  // Drawn over the settings, so the player sees the question.
  EXPECT_GT(app->Find("Canvas/ConsentPopup")->SiblingIndex(), app->Find("Canvas/SettingsPopup")->SiblingIndex());
}

// ---- Themes ----------------------------------------------------------------------------

TEST_F(StoreScene, TheThemeScreenListsEveryThemeWithTheActiveOneMarkedAndThePricesOfTheLockedOnes) {
  app->Tap(std::string(kButtons) + "ThemesButton");
  app->RunFor(0.4f);
  EXPECT_EQ(CurrentScreen(), "themes");
  const auto items = themeScreen().Items();
  // An ASSERT, because the loop below indexes three items.
  ASSERT_EQ(items.size(), 3u);
  // In the order of the theme pack, which is also the order of the rows. The price is filled in
  // for unlocked themes too, so Dawn reads "0".
  const struct {
    const char* name;
    const char* label;
    bool selected, locked;
    const char* price;
  } rows[] = {{"dawn", "Dawn", true, false, "0"}, {"bamboo", "Bamboo", false, true, "60"}, {"night", "Night", false, true, "300"}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].name);
    ThemeListItem* item = items[i];
    EXPECT_EQ(item->object().name(), std::string("ThemeListItem_") + rows[i].name);
    EXPECT_EQ(engine::ToUtf8(item->themeNameText->text), rows[i].label);
    EXPECT_EQ(item->IsSelected(), rows[i].selected);
    // Both colours are fields of the row, so this checks which of the two was picked, not a fixed
    // value.
    EXPECT_TRUE(Near(item->borderImage->color, rows[i].selected ? item->borderSelectedColor : item->borderNormalColor));
    EXPECT_EQ(item->lockedContainer->activeSelf(), rows[i].locked);
    EXPECT_EQ(engine::ToUtf8(item->coinsAmountText->text), rows[i].price);
  }
  // Shown again, the list is built again, not added to.
  app->Tap("Canvas/ThemeScreen/SafeArea/TopBar/BackButton");
  app->RunFor(0.4f);
  EXPECT_EQ(CurrentScreen(), "game");
  app->Tap(std::string(kButtons) + "ThemesButton");
  app->RunFor(0.4f);
  // Items() counts active rows only, so spare rows lying in the pool would not raise the number.
  EXPECT_EQ(themeScreen().Items().size(), 3u);
}

TEST_F(StoreScene, AnUnlockedThemePaintsEveryScreenAtOnceAndIsStillActiveAfterARestart) {
  const Color bambooBackground = Color::Hex(0xE6F2E1);
  const Color bambooTile = Color::Hex(0xFDFDF5);
  // Checks the starting colour, so that the later match with Bamboo's background proves a change.
  ASSERT_TRUE(Near(BackgroundColour(), Color::Hex(0xFBF3E4)));
  app->Tap(std::string(kButtons) + "ThemesButton");
  app->RunFor(0.4f);
  TapThemeItem("bamboo");
  ASSERT_TRUE(Showing("unlock_theme"));
  // The price travels from the theme through the popup's data to this label.
  EXPECT_EQ(app->LabelText("Canvas/UnlockThemePopup/Container/Price/CostText"), "60");
  app->Tap("Canvas/UnlockThemePopup/Container/UnlockButton");
  app->RunFor(0.4f);

  // 100 coins less the price of 60.
  EXPECT_EQ(manager().NumCoins(), 40);
  EXPECT_EQ(themes().ActiveThemeIndex(), 1);
  EXPECT_TRUE(themes().UnlockedThemes().count("bamboo"));
  // Fetched again after the purchase, since unlocking rebuilds the list.
  EXPECT_TRUE(Item("bamboo")->IsSelected());
  EXPECT_FALSE(Item("bamboo")->lockedContainer->activeSelf());
  EXPECT_FALSE(Item("dawn")->IsSelected());
  // The screen's own coin label is rewritten by the same rebuild, so it shows the balance after
  // payment.
  EXPECT_EQ(app->LabelText("Canvas/ThemeScreen/SafeArea/TopBar/Coins/CoinsText"), "40");
  EXPECT_TRUE(Near(BackgroundColour(), bambooBackground));
  // The popups open in it too.
  app->Tap("Canvas/ThemeScreen/SafeArea/TopBar/BackButton");
  app->RunFor(0.4f);
  app->Tap(std::string(kButtons) + "SettingsButton");
  app->RunFor(0.4f);
  EXPECT_TRUE(Near(app->Find("Canvas/SettingsPopup/Container")->GetComponent<engine::Image>()->color, Color::Hex(0xF4FAF1)));
  EXPECT_TRUE(Near(app->Find("Canvas/SettingsPopup/Container/ConsentButton")->GetComponent<engine::Image>()->color,
                   Color::Hex(0x4F7942)));
  app->Tap("Canvas/SettingsPopup/Container/CloseButton");
  app->RunFor(0.4f);
  // (Board tiles take a new theme at their next change of state; a new program sets them up in it.)

  Open();
  EXPECT_EQ(themes().ActiveThemeIndex(), 1);
  EXPECT_EQ(manager().NumCoins(), 40);
  EXPECT_TRUE(Near(BackgroundColour(), bambooBackground));
  EXPECT_TRUE(Near(TileColour(), bambooTile));
  // Back to the free theme: a tap on an unlocked theme makes it active, no popup, no price.
  app->Tap(std::string(kButtons) + "ThemesButton");
  app->RunFor(0.4f);
  TapThemeItem("dawn");
  EXPECT_FALSE(Showing("unlock_theme"));
  EXPECT_EQ(themes().ActiveThemeIndex(), 0);
  // Going back to a theme already owned costs nothing, and Bamboo stays unlocked for later.
  EXPECT_EQ(manager().NumCoins(), 40);
  EXPECT_TRUE(Near(BackgroundColour(), Color::Hex(0xFBF3E4)));
  EXPECT_TRUE(Item("dawn")->IsSelected());
  EXPECT_FALSE(Item("bamboo")->lockedContainer->activeSelf());
}

TEST_F(StoreScene, AThemeTooDearOrACancelledUnlockChangesNothing) {
  app->Tap(std::string(kButtons) + "ThemesButton");
  app->RunFor(0.4f);
  TapThemeItem("night");  // 300 coins, 100 held
  ASSERT_TRUE(Showing("unlock_theme"));
  app->Tap("Canvas/UnlockThemePopup/Container/UnlockButton");
  app->RunFor(0.4f);
  EXPECT_TRUE(Showing("not_enough_coins"));
  EXPECT_EQ(manager().NumCoins(), 100);
  // Index 2 is Night, the third theme of the pack. Being refused leaves it locked and takes no
  // coins.
  EXPECT_TRUE(themes().IsThemeLocked(2));
  EXPECT_EQ(themes().ActiveThemeIndex(), 0);
  app->Tap("Canvas/NotEnoughCoinsPopup/Container/CloseButton");
  app->RunFor(0.4f);

  TapThemeItem("bamboo");
  // Bamboo is affordable here, so it is the cancel alone that stops the purchase.
  app->Tap("Canvas/UnlockThemePopup/Container/CloseButton");
  app->RunFor(0.4f);
  EXPECT_FALSE(Showing("unlock_theme"));
  EXPECT_EQ(manager().NumCoins(), 100);
  EXPECT_TRUE(themes().IsThemeLocked(1));
  EXPECT_EQ(themes().ActiveThemeIndex(), 0);
}

TEST_F(StoreScene, TheMainScreenOpensTheSettingsAndTheThemesAndTheThemeScreenGoesBackToIt) {
  // SetUp() has already gone on to the game screen. The flag makes this second Open() stop before
  // the play button.
  onMainScreen = true;
  Open();
  ASSERT_EQ(CurrentScreen(), "main");
  app->Tap("Canvas/MainScreen/SafeArea/SettingsButton");
  app->RunFor(0.4f);
  EXPECT_TRUE(Showing("settings"));
  app->Key(engine::Key::Escape);  // the back key closes the popup first
  app->RunFor(0.4f);
  EXPECT_FALSE(Showing("settings"));
  EXPECT_EQ(CurrentScreen(), "main");

  app->Tap("Canvas/MainScreen/SafeArea/ThemesButton");
  app->RunFor(0.4f);
  ASSERT_EQ(CurrentScreen(), "themes");
  TapThemeItem("bamboo");
  app->Tap("Canvas/UnlockThemePopup/Container/UnlockButton");
  app->RunFor(0.4f);
  EXPECT_EQ(themes().ActiveThemeIndex(), 1);
  app->Tap("Canvas/ThemeScreen/SafeArea/TopBar/BackButton");
  app->RunFor(0.4f);
  // Back leads to the screen the themes were opened from, which is the main screen here and the
  // game screen in the tests above.
  EXPECT_EQ(CurrentScreen(), "main");
}

TEST_F(StoreScene, TheBackKeyLeavesTheThemeScreenForTheGame) {
  app->Tap(std::string(kButtons) + "ThemesButton");
  app->RunFor(0.4f);
  ASSERT_EQ(CurrentScreen(), "themes");
  // No popup is open this time, so the key acts on the screen itself.
  app->Key(engine::Key::Escape);
  app->RunFor(0.4f);
  EXPECT_EQ(CurrentScreen(), "game");
}

// The builder on its own, in a bare canvas: with themes off there is no way to the theme screen.
TEST(StoreScreensBuild, WithThemesOffTheGameScreenHasNoThemesButton) {
  const struct {
    bool themesOn;
    bool button;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.themesOn ? "themes on" : "themes off");
    // A program of its own for each round, without the fixture, because the real scene would bring
    // its own screens.
    engine::testing::TestApp app;
    // Capturing `c` by reference is fine because the scene is built inside LoadSceneNow() below,
    // within the same round of the loop.
    app.runtime().scenes().Register("Bare", [&c](engine::Runtime&, engine::SceneObject& root) {
      auto& themes = root.AddChild("Themes").AddComponent<ThemeManager>();
      // The smallest theme set that fits together: one id and one theme holding one item for it.
      themes.ids = {{"button", Type::Color}};
      Theme one;
      one.name = "one";
      one.themeItems = {ThemeItem{}};
      themes.themes = {one};
      themes.themesEnabled = c.themesOn;
      engine::SceneObject& canvas = root.AddChild("Canvas");
      canvas.rect().Stretch();
      auto& screens = canvas.AddComponent<ScreenManager>();
      auto& popups = canvas.AddComponent<PopupManager>();
      engine::SceneObject& game = canvas.AddChild("GameScreen");
      game.rect().Stretch();
      auto& screen = game.AddComponent<Screen>();
      screen.id = "game";
      screens.homeScreenId = "game";
      screens.screens = {&screen};
      // Passes null for the coin display, which the builder allows.
      BuildStoreScreens(canvas, game, nullptr, screens, popups, &themes);
    });
    ASSERT_TRUE(app.runtime().LoadSceneNow("Bare"));
    app.Frame();
    EXPECT_NE(app.Find("Canvas/GameScreen/StoreButtons/SettingsButton"), nullptr);
    EXPECT_EQ(app.Find("Canvas/GameScreen/StoreButtons/ThemesButton") != nullptr, c.button);
    // The game screen is child 0, so the theme screen comes right after it. It is built even with
    // themes off; only the button leading to it is left out.
    EXPECT_EQ(app.Find("Canvas/ThemeScreen")->SiblingIndex(), 1);
  }
}

}  // namespace
}  // namespace Tavolin::Tilefind
