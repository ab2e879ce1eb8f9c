#include "tools/glossary_content/glossary.h"

#include <gtest/gtest.h>

namespace GlossaryContent {
namespace {

TEST(GlossaryFallback, TheWordGridMeaningThenTheScrambleHintThenTheClue) {
  TaughtItem item;
  item.crosswordClue = u"clue";
  ExplanationSource source;
  EXPECT_EQ(FallbackExplanation(item, source), u"clue");
  EXPECT_EQ(source, ExplanationSource::kCrossword);
  item.scrambleHint = u"hint";
  EXPECT_EQ(FallbackExplanation(item, source), u"hint");
  EXPECT_EQ(source, ExplanationSource::kScramble);
  item.wordGridMeaning = u"meaning";
  EXPECT_EQ(FallbackExplanation(item, source), u"meaning");
  EXPECT_EQ(source, ExplanationSource::kWordGrid);
  EXPECT_EQ(FallbackExplanation(TaughtItem(), source), u"");
  EXPECT_EQ(source, ExplanationSource::kNone);
}

}  // namespace
}  // namespace GlossaryContent
