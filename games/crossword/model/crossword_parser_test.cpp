/*
 * Checks the puzzle parser at two levels: decoded text through ParseCrosswordText, and a file
 * picked by level index through ParseCrosswordFile. Inputs come from kSmall, whole or with one
 * line swapped by WithLine, from OneCell when a single cell's fields matter, or from short
 * literals. Parse turns these UTF-8 literals into the UTF-16 the parser takes. The fixture near
 * the end adds an in-memory loader, and its tests capture the log, since there a failure shows as
 * a null pointer and a log line instead of an error result.
 */
#include "games/crossword/model/crossword_parser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace CrosswordGame {
namespace {

using engine::ToUtf16;

// A 2 x 2 puzzle: one across word on row 0, one down word in column 0, a block at (1, 1).
const char* kSmall =
    "小題\n"
    "2\n"
    "0\t1\t1\t一\t0\t0\t2\tx\tx\t0\t0\t2\n"
    "0\t0\t0\t心\t0\t0\t2\t\t\t0\t1\t1\n"
    "0\t1\t2\t意\t1\t0\t1\t\t\t0\t0\t2\n"
    "1\t0\t0\t#\t1\t1\t1\t\t\t1\t1\t1\n"
    "1\n"
    "1\t2\t一心\n"
    "1\n"
    "1\t2\t一意\n";

CrosswordParseResult Parse(const std::string& utf8, const char* section = "section_1", int level = 0) {
  return ParseCrosswordText(ToUtf16(utf8), ToUtf16(section), level);
}

// Replaces line `index` (0-based) of a text.
std::string WithLine(const std::string& text, size_t index, const std::string& line) {
  std::vector<std::string> lines = engine::Split(std::string_view(text), '\n');
  // at() throws on an index past the last line, so a wrong index cannot quietly leave the text
  // unchanged.
  lines.at(index) = line;
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

// A one-cell puzzle whose only cell line is `cell`.
std::string OneCell(const std::string& cell) { return "t\n1\n" + cell + "\n0\n0\n"; }

TEST(CrosswordParser, ReadsEveryPartOfAWellFormedFile) {
  // Section and level differ from Parse's defaults, so the checks below prove that the arguments
  // reach the puzzle.
  CrosswordParseResult result = Parse(kSmall, "section_2", 7);
  ASSERT_TRUE(result.ok()) << result.error.message;
  const Crossword& c = *result.crossword;
  EXPECT_EQ(c.sectionUniqueId, u"section_2");
  EXPECT_EQ(c.levelIndex, 7);
  EXPECT_EQ(c.name, u"小題");
  EXPECT_EQ(c.size, 2);
  ASSERT_EQ(c.cells.size(), 2u);
  ASSERT_EQ(c.cells[0].size(), 2u);
  EXPECT_FALSE(c.showIncorrect);
  EXPECT_FALSE(c.completed);
  EXPECT_EQ(c.timer, 0.0f);

  const CrosswordCell& first = c.cells[0][0];
  EXPECT_FALSE(first.isBlock);
  EXPECT_TRUE(first.isNumbered);
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.correctCharacter, u'一');
  EXPECT_EQ(first.setCharacter, 0);
  EXPECT_EQ(first.thisPos, Pos(0, 0));
  EXPECT_EQ(first.acrossStartPos, Pos(0, 0));
  // An end is the start plus length minus 1 along the word: length 2 from column 0 ends in column
  // 1. For a down word the row grows instead, which gives (1, 0) below.
  EXPECT_EQ(first.acrossEndPos, Pos(0, 1));
  EXPECT_EQ(first.downStartPos, Pos(0, 0));
  EXPECT_EQ(first.downEndPos, Pos(1, 0));

  const CrosswordCell& block = c.cells[1][1];
  EXPECT_TRUE(block.isBlock);
  EXPECT_EQ(block.thisPos, Pos(1, 1));
  EXPECT_EQ(block.acrossStartPos, block.acrossEndPos);

  // Position comes from the line's place: (1, 0) is line 2 + 1*2 + 0.
  EXPECT_EQ(c.cells[1][0].thisPos, Pos(1, 0));
  EXPECT_EQ(c.cells[1][0].correctCharacter, u'意');

  ASSERT_EQ(c.acrossClues.size(), 1u);
  EXPECT_EQ(c.acrossClues[0].number, 1);
  EXPECT_EQ(c.acrossClues[0].clue, u"一心");
  ASSERT_EQ(c.downClues.size(), 1u);
  EXPECT_EQ(c.downClues[0].clue, u"一意");
}

TEST(CrosswordParser, CarriageReturnsAreRemovedEverywhere) {
  std::string crlf;
  for (char ch : std::string(kSmall)) {
    if (ch == '\n') crlf += '\r';
    crlf += ch;
  }
  CrosswordParseResult a = Parse(kSmall);
  CrosswordParseResult b = Parse(crlf);
  ASSERT_TRUE(b.ok()) << b.error.message;
  // Title and clue each run to the end of their line, where a '\r' left in place would become part
  // of the text.
  EXPECT_EQ(b.crossword->name, a.crossword->name);
  EXPECT_EQ(b.crossword->downClues[0].clue, a.crossword->downClues[0].clue);
  EXPECT_EQ(b.crossword->cells[1][1].isBlock, true);
  EXPECT_EQ(b.crossword->cells[0][0].downEndPos, a.crossword->cells[0][0].downEndPos);
}

// Each flag text is tried as the block field, then as the numbered field. The whole field is
// compared, so "1 " and "11" count as unset, and an unknown word is no error. Number fields
// tolerate surrounding spaces; flags do not.
TEST(CrosswordParser, FlagsAreSetOnlyByExactlyOne) {
  struct Case {
    const char* flag;
    bool set;
  };
  const Case cases[] = {{"1", true}, {"0", false}, {"1 ", false}, {" 1", false}, {"", false}, {"11", false}, {"yes", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.flag);
    CrosswordParseResult block = Parse(OneCell(std::string(k.flag) + "\t0\t0\t一\t0\t0\t1\t\t\t0\t0\t1"));
    ASSERT_TRUE(block.ok()) << block.error.message;
    EXPECT_EQ(block.crossword->cells[0][0].isBlock, k.set);

    CrosswordParseResult numbered = Parse(OneCell(std::string("0\t") + k.flag + "\t5\t一\t0\t0\t1\t\t\t0\t0\t1"));
    ASSERT_TRUE(numbered.ok()) << numbered.error.message;
    EXPECT_EQ(numbered.crossword->cells[0][0].isNumbered, k.set);
    // The number field holds 5 in every case, but it is stored only when the flag is set.
    EXPECT_EQ(numbered.crossword->cells[0][0].number, k.set ? 5 : 0);
  }
}

TEST(CrosswordParser, ClueNumberOfAnUnnumberedCellIsNotRead) {
  CrosswordParseResult result = Parse(OneCell("0\t0\tnot a number\t一\t0\t0\t1\t\t\t0\t0\t1"));
  ASSERT_TRUE(result.ok()) << result.error.message;
  EXPECT_EQ(result.crossword->cells[0][0].number, 0);
}

TEST(CrosswordParser, AnswerIsTheFirstCharacterLowerCased) {
  struct Case {
    const char* field;
    char16_t expected;
  };
  // One UTF-16 unit is kept of a longer field, and characters without case, such as '#', come
  // through unchanged.
  const Case cases[] = {{"Q", u'q'}, {"Abc", u'a'}, {"z", u'z'}, {"馬到成功", u'馬'}, {"#", u'#'}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.field);
    CrosswordParseResult result = Parse(OneCell(std::string("0\t0\t0\t") + k.field + "\t0\t0\t1\t\t\t0\t0\t1"));
    ASSERT_TRUE(result.ok()) << result.error.message;
    EXPECT_EQ(result.crossword->cells[0][0].correctCharacter, k.expected);
  }
}

