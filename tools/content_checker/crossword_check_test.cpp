/*
 * Exercises the crossword checks from the bottom up: whole puzzle files, the two text helpers, the
 * content folder with its play hook, and the registry that runs the checks. Most cases go through
 * CheckCrosswordFile, which takes raw text plus the section and level that select the keyboard,
 * and the tests then search the Report for a message. Fixture files cover typical mistakes, while
 * the numbering cases edit one line of good.txt in memory so that the cause of each finding is
 * plain. The play hook is shared state that outlives a single call, so the test that sets it also
 * clears it.
 */
#include "tools/content_checker/crossword_check.h"

#include <gtest/gtest.h>

#include "tools/content_checker/content_kinds.h"
#include "tools/content_checker/text_file.h"

namespace ContentChecker {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(IDIOM_TEST_DATA_DIR) / "fixtures";

// Checks a fixture puzzle as section_1 level 0, whose keyboard is "一入馬為 意先眾無 心主萬當失".
Report CheckFixture(const std::string& name) {
  Report report;
  // An unreadable fixture yields an empty report, which would look like a good puzzle; the
  // expectation is what makes the test fail then. It is EXPECT and not ASSERT because a gtest
  // ASSERT cannot be used in a function that returns a value.
  const std::optional<std::string> text = ReadTextFile(kFixtures / "crossword" / name);
  EXPECT_TRUE(text.has_value()) << name;
  if (text) CheckCrosswordFile(*text, "section_1", 0, name, report);
  return report;
}

TEST(CrosswordCheck, AGoodPuzzleHasNoFindings) {
  const Report report = CheckFixture("good.txt");
  EXPECT_TRUE(report.Empty()) << report.Format();
}

TEST(CrosswordCheck, BrokenPuzzlesGetAClearMessageAtTheirLine) {
  struct Case {
    const char* fixture;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"wrong_extent.txt", 4, "cell (0, 1): across extent (0, 0)-(0, 2) does not match the grid, which gives (0, 0)-(0, 3)"},
      {"not_on_keyboard.txt", 3, "character 平 of the answer 一馬平川 is not on the keyboard"},
      {"missing_clue.txt", 3, "missing down clue 1 for the answer 一心一意"},
      {"clue_gives_away.txt", 22, "down clue 1 gives away the answer 一心一意"},
      {"clue_shares_characters.txt", 20,
       "across clue 1 gives away the answer 一馬當先: it shares 先, 當 with it; a clue may share at most one "
       "character with its answer, function characters (不, 之, 一, 而, 以, 於, 其) aside"},
      {"duplicate_answer.txt", 3, "duplicate answer 一心一意"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fixture);
    const Report report = CheckFixture(k.fixture);
    ASSERT_FALSE(report.Empty());
    const auto& findings = report.Findings();
    // Looks for the expected message among all findings, since one mistake may cause several. Only
    // the first match has its file and line compared.
    const auto hit = std::find_if(findings.begin(), findings.end(),
                                  [&](const Finding& f) { return f.message.find(k.says) != std::string::npos; });
    // ASSERT, because the lines below dereference the iterator.
    ASSERT_NE(hit, findings.end()) << report.Format();
    EXPECT_EQ(hit->file, k.fixture);
    EXPECT_EQ(hit->line, k.line) << report.Format();
  }
}

