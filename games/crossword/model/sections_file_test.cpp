/*
 * Runs the sections parser against a made-up set of existing files, so no content folder is
 * needed. The fixture's callback answers from that set; the tests check the order and file lists
 * of a good text, the messages for bad ones, and the path format by itself.
 */
#include "games/crossword/model/sections_file.h"

#include <gtest/gtest.h>

#include <set>

namespace CrosswordGame {
namespace {

using engine::ToUtf16;

class SectionsFileTest : public ::testing::Test {
 protected:
  // Folder a has no level_02, so level_03 lies beyond the gap and must not be listed.
  std::set<std::string> files_ = {"crossword/a/level_00.txt", "crossword/a/level_01.txt", "crossword/a/level_03.txt",
                                  "crossword/b/level_00.txt"};
  ResourceExists exists_ = [this](const std::string& path) { return files_.count(path) > 0; };
};

TEST_F(SectionsFileTest, ListsSectionsInOrderWithTheirFiles) {
  // Section b comes first to show that the order of the text is kept, not sorted. Its line ends in
  // "\r\n"; a '\r' left on the folder name would make the file lookup fail.
  SectionsParseResult result =
      ParseSectionsText(ToUtf16("# comment\r\nsection_b\t中級\tb\r\n\nsection_a\t初級\ta\n"), exists_);
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.sections.size(), 2u);
  EXPECT_EQ(result.sections[0].uniqueId, u"section_b");
  EXPECT_EQ(result.sections[0].displayName, u"中級");
  EXPECT_EQ(result.sections[0].crosswordFiles, std::vector<std::string>{"crossword/b/level_00.txt"});
  // Files are taken up to the first missing number.
  EXPECT_EQ(result.sections[1].crosswordFiles,
            (std::vector<std::string>{"crossword/a/level_00.txt", "crossword/a/level_01.txt"}));
}

TEST_F(SectionsFileTest, BadListsFailWithTheLineNamed) {
  struct Case {
    const char* text;
    const char* says;
  };
  // The repeated id has another name and folder, so the id alone decides.
  const Case cases[] = {
      {"section_a\t初級\n", "line 1: needs"},
      {"section_a\t初級\ta\n\tx\tb\n", "line 2: empty"},
      {"section_a\t初級\ta\nsection_a\t again\tb\n", "line 2: repeated section id section_a"},
      {"section_c\t高級\tc\n", "line 1: no puzzle file crossword/c/level_00.txt"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    SectionsParseResult result = ParseSectionsText(ToUtf16(k.text), exists_);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.sections.empty());
    EXPECT_NE(result.error.find(k.says), std::string::npos) << result.error;
  }
}

TEST(SectionsFile, FilePathsUseTwoDigitLevels) {
  EXPECT_EQ(CrosswordFilePath("section_1", 0), "crossword/section_1/level_00.txt");
  EXPECT_EQ(CrosswordFilePath("section_3", 24), "crossword/section_3/level_24.txt");
  EXPECT_EQ(CrosswordFilePath("x", 123), "crossword/x/level_123.txt");
}

}  // namespace
}  // namespace CrosswordGame
