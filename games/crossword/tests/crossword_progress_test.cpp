// Progress that must survive: the next-puzzle button and the section buttons share one puzzle,
// the continue button only for a puzzle that opens, odd numbers in the progress file, the
// number and text forms the file is written in.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/json/json.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/save_status.h"
#include "engine/ui/label.h"
#include "engine/ui/save_notice.h"
#include "games/crossword/framework/json_text.h"
#include "games/crossword/game/crossword_utilities.h"
#include "games/crossword/tests/crossword_fixture.h"

namespace CrosswordGame::testing {
namespace {

using ProgressTest = CrosswordSceneTest;

TEST_F(ProgressTest, NextAndTheSectionButtonReachTheSamePuzzleAndItsEntriesAreSaved) {
  StartWithSection({LatinPuzzleText(), LatinPuzzleText()});
  OpenPuzzle(0, 0);
  SolveActivePuzzleWithKeyboard();
  app().RunFor(0.5f);
  ASSERT_TRUE(app().Tap("Canvas/CompletedPopup/Box/NextButton"));
  WaitForSlides();
  // The popup's next button opened this puzzle. The same one is reached below through its button
  // in the section, and both ways must lead to one object.
  ASSERT_EQ(controller().activeCrossword->levelIndex, 1);
  TapCell(0, 0);
  ASSERT_TRUE(TapKey(u'C'));
  ASSERT_TRUE(TapKey(u'A'));
  ASSERT_TRUE(app().Tap(GameScreen("TopBar/BackButton")));
  WaitForSlides();
  ASSERT_TRUE(app().Tap(PuzzleButton(0, 1)));
  WaitForSlides();
  auto& c = controller();
  ASSERT_TRUE(c.activeCrossword);
  EXPECT_EQ(c.activeCrossword->cells[0][0].setCharacter, u'c');
  EXPECT_EQ(c.activeCrossword->cells[0][1].setCharacter, u'a');
  // If the button held a puzzle of its own, letters typed after reopening would go into a copy
  // that the saved table knows nothing about.
  EXPECT_EQ(c.activeCrossword, c.savedCrosswords[u"latin_1"]);  // one object for table, slot and button
  TapCell(0, 2);
  // This completes CAT but not the puzzle, as CAR still lacks two letters. The entry therefore
  // stays among the saved puzzles, where the checks after the restart look for it.
  ASSERT_TRUE(TapKey(u'T'));
  Restart();
  auto& again = controller();
  ASSERT_TRUE(again.savedCrosswords.count(u"latin_1"));
  auto p = again.savedCrosswords[u"latin_1"];
  EXPECT_EQ(p->cells[0][0].setCharacter, u'c');
  EXPECT_EQ(p->cells[0][2].setCharacter, u't');  // typed after reopening from the button: saved too
}

TEST_F(ProgressTest, NextAfterASectionsLastPuzzleOpensTheFollowingSectionsFirst) {
  StartWithSections({{"first", {LatinPuzzleText(), LatinPuzzleText()}},
                     {"second", {LatinPuzzleText()}},
                     {"third", {LatinPuzzleText(), LatinPuzzleText()}}});
  // Solve each puzzle and press next: the road runs through every section in order and wraps.
  OpenPuzzle(0, 0);
  // Each pair is the puzzle expected after one press. The middle section has a single puzzle, its
  // first and last at once, so two section borders follow directly on each other. The last step
  // wraps to a puzzle already solved.
  const std::pair<const char16_t*, int> road[] = {
      {u"first", 1}, {u"second", 0}, {u"third", 0}, {u"third", 1}, {u"first", 0}};
  for (const auto& [section, level] : road) {
    ASSERT_TRUE(controller().activeCrossword);
    SolveActivePuzzleWithKeyboard();
    app().RunFor(0.5f);
    ASSERT_TRUE(app().Tap("Canvas/CompletedPopup/Box/NextButton"));
    WaitForSlides();
    EXPECT_EQ(controller().activeCrossword->sectionUniqueId, section);
    EXPECT_EQ(controller().activeCrossword->levelIndex, level);
  }
}

TEST_F(ProgressTest, ContinueShowsOnlyForAPuzzleThatOpensAndASkippedEntryIsKeptAside) {
  StartWithSection({LatinPuzzleText()});
  // The only saved entry, which is also the active one, names a section that the game does not
  // have. The file itself is valid JSON, so it is this entry that is skipped, not the whole file.
  const std::string file =
      "{\"numCrosswordsStarted\":1,\"savedCrosswords\":["
      "{\"key\":\"gone_0\",\"showIncorrect\":false,\"timer\":3,\"completed\":false,\"sectionUniqueId\":\"gone\","
      "\"levelIndex\":0,\"setCharacters\":\"0,0,x\"}],\"savedCompletedCount\":[],\"savedCompletedTimes\":[],"
      "\"savedActiveCrosswordKey\":\"gone_0\"}";
  engine::LogCapture log;
  Restart([&] { std::ofstream(dataDir() / "save_data.json") << file; });
  EXPECT_EQ(app().ActiveInHierarchy(MainScreen("ContinueButton")), false);
  // The first save keeps the file's earlier text aside, as for a damaged file.
  app().runtime().SetApplicationPaused(true);
  bool keptAside = false;
  for (auto& e : std::filesystem::directory_iterator(dataDir())) {
    // The name of the copy is not fixed here; anything that begins with the file's name and a
    // further dot counts. That dot leaves out save_data.json itself.
    if (e.path().filename().string().rfind("save_data.json.", 0) != 0) continue;
    std::ifstream in(e.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The copy must match the old text byte for byte, since the skipped entry survives nowhere
    // else once the new save is written.
    keptAside = keptAside || text == file;
  }
  EXPECT_TRUE(keptAside);
  EXPECT_TRUE(log.Contains("gone_0"));
  // A key that names nothing at all also hides the button.
  Restart([&] {
    // Here the active key has no entry in the table, and its section holds only one puzzle, so
    // there is nothing to open.
    std::ofstream(dataDir() / "save_data.json")
        << "{\"savedCrosswords\":[],\"savedActiveCrosswordKey\":\"latin_7\"}";
  });
  EXPECT_EQ(app().ActiveInHierarchy(MainScreen("ContinueButton")), false);
}

TEST_F(ProgressTest, OddTimesInTheFileAreTreatedAsAbsentAndTheRestLoads) {
  StartWithSection({LatinPuzzleText(), LatinPuzzleText()});
  // The largest float is about 3.4e38, so 1e39 and 1e300 overflow although both fit a double. The
  // -5 is in range but makes no sense as a time.
  const char* odd[] = {"1e39", "-1e39", "-5", "1e300"};  // beyond float range read as infinite
  for (const char* value : odd) {
    engine::LogCapture log;
    Restart([&] {
      std::ofstream(dataDir() / "save_data.json")
          << "{\"savedCrosswords\":[{\"key\":\"latin_0\",\"timer\":" << value
          << ",\"completed\":false,\"sectionUniqueId\":\"latin\",\"levelIndex\":0,\"setCharacters\":\"0,0,c\"}],"
             "\"savedCompletedCount\":[{\"key\":\"latin\",\"count\":1}],"
             "\"savedCompletedTimes\":[{\"key\":\"latin_1\",\"time\":"
          << value << "}],\"savedActiveCrosswordKey\":\"latin_0\"}";
    });
    auto& c = controller();
    ASSERT_TRUE(c.savedCrosswords.count(u"latin_0")) << value;
    // A bad timer costs only the timer, which starts again from 0; the puzzle keeps its letters.
    EXPECT_EQ(c.savedCrosswords[u"latin_0"]->timer, 0) << value;
    EXPECT_EQ(c.savedCrosswords[u"latin_0"]->cells[0][0].setCharacter, u'c') << value;
    // A bad best time is dropped instead of becoming 0, because a zero would count as a recorded
    // time and appear on the button checked below.
    EXPECT_FALSE(c.savedCompletedTimes.count(u"latin_1")) << value;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "latin_1")) << value;
    app().Tap(MainScreen("PlayButton"));
    WaitForSlides();
    EXPECT_EQ(app().ActiveInHierarchy(PuzzleButton(0, 1) + "/Time"), false) << value;
    app().runtime().SetApplicationPaused(true);
    // JSON has no form for infinity, so a null in the saved text would mean that such a value had
    // been kept and written.
    EXPECT_EQ(ReadSaveFile().find("null"), std::string::npos) << ReadSaveFile();
  }
}

TEST(CrosswordTimeText, AnyInputGivesAWellFormedTime) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float seconds;
    // Infinite, NaN, negative and huge values all give "0:00". For 1e10 whole days are dropped:
    // 10000000000 seconds leave 64000 after the last full day, which is 17:46:40. The half second
    // of 86399.5 is cut off, as rounding up would reach 24 hours.
    const char* text;
  } cases[] = {{inf, "0:00"},     {-inf, "0:00"}, {std::numeric_limits<float>::quiet_NaN(), "0:00"},
               {-30, "0:00"},     {3.4e38f, "0:00"}, {1e10f, "17:46:40"}, {86399.5f, "23:59:59"}};
  for (auto& c : cases) {
    std::string text = engine::ToUtf8(CrosswordUtilities::FormateCompleteTime(c.seconds));
    EXPECT_EQ(text, c.text) << c.seconds;
  }
}

