/*
 * Tests the steps of the extra-word list one by one, from splitting phrases and parsing the filter
 * to judging words and building the final text. The converter is passed in as a function, so
 * lambdas take its place and no outside program is run.
 */
#include "tools/tilefind_content/dictionary.h"

#include <gtest/gtest.h>

namespace TilefindContent {
namespace {

using engine::ToUtf16;

// Parses filter lines that are expected to be valid. The message calls front() only when the check
// fails, and then there is at least one error to show.
WordFilter Filter(const std::string& text) {
  std::vector<std::string> errors;
  WordFilter f = ParseWordFilter(text, errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  return f;
}

TEST(ExtraWordDictionary, ReadsNulSeparatedPhrases) {
  const char raw[] = "天氣\0\0下雨\0";
  // The explicit length keeps the embedded NUL bytes, and the - 1 drops just the terminator that
  // the compiler adds. The doubled NUL and the final one both remain as empty pieces to be
  // skipped.
  const std::string bytes(raw, sizeof raw - 1);
  EXPECT_EQ(ReadPhraseList(bytes), (std::vector<std::string>{"天氣", "下雨"}));
  EXPECT_TRUE(ReadPhraseList("").empty());
}

TEST(ExtraWordDictionary, FilterLinesAreCheckedAndMalformedOnesNamed) {
  std::vector<std::string> errors;
  // The comment and the blank line still count, so the three bad lines are reported as 5, 6 and 7.
  const WordFilter f = ParseWordFilter(
      "# comment\n\nblock\t髒\tcrude\nvariant\t唇\t脣\nvariant\t唇齒\t脣齒\nblock\t\treason\nhide\t字\tx\n", errors);
  EXPECT_EQ(f.blocked, std::vector<engine::Text>{u"髒"});
  EXPECT_EQ(f.variants, std::set<char16_t>{u'唇'});
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "line 5: a variant is one character");
  EXPECT_EQ(errors[1], "line 6: expected KIND<TAB>TEXT<TAB>REASON-OR-STANDARD-FORM");
  EXPECT_EQ(errors[2], "line 7: unknown kind 'hide' (block or variant)");
}

TEST(ExtraWordDictionary, CandidatesAreTwoToFourBasicIdeographsWithoutBlockedTextOrVariants) {
  // Blocking the sequence 壞話 drops 說壞話 but keeps 壞人, since one shared character is not enough. The
  // word starting with U+20000 has three units, so it passes the length test and fails on its
  // surrogates.
  const WordFilter f = Filter("block\t髒\tcrude\nblock\t壞話\tinsult\nvariant\t唇\t脣\n");
  struct Case {
    const char16_t* word;
    bool kept;
  } cases[] = {
      {u"天", false},          {u"天氣", true},      {u"天氣預報", true}, {u"天氣預報員", false},
      {u"卡拉OK", false},      {u"一、二", false},   {u"ㄅㄆ", false},    {u"\U00020000字", false},
      {u"骯髒", false},        {u"說壞話", false},   {u"壞人", true},     {u"嘴唇", false},
      {u"嘴脣", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCandidate(c.word, f), c.kept) << engine::ToUtf8(c.word);
}

TEST(ExtraWordDictionary, WordsTheReviewedVariantTableWouldChangeAreDropped) {
  WordFilter f = Filter("");
  // The filter is otherwise empty, so this predicate alone decides. 足跡 shares a character with 事跡
  // and still passes, because the predicate looks for the pair.
  f.holdsVariant = [](engine::TextView w) { return w.find(u"事跡") != engine::TextView::npos; };
  EXPECT_FALSE(IsCandidate(u"事跡", f));
  EXPECT_TRUE(IsCandidate(u"足跡", f));
  EXPECT_TRUE(IsCandidate(u"事蹟", f));
}

TEST(ExtraWordDictionary, KeepsWhatTheConverterLeavesUnchangedSortedOnce) {
  const WordFilter f = Filter("block\t髒\tcrude\n");
  std::vector<std::string> seen;
  const Converter fake = [&](const std::vector<std::string>& lines, std::string&) {
    // Records what the converter is given, so that the test can check the filtering apart from the
    // conversion.
    seen = lines;
    std::vector<std::string> out = lines;
    for (std::string& l : out)
      if (l == "后來") l = "後來";  // a Simplified form is changed, so it is dropped
    return std::optional<std::vector<std::string>>(out);
  };
  std::string error;
  const auto text = BuildExtraWords({"下雨", "天氣", "后來", "下雨", "骯髒", "雨", "颱風"}, f, fake, error);
  ASSERT_TRUE(text) << error;
  // 下雨 was given twice and arrives once, in code point order. 骯髒 is blocked and 雨 is too short, so
  // neither gets as far as the converter.
  EXPECT_EQ(seen, (std::vector<std::string>{"下雨", "后來", "天氣", "颱風"}));
  EXPECT_EQ(*text, "下雨\n天氣\n颱風\n");
}

TEST(ExtraWordDictionary, AConverterFailureIsReported) {
  // Failure has two forms: this converter returns no value and sets its own message, which must
  // come through unchanged.
  const Converter broken = [](const std::vector<std::string>&, std::string& error) {
    error = "cannot run opencc";
    return std::optional<std::vector<std::string>>();
  };
  // This one claims success but returns no lines for one input, so the message has to come from
  // BuildExtraWords.
  const Converter shortAnswer = [](const std::vector<std::string>&, std::string&) {
    return std::optional<std::vector<std::string>>(std::vector<std::string>{});
  };
  std::string error;
  EXPECT_FALSE(BuildExtraWords({"天氣"}, {}, broken, error));
  EXPECT_EQ(error, "cannot run opencc");
  EXPECT_FALSE(BuildExtraWords({"天氣"}, {}, shortAnswer, error));
  EXPECT_EQ(error, "the converter returned 0 lines for 1");
}

}  // namespace
}  // namespace TilefindContent