TEST(CrosswordParser, ExtentsComeFromStartAndLength) {
  // Across start (3, 2) length 4; down start (1, 5) length 1; blocks are read the same way.
  for (const char* block : {"0", "1"}) {
    // The across word ends at column 2 + 4 - 1 = 5; the down word has length 1 and ends where it
    // starts. These positions lie outside the one-cell grid and are still accepted, so code that
    // uses them cannot assume they are inside it.
    CrosswordParseResult result = Parse(OneCell(std::string(block) + "\t0\t0\t一\t3\t2\t4\ta\tb\t1\t5\t1\textra\tfields"));
    ASSERT_TRUE(result.ok()) << result.error.message;
    const CrosswordCell& cell = result.crossword->cells[0][0];
    EXPECT_EQ(cell.acrossStartPos, Pos(3, 2));
    EXPECT_EQ(cell.acrossEndPos, Pos(3, 5));
    EXPECT_EQ(cell.downStartPos, Pos(1, 5));
    EXPECT_EQ(cell.downEndPos, Pos(1, 5));
  }
}

TEST(CrosswordParser, WhiteSpaceAroundNumbersIsAllowed) {
  // The padding covers the size, a cell's number and extents, both clue counts and a clue's own
  // number.
  CrosswordParseResult result =
      Parse("t\n 1 \n0\t1\t 3 \t一\t 0\t0 \t1\t\t\t0\t0\t 1\n 1\n 3 \t-\tclue\n0 \n");
  ASSERT_TRUE(result.ok()) << result.error.message;
  EXPECT_EQ(result.crossword->cells[0][0].number, 3);
  EXPECT_EQ(result.crossword->acrossClues.at(0).number, 3);
}

