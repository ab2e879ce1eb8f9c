// Conversions at the edges: UTF-8 <-> 16-bit units, invariant numbers, Latin-only case.
#include "engine/core/text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Text, Utf8RoundTripsIncludingPairsAndRepairsBadBytes) {
  EXPECT_EQ(ToUtf16("成語 ok"), u"成語 ok");
  EXPECT_EQ(ToUtf8(u"成語 ok"), "成語 ok");
  EXPECT_EQ(ToUtf16("\xF0\x9F\x98\x80"), std::u16string(u"\xD83D\xDE00"));  // a pair
  EXPECT_EQ(ToUtf8(std::u16string(u"\xD83D\xDE00")), "\xF0\x9F\x98\x80");
  EXPECT_EQ(ToUtf16("a\xFF" "b"), u"a\uFFFDb");          // invalid byte
  EXPECT_EQ(ToUtf16("\xE6\x88"), u"\uFFFD\uFFFD");       // truncated sequence
  EXPECT_EQ(ToUtf16("\xC0\xAF"), u"\uFFFD");              // overlong form
  EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");  // lone surrogate
}

TEST(Text, NumbersAreInvariantAndStrict) {
  EXPECT_EQ(FormatFloat(75.5f), "75.5");
  EXPECT_EQ(FormatFloat(3.f), "3");
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
  int32_t v = 0;
  EXPECT_TRUE(ParseInt32(std::string_view(" 42 "), v));
  EXPECT_EQ(v, 42);
  EXPECT_TRUE(ParseInt32(std::string_view("-7"), v));
  EXPECT_EQ(v, -7);
  for (const char* bad : {"", "4x", "99999999999", "1.5", "--1"}) EXPECT_FALSE(ParseInt32(std::string_view(bad), v)) << bad;
  EXPECT_FALSE(ParseInt32(TextView(u"４２"), v));  // full-width digits are not decimal text
  double d = 0;
  EXPECT_TRUE(ParseFloat("1e-05", d));
  EXPECT_DOUBLE_EQ(d, 1e-05);
  EXPECT_FALSE(ParseFloat("1,5", d));
}

TEST(Text, CaseChangesOnlyLatinLetters) {
  EXPECT_EQ(ToUpper(u"abc成語"), u"ABC成語");
  EXPECT_EQ(ToLower(u"QWERTY"), u"qwerty");
  EXPECT_EQ(ToLowerUnit(u'馬'), u'馬');
}

}  // namespace
}  // namespace engine
