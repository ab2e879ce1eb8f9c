/*
 * Tests the settings parser against one complete, valid text. The first test reads it whole and
 * compares the values; the second makes one change per case and looks for the message that change
 * must cause; the last runs the parser on the real settings file. Because the cases are edits of
 * the shared text, its exact wording and line order are part of the tests: a change there can
 * break a replacement or move an expected line number.
 */
#include "games/tilefind/data/game_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Tavolin::Tilefind {
namespace {

const std::string kGood =
    "starting_coins = 100\npack_complete_reward = 50\nextra_words_amount = 10\nextra_words_reward = 5\n"
    "time_between_ads = 60\nmin_levels_till_next_ad = 2\nnum_levels_till_first_ad = 3\n"
    "hints = letter, shuffle\n"
    "hint.letter.start_amount = 3\nhint.letter.cost = 20\nhint.shuffle.start_amount = 1\nhint.shuffle.cost = 10\n"
    "gifts = coin 25, letter 1\n"
    "theme_items = background color, effect template\n"
    "themes = a, b\n"
    "theme.a.name = 晨曦\ntheme.a.locked = false\ntheme.a.coins = 0\ntheme.a.background = #FBF3E4\n"
    "theme.a.effect = CloudImage\n"
    "theme.b.name = 星夜\ntheme.b.locked = true\ntheme.b.coins = 300\ntheme.b.background = #1B214080\n"
    "theme.b.effect = StarImage\n";

TEST(GameSettings, ReadsEveryValue) {
  std::vector<std::string> problems;
  const GameSettings s = ParseGameSettings(kGood, "settings.txt", problems);
  // The message after << is evaluated only when the check fails, and then the list has a first
  // element. Stopping here also avoids a string of follow-on failures.
  ASSERT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(s.startingCoins, 100);
  EXPECT_EQ(s.packCompleteReward, 50);
  EXPECT_EQ(s.extraWordsAmount, 10);
  EXPECT_EQ(s.extraWordsReward, 5);
  EXPECT_EQ(s.timeBetweenAds, 60);
  EXPECT_EQ(s.minLevelsTillNextAd, 2);
  EXPECT_EQ(s.numLevelsTillFirstAd, 3);
  ASSERT_EQ(s.hintInfos.size(), 2u);
  EXPECT_EQ(s.hintInfos[1].id, "shuffle");
  EXPECT_EQ(s.hintInfos[1].startAmount, 1);
  EXPECT_EQ(s.hintInfos[1].cost, 10);
  ASSERT_EQ(s.giftInfos.size(), 2u);
  EXPECT_EQ(s.giftInfos[0].giftId, "coin");
  EXPECT_EQ(s.giftInfos[0].giftAmount, 25);
  ASSERT_EQ(s.themeItems.size(), 2u);
  EXPECT_EQ(s.themeItems[1].kind, ThemeItemKind::Template);
  ASSERT_EQ(s.themes.size(), 2u);
  EXPECT_EQ(s.themes[1].name, u"星夜");
  EXPECT_TRUE(s.themes[1].isLocked);
  EXPECT_EQ(s.themes[1].coinsToUnlock, 300);
  // Index 0 is the background, the first of the theme items. Its eight digits carry alpha 0x80,
  // while the six digits of the first theme below leave alpha at 0xFF.
  EXPECT_EQ(s.themes[1].colors[0], (ThemeColor{0x1B, 0x21, 0x40, 0x80}));
  EXPECT_EQ(s.themes[0].colors[0], (ThemeColor{0xFB, 0xF3, 0xE4, 0xFF}));
  EXPECT_EQ(s.themes[1].values[1], "StarImage");
}

// Returns a copy of the valid text with the first occurrence of `from` replaced. If `from` is
// absent, the check names it before replace throws std::out_of_range for the position npos.
std::string With(const std::string& from, const std::string& to) {
  std::string s = kGood;
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return s.replace(at, from.size(), to);
}

// An expected text that starts with "settings.txt:3:" also fixes the line; the cases without the
// prefix check the message alone. The removed pack_complete_reward expects no line number, as
// there is no line left to point to.
TEST(GameSettings, NamesEveryValueOutOfRange) {
  struct Case {
    std::string text;
    const char* says;
  } cases[] = {
      {With("extra_words_amount = 10", "extra_words_amount = 0"),
       "settings.txt:3: 'extra_words_amount' is 0; the meter is divided by it, so it must be at least 1"},
      {With("extra_words_reward = 5", "extra_words_reward = -5"), "settings.txt:4: 'extra_words_reward' is -5; it may not be negative"},
      {With("starting_coins = 100", "starting_coins = many"), "settings.txt:1: 'starting_coins' is not an integer: 'many'"},
      {With("pack_complete_reward = 50\n", ""), "settings.txt: 'pack_complete_reward' is missing"},
      {With("hint.letter.cost = 20", "hint.letter.cost = -1"), "'hint.letter.cost' is -1; it may not be negative"},
      {With("letter, shuffle", "letter, hammer"), "unknown hint id 'hammer' (letter, tile or shuffle)"},
      {With("letter, shuffle", "letter, letter"), "the hint 'letter' is listed twice"},
      {With("coin 25, letter 1", "coin 25, tile 1"), "the gift 'tile 1' is neither coins nor a hint of 'hints'"},
      {With("coin 25, letter 1", "coin 0"), "the gift 'coin 0' needs an amount of at least 1"},
      {With("gifts = coin 25, letter 1", "gifts = "), "there is no gift to pick"},
      {With("effect template", "effect sound"), "the theme item 'effect sound' needs a kind: color, image or template"},
      {With("#FBF3E4", "#FBF3E"), "'theme.a.background' is not a colour #RRGGBB or #RRGGBBAA: '#FBF3E'"},
      {With("= CloudImage", "= Fireworks"), "'theme.a.effect' names no background piece: 'Fireworks'"},
      {With("theme.a.locked = false", "theme.a.locked = true"), "the first theme is active for a new player, so it cannot be locked"},
      {With("theme.b.coins = 300", "theme.b.coins = 0"), "the locked theme 'b' needs a price of at least 1 coin"},
      {With("theme.b.locked = true", "theme.b.locked = yes"), "'theme.b.locked' is neither true nor false: 'yes'"},
      {With("theme.b.effect = StarImage\n", ""), "'theme.b.effect' is missing"},
      {With("themes = a, b", "themes = a, b, a"), "the theme 'a' is listed twice"},
      {kGood + "starting_coins = 5\n", "settings.txt:26: 'starting_coins' is given again (first at line 1)"},
      {kGood + "just words\n", "settings.txt:26: expected 'key = value'"},
  };
  for (const Case& c : cases) {
    // Adds the expected message to a failure, which would otherwise not tell which case of the
    // loop it came from.
    SCOPED_TRACE(c.says);
    std::vector<std::string> problems;
    ParseGameSettings(c.text, "settings.txt", problems);
    // Searches the whole list because one change may raise several problems: "coin 0" is refused
    // for its amount, and with no gift left the list is reported as empty too.
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [&](const std::string& p) { return p.find(c.says) != std::string::npos; }))
        << (problems.empty() ? "no problems" : problems.front());
  }
}

TEST(GameSettings, TheShippedSettingsHaveNoProblems) {
  std::ifstream in(std::string(IDIOM_CONTENT_DIR) + "/tilefind/settings.txt");
  // Stops if the file can't be opened; otherwise the parser would get empty text and report every
  // key it asks for as missing.
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> problems;
  const GameSettings s = ParseGameSettings(text.str(), "settings.txt", problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_GE(s.themes.size(), 4u);
  // Three is the number of hint ids the parser knows, so the real file has to list them all.
  EXPECT_EQ(s.hintInfos.size(), 3u);
}

}  // namespace
}  // namespace Tavolin::Tilefind
