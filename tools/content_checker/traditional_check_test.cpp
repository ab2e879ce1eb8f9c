#include "tools/content_checker/traditional_check.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ContentChecker {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(IDIOM_TEST_DATA_DIR) / "fixtures";

TEST(TraditionalCheck, ConvertsAllLinesInOneRun) {
  std::string error;
  const auto converted = ConvertS2tw({"马到成功", "一馬當先", "", "abc\t一心"}, error);
  ASSERT_TRUE(converted.has_value()) << error;
  EXPECT_EQ(*converted, (std::vector<std::string>{"馬到成功", "一馬當先", "", "abc\t一心"}));
}

TEST(TraditionalCheck, FlagsSimplifiedLinesWithFileAndLine) {
  Report report;
  CheckTraditionalForms(kFixtures / "s2tw", kFixtures / "no_such_allow_list.tsv", report);
  ASSERT_EQ(report.Findings().size(), 1u) << report.Format();
  const Finding& f = report.Findings()[0];
  EXPECT_EQ(f.file, "jumbla/words.txt");
  EXPECT_EQ(f.line, 3);
  EXPECT_NE(f.message.find("opencc s2tw gives: 馬到成功"), std::string::npos) << f.message;
}

TEST(TraditionalCheck, AllowListedLinesPass) {
  Report report;
  CheckTraditionalForms(kFixtures / "s2tw", kFixtures / "s2tw_allow.tsv", report);
  EXPECT_TRUE(report.Empty()) << report.Format();
}

TEST(TraditionalCheck, TraditionalContentPasses) {
  Report report;
  CheckTraditionalForms(kFixtures / "content_ok", kFixtures / "s2tw_allow.tsv", report);
  EXPECT_TRUE(report.Empty()) << report.Format();
}

TEST(TraditionalCheck, AllowListLinesNeedAReason) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "content_checker_allow_test.tsv";
  {
    std::ofstream out(path);
    out << "# comment\n台北\tthe city's common name\nno reason here\n";
  }
  Report report;
  const AllowList list = LoadAllowList(path, report);
  std::filesystem::remove(path);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(list.count("台北"), 1u);
  ASSERT_EQ(report.Findings().size(), 1u);
  EXPECT_EQ(report.Findings()[0].line, 3);
}

TEST(TraditionalCheck, RecognisesChineseText) {
  EXPECT_TRUE(HasChineseText("一"));
  EXPECT_TRUE(HasChineseText("abc，"));
  EXPECT_FALSE(HasChineseText("plain ascii\t12"));
  EXPECT_FALSE(HasChineseText("é"));
}

}  // namespace
}  // namespace ContentChecker