TEST(CrosswordCheck, FindsNumberingAndEntryProblems) {
  // A 4 x 4 grid: 一馬當先 across row 0, 一心一意 down column 0, as in good.txt.
  const std::optional<std::string> good = ReadTextFile(kFixtures / "crossword" / "good.txt");
  ASSERT_TRUE(good.has_value());
  // Indexes here are 0-based, one less than the line in a report. Cell (r, c) is at 2 + 4 * r + c,
  // so the block (1, 1) is at 7 and cell (3, 0) at 14; the across clue is at 19 and the down clue
  // at 21.
  std::vector<std::string> lines = engine::Split(std::string_view(*good), '\n');
  struct Case {
    const char* name;
    size_t line;  // 0-based line to replace
    const char* with;
    const char* says;
  };
  // A replaced cell line keeps its other fields valid, so that only the named rule is broken. In
  // the last case the final three fields 1, 0, 3 stand for start row, start column and length,
  // which gives (1, 0)-(3, 0), although the answer starts at row 0.
  const Case cases[] = {
      {"start cell without a number", 2, "0\t0\t0\t一\t0\t0\t4\t1\t1\t0\t0\t4", "starts an answer but has no number"},
      {"numbered inside a word", 3, "0\t1\t7\t馬\t0\t0\t4\t1\t0\t0\t1\t1", "is numbered but starts no answer"},
      {"numbered block", 7, "1\t1\t9\t#\t1\t1\t1\t0\t0\t1\t1\t1", "a block cell is numbered"},
      {"clue without an answer", 19, "5\t一馬當先\t帶頭衝在最前面", "across clue 5 has no across answer"},
      {"empty clue", 21, "1\t一心一意\t", "down clue 1 is empty"},
      {"same clue text twice", 21, "1\t一心一意\t帶頭衝在最前面", "repeats another clue's text"},
      {"empty title", 0, "", "the title is empty"},
      {"wrong down extent", 14, "0\t0\t0\t意\t3\t0\t1\t0\t1\t1\t0\t3", "down extent (1, 0)-(3, 0)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case edits its own copy, so no edit carries over to the next one.
    std::vector<std::string> edited = lines;
    edited.at(k.line) = k.with;
    std::string text;
    // Puts a line feed before every line but the first, which keeps the line count and any final
    // line feed of good.txt as they were.
    for (size_t i = 0; i < edited.size(); ++i) text += (i ? "\n" : "") + edited[i];
    Report report;
    CheckCrosswordFile(text, "section_1", 0, "edited.txt", report);
    EXPECT_TRUE(report.Mentions(k.says)) << report.Format();
  }
}

TEST(CrosswordCheck, UnparsableFilesAndMissingKeyboardsAreReported) {
  const std::optional<std::string> good = ReadTextFile(kFixtures / "crossword" / "good.txt");
  ASSERT_TRUE(good.has_value());
  // The text is an owned string because some cases pass a copy of good.txt and others a literal.
  struct Case {
    const char* name;
    std::string text;
    const char* section;
    int level;
    const char* says;
  };
  const Case cases[] = {
      {"truncated", "標題\n2\n0\t1\t1\t一\n", "section_1", 0, "does not parse: line 3: cell line has 4 fields"},
      {"carriage returns", "t\r\n0\r\n0\r\n0\r\n", "section_1", 0, "LF line endings"},
      {"level beyond the table", *good, "section_1", 25, "no keyboard text for section_1 level 25"},
      {"other section, Latin keyboard", *good, "section_9", 0, "is not on the keyboard"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Report report;
    CheckCrosswordFile(k.text, k.section, k.level, "x.txt", report);
    EXPECT_TRUE(report.Mentions(k.says)) << report.Format();
  }
}

TEST(CrosswordCheck, ContainsInOrderLooksForTheCharactersInSequence) {
  struct Case {
    const char16_t* text;
    const char16_t* answer;
    bool expected;
  };
  // In the second case the characters of 一心一意 are met at indexes 0, 3, 7 and 9, so gaps do not
  // matter. 心一意一 holds the same characters, but no 心 follows its first 一. The Latin case shows
  // that letter case is ignored.
  const Case cases[] = {
      {u"一心一意", u"一心一意", true},
      {u"一個人心裡只有一個意念", u"一心一意", true},
      {u"心一意一", u"一心一意", false},
      {u"專注不移", u"一心一意", false},
      {u"Big Apple", u"bap", true},
      {u"", u"一", false},
  };
  for (const Case& k : cases) EXPECT_EQ(ContainsInOrder(k.text, k.answer), k.expected) << engine::ToUtf8(k.text);
}

TEST(CrosswordCheck, SharedCharactersCountsEachAnswerCharacterOnceAndSkipsFunctionCharacters) {
  struct Case {
    const char16_t* clue;
    const char16_t* answer;
    const char16_t* shared;
  };
  // The result follows the clue's order: 搶先擔當大任 gives 先當 although the answer has 當 before 先. 自
  // stands twice in both clue and answer of 自作自受 and is still returned once.
  const Case cases[] = {
      {u"帶頭衝在最前面，領先眾人", u"一馬當先", u"先"},
      {u"搶先擔當大任", u"一馬當先", u"先當"},
      {u"使人得到教益和幫助的老師與朋友", u"良師益友", u"益師友"},
      // 不, 之, 一 and 而 tell nothing about the answer.
      {u"不像這一類，也不像那一類", u"不倫不類", u"類"},
      {u"一個念頭之差", u"一念之差", u"念差"},
      {u"自己做了錯事，自己承擔後果", u"自作自受", u"自"},
      {u"BIG apple", u"bap", u"bap"},
      {u"", u"一馬當先", u""},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(engine::ToUtf8(SharedCharacters(k.clue, k.answer)), engine::ToUtf8(k.shared)) << engine::ToUtf8(k.clue);
  }
}

TEST(CrosswordContent, ChecksEveryListedPuzzleAndCallsThePlayCheck) {
  std::vector<std::string> played;
  SetCrosswordPlayCheck([&](const std::filesystem::path&, const CrosswordGame::SectionInfo& section, int level,
                            const std::string& file, Report&) {
    played.push_back(engine::ToUtf8(section.uniqueId) + "/" + std::to_string(level) + "/" + file);
  });
  Report ok;
  CheckCrosswordContent(kFixtures / "content_ok", ok);
  // The hook captures `played` by reference, so it must be cleared before this test returns.
  // Clearing it here also keeps the two folder checks below from playing puzzles.
  SetCrosswordPlayCheck(nullptr);
  EXPECT_TRUE(ok.Empty()) << ok.Format();
  // The exact list shows that the hook ran once for the one listed puzzle, with a level index from
  // 0 and a file name relative to the content folder.
  EXPECT_EQ(played, std::vector<std::string>{"section_1/0/crossword/section_1/level_00.txt"});

  Report bad;
  CheckCrosswordContent(kFixtures / "bad_content", bad);
  EXPECT_TRUE(bad.Mentions("does not parse: line 3: cell line has 4 fields")) << bad.Format();
  EXPECT_TRUE(bad.Mentions("missing down clue 1")) << bad.Format();
  ASSERT_FALSE(bad.Findings().empty());
  EXPECT_EQ(bad.Findings()[0].file, "crossword/section_1/level_00.txt");

  // This folder has no crossword content, and calling the check directly reports that. CheckAll on
  // the same folder, in the test below, passes over the crossword instead.
  Report none;
  CheckCrosswordContent(kFixtures / "s2tw", none);
  EXPECT_TRUE(none.Mentions("missing")) << none.Format();
}

TEST(ContentKinds, TheRegistryListsTheCrosswordAndRunsOnlyPresentKinds) {
  const auto& kinds = ContentKinds();
  ASSERT_FALSE(kinds.empty());
  EXPECT_STREQ(kinds[0].name, "crossword");
  // A content folder with only other kinds' files skips the crossword check.
  Report report;
  CheckAll(kFixtures / "s2tw", kFixtures / "s2tw_allow.tsv", report);
  EXPECT_TRUE(report.Empty()) << report.Format();
}

}  // namespace
}  // namespace ContentChecker
