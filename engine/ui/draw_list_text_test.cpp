// Measuring for the draw list: the memo answers as its measurer does, and fitting text to a
// box finds the size a plain search from the largest size down finds.
#include "engine/ui/draw_list_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The estimate's widths, with each question counted; its line height can be changed.
class CountingMeasurer : public TextMeasurer {
 public:
  Vec2 MeasureLine(TextView text, float fontSize) override {
    ++asked;
    return inner.MeasureLine(text, fontSize) * widthScale;
  }
  float LineHeight(float fontSize) override { return fontSize * lineHeightPerPixel; }
  EstimateTextMeasurer inner;
  float widthScale = 1;
  float lineHeightPerPixel = 1.3f;
  int asked = 0;
};

TEST(MeasureMemoTest, AnswersAsItsMeasurerAndAsksEachLineAndSizeOnce) {
  CountingMeasurer counting;
  MeasureMemo memo(counting);
  const Text texts[] = {u"一帆風順", u"一帆風", u"Score 12", u""};
  for (int round = 0; round < 2; ++round)
    for (const Text& t : texts)
      for (float size : {16.f, 16.5f, 40.f}) {
        SCOPED_TRACE(std::to_string(round) + " " + std::to_string(size));
        EXPECT_EQ(memo.MeasureLine(t, size), counting.inner.MeasureLine(t, size));
      }
  EXPECT_EQ(counting.asked, 12);
  // Forgotten on Clear: a measurer whose font changed is asked again.
  counting.widthScale = 2;
  memo.Clear();
  EXPECT_EQ(memo.MeasureLine(u"一帆風順", 16), counting.inner.MeasureLine(u"一帆風順", 16) * 2.f);
  EXPECT_EQ(counting.asked, 13);
  counting.lineHeightPerPixel = 1.5f;
  EXPECT_FLOAT_EQ(memo.LineHeight(20), 30);
}

// The largest whole size from `maxSize` down at which the lines fit, tried one by one.
float FitByScan(TextMeasurer& m, TextView text, float maxSize, float minSize, float spacing, Vec2 box, bool wrap) {
  auto fits = [&](float size) {
    const Vec2 s = MeasureLines(m, BreakLines(m, text, size, box.x, wrap), size, spacing);
    return s.x <= box.x + 0.5f && s.y <= box.y + 0.5f;
  };
  if (fits(maxSize)) return maxSize;
  for (int size = static_cast<int>(std::ceil(maxSize)) - 1; size >= static_cast<int>(std::ceil(minSize)); --size)
    if (fits(static_cast<float>(size))) return static_cast<float>(size);
  return minSize;
}

TEST(BestFitTest, FindsTheSizeAScanFromTheTopFinds) {
  CountingMeasurer m;
  struct Case {
    const char* text;
    Vec2 box;
    float spacing;
    bool wrap;
  };
  const Case cases[] = {
      {"分數 12", {210, 18}, 1, true},          // too tall at every size but the smallest
      {"分數 12", {210, 40}, 1, true},          // fits at the largest
      {"恭喜過關一帆風順", {60, 200}, 1, true},  // wraps into lines
      {"恭喜過關一帆風順", {60, 200}, 1.4f, true},
      {"恭喜過關一帆風順", {60, 30}, 1, false},  // one line, narrow
      {"第一行\n第二行", {400, 50}, 1, true},    // two lines that must both fit
      {"", {10, 5}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Text text = ToUtf16(c.text);
    for (float maxSize : {16.f, 40.f, 33.5f}) {
      const float found = BestFitFontSize(m, text, maxSize, 10, c.spacing, c.box, c.wrap);
      EXPECT_EQ(found, FitByScan(m, text, maxSize, 10, c.spacing, c.box, c.wrap)) << maxSize;
    }
  }
}

}  // namespace
