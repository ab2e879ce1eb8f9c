// How a label's text is broken into lines: Chinese anywhere between characters, but never with one
// character left alone on the last line of a wrapped paragraph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/text.h"
#include "engine/platform/text_measurer.h"
#include "engine/ui/draw_list_text.h"

namespace engine {
namespace {

TEST(LabelLines, AWrappedParagraphNeverEndsWithOneCharacterAlone) {
  EstimateTextMeasurer m;  // CJK 10 px wide at size 10
  struct Case {
    const char* text;
    float width;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      {"一二三四五", 40, {u"一二三", u"四五"}},
      {"畫蛇添足。", 40, {u"畫蛇", u"添足。"}},  // a closing mark does not make a character company
      {"一二三四五六七八九", 40, {u"一二三四", u"五六七", u"八九"}},
      {"比喻做事多此一舉，反而壞事", 60, {u"比喻做事多此", u"一舉，反而", u"壞事"}},
      {"一二三四五六", 40, {u"一二三四", u"五六"}},  // two on the last line: as it is
      {"一二三四\n五", 40, {u"一二三四", u"五"}},     // a line of its own, not left over by wrapping
      {"一二三", 20, {u"一二", u"三"}},               // nothing to take without leaving another alone
      {"「畫蛇添足」", 30, {u"「畫蛇", u"添足」"}},
  };
  for (const Case& c : cases) EXPECT_EQ(BreakLines(m, ToUtf16(c.text), 10, c.width, true), c.lines) << c.text;
}

}  // namespace
}  // namespace engine
