/*
 * Checks the pack list, glossary and pack loading at three depths: the parsers on literal text,
 * the loader on a small content tree written to a temporary directory, and the loader on the real
 * content directory. The parser tests compare exact messages or parts of them, line numbers
 * included. The loader tests start a log capture before loading, since that is where its problems
 * end up.
 */
#include "games/tilefind/data/content_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace Tavolin::Tilefind {
namespace {

namespace fs = std::filesystem;

// Matches by substring, so a test can look for a problem wherever it stands in the list.
bool Says(const std::vector<std::string>& problems, const std::string& needle) {
  return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(needle) != std::string::npos; });
}

TEST(TilefindContentFiles, PackListLinesAreReadOrNamed) {
  std::vector<std::string> problems;
  const auto packs = ParsePackList(
      "# comment\npack_01\t日常入門\t2\r\n\npack_02\t成語\t0\npack_03\tx\nbad\t名\tmany\npack_01\t又\t3\npack_04\t成語大師\t30\n",
      "packs.txt", problems);
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_EQ(packs[0].folder, "pack_01");
  EXPECT_EQ(packs[0].displayName, u"日常入門");
  EXPECT_EQ(packs[0].levelCount, 2);
  EXPECT_EQ(packs[1].levelCount, 30);
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0], "packs.txt:4: the level count '0' is not a whole number of at least 1");
  EXPECT_EQ(problems[1], "packs.txt:5: expected FOLDER<TAB>DISPLAY NAME<TAB>LEVEL COUNT");
  EXPECT_EQ(problems[2], "packs.txt:6: the level count 'many' is not a whole number of at least 1");
  EXPECT_EQ(problems[3], "packs.txt:7: the folder 'pack_01' is used by an earlier pack");
}

TEST(TilefindContentFiles, GlossaryMapsWordsToExplanations) {
  std::vector<std::string> problems;
  const auto g = ParseGlossary("下雨\t雨從天上落下\n颱風\n下雨\t又一次\n", "glossary.tsv", problems);
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g.at(u"下雨"), u"雨從天上落下");
  EXPECT_TRUE(Says(problems, "glossary.tsv:2: expected WORD<TAB>EXPLANATION"));
  EXPECT_TRUE(Says(problems, "glossary.tsv:3: '下雨' is explained twice"));
}

class TempContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed and the test's name keep the directories of different tests apart; leftovers under
    // the same name are removed so that no old file is read.
    root_ = fs::temp_directory_path() / ("tilefind_content_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  fs::path root_;
};

TEST_F(TempContent, PackInfosHoldTheLevelFilesInOrderAndSkipMissingOnes) {
  Write("tilefind/packs.txt", "a\t入門\t3\nb\t進階\t1\nbroken line\n");
  Write("tilefind/a/level_01.txt", "天氣\n下雨\n");
  Write("tilefind/a/level_03.txt", "水果\n香蕉\n");
  Write("tilefind/b/level_01.txt", "動物\n老虎\n");
  engine::LogCapture log;
  const auto infos = LoadPackInfos(engine::Resources(root_));
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].displayName, u"入門");
  // Level 2 is never written, so level 3 follows level 1 at index 1.
  ASSERT_EQ(infos[0].levelFiles.size(), 2u);
  EXPECT_EQ(infos[0].levelFiles[0]->name, "tilefind/a/level_01.txt");
  EXPECT_EQ(infos[0].levelFiles[1]->text, u"水果\n香蕉\n");
  EXPECT_EQ(infos[1].levelFiles.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Missing level file tilefind/a/level_02.txt; level skipped"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "tilefind/packs.txt:3: expected FOLDER"));
}

TEST_F(TempContent, NoPackListMeansNoPacksAndAnError) {
  engine::LogCapture log;
  EXPECT_TRUE(LoadPackInfos(engine::Resources(root_)).empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No pack list at tilefind/packs.txt"));
}

TEST(TilefindContentFiles, TheShippedPacksLoadWithEveryLevel) {
  engine::LogCapture log;
  const auto infos = LoadPackInfos(engine::Resources(IDIOM_CONTENT_DIR));
  size_t levels = 0;
  for (const PackInfo& p : infos) levels += p.levelFiles.size();
  // Lower bounds leave room for more packs. They also catch a missing pack list, which is logged
  // as an error and would slip past the warning check below.
  EXPECT_GE(infos.size(), 8u);
  EXPECT_GE(levels, 240u);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "[TilefindContent]"));
}

}  // namespace
}  // namespace Tavolin::Tilefind
