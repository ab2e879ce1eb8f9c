// What the crossword tells the learner's notebook as it is played, and the controls that open a
// word's glossary entry: a small puzzle of two idioms crossing at their first character, with a
// glossary that knows both of them, or only the first.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/ads_test_support.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/button.h"
#include "games/crossword/tests/crossword_fixture.h"
#include "games/crossword/ui/clue_list_item_ui.h"
#include "games/crossword/ui/completed_word_ui.h"
#include "games/learner/learner.h"

namespace CrosswordGame::testing {
namespace {

constexpr char16_t kAcross[] = u"一馬當先";  // across from (0,0)
constexpr char16_t kDown[] = u"一心一意";    // down from (0,0)

// A 4 x 4 puzzle: 一馬當先 along the top row, 一心一意 down the first column.
std::string TwoIdiomPuzzle() {
  const std::u16string across = kAcross, down = kDown;
  std::string text = "兩個成語\n4\n";
  auto line = [&](bool block, int number, const std::string& answer, int ar, int ac, int al, int dr, int dc, int dl) {
    text += std::string(block ? "1" : "0") + "\t" + (number ? "1" : "0") + "\t" + std::to_string(number) + "\t" + answer +
            "\t" + std::to_string(ar) + "\t" + std::to_string(ac) + "\t" + std::to_string(al) + "\t0\t0\t" +
            std::to_string(dr) + "\t" + std::to_string(dc) + "\t" + std::to_string(dl) + "\n";
  };
  auto ch = [](char16_t c) { return engine::ToUtf8(engine::Text(1, c)); };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      if (r == 0 && c == 0) line(false, 1, ch(across[0]), 0, 0, 4, 0, 0, 4);
      else if (r == 0) line(false, 0, ch(across[static_cast<size_t>(c)]), 0, 0, 4, 0, c, 1);
      else if (c == 0) line(false, 0, ch(down[static_cast<size_t>(r)]), r, 0, 1, 0, 0, 4);
      else line(true, 0, "#", r, c, 1, r, c, 1);
    }
  text += "1\n1\t一馬當先\t帶頭衝在最前面\n1\n1\t一心一意\t專注不移\n";
  return text;
}

// The glossaries of the tests: an entry for each idiom, or for the across idiom only.
const std::string kAcrossEntry =
    "一馬當先\t一馬當先\t成語\tyi1 ma3 dang1 xian1\tㄧ ㄇㄚˇ ㄉㄤ ㄒㄧㄢ\t騎馬走在最前面，比喻帶頭向前。\t"
    "比賽一開始，他就一馬當先。\tcrossword\n";
const std::string kDownEntry =
    "一心一意\t一心一意\t成語\tyi1 xin1 yi1 yi4\tㄧ ㄒㄧㄣ ㄧ ㄧˋ\t只有一個心思，專心不變。\t"
    "他一心一意地練琴。\tcrossword\n";
enum class Glossary { Both, AcrossOnly };

class LearnerHooksTest : public CrosswordSceneTest {
 protected:
  // The puzzle as the first puzzle of "section_1", so the on-screen keyboard is that level's,
  // which holds every character of both idioms.
  void StartTwoIdioms(Glossary glossary = Glossary::Both, MainSceneOptions options = {}) {
    UseContentFile("glossary/glossary.tsv", "# key\tdisplay\tkind\tpinyin\tzhuyin\texplanation\texample\tgames\n" +
                                                kAcrossEntry + (glossary == Glossary::Both ? kDownEntry : ""));
    StartWithSection({TwoIdiomPuzzle()}, options, "section_1");
  }
  engine::Runtime& rt() { return app().runtime(); }
  // Selects the word's first cell in a direction and types `text` on the on-screen keys.
  void Enter(int row, int col, Direction direction, std::u16string_view text) {
    TapCell(row, col);
    if (controller().selectedDirection != direction) {
      ASSERT_TRUE(app().Tap(GameScreen("Lower/SelectedClue/SwitchDirection")));
    }
    ASSERT_EQ(controller().selectedDirection, direction);
    for (char16_t c : text) ASSERT_TRUE(TapKey(c)) << engine::ToUtf8(engine::Text(1, c));
  }
  std::string ClueRow(int index) {
    return GameScreen("Lower/ClueList/Viewport/Content/" + std::string(index == 0 ? "AcrossClues" : "DownClues") +
                      "/ClueRow(Clone)");
  }
  std::string PopupRow(int index) { return "Canvas/CompletedPopup/Box/Idioms/IdiomRow(Clone)[" + std::to_string(index) + "]"; }
  void Solve() {
    Enter(0, 0, Direction::Across, kAcross);
    Enter(1, 0, Direction::Down, std::u16string_view(kDown).substr(1));
    ASSERT_TRUE(controller().activeCrossword->completed);
    app().RunFor(0.5f);
  }
};

TEST_F(LearnerHooksTest, ASolvedWordIsMetAndAWordStillOpenIsNot) {
  StartTwoIdioms();
  OpenPuzzle(0, 0);
  Enter(0, 0, Direction::Across, kAcross);
  EXPECT_TRUE(Learner::IsMet(rt(), kAcross));
  EXPECT_FALSE(Learner::IsMet(rt(), kDown)) << "only its first character is in";
  EXPECT_FALSE(Learner::IsQueued(rt(), kAcross)) << "solved without a mistake";
  Enter(1, 0, Direction::Down, std::u16string_view(kDown).substr(1));
  EXPECT_TRUE(Learner::IsMet(rt(), kDown)) << "the word completed by the puzzle's last key";
}

// A wrong character is a mistake on every word through its cell, and only on those.
struct WrongCell {
  const char* name;
  int row, col;
  Direction direction;
  bool acrossQueued, downQueued;
};
class WrongCharacterTest : public LearnerHooksTest, public ::testing::WithParamInterface<WrongCell> {};

TEST_P(WrongCharacterTest, QueuesTheWordsThroughItsCell) {
  const WrongCell& c = GetParam();
  StartTwoIdioms();
  OpenPuzzle(0, 0);
  // 先 is right in no cell but the across word's last.
  Enter(c.row, c.col, c.direction, u"先");
  EXPECT_EQ(Learner::IsQueued(rt(), kAcross), c.acrossQueued);
  EXPECT_EQ(Learner::IsQueued(rt(), kDown), c.downQueued);
}

INSTANTIATE_TEST_SUITE_P(Cells, WrongCharacterTest,
                         ::testing::Values(WrongCell{"SharedFirstCell", 0, 0, Direction::Across, true, true},
                                           WrongCell{"AcrossWordOnly", 0, 2, Direction::Across, true, false},
                                           WrongCell{"DownWordOnly", 3, 0, Direction::Down, false, true}),
                         [](const ::testing::TestParamInfo<WrongCell>& param) { return std::string(param.param.name); });

TEST_F(LearnerHooksTest, ARightCharacterIsNoMistake) {
  StartTwoIdioms();
  OpenPuzzle(0, 0);
  Enter(0, 0, Direction::Across, u"一馬");
  Enter(2, 0, Direction::Down, u"一");
  EXPECT_FALSE(Learner::IsQueued(rt(), kAcross));
  EXPECT_FALSE(Learner::IsQueued(rt(), kDown));
}

// A wrong character kept from an earlier run is no mistake of this one until show-incorrect marks it.
TEST_F(LearnerHooksTest, ShowIncorrectQueuesTheWordsWhoseWrongCellsItMarks) {
  UseAdsSettings(engine::ads::testing::InstantSettings());
  StartTwoIdioms();
  Restart([this] {
    // 馬 in the down word's second cell; the across word's first two cells right.
    std::ofstream(dataDir() / "save_data.json")
        << "{\"numCrosswordsStarted\":0,\"savedCrosswords\":[{\"key\":\"section_1_0\",\"timer\":3,"
           "\"completed\":false,\"sectionUniqueId\":\"section_1\",\"levelIndex\":0,"
           "\"setCharacters\":\"0,0,一,0,1,馬,1,0,馬\"}],\"savedCompletedCount\":[],\"savedCompletedTimes\":[],"
           "\"savedActiveCrosswordKey\":\"section_1_0\"}";
  });
  app().RunFor(1.1f);  // the rewarded ad is asked for one second after the start
  SettleAds();
  app().Tap(MainScreen("ContinueButton"));
  WaitForSlides();
  ASSERT_TRUE(controller().activeCrossword);
  EXPECT_FALSE(Learner::IsQueued(rt(), kDown));
  ASSERT_TRUE(app().Tap(GameScreen("TopBar/ShowIncorrectButton")));
  app().RunFor(1.2f);  // the ad plays to its end
  SettleAds();
  ASSERT_TRUE(controller().activeCrossword->showIncorrect);
  EXPECT_TRUE(Learner::IsQueued(rt(), kDown)) << "its wrong cell is marked";
  EXPECT_FALSE(Learner::IsQueued(rt(), kAcross)) << "its cells are right or empty";
}

// The clue row of a solved word with an entry gets its 辭典 button; the rest of the row still selects.
TEST_F(LearnerHooksTest, ASolvedWordsClueRowOpensItsEntry) {
  StartTwoIdioms();
  OpenPuzzle(0, 0);
  ASSERT_EQ(app().ActiveInHierarchy(ClueRow(0) + "/EntryButton"), false) << "not solved yet";
  Enter(0, 0, Direction::Across, kAcross);
  ASSERT_TRUE(app().ActiveInHierarchy(ClueRow(0) + "/EntryButton").value_or(false));
  EXPECT_EQ(app().ActiveInHierarchy(ClueRow(1) + "/EntryButton"), false) << "the down word is not solved";
  ASSERT_TRUE(app().Tap(ClueRow(0) + "/EntryButton"));
  EXPECT_EQ(Learner::OpenEntryCardText(rt()), kAcross);
}

TEST_F(LearnerHooksTest, TheEntryButtonGoesWhenItsWordIsNoLongerSolved) {
  StartTwoIdioms();
  OpenPuzzle(0, 0);
  Enter(0, 0, Direction::Across, kAcross);
  ASSERT_EQ(app().ActiveInHierarchy(ClueRow(0) + "/EntryButton"), true);
  ASSERT_TRUE(TapSpecialKey(Keyboard::KeyId::Backspace));  // the last cell of the word
  EXPECT_EQ(app().ActiveInHierarchy(ClueRow(0) + "/EntryButton"), false);
}

// The completed popup lists every word; those with an entry open it, the others take no tap.
TEST_F(LearnerHooksTest, TheCompletedPopupsWordsOpenTheirEntries) {
  StartTwoIdioms(Glossary::AcrossOnly);
  OpenPuzzle(0, 0);
  Solve();
  ASSERT_EQ(app().ActiveInHierarchy("Canvas/CompletedPopup"), true);
  const std::u16string words[] = {kAcross, kDown};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(engine::ToUtf8(words[i]));
    const std::string text = app().LabelText(PopupRow(i) + "/Text").value_or("?");
    EXPECT_EQ(text.find(engine::ToUtf8(words[i])), 0u) << text;
    const bool entry = i == 0;  // the down idiom has no entry
    EXPECT_EQ(Learner::HasEntry(rt(), words[i]), entry);
    EXPECT_EQ(app().ActiveInHierarchy(PopupRow(i) + "/EntryMark"), entry);
    engine::SceneObject* row = app().Find(PopupRow(i));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetComponent<engine::Button>()->interactable, entry);
  }
  ASSERT_TRUE(app().Tap(PopupRow(0)));
  EXPECT_EQ(Learner::OpenEntryCardText(rt()), kAcross);
}

