// What the word-grid game tells the learner's notebook, and where a found word opens its glossary
// entry: a level of two words (銀行 and 東西) on a board put in place and an extra word 西行, with a
// glossary that knows all three or all but 東西, played through the scene "tilefind" as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/platform/input.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"
#include "engine/ui/button.h"
#include "games/learner/learner.h"
#include "games/learner/speech.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tavolin/screen/screen_manager.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tilefind/game/game_controller.h"
#include "games/tilefind/grid/grid_handler.h"
#include "games/tilefind/progress/game_manager.h"
#include "games/tilefind/scene/tilefind_scene.h"
#include "games/tilefind/wordlist/word_list_handler.h"

namespace Tavolin::Tilefind {
namespace {
namespace fs = std::filesystem;
using Cell = std::array<int32_t, 2>;

const std::u16string kBank = u"銀行";   // level words
const std::u16string kThing = u"東西";
const std::u16string kWest = u"西行";   // an extra word

const std::string kGlossary =
    "銀行\t銀行\t詞語\tyin2 hang2\tㄧㄣˊ ㄏㄤˊ\t存錢、借錢和辦理匯款的地方。\t\twordgrid\n"
    "西行\t西行\t詞語\txi1 xing2\tㄒㄧ ㄒㄧㄥˊ\t往西方走。\t\twordgrid\n";
const std::string kThingEntry = "東西\t東西\t詞語\tdong1 xi5\tㄉㄨㄥ ˙ㄒㄧ\t泛指各種物品。\t\twordgrid\n";

// Rows given top row first; 東西 above 銀行, so 西行 reads down the second column.
BoardData TwoWordBoard() {
  BoardData b;
  b.rows = 2;
  b.cols = 2;
  b.board = {{u'銀', u'行'}, {u'東', u'西'}};
  return b;
}

template <typename Done>
void WaitFor(engine::testing::TestApp& app, Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < until) {
    app.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class TilefindLearner : public ::testing::Test {
 protected:
  void SetUp() override {
    // The runtime's content: the shipped settings and the test glossary.
    const fs::path content = contentDir.path() / "content";
    fs::create_directories(content);
    fs::copy(engine::DefaultContentDir() / "settings", content / "settings", fs::copy_options::recursive);
    Write(content / "glossary" / "glossary.tsv", kGlossary + (GlossaryKnowsThing() ? kThingEntry : ""));
    // The game's content: the scene tests' packs, with a first level of its own.
    const fs::path game = contentDir.path() / "game";
    fs::copy(fs::path(IDIOM_TEST_DATA_DIR) / "testdata", game, fs::copy_options::recursive);
    Write(game / "tilefind" / "pack_a" / "level_01.txt", "銀行與東西\n銀行\n東西\n");
    Write(game / "tilefind" / "extra_words.txt", "西行\n");

    engine::HeadlessOptions o;
    o.dataDir = dataDir.path();
    o.contentDir = content;
    app = std::make_unique<engine::testing::TestApp>(o);
    app->runtime().SetRandomSeed(7);
    auto& ads = MobileAdsSettings::Of(app->runtime());
    ads.adsEnabled = false;
    ads.consentSetting = ConsentSetting::NotRequired;
    TilefindSceneOptions options;
    options.contentRoot = game;
    RegisterTilefindScene(app->runtime(), options);
    ASSERT_TRUE(app->runtime().LoadSceneNow(kSceneName));
    app->Frame();
    app->Tap("Canvas/MainScreen/SafeArea/PlayButton");
    Settle();
    ASSERT_EQ(controller().ActiveLevelData()->Words(), (std::vector<engine::Text>{kBank, kThing}));
    record().boardData = TwoWordBoard();
    controller().SetupGame(controller().ActiveLevelData(), controller().ActiveLevelSaveData());
    Settle();
  }

  virtual bool GlossaryKnowsThing() const { return true; }
  engine::Runtime& rt() { return app->runtime(); }
  GameController& controller() { return *rt().FindComponent<GameController>(); }
  GameManager& manager() { return *rt().FindComponent<GameManager>(); }
  GridHandler& grid() { return *rt().FindComponent<GridHandler>(); }
  WordListHandler& words() { return *rt().FindComponent<WordListHandler>(); }
  LevelSaveData& record() { return *controller().ActiveLevelSaveData(); }

  void Settle() {
    WaitFor(*app, [this] { return !controller().BoardRequestPending() && grid().numTilesMoving() == 0; });
    app->RunFor(0.6f);
  }
  engine::Vec2 TileCentre(Cell cell) {
    const GridCell& c = grid().grid()[static_cast<size_t>(cell[0])][static_cast<size_t>(cell[1])];
    EXPECT_TRUE(c.letterTile);
    return c.letterTile ? c.letterTile->object().rect().ScreenRect().center() : engine::Vec2{};
  }
  void Trace(Cell from, Cell to) {
    auto& input = app->input();
    engine::testing::PointerAt(input, TileCentre(from), true);
    app->Frame();
    engine::testing::PointerAt(input, TileCentre(to), true);
    app->Frame();
    engine::testing::PointerAt(input, TileCentre(to), false);
    app->Frame();
    Settle();
  }
  // Cells of the level words on the board as set up (銀行 along the bottom, 東西 above it).
  void FindBank() { Trace({0, 0}, {0, 1}); }
  void FindThing() {
    // Once 銀行 is gone, 東西 lies along the bottom row.
    const bool fell = record().foundLevelWords.count(kBank) > 0;
    Trace({fell ? 0 : 1, 0}, {fell ? 0 : 1, 1});
  }
  // Taps the first slot of `word` in the word list.
  void TapListWord(const std::u16string& word) {
    const std::vector<LetterTile*> slots = words().GetLetterTiles(word);
    ASSERT_FALSE(slots.empty());
    app->TapAt(slots.front()->object().rect().ScreenRect().center());
    app->Frame();
  }
  std::string OverlayWord(int i) { return "Canvas/LevelComplete/Panel/Words/WordButton[" + std::to_string(i) + "]"; }

  engine::testing::TempDataDir dataDir, contentDir;
  std::unique_ptr<engine::testing::TestApp> app;
};

TEST_F(TilefindLearner, AFoundLevelWordIsMetWithoutAMistake) {
  FindBank();
  ASSERT_TRUE(record().foundLevelWords.count(kBank));
  EXPECT_TRUE(Learner::IsMet(rt(), kBank));
  EXPECT_FALSE(Learner::IsQueued(rt(), kBank));
  EXPECT_FALSE(Learner::IsMet(rt(), kThing)) << "not found yet";
}

TEST_F(TilefindLearner, AnExtraWordTheGlossaryKnowsIsMet) {
  Trace({1, 1}, {0, 1});  // 西行, down the second column
  ASSERT_TRUE(record().foundExtraWords.count(kWest));
  EXPECT_TRUE(Learner::IsMet(rt(), kWest));
}

// A word a hint touched is a mistake, noted when the word is found.
struct HintCase {
  const char* name;
  const char* button;
};
class TilefindHintMistake : public TilefindLearner, public ::testing::WithParamInterface<HintCase> {};

TEST_P(TilefindHintMistake, QueuesTheHintedWordWhenItIsFound) {
  manager().AddCoins(500);
  app->Tap(std::string("Canvas/GameScreen/SafeArea/HintBar/") + GetParam().button);
  app->RunFor(0.6f);
  const auto& hints = std::string(GetParam().button) == "LetterHintButton" ? record().letterHints : record().tileHints;
  ASSERT_EQ(hints.size(), 1u) << "the hint went to one word";
  const std::u16string hinted = hints.begin()->first;
  const std::u16string other = hinted == kBank ? kThing : kBank;
  EXPECT_FALSE(Learner::IsQueued(rt(), hinted)) << "noted as it is found, not before";
  if (hinted == kBank) FindBank();
  else FindThing();
  EXPECT_TRUE(Learner::IsQueued(rt(), hinted));
  EXPECT_TRUE(Learner::IsMet(rt(), hinted));
  if (other == kBank) FindBank();
  else FindThing();
  EXPECT_TRUE(Learner::IsMet(rt(), other));
  EXPECT_FALSE(Learner::IsQueued(rt(), other)) << "found without a hint";
}

INSTANTIATE_TEST_SUITE_P(Hints, TilefindHintMistake,
                         ::testing::Values(HintCase{"Letter", "LetterHintButton"}, HintCase{"Tile", "TileHintButton"}),
                         [](const ::testing::TestParamInfo<HintCase>& param) { return std::string(param.param.name); });

TEST_F(TilefindLearner, AFoundWordInTheListOpensItsEntryAndAWordStillToFindDoesNot) {
  TapListWord(kBank);
  EXPECT_TRUE(Learner::OpenEntryCardText(rt()).empty()) << "not found yet: the card would give it away";
  FindBank();
  TapListWord(kBank);
  EXPECT_EQ(Learner::OpenEntryCardText(rt()), kBank);
}

// 東西 without an entry.
class TilefindLearnerWithoutThing : public TilefindLearner {
 protected:
  bool GlossaryKnowsThing() const override { return false; }
};

TEST_F(TilefindLearnerWithoutThing, AFoundWordWithoutAnEntryOpensNothing) {
  ASSERT_FALSE(Learner::HasEntry(rt(), kThing));
  FindThing();
  ASSERT_TRUE(record().foundLevelWords.count(kThing));
  EXPECT_FALSE(Learner::IsMet(rt(), kThing)) << "the notebook keeps only what the glossary knows";
  TapListWord(kThing);
  EXPECT_TRUE(Learner::OpenEntryCardText(rt()).empty());
}

// The level-complete overlay offers the level's words that have an entry.
TEST_F(TilefindLearnerWithoutThing, TheLevelCompleteOverlayOffersTheWordsWithEntries) {
  FindBank();
  FindThing();
  ASSERT_TRUE(controller().ActiveLevelComplete());
  app->RunFor(1.5f);
  std::vector<std::string> offered;
  for (int i = 0; i < 8; ++i)
    if (app->ActiveInHierarchy(OverlayWord(i)).value_or(false))
      offered.push_back(app->LabelText(OverlayWord(i) + "/Text").value_or("?"));
  EXPECT_EQ(offered, std::vector<std::string>{engine::ToUtf8(kBank)}) << "東西 has no entry";
  ASSERT_FALSE(offered.empty());
  ASSERT_TRUE(app->Tap(OverlayWord(0)));
  EXPECT_EQ(engine::ToUtf8(Learner::OpenEntryCardText(rt())), offered.front());
}

// While the level is played the hidden overlay already holds its words (so that what it draws
// first is made ready ahead), yet a press where a word lies reaches the board, not the word.
TEST_F(TilefindLearner, TheHiddenOverlaysWordsTakeNoPress) {
  ASSERT_TRUE(app->ActiveInHierarchy(OverlayWord(0)).value_or(false));
  const std::string word = app->LabelText(OverlayWord(0) + "/Text").value_or("?");
  EXPECT_TRUE(word == engine::ToUtf8(kBank) || word == engine::ToUtf8(kThing)) << word;
  app->Tap(OverlayWord(0));
  app->Frames(2);
  EXPECT_TRUE(Learner::OpenEntryCardText(rt()).empty());
  FindBank();
  FindThing();
  app->RunFor(1.5f);
  EXPECT_EQ(app->LabelText(OverlayWord(0) + "/Text").value_or("?"), word) << "shown with the same words";
  ASSERT_TRUE(app->Tap(OverlayWord(0)));
  EXPECT_EQ(engine::ToUtf8(Learner::OpenEntryCardText(rt())), word) << "shown, it opens the entry";
}

// Escape with a card open is the card's: the scene neither quits nor changes screen.
TEST_F(TilefindLearner, TheBackKeyWithACardOpenIsTheCards) {
  FindBank();
  TapListWord(kBank);
  ASSERT_FALSE(Learner::OpenEntryCardText(rt()).empty());
  ScreenManager* screens = rt().FindComponent<ScreenManager>();
  ASSERT_TRUE(screens);
  ASSERT_EQ(screens->CurrentScreenId(), "game");
  app->Key(engine::Key::Escape);
  app->Frames(2);
  EXPECT_EQ(screens->CurrentScreenId(), "game");
  EXPECT_FALSE(rt().quitRequested());
  EXPECT_EQ(rt().activeSceneName(), kSceneName);
}

}  // namespace
}  // namespace Tavolin::Tilefind

namespace Tavolin::Tilefind {
namespace {

// The card's spoken reading follows the scene's sound-effects switch, not the shared setting.
TEST_F(TilefindLearner, TheCardReadsTheScenesSoundSwitch) {
  SoundManager* sounds = rt().FindComponent<SoundManager>();
  ASSERT_TRUE(sounds);
  ASSERT_TRUE(Learner::SoundSwitchOn(rt()));
  sounds->SetSoundTypeOnOff(SoundType::SoundEffect, false);
  EXPECT_FALSE(Learner::SoundSwitchOn(rt())) << "the shared setting is still on";
  sounds->SetSoundTypeOnOff(SoundType::SoundEffect, true);
  EXPECT_TRUE(Learner::SoundSwitchOn(rt()));
}

}  // namespace
}  // namespace Tavolin::Tilefind