TEST(CrosswordNumberForm, RoundValuesAreWrittenWithoutExponent) {
  struct Case {
    float value;
    // Large round values are written out in full, and 3e9 also lies above the range of a 32-bit
    // int, so a detour through int would spoil it. Small values such as 1e-05 keep their exponent,
    // which JSON allows.
    const char* text;
  } cases[] = {{75.5f, "75.5"},      {100000.f, "100000"}, {1234567.f, "1234567"}, {1e7f, "10000000"},
               {3e9f, "3000000000"}, {0.25f, "0.25"},      {1e-5f, "1e-05"},       {0, "0"}};
  for (auto& c : cases)
    EXPECT_EQ(ConvertToJsonString(engine::json::Value(c.value), false), c.text) << c.value;
}

TEST(CrosswordJsonText, EscapedFormEmbedsInAQuotedTextAndReadsBack) {
  using engine::json::Value;
  // The text holds both characters that need care, a quotation mark and a backslash, so each is
  // escaped once in the plain form and again in the escaped one.
  Value data = Value::Object({{"say", std::string("he said \"hi\" \\ bye")}, {"n", 3}});
  std::string plain = ConvertToJsonString(data, false);
  std::string escaped = ConvertToJsonString(data, true);
  // Embedded in a quoted text, it reads back as the plain form, which reads back as the data.
  std::optional<Value> outer = engine::json::Parse("{\"inner\":\"" + escaped + "\"}");
  ASSERT_TRUE(outer) << escaped;
  // Reading the outer text takes off exactly one layer of escapes. One layer too few or too many
  // would already differ here, before the inner text is parsed.
  EXPECT_EQ((*outer)["inner"].AsString(), plain);
  std::optional<Value> inner = engine::json::Parse((*outer)["inner"].AsString());
  ASSERT_TRUE(inner);
  EXPECT_EQ((*inner)["say"].AsString(), "he said \"hi\" \\ bye");
  // The escaped form puts a backslash before each quotation mark but adds no marks around the
  // whole; the caller supplies those, as the outer text above does.
  EXPECT_EQ(ConvertToJsonString(Value::Object({{"k", std::string("v")}}), true), "{\\\"k\\\":\\\"v\\\"}");
}

}  // namespace
}  // namespace CrosswordGame::testing

