// Reading colour tags out of label text.
#include "engine/ui/colour_spans.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ColourSpans, TagsNestCloseAndMalformedOnesStayAsText) {
  const Color green{0, 1, 0, 1};
  // The alpha digits 80 are hex for 128, hence 128 / 255.
  const Color half{1, 0, 0, 128 / 255.f};
  struct Case {
    const char16_t* text;
    const char16_t* plain;
    // One entry per unit of plain, so a malformed tag kept as text needs an empty entry for each
    // of its characters: "<color=#0F>a" gives 8 + 2 + 1 + 1 = 12.
    std::vector<std::optional<Color>> colours;
  } cases[] = {
      {u"ab", u"ab", {std::nullopt, std::nullopt}},
      {u"<color=#00FF00>a</color>b", u"ab", {green, std::nullopt}},
      {u"<color=#00ff00>a<color=#FF000080>b</color>c</color>", u"abc", {green, half, green}},
      {u"<color=#00FF00>a", u"a", {green}},                          // left open: to the end
      {u"<color=#0F>a", u"<color=#0F>a", std::vector<std::optional<Color>>(12)},  // too few digits
      {u"<color=#GG0000>", u"<color=#GG0000>", std::vector<std::optional<Color>>(15)},
      {u"a</color>", u"a</color>", std::vector<std::optional<Color>>(9)},  // nothing open to close
  };
  for (const Case& c : cases) {
    ColourSpans s = ParseColourSpans(c.text);
    EXPECT_EQ(s.plain, c.plain) << ToUtf8(c.text);
    // Stops the test on a mismatch, because the loop below indexes both lists with one counter.
    ASSERT_EQ(s.colours.size(), c.colours.size()) << ToUtf8(c.text);
    for (size_t i = 0; i < s.colours.size(); ++i) {
      // Also an ASSERT: once presence agrees, a colour in s guarantees one in c, so both can be
      // dereferenced.
      ASSERT_EQ(s.colours[i].has_value(), c.colours[i].has_value()) << ToUtf8(c.text) << " at " << i;
      if (s.colours[i]) {
        EXPECT_NEAR(s.colours[i]->r, c.colours[i]->r, 1e-4f);
        EXPECT_NEAR(s.colours[i]->g, c.colours[i]->g, 1e-4f);
        EXPECT_NEAR(s.colours[i]->a, c.colours[i]->a, 1e-4f);
      }
    }
  }
}

}  // namespace
}  // namespace engine
