/*
 * Tests the three parsers and the keyboard helpers on text held in the source, with no files
 * involved. Most tests start from the small list built by Idioms(), so changing its three entries
 * affects the clue, error and keyboard expectations together.
 */
#include "tools/crossword_builder/builder_input.h"

#include <gtest/gtest.h>

namespace CrosswordBuilder {
namespace {

using engine::ToUtf16;

IdiomList Idioms() {
  IdiomList list;
  std::string error;
  // The text mixes in a comment, a CRLF ending and a blank line, so every user of the list also
  // depends on their being skipped. EXPECT is used because gtest's fatal ASSERT macros need a
  // function returning void.
  EXPECT_TRUE(ParseIdiomList(ToUtf16("# list\n一馬當先\t走在最前面\r\n\n先入為主\t先聽到的看法占了上風\n"
                                     "萬無一失\t絕對不會出差錯\n"),
                             list, error))
      << error;
  return list;
}

TEST(BuilderInput, IdiomListKeepsFileOrder) {
  const IdiomList list = Idioms();
  ASSERT_EQ(list.idioms.size(), 3u);
  EXPECT_EQ(list.idioms[0].text, u"一馬當先");
  EXPECT_EQ(list.idioms[0].explanation, u"走在最前面");
  ASSERT_NE(list.Find(u"先入為主"), nullptr);
  EXPECT_EQ(list.Find(u"水滴石穿"), nullptr);
}

TEST(BuilderInput, MalformedFilesNameTheLine) {
  struct Case {
    const char* name;
    int kind;  // 0 idiom list, 1 puzzle input, 2 batch list
    const char* text;
    const char* says;
  };
  // `says` is matched as a substring. In the 'no title' and 'one answer' cases the answers are in
  // the shared list, so parsing gets past the clue lookup and reaches the checks on the whole
  // file.
  const Case cases[] = {
      {"idiom without explanation", 0, "一馬當先\t走\n先入為主\n", "line 2: needs"},
      {"idiom twice", 0, "一馬當先\t走\n一馬當先\t跑\n", "line 2: idiom listed twice"},
      {"no title", 1, "一馬當先\n先入為主\n", "no title"},
      {"unknown idiom without clue", 1, "title\tT\n一馬當先\n水滴石穿\n", "line 3: no clue"},
      {"one answer", 1, "title\tT\n一馬當先\n", "at least two"},
      {"batch with bad level", 2, "section_1\tx\tT\t一馬當先 先入為主\n", "line 1: needs"},
      {"batch with one answer", 2, "section_1\t0\tT\t一馬當先\n", "line 1: a puzzle needs"},
  };
  const IdiomList list = Idioms();
  for (const Case& k : cases) {
    // Adds the case name to a failure, which would otherwise show only the shared lines below.
    SCOPED_TRACE(k.name);
    std::string error;
    bool ok = true;
    if (k.kind == 0) {
      IdiomList out;
      ok = ParseIdiomList(ToUtf16(k.text), out, error);
    } else if (k.kind == 1) {
      PuzzleInput out;
      ok = ParsePuzzleInput(ToUtf16(k.text), list, out, error);
    } else {
      std::vector<BatchItem> out;
      ok = ParseBatchList(ToUtf16(k.text), out, error);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(k.says), std::string::npos) << error;
  }
}

TEST(BuilderInput, PuzzleInputTakesMissingCluesFromTheList) {
  PuzzleInput puzzle;
  std::string error;
  // 一馬當先 has an explanation in the list too, so this also shows that a clue in the file takes
  // precedence. The temporary list may vanish after the call because the clues are copied into the
  // entries.
  ASSERT_TRUE(ParsePuzzleInput(ToUtf16("title\t開局\n一馬當先\t自己的說明\n萬無一失\n"), Idioms(), puzzle, error)) << error;
  EXPECT_EQ(puzzle.title, u"開局");
  ASSERT_EQ(puzzle.entries.size(), 2u);
  EXPECT_EQ(puzzle.entries[0].clue, u"自己的說明");
  EXPECT_EQ(puzzle.entries[1].clue, u"絕對不會出差錯");
}

TEST(BuilderInput, BatchListReadsEveryField) {
  std::vector<BatchItem> items;
  std::string error;
  // The double space between the answers is deliberate: it must not yield a third, empty answer.
  ASSERT_TRUE(ParseBatchList(ToUtf16("section_2\t7\t題目\t一馬當先  萬無一失\n"), items, error)) << error;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].section, "section_2");
  EXPECT_EQ(items[0].level, 7);
  EXPECT_EQ(items[0].title, u"題目");
  EXPECT_EQ(items[0].answers, (std::vector<engine::Text>{u"一馬當先", u"萬無一失"}));
}

TEST(BuilderInput, FindsIdiomsOnAKeyboardAndTheKeysLeftOver) {
  const IdiomList list = Idioms();
  // The three idioms use ten of the thirteen characters, which leaves 意, 眾 and 心 in keyboard
  // order.
  const engine::TextView keyboard = u"一入馬為 意先眾無 心主萬當失";
  std::vector<engine::Text> found;
  for (const Idiom* idiom : IdiomsOnKeyboard(keyboard, list)) found.push_back(idiom->text);
  EXPECT_EQ(found, (std::vector<engine::Text>{u"一馬當先", u"先入為主", u"萬無一失"}));
  EXPECT_EQ(UnusedKeys(keyboard, found), u"意眾心");
  // Without answers every key is unused, and the gaps are still left out.
  EXPECT_EQ(UnusedKeys(keyboard, {}), u"一入馬為意先眾無心主萬當失");
}

}  // namespace
}  // namespace CrosswordBuilder