TEST(CrosswordParser, ClueCountsBelowOneReadNoClueLines) {
  for (const char* count : {"0", "-2"}) {
    SCOPED_TRACE(count);
    // The down count directly follows the across count. Had a clue line been consumed, "1" would
    // fail as a clue with too few fields, so finding clue 4 shows that reading went on at the very
    // next line. A negative count is accepted here, unlike a negative grid size.
    CrosswordParseResult result = Parse(std::string("t\n1\n0\t0\t0\t一\t0\t0\t1\t\t\t0\t0\t1\n") + count +
                                        "\n1\n4\t-\tdown clue\n");
    ASSERT_TRUE(result.ok()) << result.error.message;
    EXPECT_TRUE(result.crossword->acrossClues.empty());
    ASSERT_EQ(result.crossword->downClues.size(), 1u);
    EXPECT_EQ(result.crossword->downClues[0].number, 4);
  }
}

TEST(CrosswordParser, AnythingAfterTheLastDownClueIsIgnored) {
  for (const char* tail : {"", "\n", "\n\n", "\nsome notes\twith tabs\n"}) {
    SCOPED_TRACE(tail);
    CrosswordParseResult result = Parse(std::string(kSmall) + tail);
    ASSERT_TRUE(result.ok()) << result.error.message;
  }
  // The file need not end in a line feed at all.
  std::string noFinalNewline(kSmall);
  noFinalNewline.pop_back();
  EXPECT_TRUE(Parse(noFinalNewline).ok());
}

TEST(CrosswordParser, SizeZeroIsAnEmptyGridWithCluesFromLineTwo) {
  // With N = 0 the cell range 2..1+0 is empty, so the third line already holds the across count,
  // here 1.
  CrosswordParseResult result = Parse("empty\n0\n1\n2\t-\tacross\n0\n");
  ASSERT_TRUE(result.ok()) << result.error.message;
  EXPECT_EQ(result.crossword->size, 0);
  EXPECT_TRUE(result.crossword->cells.empty());
  ASSERT_EQ(result.crossword->acrossClues.size(), 1u);
  EXPECT_EQ(result.crossword->acrossClues[0].number, 2);
}

TEST(CrosswordParser, ClueTextIsFieldTwoWholeAndExtraFieldsAreIgnored) {
  // The last clue line "2\t\t" has three fields, the third empty, which is enough. An empty clue
  // is thus allowed, while an empty answer is an error.
  CrosswordParseResult result = Parse("t\n0\n1\n1\tanything\t比喻 說話\tignored\n1\n2\t\t\n");
  ASSERT_TRUE(result.ok()) << result.error.message;
  EXPECT_EQ(result.crossword->acrossClues[0].clue, u"比喻 說話");
  EXPECT_EQ(result.crossword->downClues[0].clue, u"");
}

TEST(CrosswordParser, EachCallReturnsAnIndependentObject) {
  CrosswordParseResult a = Parse(kSmall);
  CrosswordParseResult b = Parse(kSmall);
  ASSERT_TRUE(a.ok());
  ASSERT_TRUE(b.ok());
  EXPECT_NE(a.crossword.get(), b.crossword.get());
  // Changing one puzzle and reading the other would reveal data shared behind two different
  // pointers.
  a.crossword->cells[0][0].setCharacter = u'一';
  a.crossword->timer = 12.0f;
  EXPECT_EQ(b.crossword->cells[0][0].setCharacter, 0);
  EXPECT_EQ(b.crossword->timer, 0.0f);
}