TEST_F(LearnerHooksTest, AWordWithoutAnEntryOffersNone) {
  StartTwoIdioms(Glossary::AcrossOnly);
  ASSERT_FALSE(Learner::HasEntry(rt(), kDown));
  OpenPuzzle(0, 0);
  Enter(0, 0, Direction::Down, kDown);
  EXPECT_FALSE(Learner::IsMet(rt(), kDown)) << "the notebook keeps only what the glossary knows";
  EXPECT_EQ(app().ActiveInHierarchy(ClueRow(1) + "/EntryButton"), false);
  Enter(0, 1, Direction::Across, std::u16string_view(kAcross).substr(1));
  app().RunFor(0.5f);
  EXPECT_EQ(app().ActiveInHierarchy(PopupRow(1) + "/EntryMark"), false);
  app().Tap(PopupRow(1));
  EXPECT_TRUE(Learner::OpenEntryCardText(rt()).empty());
}

// While a card is open the keys are the card's: neither the on-screen keys nor typing enter anything.
TEST_F(LearnerHooksTest, AnOpenEntryCardTakesTheKeys) {
  StartTwoIdioms();
  OpenPuzzle(0, 0);
  Enter(0, 0, Direction::Across, kAcross);
  ASSERT_TRUE(controller().selectedCellPos);
  const Pos at = *controller().selectedCellPos;  // still in the solved word
  const char16_t before = controller().activeCrossword->cells[at.rowIndex][at.colIndex].setCharacter;
  ASSERT_TRUE(app().Tap(ClueRow(0) + "/EntryButton"));
  ASSERT_FALSE(Learner::OpenEntryCardText(rt()).empty());
  TapKey(u'心');  // the card may cover the keys; a key that is reached must do nothing
  EXPECT_EQ(controller().activeCrossword->cells[at.rowIndex][at.colIndex].setCharacter, before) << "an on-screen key";
  app().Type("心");
  app().Frame();
  EXPECT_EQ(controller().activeCrossword->cells[at.rowIndex][at.colIndex].setCharacter, before) << "a typed character";
  // Escape closes the card and is no key of the crossword's; then typing enters again.
  app().Key(engine::Key::Escape);
  app().Frames(2);
  EXPECT_TRUE(Learner::OpenEntryCardText(rt()).empty());
  EXPECT_EQ(controller().activeCrossword->cells[at.rowIndex][at.colIndex].setCharacter, before);
  app().Type("心");
  app().Frame();
  EXPECT_EQ(controller().activeCrossword->cells[at.rowIndex][at.colIndex].setCharacter, u'心');
}

