/*
 * Checks how LevelData parses, caches and looks up its words, and how PackInfo counts its levels,
 * on small texts held in memory. Level() wraps a text in an asset, and nothing is parsed until a
 * getter first needs the words. Tests therefore read the public cache fields before or after that
 * call, and those that count log lines start their LogCapture before it.
 */
#include "games/tilefind/data/level_data.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "games/tilefind/data/pack_info.h"

namespace Tavolin::Tilefind {
namespace {

// The number is 7 whatever the name says, so a LevelNumber() check shows that it comes from the
// constructor argument; the name only matters in log lines.
LevelData Level(const char16_t* text, const char* name = "level_1") {
  return LevelData(std::make_shared<TextAsset>(TextAsset{name, text}), 7);
}

TEST(LevelData, ParsesHintAndWordsShortestFirst) {
  struct Case {
    const char16_t* text;
    engine::Text hint;
    std::vector<engine::Text> words;
  };
  // Line one is the hint even when it is blank: "\nAB" gives an empty hint and the word AB. Both
  // line endings are accepted, and spaces around the hint or a word are trimmed.
  const Case cases[] = {
      {u"提示一\r\nABC\r\nAB\r\n\r\nABC\r\n", u"提示一", {u"AB", u"ABC"}},
      {u"h\nXYZ\nAB", u"h", {u"AB", u"XYZ"}},
      {u"\nAB", u"", {u"AB"}},
      {u"  spaced hint \r\n  一二三四 \r\n\r\n", u"spaced hint", {u"一二三四"}},
      {u"hint only", u"hint only", {}},
      {u"", u"", {}},
      {u"h\n\n\n  \nAB\n", u"h", {u"AB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::ToUtf8(c.text));
    LevelData level = Level(c.text);
    EXPECT_EQ(level.Hint(), c.hint);
    EXPECT_EQ(level.Words(), c.words);
    // Set for the empty text as well: having no words still counts as loaded.
    EXPECT_TRUE(level.isLevelFileLoaded);
  }
}

TEST(LevelData, DuplicateWordIsDroppedWithOneWarning) {
  engine::LogCapture log;
  LevelData level = Level(u"h\r\nABC\r\nAB\r\n\r\nABC\r\n", "pack1_level3");
  EXPECT_EQ(level.Words(), (std::vector<engine::Text>{u"AB", u"ABC"}));
  EXPECT_EQ(log.Count("[LevelData] The word \"ABC\" is duplicated in level \"pack1_level3\", removing one of the "
                      "duplicates."),
            1);
  level.Words();  // parsed once only
  EXPECT_EQ(log.Count("duplicated"), 1);
}

// The saved progress joins found words with "," and writes an empty board cell as "-": a word
// holding either would come back as other words or as holes in the board.
TEST(LevelData, WordsHoldingTheSeparatorOrTheEmptyCellMarkAreRefused) {
  engine::LogCapture log;
  LevelData level = Level(u"h\n天,地\n日月\n星-辰\n-\n", "pack1_level4");
  EXPECT_EQ(level.Words(), (std::vector<engine::Text>{u"日月"}));
  for (const char* word : {"天,地", "星-辰", "-"})
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("[LevelData] The word \"") + word +
                                                          "\" in level \"pack1_level4\" holds \",\" or \"-\", which "
                                                          "the saved progress cannot keep; it is skipped."))
        << word;
}

// Sorting by length must be stable, since the order of equal words is part of the result.
TEST(LevelData, EqualLengthsKeepFileOrder) {
  LevelData level = Level(u"h\n四五六七\n一二\n甲乙丙丁\n三四");
  EXPECT_EQ(level.Words(), (std::vector<engine::Text>{u"一二", u"三四", u"四五六七", u"甲乙丙丁"}));
}

TEST(LevelData, CountsAndLookup) {
  LevelData level = Level(u"h\n一石二鳥\nab\n畫蛇添足");
  EXPECT_EQ(level.LevelNumber(), 7);
  // 4 + 2 + 4 letters.
  EXPECT_EQ(level.NumLettersInLevel(), 10);
  EXPECT_EQ(level.MaxWordLength(), 4);
  EXPECT_TRUE(level.IsWordInLevel(u"一石二鳥"));
  EXPECT_FALSE(level.IsWordInLevel(u"AB"));      // other case
  EXPECT_FALSE(level.IsWordInLevel(u"一石二鸟"));  // other letter form
  EXPECT_FALSE(level.IsWordInLevel(u"一石二"));
}

TEST(LevelData, LevelWithoutWords) {
  LevelData level = Level(u"hint");
  EXPECT_EQ(level.NumLettersInLevel(), 0);
  EXPECT_EQ(level.MaxWordLength(), std::numeric_limits<int32_t>::min());
  // The cache holds the same value, which keeps "no words" distinct from the -1 of "not computed
  // yet".
  EXPECT_EQ(level.maxWordLength, std::numeric_limits<int32_t>::min());
}

TEST(LevelData, CachesStartUnset) {
  LevelData level = Level(u"h\nAB");
  EXPECT_FALSE(level.isLevelFileLoaded);
  EXPECT_EQ(level.numLettersInLevel, -1);
  EXPECT_EQ(level.maxWordLength, -1);
}

TEST(PackInfo, NumLevelsInPack) {
  PackInfo pack;
  // Both ends belong to the pack: 5 - 6 + 1 = 0 for an empty one, 10 - 6 + 1 = 5 below.
  pack.FromLevelNumber = 6;
  pack.ToLevelNumber = 5;
  EXPECT_EQ(pack.NumLevelsInPack(), 0);
  pack.ToLevelNumber = 10;
  EXPECT_EQ(pack.NumLevelsInPack(), 5);
}

}  // namespace
}  // namespace Tavolin::Tilefind