namespace CrosswordGame::testing {
namespace {

// The ring's percent for `solved` of `total`, by the rule in exact arithmetic: 100 × solved /
// total rounded up while below 1, rounded down otherwise.
int RulePercent(int solved, int total) {
  // Zero has to be handled first, because the next test would also accept it and show 1% for a
  // player who has solved nothing.
  if (solved == 0) return 0;
  // For 1 of 150 this compares 100 with 150 and gives 1 instead of 0, so the first solved puzzle
  // is visible on the ring.
  if (solved * 100 < total) return 1;
  // Integer division rounds down without a floating-point step: 3 of 75 is 300 / 75 = 4, where a
  // result a hair below 4 would turn into 3.
  return solved * 100 / total;
}

// Sets the solved counts so that `solved` puzzles are solved in all, filling sections in order.
void SetSolved(CrosswordController& c, int solved) {
  for (const SectionInfo& s : c.sectionInfos) {
    int n = std::min(solved, static_cast<int>(s.crosswordFiles.size()));
    // Sections beyond the count are set to 0 as well, so nothing remains from an earlier call.
    // With two sections of 75, a count of 80 gives 75 and 5.
    c.savedCompletedCount[s.uniqueId] = n;
    solved -= n;
  }
}

TEST_F(ProgressTest, RingPercentFollowsTheRuleForEveryCountOfTheShippedSeventyFive) {
  StartShipped();
  auto& c = controller();
  int total = 0;
  for (auto& s : c.sectionInfos) total += static_cast<int>(s.crosswordFiles.size());
  // The number is pinned because the shipped set decides which percentages occur; a change of the
  // set should be noticed here.
  ASSERT_EQ(total, 75);
  const std::string ring = MainScreen("ProgressRing/Percent");
  for (int solved = 0; solved <= total; ++solved) {
    SetSolved(c, solved);
    // The counts are written straight into the table, past the normal path of solving, so the
    // screen has to be told to refresh.
    c.UpdateMainScreen();
    EXPECT_EQ(app().LabelText(ring), std::to_string(RulePercent(solved, total)) + "%") << solved << " of " << total;
  }
  SetSolved(c, 3);
  c.UpdateMainScreen();
  // The expected text is spelled out, so this case does not depend on RulePercent being right.
  EXPECT_EQ(app().LabelText(ring), "4%");
}

TEST_F(ProgressTest, RingPercentFollowsTheRuleForEveryCountOfOneHundredAndFifty) {
  // With 75 puzzles the first one is already 1.33 percent, so rounding up is not reached there.
  // With 150 the first is 0.67 and must show 1%, while 149 gives 99.33 and must show 99%, keeping
  // 100% for a full set.
  StartWithSections({{"a", std::vector<std::string>(75, LatinPuzzleText())},
                     {"b", std::vector<std::string>(75, LatinPuzzleText())}});
  auto& c = controller();
  const std::string ring = MainScreen("ProgressRing/Percent");
  for (int solved = 0; solved <= 150; ++solved) {
    SetSolved(c, solved);
    c.UpdateMainScreen();
    EXPECT_EQ(app().LabelText(ring), std::to_string(RulePercent(solved, 150)) + "%") << solved << " of 150";
  }
}

}  // namespace
}  // namespace CrosswordGame::testing