TEST_F(LearnerHooksTest, TheMainScreensGlossaryButtonOpensTheGlossary) {
  StartTwoIdioms();
  rt().scenes().Register(Learner::kGlossaryScene, [](engine::Runtime&, engine::SceneObject& root) { root.AddChild("StandIn"); });
  EXPECT_EQ(app().LabelText(MainScreen("GlossaryButton/Text")), "成語辭典");
  ASSERT_TRUE(app().Tap(MainScreen("GlossaryButton")));
  app().Frames(2);
  EXPECT_EQ(rt().activeSceneName(), Learner::kGlossaryScene);
}

}  // namespace
}  // namespace CrosswordGame::testing

namespace CrosswordGame::testing {
namespace {

// The main screen's controls, the glossary button among them, lie apart and on the screen in a
// tall window and in the band a landscape window shows.
TEST_F(LearnerHooksTest, TheMainScreensControlsDoNotOverlap) {
  StartTwoIdioms();
  const char* names[] = {"Title",        "Subtitle",       "ProgressRing", "ContinueButton", "PlayButton", "ScrambleButton",
                         "GlossaryButton", "WordGridButton", "RateButton",   "MoreButton",     "ExitButton"};
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{506, 900}, std::pair{562, 1000}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    rt().screen().width = w;
    rt().screen().height = h;
    rt().screen().safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    app().Frames(2);
    std::vector<std::pair<std::string, engine::RectF>> rects;
    for (const char* name : names) {
      engine::SceneObject* o = app().Find(MainScreen(name));
      ASSERT_TRUE(o) << name;
      const engine::RectF r = o->rect().ScreenRect();
      EXPECT_GE(r.x, -0.5f) << name;
      EXPECT_GE(r.y, -0.5f) << name;
      EXPECT_LE(r.xMax(), static_cast<float>(w) + 0.5f) << name;
      EXPECT_LE(r.y + r.height, static_cast<float>(h) + 0.5f) << name;
      for (const auto& [other, o2] : rects) {
        const bool apart = r.xMax() <= o2.x + 0.5f || o2.xMax() <= r.x + 0.5f || r.y + r.height <= o2.y + 0.5f ||
                           o2.y + o2.height <= r.y + 0.5f;
        EXPECT_TRUE(apart) << name << " overlaps " << other;
      }
      rects.emplace_back(name, r);
    }
  }
}

}  // namespace
}  // namespace CrosswordGame::testing
