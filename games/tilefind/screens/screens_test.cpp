// The game screen's pieces in a small scene of their own, built by the same builders the word-grid
// scene uses, around a game manager with two short packs; the player's and the level's events go
// through the manager and the frames between them.
#include <gtest/gtest.h>

#include <any>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/settings_store.h"
#include "engine/testing/test_app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/slider.h"
#include "engine/platform/audio.h"
#include "games/common/game_assets.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/save/save_manager.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tavolin/ui/progress_ring_block.h"
#include "games/tavolin/ui/ui_animation.h"
#include "games/tilefind/progress/game_manager.h"
#include "games/tilefind/screens/coin_animation_manager.h"
#include "games/tilefind/screens/extra_words_button.h"
#include "games/tilefind/screens/extra_words_popup.h"
#include "games/tilefind/screens/hint_button.h"
#include "games/tilefind/screens/level_complete_handler.h"
#include "games/tilefind/screens/not_enough_coins_popup.h"
#include "games/tilefind/screens/screen_builders.h"

namespace Tavolin::Tilefind {
namespace {

using engine::SceneObject;

// The manager with the level controller's hint actions always applying.
class HintingGameManager : public engine::ComponentOf<HintingGameManager, GameManager> {
 public:
  static constexpr const char* kTypeName = "HintingGameManager";
  // Ids of the hints that got as far as ApplyHint, in order and with repeats kept, so a test can
  // tell a hint that was used from one that was refused for want of coins.
  std::vector<std::string> applied;

 protected:
  // Returning true reports the hint as applied, so what a click does in these tests depends on
  // stock and coins alone, not on the state of a board.
  bool ApplyHint(const std::string& hintId) override {
    applied.push_back(hintId);
    return true;
  }
};

// The texts are written here as UTF-8 and converted, because a TextAsset holds UTF-16.
std::shared_ptr<const TextAsset> Asset(const std::string& name, const std::string& utf8) {
  return std::make_shared<TextAsset>(TextAsset{name, engine::ToUtf16(utf8)});
}

struct Scenario {
  int32_t startingCoins = 100;
  int32_t amountPerCoin = 10;
  int32_t extraWordsAmount = 10;
  // Each entry is id, stock, price. With 100 starting coins this gives one hint in stock, one that
  // must be bought and can be, and one whose price of 500 is out of reach.
  std::vector<HintInfo> hints = {{"letter", 2, 10}, {"tile", 0, 20}, {"shuffle", 0, 500}};
  // Kept apart from `hints` so that a test can build a button for an id that has no hint info.
  std::vector<std::string> hintButtons = {"letter", "tile", "shuffle"};
};

class ScreensTest : public ::testing::Test {
 protected:
  // Each test calls this first: it registers the scene, loads it and only then sets `manager` and
  // `coins`, which are null until that point. Options that shape the scene have to come in through
  // `setup`, since the pieces and the manager are made during the load.
  void Start(Scenario setup = {}) {
    GameAssets::Register();
    engine::Runtime& rt = app.runtime();
    rt.SetRandomSeed(20261223);  // the same bursts and flight times every run
    auto& ads = MobileAdsSettings::Of(rt);
    ads.adsEnabled = false;
    ads.consentSetting = ConsentSetting::NotRequired;
    // `setup` is captured by value, so the scene builder holds its own copy and does not depend on
    // the parameter of Start.
    rt.scenes().Register("Screens", [this, setup](engine::Runtime&, SceneObject& root) {
      SceneObject& canvas = root.AddChild("Canvas");
      canvas.AddComponent<engine::Canvas>();
      canvas.rect().Stretch();
      canvas.AddComponent<SaveManager>();
      auto& sounds = canvas.AddComponent<SoundManager>();
      sounds.soundInfos = {NamedSound("coins-awarded"), NamedSound("coin"), NamedSound("hint_used")};

      SceneObject& game = canvas.AddChild("Game");
      game.rect().Stretch();
      // The layer sits beside Game rather than under it. Switching Game off therefore leaves the
      // layer on, and coins in flight there have to be taken back by the display itself.
      SceneObject& layer = canvas.AddChild("FlyingCoins");
      layer.rect().Stretch();
      // Built before the coin display, which needs this button's root as the place where
      // extra-word reward coins start.
      ExtraWordsButtonParts extra = BuildExtraWordsButton(game);
      extra.root->rect().anchoredPosition = {-400, -700};
      CoinDisplay coins = BuildCoinDisplay(game, layer, extra.root);
      coins.root->rect().anchoredPosition = {350, 860};
      coins.manager->amountPerCoin = setup.amountPerCoin;
      float x = -250;
      for (const std::string& id : setup.hintButtons) {
        HintButtonParts hint = BuildHintButton(game, id, id);
        hint.root->rect().anchoredPosition = {x, -820};
        x += 250;
      }
      // Parented to the canvas and added after Game, so that it covers the hint buttons and can
      // take their presses while shown.
      LevelCompleteOverlay overlay = BuildLevelCompleteOverlay(canvas);
      nextClicks = 0;
      overlay.nextButton->onClick.AddListener([this] { ++nextClicks; });

      auto& popups = canvas.AddComponent<PopupManager>();
      ExtraWordsPopupParts extraPopup = BuildExtraWordsPopup(canvas);
      NotEnoughCoinsPopupParts coinsPopup = BuildNotEnoughCoinsPopup(canvas);
      // The ids given here are the names the popups are opened by; each must be paired with its
      // own popup component.
      popups.popupInfos.push_back({"extra_words", extraPopup.popup});
      popups.popupInfos.push_back({"not_enough_coins", coinsPopup.popup});

      SceneObject& holder = canvas.AddChild("GameManager");
      auto& m = holder.AddComponent<HintingGameManager>();
      m.startingCoins = setup.startingCoins;
      m.packCompleteReward = 50;
      // The meter is full at this many letters, 10 by default, and filling it pays the 25 coins
      // set on the next line.
      m.extraWordsAmount = setup.extraWordsAmount;
      m.extraWordsReward = 25;
      m.extraWordsFile = Asset("extra_words", "一二\n三四五\n");
      m.hintInfos = setup.hints;
      int level = 0;
      // Two packs, of three levels and two. `level` is not reset between them, so the assets run
      // level_1 to level_3 and then level_4 and level_5.
      for (int size : {3, 2}) {
        PackInfo pack;
        pack.displayName = engine::ToUtf16("pack");
        for (int i = 0; i < size; ++i)
          pack.levelFiles.push_back(Asset("level_" + std::to_string(++level), "提示\n天地\n日月\n"));
        m.packInfos.push_back(std::move(pack));
      }
    });
    ASSERT_TRUE(rt.LoadSceneNow("Screens"));
    // The cast holds because the scene adds a HintingGameManager and no other manager.
    manager = static_cast<HintingGameManager*>(GameManager::Instance(rt));
    coins = CoinAnimationManager::Instance(rt);
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(coins, nullptr);
    // Two frames pass before the test body, so the first checks see pieces that have already been
    // through an update.
    app.Frames(2);
  }