TEST(CrosswordParser, MalformedFilesFailWithTheLineNamed) {
  const std::string good = kSmall;
  struct Case {
    const char* name;
    std::string text;
    int32_t line;
    const char* says;
  };
  const Case cases[] = {
      {"empty text", "", 2, "missing line"},
      {"title only", "t", 2, "grid size"},
      {"size not a number", WithLine(good, 1, "two"), 2, "grid size"},
      {"negative size", WithLine(good, 1, "-1"), 2, "negative"},
      {"cell lines missing", "t\n3\n0\t0\t0\t一\t0\t0\t1\t\t\t0\t0\t1\n", 4, "cell line has 1 fields"},
      {"huge size", "t\n2000000000\n", 3, "cell line has 1 fields"},
      {"huge size without a final line feed", "t\n2000000000", 3, "missing line (expected cell line)"},
      {"eleven fields", WithLine(good, 3, "0\t0\t0\t心\t0\t0\t2\t\t\t0\t1"), 4, "11 fields"},
      {"empty answer", WithLine(good, 4, "0\t1\t2\t\t1\t0\t1\t\t\t0\t0\t2"), 5, "answer"},
      {"empty answer of a block", WithLine(good, 5, "1\t0\t0\t\t1\t1\t1\t\t\t1\t1\t1"), 6, "answer"},
      {"numbered with bad number", WithLine(good, 2, "0\t1\tx\t一\t0\t0\t2\t\t\t0\t0\t2"), 3, "clue number"},
      {"bad across row", WithLine(good, 2, "0\t1\t1\t一\tr\t0\t2\t\t\t0\t0\t2"), 3, "across start row"},
      {"bad across column", WithLine(good, 2, "0\t1\t1\t一\t0\t\t2\t\t\t0\t0\t2"), 3, "across start column"},
      {"bad across length", WithLine(good, 2, "0\t1\t1\t一\t0\t0\t2.5\t\t\t0\t0\t2"), 3, "across length"},
      {"bad down row", WithLine(good, 2, "0\t1\t1\t一\t0\t0\t2\t\t\t-\t0\t2"), 3, "down start row"},
      {"bad down column", WithLine(good, 2, "0\t1\t1\t一\t0\t0\t2\t\t\t0\t0x\t2"), 3, "down start column"},
      {"bad down length", WithLine(good, 2, "0\t1\t1\t一\t0\t0\t2\t\t\t0\t0\t99999999999"), 3, "down length"},
      {"extent overflows", WithLine(good, 2, "0\t1\t1\t一\t0\t2147483647\t2\t\t\t0\t0\t2"), 3, "out of range"},
      {"across count missing", "t\n0\n", 3, "across clue count"},
      {"across count not a number", WithLine(good, 6, "one"), 7, "across clue count"},
      {"across clue line missing", "t\n0\n2\n1\t-\tc\n", 5, "across clue line has 1 fields"},
      {"huge across count", "t\n0\n2000000000\n", 5, "missing line"},
      {"across clue with two fields", WithLine(good, 7, "1\t2"), 8, "2 fields"},
      {"across clue number bad", WithLine(good, 7, "a\t2\tclue"), 8, "clue number"},
      {"down count missing", "t\n0\n0\n", 4, "down clue count"},
      {"down count not a number", WithLine(good, 8, ""), 9, "down clue count"},
      {"down clue line missing", "t\n0\n0\n1\n", 5, "down clue line has 1 fields"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CrosswordParseResult result = Parse(k.text);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.crossword, nullptr);
    EXPECT_EQ(result.error.lineNumber, k.line) << result.error.message;
    EXPECT_NE(result.error.message.find("line " + std::to_string(k.line) + ": "), std::string::npos)
        << result.error.message;
    EXPECT_NE(result.error.message.find(k.says), std::string::npos) << result.error.message;
  }
}

// The three paths give three outcomes: a.txt parses, b.txt has a size that is not a number, and
// c.txt has no entry in files_, so it counts as missing.
class ParseCrosswordFileTest : public ::testing::Test {
 protected:
  SectionInfo section_{u"初級", u"section_1", {"crossword/a.txt", "crossword/b.txt", "crossword/c.txt"}};
  std::map<std::string, std::string> files_{{"crossword/a.txt", kSmall}, {"crossword/b.txt", "t\nx\n"}};
  // The lambda holds a pointer to the fixture and looks files_ up at call time, so it must not
  // outlive the fixture.
  TextResourceLoader loader_ = [this](const std::string& path) -> std::optional<engine::Text> {
    auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return ToUtf16(it->second);
  };
};

TEST_F(ParseCrosswordFileTest, ParsesTheFileAtTheLevelIndex) {
  engine::LogCapture log;
  CrosswordPtr crossword = ParseCrosswordFile(section_, 0, loader_);
  ASSERT_NE(crossword, nullptr);
  EXPECT_EQ(crossword->sectionUniqueId, u"section_1");
  EXPECT_EQ(crossword->levelIndex, 0);
  EXPECT_EQ(crossword->name, u"小題");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ParseCrosswordFileTest, FailuresLogAndReturnNull) {
  struct Case {
    int level;
    const char* says;
  };
  // Level 3 is the first index past the three paths and -1 lies below them, so both ends of the
  // range are covered.
  const Case cases[] = {{1, "crossword/b.txt (section_1 level 1), line 2: grid size"},
                        {2, "not found: crossword/c.txt"},
                        {3, "No crossword file for section_1 level 3"},
                        {-1, "No crossword file for section_1 level -1"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.level);
    // A new capture for each case keeps the count of one line below from including earlier errors.
    engine::LogCapture log;
    EXPECT_EQ(ParseCrosswordFile(section_, k.level, loader_), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    // rfind from position 0 can match only at the start, so the prefix must open the line.
    EXPECT_EQ(log.Lines()[0].text.rfind("[CrosswordController] ", 0), 0u) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains(k.says)) << log.Lines()[0].text;
  }
}

}  // namespace
}  // namespace CrosswordGame