namespace CrosswordGame::testing {
namespace {

// The save notice's text, or "" when none is on screen.
std::string NoticeOnScreen(engine::Runtime& runtime) {
  // The notice hangs under the persistent root, not in the scene, so the search starts there.
  engine::SceneObject* notice = runtime.persistentRoot().FindChild(engine::SaveNotice::kObjectName);
  // An object marked for destruction may still be found for a moment, but it counts as gone.
  if (!notice || notice->IsDestroying()) return "";
  engine::SceneObject* text = notice->FindChild("Strip") ? notice->FindChild("Strip")->FindChild("Text") : nullptr;
  auto* label = text ? text->GetComponent<engine::Label>() : nullptr;
  return label ? engine::ToUtf8(label->text) : "";
}

TEST_F(ProgressTest, AProgressFileThatCannotBeReadIsNeverOverwrittenAndThePlayerIsToldOnce) {
  StartWithSection({LatinPuzzleText()});
  const std::string file =
      "{\"numCrosswordsStarted\":2,\"savedCrosswords\":[],\"savedCompletedCount\":[{\"key\":\"latin\",\"count\":1}],"
      "\"savedCompletedTimes\":[{\"key\":\"latin_0\",\"time\":42}],\"savedActiveCrosswordKey\":\"\"}";
  const std::filesystem::path path = dataDir() / "save_data.json";
  // The fault applies to this one path; 0 lets other reads go through. The function holds path by
  // reference, so it has to be replaced before the test ends, which the last restart does.
  engine::SetReadFaultForTesting([&](const std::filesystem::path& p) { return p == path ? EACCES : 0; });
  engine::LogCapture log;
  Restart([&] { std::ofstream(path) << file; });
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Permission denied"));
  app().Frames(2);
  EXPECT_EQ(NoticeOnScreen(app().runtime()), engine::ToUtf8(engine::SaveStatus::kCannotSaveNotice));
  // Play on: open a puzzle, type, pause, leave. The file stays as it was, with no copy beside it.
  OpenPuzzle(0, 0);
  TapCell(0, 0);
  TapKey(u'c');
  // This save has new progress to write but must not replace a file whose contents the game could
  // not learn.
  app().runtime().SetApplicationPaused(true);
  app().runtime().SetApplicationPaused(false);
  app().RunFor(10);
  EXPECT_EQ(NoticeOnScreen(app().runtime()), "");  // gone after a while, and not shown again
  // A second refused save must stay silent, so the player is not told the same thing at every
  // pause.
  app().runtime().SetApplicationPaused(true);
  app().Frames(2);
  EXPECT_EQ(NoticeOnScreen(app().runtime()), "");
  // The fault is lifted between the two runs, so the earlier run ends with the file still
  // unreadable and the new one can read it.
  Restart([&] { engine::SetReadFaultForTesting({}); });
  // Equality with the first text shows that neither the typed letter nor any of the pauses reached
  // the file.
  EXPECT_EQ(ReadSaveFile(), file);
  EXPECT_EQ(controller().savedCompletedTimes[u"latin_0"], 42);
  for (auto& e : std::filesystem::directory_iterator(dataDir()))
    EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

TEST_F(ProgressTest, NumbersBeyondTheirRangeAreRefusedNotWrappedAround) {
  StartWithSection({LatinPuzzleText(), LatinPuzzleText()});
  engine::LogCapture log;
  Restart([&] {
    // Cut to 32 bits, these numbers would look harmless: -4294967295 and 4294967297 both become 1,
    // the latter matching the key latin_1, and 99999999999 becomes 1215752191. Each must be
    // refused for its real value.
    std::ofstream(dataDir() / "save_data.json")
        << "{\"numCrosswordsStarted\":-4294967295,\"savedCrosswords\":[{\"key\":\"latin_1\",\"timer\":3,"
           "\"completed\":false,\"sectionUniqueId\":\"latin\",\"levelIndex\":4294967297,\"setCharacters\":\"0,0,c\"}],"
           "\"savedCompletedCount\":[{\"key\":\"latin\",\"count\":99999999999},{\"key\":\"other\",\"count\":-1}],"
           "\"savedCompletedTimes\":[],\"savedActiveCrosswordKey\":\"latin_1\"}";
  });
  auto& c = controller();
  EXPECT_FALSE(c.savedCrosswords.count(u"latin_1"));  // not level 1
  EXPECT_EQ(c.numCrosswordsStarted, 0);
  // The section has two puzzles, so either no count or one of at most 2 is accepted.
  EXPECT_FALSE(c.savedCompletedCount.count(u"latin") && c.savedCompletedCount[u"latin"] > 2)
      << c.savedCompletedCount[u"latin"];
  EXPECT_FALSE(c.savedCompletedCount.count(u"other"));
  // The warning must quote the number as it stands in the file, not the 1 it would shrink to.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "4294967297"));
}

}  // namespace
}  // namespace CrosswordGame::testing
