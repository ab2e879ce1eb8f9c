#include "tools/content_checker/hint_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/content_checker/jumbla_check.h"

namespace ContentChecker {
namespace {

TEST(HintCheck, ASentenceHintRepeatsNoPartOfTwoOrMoreCharacters) {
  struct Case {
    const char16_t* word;
    const char16_t* hint;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {u"梁山泊的 軍師 無用", u"軍師名叫吳用，借其諧音指派不上用場",
       {"the hint of '梁山泊的 軍師 無用' repeats its part '軍師'; say it in other words"}},
      {u"火燒 眉毛 只顧眼前", u"情況緊急，火燒眉毛只顧眼前",
       {"the hint of '火燒 眉毛 只顧眼前' repeats its part '火燒'; say it in other words",
        "the hint of '火燒 眉毛 只顧眼前' repeats its part '眉毛'; say it in other words",
        "the hint of '火燒 眉毛 只顧眼前' repeats its part '只顧眼前'; say it in other words"}},
      // a one-character part may appear, and so may a piece of a longer part
      {u"有志者 事 竟成", u"只要下定決心，事情終能達成", {}},
      {u"火燒 眉毛 只顧眼前", u"情況緊急，只能先應付當下", {}},
      // idioms are not cut into parts, and an empty hint says nothing
      {u"心花怒放", u"心花怒放", {}},
      {u"梁山泊的 軍師 無用", u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::ToUtf8(c.word) + " / " + engine::ToUtf8(c.hint));
    Report report;
    CheckHintRepeatsNoPart({c.word, c.hint, "", 7}, "jumbla/t.txt", report);
    ASSERT_EQ(report.Findings().size(), c.says.size()) << report.Format();
    for (size_t i = 0; i < c.says.size(); ++i) {
      EXPECT_EQ(report.Findings()[i].line, 7);
      EXPECT_EQ(report.Findings()[i].message, c.says[i]);
    }
  }
}

// The stage check applies the rule to every entry, at the entry's line.
TEST(HintCheck, TheScrambleStageCheckAppliesIt) {
  Report report;
  CheckJumblaStageText(u"@title 歇後語 測試\n梁山泊的 軍師 無用\t軍師名叫吳用\n", "jumbla/t.txt", report);
  const auto& f = report.Findings();
  const auto hit = std::find_if(f.begin(), f.end(), [](const Finding& x) { return x.message.find("repeats its part '軍師'") != std::string::npos; });
  ASSERT_NE(hit, f.end()) << report.Format();
  EXPECT_EQ(hit->line, 2);
}

}  // namespace
}  // namespace ContentChecker