  engine::Runtime& runtime() { return app.runtime(); }
  // A wrong path yields "<missing>", which fails the comparison in the test instead of stopping
  // the run.
  std::string Text(const std::string& path) { return app.LabelText(path).value_or("<missing>"); }
  // A path that finds nothing also reads as inactive, so a false result does not by itself show
  // that the object exists.
  bool Active(const std::string& path) { return app.ActiveInHierarchy(path).value_or(false); }
  template <typename T>
  T& Get(const std::string& path) {
    SceneObject* o = app.Find(path);
    // The ASSERT macros need a function returning void, so this only records the path that failed.
    // The object and its component must both exist, as the result is dereferenced.
    EXPECT_NE(o, nullptr) << path;
    return *o->GetComponent<T>();
  }
  LevelCompleteHandler& Overlay() { return Get<LevelCompleteHandler>("Canvas/LevelComplete"); }
  float OverlayAlpha() { return Get<engine::GroupFader>("Canvas/LevelComplete").alpha; }
  float BarValue() { return Get<engine::Slider>("Canvas/LevelComplete/Panel/RewardProgress").value(); }
  float Ring() { return Get<ProgressRingBlock>("Canvas/Game/ExtraWordsButton/ProgressRing").Progress(); }
  // Coins now flying: switched-on copies in the flying layer.
  int FlyingCoins() {
    int n = 0;
    // Coins that are switched off are not in flight, so counting children alone would give too
    // many.
    for (const auto& c : app.Find("Canvas/FlyingCoins")->children())
      if (c->activeSelf()) ++n;
    return n;
  }
  // Completes level n as the level controller does: the manager records it, the overlay shows.
  void CompleteLevel(int32_t packIndex, int32_t levelIndex) {
    manager->StartLevel(packIndex, levelIndex);
    app.Frame();
    // The number is read from the active level instead of being worked out from the two indexes,
    // so the manager and the overlay are told about the same level. It is there to read only after
    // StartLevel.
    const int32_t n = manager->ActiveLevelData()->LevelNumber();
    manager->LevelCompleted(n);
    Overlay().ShowLevelComplete(n);
  }
  // Short frames for `seconds`; every change of the coin text on the way (coins landing close
  // together still land in frames of their own).
  std::vector<std::string> CoinTextsWhile(float seconds) {
    std::vector<std::string> seen;
    // Two seconds become 1200 steps of 1/600 s. At ordinary frame length two coins could land in
    // one step and a value in between would never be seen.
    for (int i = 0; i < static_cast<int>(seconds * 600); ++i) {
      app.Step(1.0f / 600);
      const std::string now = Text("Canvas/Game/CoinDisplay/CoinsText");
      // Repeats in a row are dropped. The first entry is the text after the first step, which is
      // the old balance as long as no coin has landed yet.
      if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    return seen;
  }

  engine::testing::TestApp app;
  HintingGameManager* manager = nullptr;
  CoinAnimationManager* coins = nullptr;
  int nextClicks = 0;
  // A member of the fixture, so it is already capturing when Start loads the scene and the pieces
  // log their set-up errors.
  engine::LogCapture log;
};

// --- The coin display ------------------------------------------------------------------------

TEST_F(ScreensTest, ARewardOfTwentyFiveAtTenACoinFliesThreeCoinsAndCountsUpToTheExactBalance) {
  Start();
  EXPECT_EQ(Text("Canvas/Game/CoinDisplay/CoinsText"), "100");
  SceneObject* source = app.Find("Canvas/LevelComplete/Panel/RewardProgress/CoinContainer/CoinMarker");
  manager->AddCoinsAnimate(25, source->rect(), 0.2f);
  // The manager's balance takes the whole reward at once; only the counter lags behind until the
  // coins land.
  EXPECT_EQ(manager->NumCoins(), 125);
  // 25 at 10 a coin rounds up to three coins: two worth 10 and a last one worth the remaining 5.
  // That is why the counter goes 110, 120, 125 and does not overshoot to 130.
  EXPECT_EQ(coins->NumCoinsAnimating(), 3);
  EXPECT_EQ(FlyingCoins(), 3);
  // The counter waits for the coins: the burst, the delay and the flight (about a second).
  EXPECT_EQ(CoinTextsWhile(2.0f), (std::vector<std::string>{"100", "110", "120", "125"}));
  EXPECT_EQ(coins->NumCoinsAnimating(), 0);
  EXPECT_EQ(FlyingCoins(), 0) << "every coin went back to the pool";
  // The pool was made with one coin ready, in its own container under the display.
  SceneObject* container = app.Find("Canvas/Game/CoinDisplay/pool_container");
  ASSERT_NE(container, nullptr);
  EXPECT_FALSE(container->activeSelf());
  EXPECT_EQ(container->children().size(), 3u) << "three coins made for three in flight, all returned";
}

TEST_F(ScreensTest, CoinsLandOnTheCounterAndTheSoundsPlayAfterTheDelay) {
  Start();
  SceneObject* source = app.Find("Canvas/Game/ExtraWordsButton");
  auto* sounds = SoundManager::Instance(runtime());
  // True only while a sound with this id is really playing. The audio source is checked for null
  // first, since an entry may no longer have one.
  auto played = [&](const std::string& id) {
    for (const PlayingSound& s : sounds->playingSounds())
      if (s.soundInfo.id == id && s.audioSource.get() && s.audioSource->IsPlaying()) return true;
    return false;
  };
  coins->AnimateCoins(100, 110, source->rect(), 0, 0.5f);
  app.RunFor(0.3f);
  EXPECT_FALSE(played("coins-awarded")) << "waits for the start delay";
  bool awarded = false, coin = false, checkedFlight = false;
  SceneObject* icon = app.Find("Canvas/Game/CoinDisplay/CoinIcon");
  // 90 frames are about 1.5 s, enough for the rest of the start delay, the burst and the flight.
  // The sounds are sampled on each frame because a short one may have ended by the last.
  for (int i = 0; i < 90; ++i) {
    app.Frame();
    awarded = awarded || played("coins-awarded");
    coin = coin || played("coin");
    // When the flight starts, its moves end over the counter's coin, at its size.
    for (const auto& c : app.Find("Canvas/FlyingCoins")->children()) {
      UIAnimation* x = UIAnimation::GetAnimation(*c, UIAnimation::Type::PositionX);
      UIAnimation* w = UIAnimation::GetAnimation(*c, UIAnimation::Type::Width);
      UIAnimation* y = UIAnimation::GetAnimation(*c, UIAnimation::Type::PositionY);
      // A coin counts as flying to the counter once it has moves for x, y and width together. Only
      // the first such coin and frame is checked.
      if (!c->activeSelf() || !x || !y || !w || checkedFlight) continue;
      checkedFlight = true;
      EXPECT_EQ(x->style, UIAnimation::Style::EaseIn);
      EXPECT_FLOAT_EQ(w->toValue, icon->rect().size().x);
      // The end values are positions within the flying layer, while the icon lies under the
      // counter, so the two cannot be compared directly. The coin is put at its end for a moment,
      // both centres are read in world space, and the coin is put back so its flight goes on
      // undisturbed.
      const engine::Vec2 was = c->rect().anchoredPosition;
      c->rect().anchoredPosition = {x->toValue, y->toValue};
      const engine::Vec2 end = c->rect().WorldRect().center(), target = icon->rect().WorldRect().center();
      c->rect().anchoredPosition = was;
      EXPECT_NEAR(end.x, target.x, 0.5f);
      EXPECT_NEAR(end.y, target.y, 0.5f);
    }
  }
  EXPECT_TRUE(checkedFlight);
  EXPECT_TRUE(awarded);
  EXPECT_TRUE(coin);
}

TEST_F(ScreensTest, NoCoinValueOrAFallingBalanceSettlesTheCounterAtOnce) {
  struct Case {
    const char* what;
    int32_t amountPerCoin;
    int32_t from, to;
  };
  Start();
  for (const Case& c : {Case{"no coin value", 0, 100, 130}, Case{"balance falls", 10, 100, 70},
                        Case{"balance stays", 10, 100, 100}}) {
    SCOPED_TRACE(c.what);
    // Set for each case, since the 0 of the first case would otherwise carry over and the falling
    // and unchanged balances would never be tried with a valid coin value.
    coins->amountPerCoin = c.amountPerCoin;
    coins->AnimateCoins(c.from, c.to, app.Find("Canvas/Game/ExtraWordsButton")->rect(), 100, 0);
    EXPECT_EQ(coins->NumCoinsAnimating(), 0);
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_EQ(Text("Canvas/Game/CoinDisplay/CoinsText"), std::to_string(c.to));
    // Longer than a normal flight, to show that nothing lands late and moves the counter again.
    app.RunFor(2);
    EXPECT_EQ(Text("Canvas/Game/CoinDisplay/CoinsText"), std::to_string(c.to));
  }
}

TEST_F(ScreensTest, ASpendingWhileCoinsFlyStillEndsOnTheBalance) {
  Start();
  manager->AddCoinsAnimate(30, app.Find("Canvas/Game/ExtraWordsButton")->rect(), 0);
  app.RunFor(0.1f);
  // A theme bought while the coins fly: 50 coins go, the counter does not wait for them.
  coins->AnimateCoins(manager->NumCoins(), manager->NumCoins() - 50, app.Find("Canvas/Game/ExtraWordsButton")->rect(), 0, 0);
  // The balance is still 130 before this line, so the call above counted from 130 to 80. The three
  // coins in flight land afterwards, and none of them may leave the counter above the 80 that is
  // left.
  manager->AddCoins(-50, false);
  EXPECT_EQ(coins->NumCoinsAnimating(), 3);
  app.RunFor(2);
  EXPECT_EQ(coins->NumCoinsAnimating(), 0);
  EXPECT_EQ(Text("Canvas/Game/CoinDisplay/CoinsText"), "80");
}

TEST_F(ScreensTest, AHugeRewardFliesABoundedHandfulAndStillEndsOnTheBalance) {
  Start();
  manager->AddCoinsAnimate(1'000'000, app.Find("Canvas/Game/ExtraWordsButton")->rect(), 0);
  // At 10 a coin this reward would need 100,000 coins. The cap keeps the number small, so the
  // coins that do fly have to share the whole million between them.
  EXPECT_LE(coins->NumCoinsAnimating(), CoinAnimationManager::kMaxCoinsPerAnimation);
  EXPECT_GT(coins->NumCoinsAnimating(), 0);
  const std::vector<std::string> seen = CoinTextsWhile(2);
  EXPECT_EQ(seen.back(), "1000100");
  // Compared as numbers, because as text "1000100" would sort before "200". The strict order also
  // shows that no landing takes the counter back.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(std::stoll(seen[i - 1]), std::stoll(seen[i])) << "counts up";
  EXPECT_EQ(coins->NumCoinsAnimating(), 0);
}

TEST_F(ScreensTest, ACounterSwitchedOffWhileCoinsFlySettlesOnTheBalance) {
  Start();
  manager->AddCoinsAnimate(40, app.Find("Canvas/Game/ExtraWordsButton")->rect(), 0);
  app.RunFor(0.2f);
  // The coin display is under Game, so this switches it off in mid-flight. A frame passes in each
  // state before the checks.
  app.Find("Canvas/Game")->SetActive(false);
  app.Frame();
  app.Find("Canvas/Game")->SetActive(true);
  app.Frame();
  EXPECT_EQ(coins->NumCoinsAnimating(), 0);
  EXPECT_EQ(FlyingCoins(), 0);
  // The full 100 + 40, although the coins never reached the counter: an interrupted flight must
  // not lose part of the reward from the display.
  EXPECT_EQ(Text("Canvas/Game/CoinDisplay/CoinsText"), "140");
  // And the next reward flies as usual.
  manager->AddCoinsAnimate(20, app.Find("Canvas/Game/ExtraWordsButton")->rect(), 0);
  EXPECT_EQ(CoinTextsWhile(2), (std::vector<std::string>{"140", "150", "160"}));
}

// --- The progress ring -----------------------------------------------------------------------

TEST_F(ScreensTest, TheRingsHalvesTurnInOneAfterTheOther) {
  Start();
  auto& ring = Get<ProgressRingBlock>("Canvas/Game/ExtraWordsButton/ProgressRing");
  SceneObject* first = ring.firstHalf.get();
  SceneObject* second = ring.secondHalf.get();
  // SetProgress may turn only the `rotation` angle; the check after the loop finds this 10
  // unchanged.
  first->rect().rotationX = 10;  // other angles are kept
  struct Case {
    float p, first, second;
  };
  // Each half turns from 180 to 0 degrees over its own half of the range: 0.25 gives 180 - 0.25 x
  // 360 = 90 on the first, and 0.75 gives 180 - 0.25 x 360 = 90 on the second with the first
  // already at 0. Values outside 0 to 1 are clamped, and -1 straight after 1 shows that the ring
  // also runs backwards.
  for (const Case& c : {Case{0, 180, 180}, Case{0.25f, 90, 180}, Case{0.5f, 0, 180}, Case{0.75f, 0, 90}, Case{1, 0, 0},
                        Case{-1, 180, 180}, Case{2, 0, 0}}) {
    ring.SetProgress(c.p);
    EXPECT_FLOAT_EQ(first->rect().rotation, c.first) << c.p;
    EXPECT_FLOAT_EQ(second->rect().rotation, c.second) << c.p;
  }
  EXPECT_FLOAT_EQ(first->rect().rotationX, 10);
}

TEST_F(ScreensTest, ACopiedButtonTurnsItsOwnRingAndStartsEmpty) {
  Start();
  SceneObject& original = *app.Find("Canvas/Game/ExtraWordsButton");
  auto& ring = *original.GetComponentInChildren<ProgressRingBlock>();
  // Three quarters leaves the original's halves at 0 and 90 degrees, the values looked for again
  // after the copy's ring has been moved.
  ring.SetProgress(0.75f);
  SceneObject& copy = runtime().Copy(original, app.Find("Canvas/Game"));
  auto& copied = *copy.GetComponentInChildren<ProgressRingBlock>();
  EXPECT_FLOAT_EQ(copied.Progress(), 0) << "a copy keeps the pieces, not the progress";
  ASSERT_NE(copied.firstHalf.get(), nullptr);
  EXPECT_NE(copied.firstHalf.get(), ring.firstHalf.get());
  // References between objects inside the copied button must point into the copy. If they still
  // led to the original, moving one ring would turn the other.
  EXPECT_TRUE(copied.firstHalf->IsDescendantOf(copy));
  EXPECT_EQ(copy.GetComponent<ExtraWordsButton>()->progressRing.get(), &copied);
  copied.SetProgress(0.25f);
  EXPECT_FLOAT_EQ(ring.firstHalf->rect().rotation, 0) << "the original is left as it was";
  EXPECT_FLOAT_EQ(ring.secondHalf->rect().rotation, 90);
  EXPECT_FLOAT_EQ(copied.firstHalf->rect().rotation, 90);
}

// --- The extra-words button and popup ------------------------------------------------------

TEST_F(ScreensTest, AnExtraWordThatFillsTheMeterRunsTheRingToFullThenDownToTheRemainder) {
  Start();
  manager->StartLevel(0, 0);
  app.Frame();
  auto& button = Get<ExtraWordsButton>("Canvas/Game/ExtraWordsButton");
  EXPECT_FLOAT_EQ(Ring(), 0);
  // Each character counts as one letter, so this word brings the meter to 5 of 10. The 0.6 s that
  // follow outlast the ring's single stage of 0.5 s.
  manager->ExtraWordFound(u"天地人和合");  // 5 of 10
  app.RunFor(0.6f);
  EXPECT_FALSE(button.IsAnimating());
  EXPECT_NEAR(Ring(), 0.5f, 1e-4);

  // 5 + 7 = 12 letters: 10 fill the meter and 2 stay. The ring first rises from 0.5 to 1, then
  // falls from 1 to 0.2, each stage taking about half a second.
  manager->ExtraWordFound(u"一二三四五六七");  // 12 of 10: pays, 2 left
  EXPECT_EQ(manager->NumExtraWordLettersFound(), 2);
  float highest = 0;
  bool sawRise = false;
  for (int i = 0; i < 30; ++i) {  // 0.5 s: the first stage
    app.Frame();
    highest = std::max(highest, Ring());
    sawRise = sawRise || (Ring() > 0.5f && Ring() < 1);
  }
  EXPECT_TRUE(sawRise);
  EXPECT_FLOAT_EQ(highest, 1);
  EXPECT_TRUE(button.IsAnimating()) << "the second stage starts at once";
  // The second stage starts from a full ring, not from the 0.5 before the word.
  EXPECT_FLOAT_EQ(button.PrevPercent(), 1);
  app.RunFor(0.6f);
  EXPECT_FALSE(button.IsAnimating());
  EXPECT_NEAR(Ring(), 0.2f, 1e-4);
}

TEST_F(ScreensTest, TheButtonPulsesFromItsScaleAndComesBack) {
  Start();
  SceneObject& button = *app.Find("Canvas/Game/ExtraWordsButton");
  // A scale other than 1 shows that the pulse multiplies the button's own scale: the peak is 0.8 x
  // 1.15 = 0.92, and the button returns to 0.8. The 60 frames last longer than the 0.6 s of the
  // two beats.
  button.rect().localScale = {0.8f, 0.8f, 1};
  Get<ExtraWordsButton>("Canvas/Game/ExtraWordsButton").Pulse();  // 2 beats of 0.3 s to 1.15 times
  float largest = 0;
  for (int i = 0; i < 60; ++i) {
    app.Frame();
    largest = std::max(largest, button.rect().localScale.x);
  }
  EXPECT_NEAR(largest, 0.8f * 1.15f, 1e-3);
  EXPECT_NEAR(button.rect().localScale.x, 0.8f, 1e-4);
}

TEST_F(ScreensTest, TheExtraWordsPopupListsTheFoundWordsInOrder) {
  Start();
  manager->StartLevel(0, 0);
  app.Frame();
  manager->ShowExtraWords();
  app.RunFor(0.5f);
  EXPECT_TRUE(Active("Canvas/ExtraWordsPopup"));
  EXPECT_TRUE(Active("Canvas/ExtraWordsPopup/Container/NoWords"));
  EXPECT_EQ(Text("Canvas/ExtraWordsPopup/Container/ProgressSlider/Reward/RewardAmountText"), "x25");

  app.Tap("Canvas/ExtraWordsPopup/Container/CloseButton");
  // Closing takes time, so the popup is checked for being inactive only after it has had time to
  // finish.
  app.RunFor(0.5f);
  EXPECT_FALSE(Active("Canvas/ExtraWordsPopup"));

  // Found in an order unlike the sorted one, and 2 + 3 + 2 = 7 letters, which puts the slider at
  // 0.7 without filling the meter and starting it again.
  for (const char16_t* w : {u"日月", u"三四五", u"一二"}) manager->ExtraWordFound(w);
  manager->ShowExtraWords();
  app.RunFor(0.5f);
  EXPECT_FALSE(Active("Canvas/ExtraWordsPopup/Container/NoWords"));
  EXPECT_NEAR(Get<engine::Slider>("Canvas/ExtraWordsPopup/Container/ProgressSlider").value(), 0.7f, 1e-5);
  std::vector<std::string> shown;
  for (const auto& c : app.Find("Canvas/ExtraWordsPopup/Container/WordsList/Viewport/Content")->children())
    if (c->activeSelf()) shown.push_back(c->GetComponent<engine::Label>()->TextUtf8());
  std::vector<std::string> sorted = {"一二", "三四五", "日月"};
  // The expected order is by UTF-16 code unit, not by stroke or reading: 一 is 4E00, 三 is 4E09 and
  // 日 is 65E5.
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return engine::ToUtf16(a) < engine::ToUtf16(b);
  });
  EXPECT_EQ(shown, sorted);
  app.Tap("Canvas/ExtraWordsPopup/Container/CloseButton");
  app.RunFor(0.5f);
  // Shown again: the labels are reused, not added to.
  manager->ShowExtraWords();
  app.RunFor(0.5f);
  int active = 0;
  for (const auto& c : app.Find("Canvas/ExtraWordsPopup/Container/WordsList/Viewport/Content")->children())
    active += c->activeSelf() ? 1 : 0;
  EXPECT_EQ(active, 3);
}

// --- Hint buttons --------------------------------------------------------------------------

TEST_F(ScreensTest, HintButtonsShowTheirStockOrTheirPriceAndFollowTheStock) {
  Start();
  struct Case {
    const char* id;
    bool cost, amount;
    const char* amountText;
  };
  for (const Case& c : {Case{"letter", false, true, "2"}, Case{"tile", true, false, "0"}}) {
    const std::string base = std::string("Canvas/Game/HintButton_") + c.id;
    EXPECT_EQ(Active(base + "/Cost"), c.cost) << c.id;
    EXPECT_EQ(Active(base + "/Amount"), c.amount) << c.id;
    // The stock text is kept up to date even while its block is hidden, hence the "0" for the tile
    // hint.
    EXPECT_EQ(Text(base + "/Amount/AmountText"), c.amountText) << c.id;
  }
  EXPECT_EQ(Text("Canvas/Game/HintButton_tile/Cost/CostText"), "20");

  // Two letter hints used by clicks: the badge counts down, then the price shows.
  for (const char* expected : {"1", "0"}) {
    // The stock of two covers both taps. When it reaches 0 the button swaps its stock block for
    // the price block.
    app.Tap("Canvas/Game/HintButton_letter");
    EXPECT_EQ(Text("Canvas/Game/HintButton_letter/Amount/AmountText"), expected);
  }
  EXPECT_EQ(manager->applied, (std::vector<std::string>{"letter", "letter"}));
  EXPECT_TRUE(Active("Canvas/Game/HintButton_letter/Cost"));
  EXPECT_FALSE(Active("Canvas/Game/HintButton_letter/Amount"));
  EXPECT_EQ(Text("Canvas/Game/HintButton_letter/Cost/CostText"), "10");

  // A gift of tile hints updates only the tile button.
  manager->AddHint("tile", 3);
  EXPECT_TRUE(Active("Canvas/Game/HintButton_tile/Amount"));
  EXPECT_EQ(Text("Canvas/Game/HintButton_tile/Amount/AmountText"), "3");
  EXPECT_TRUE(Active("Canvas/Game/HintButton_letter/Cost"));
}

TEST_F(ScreensTest, AHintButtonWithAnUnknownIdLogsAndStaysUnset) {
  // Only the buttons differ from the defaults; "magic" has no entry in `hints`. The button is
  // still built, but with neither block shown, and its neighbour must work as usual.
  Start({.hintButtons = {"letter", "magic"}});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[HintButton] There is no hint info with id: magic"));
  EXPECT_EQ(Get<HintButton>("Canvas/Game/HintButton_magic").hintInfo(), nullptr);
  EXPECT_FALSE(Active("Canvas/Game/HintButton_magic/Cost"));
  EXPECT_FALSE(Active("Canvas/Game/HintButton_magic/Amount"));
  EXPECT_NE(Get<HintButton>("Canvas/Game/HintButton_letter").hintInfo(), nullptr);
}

TEST_F(ScreensTest, AHintTooDearOpensTheNotEnoughCoinsPopupWhichItsButtonCloses) {
  Start();
  app.Tap("Canvas/Game/HintButton_shuffle");  // no stock, 500 coins, 100 held
  app.RunFor(0.5f);
  EXPECT_TRUE(Active("Canvas/NotEnoughCoinsPopup"));
  EXPECT_EQ(Text("Canvas/NotEnoughCoinsPopup/Container/Title"), "金幣不足");
  // A refused hint costs nothing and never reaches ApplyHint.
  EXPECT_EQ(manager->NumCoins(), 100);
  EXPECT_TRUE(manager->applied.empty());
  app.Tap("Canvas/NotEnoughCoinsPopup/Container/CloseButton");
  app.RunFor(0.5f);
  EXPECT_FALSE(Active("Canvas/NotEnoughCoinsPopup"));
}

// --- The level-complete overlay ------------------------------------------------------------

TEST_F(ScreensTest, ALevelInsideItsPackShowsItsPlaceOnTheBarWithoutPaying) {
  Start();
  EXPECT_FLOAT_EQ(OverlayAlpha(), 0);
  EXPECT_FALSE(Get<engine::GroupFader>("Canvas/LevelComplete").blocksInput);
  CompleteLevel(0, 0);
  EXPECT_EQ(Text("Canvas/LevelComplete/Panel/NextLevelText"), "關卡 2");
  EXPECT_TRUE(Active("Canvas/LevelComplete/Panel/RewardProgress"));
  EXPECT_EQ(Text("Canvas/LevelComplete/Panel/RewardProgress/RewardProgressText"), "1 / 3");
  EXPECT_EQ(Text("Canvas/LevelComplete/Panel/RewardProgress/CoinContainer/CoinAmountText"), "x50");
  EXPECT_FLOAT_EQ(BarValue(), 0);
  EXPECT_TRUE(Get<engine::GroupFader>("Canvas/LevelComplete").blocksInput);
  // Long enough for the fade to end, but too short for the bar to start moving.
  app.RunFor(0.35f);
  EXPECT_NEAR(OverlayAlpha(), 1, 1e-4);
  EXPECT_FLOAT_EQ(BarValue(), 0) << "the bar waits for the fade";
  app.RunFor(1);
  EXPECT_NEAR(BarValue(), 1.0f / 3, 1e-5);
  // Only the last level of a pack pays; until then the reward is merely shown beside the bar.
  EXPECT_EQ(manager->NumCoins(), 100);
  EXPECT_TRUE(Active("Canvas/LevelComplete/Panel/RewardProgress/CoinContainer"));

  app.Tap("Canvas/LevelComplete/Panel/NextButton");
  // The overlay only reports the click. It stays up until Hide is called, which takes effect at
  // once with no frame in between.
  EXPECT_EQ(nextClicks, 1);
  Overlay().Hide();
  EXPECT_FLOAT_EQ(OverlayAlpha(), 0);
  EXPECT_FALSE(Get<engine::GroupFader>("Canvas/LevelComplete").interactable);
  EXPECT_FALSE(Get<engine::GroupFader>("Canvas/LevelComplete").blocksInput);
}

TEST_F(ScreensTest, ThePacksLastLevelFillsTheBarAndPaysOnceAndAReplayShowsNeitherBarNorReward) {
  Start();
  CompleteLevel(0, 0);
  app.RunFor(1.5f);
  CompleteLevel(0, 1);
  app.RunFor(1.5f);
  CompleteLevel(0, 2);
  EXPECT_EQ(Text("Canvas/LevelComplete/Panel/RewardProgress/RewardProgressText"), "3 / 3");
  EXPECT_EQ(manager->NumCoins(), 150) << "credited at once; the counter counts up as the coins land";
  // The bar starts from the share before this level, 2 of 3, while the text beside it already says
  // 3 / 3.
  EXPECT_NEAR(BarValue(), 2.0f / 3, 1e-5);
  app.RunFor(1);
  EXPECT_FLOAT_EQ(BarValue(), 1);
  EXPECT_EQ(Text("Canvas/Game/CoinDisplay/CoinsText"), "100") << "the coins leave after the bar is full";
  // The 50 coins set as the pack reward, on top of the starting 100.
  EXPECT_EQ(CoinTextsWhile(2.5f).back(), "150");
  EXPECT_FALSE(Active("Canvas/LevelComplete/Panel/RewardProgress/CoinContainer")) << "faded out and switched off";
  Overlay().Hide();

  // Level 2 again: a replay.
  CompleteLevel(0, 1);
  EXPECT_EQ(runtime().settings().GetInt("isReplay", 0), 1);
  // The text names the level after the furthest one completed, 3, not the one after the replayed
  // level 2.
  EXPECT_EQ(Text("Canvas/LevelComplete/Panel/NextLevelText"), "關卡 4");
  EXPECT_FALSE(Active("Canvas/LevelComplete/Panel/RewardProgress"));
  app.RunFor(2);
  EXPECT_NEAR(OverlayAlpha(), 1, 1e-4);
  EXPECT_EQ(manager->NumCoins(), 150);
  Overlay().Hide();

  // The pack's last level again: nothing more is paid.
  CompleteLevel(0, 2);
  app.RunFor(3);
  EXPECT_FALSE(Active("Canvas/LevelComplete/Panel/RewardProgress"));
  EXPECT_EQ(manager->NumCoins(), 150);
  EXPECT_EQ(Text("Canvas/Game/CoinDisplay/CoinsText"), "150");

  // The next pack starts its bar from the beginning, its coins shown again.
  Overlay().Hide();
  CompleteLevel(1, 0);
  EXPECT_EQ(Text("Canvas/LevelComplete/Panel/RewardProgress/RewardProgressText"), "1 / 2");
  // Paying the first pack's reward switched this container off, so showing a new pack has to bring
  // it back.
  EXPECT_TRUE(Active("Canvas/LevelComplete/Panel/RewardProgress/CoinContainer"));
}

TEST_F(ScreensTest, TheOverlayBlocksTheBoardOnlyWhileShown) {
  Start();
  int hints = 0;
  // Counts presses that reach the button, beside the listener that uses the hint, so the result
  // does not depend on stock or coins.
  Get<engine::Button>("Canvas/Game/HintButton_letter").onClick.AddListener([&] { ++hints; });
  app.Tap("Canvas/Game/HintButton_letter");
  EXPECT_EQ(hints, 1) << "the hidden overlay lets the press through";
  CompleteLevel(0, 0);
  app.RunFor(1);
  app.Tap("Canvas/Game/HintButton_letter");
  EXPECT_EQ(hints, 1) << "the shown overlay takes the press";
}

}  // namespace
}  // namespace Tavolin::Tilefind
