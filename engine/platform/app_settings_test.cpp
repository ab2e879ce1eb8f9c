/*
 * Tests parsing, typed reads and loading of settings, and the warnings that go with them. Most
 * tests feed text to Parse or a value to Set and look at the result. The last two read real files:
 * one from a temporary folder it builds and removes, the other from the application's own content.
 * Where warnings matter, a LogCapture is created before the calls it should record.
 */
#include "engine/platform/app_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace engine {
namespace {

TEST(AppSettings, ReadsKeyValueLinesAndSkipsCommentsAndBlanks) {
  AppSettings s;
  // One text covers a comment, a blank line, a Windows line end, spaces around the key and a pair
  // without any. The inner spaces of the first value have to stay.
  s.Parse("# comment\n\n  name = value with spaces  \r\nrate=0.25\ncount = 7\n", "test.txt");
  EXPECT_EQ(s.GetString("name"), "value with spaces");
  EXPECT_DOUBLE_EQ(s.GetDouble("rate", 0), 0.25);
  EXPECT_EQ(s.GetInt("count", 0), 7);
  EXPECT_FALSE(s.Has("# comment"));
  // Three pairs and nothing else: neither the comment nor the blank line left an entry.
  EXPECT_EQ(s.values().size(), 3u);
}

TEST(AppSettings, ValueMayContainEqualsSignsAndBeEmpty) {
  AppSettings s;
  s.Parse("url = https://host/path?a=1&b=2\nempty =\n", "t");
  EXPECT_EQ(s.GetString("url"), "https://host/path?a=1&b=2");
  EXPECT_TRUE(s.Has("empty"));
  // The key is there, so its empty value is returned instead of the fallback.
  EXPECT_EQ(s.GetString("empty", "fallback"), "");
}

TEST(AppSettings, MalformedLinesAreLoggedWithTheirPlaceAndSkipped) {
  LogCapture log;
  AppSettings s;
  // The second line has no '=' and the third has nothing before it. Both are skipped, and the
  // first still counts.
  s.Parse("good = 1\nno equals sign here\n= no key\n", "ads.txt");
  EXPECT_EQ(s.values().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "ads.txt:2"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "ads.txt:3"));
}

TEST(AppSettings, RepeatedKeyKeepsTheLaterValueWithAWarning) {
  LogCapture log;
  AppSettings s;
  s.Parse("k = first\nk = second\n", "f.txt");
  EXPECT_EQ(s.GetString("k"), "second");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'k' given again"));
}

TEST(AppSettings, TypedReadsFallBackOnMissingOrBadValues) {
  // boolOk tells whether the text is a known word. If it is false, GetBool should return whatever
  // fallback it was given.
  struct Case {
    const char* value;
    bool boolean;  // expected GetBool with fallback false
    bool boolOk;
  };
  const Case cases[] = {{"true", true, true}, {"Yes", true, true}, {"ON", true, true}, {"1", true, true},
                        {"false", false, true}, {"no", false, true}, {"off", false, true}, {"0", false, true},
                        {"maybe", false, false}};
  for (const auto& c : cases) {
    // A fresh capture for each case, so that a warning from one can't satisfy or spoil the check
    // of another.
    LogCapture log;
    AppSettings s;
    s.Set("b", c.value);
    EXPECT_EQ(s.GetBool("b", false), c.boolean) << c.value;
    // With false as the fallback, "maybe" and "no" look the same. Asking again with true tells
    // them apart: "maybe" gives true and "no" stays false.
    EXPECT_EQ(s.GetBool("b", true), c.boolOk ? c.boolean : true) << c.value;
    EXPECT_EQ(log.Contains(LogLevel::Warning, "is not true or false"), !c.boolOk) << c.value;
  }
  LogCapture log;
  AppSettings s;
  // "abc" is bad for both number types, and each getter logs its own wording, which the last two
  // checks tell apart.
  s.Set("n", "abc");
  EXPECT_EQ(s.GetInt("n", 5), 5);
  EXPECT_DOUBLE_EQ(s.GetDouble("n", 1.5), 1.5);
  EXPECT_EQ(s.GetInt("missing", 9), 9);
  EXPECT_EQ(s.GetString("missing", "x"), "x");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not a whole number"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not a number"));
}

TEST(AppSettings, LoadsEveryTextFileOfTheFolderAndWarnsWhenThereIsNone) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("app-settings-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Clears what an interrupted run may have left, since an extra file would change the result.
  fs::remove_all(root);
  fs::create_directories(root / "settings");
  // The literal is split because a hex escape takes in all hex digits that follow, and the 'f' of
  // "first" is one. The stream is a temporary, so the file is written and closed by the end of the
  // statement, before Load reads it.
  std::ofstream(root / "settings" / "a.txt") << "\xEF\xBB\xBF" "first = 1\n";
  std::ofstream(root / "settings" / "b.txt") << "second = 2\n";
  // Well-formed content under another ending, so only the file name can keep it out.
  std::ofstream(root / "settings" / "notes.md") << "ignored = 3\n";
  Resources resources(root);
  AppSettings s = AppSettings::Load(resources);
  EXPECT_EQ(s.GetInt("first", 0), 1);  // the byte-order mark is not part of the key
  EXPECT_EQ(s.GetInt("second", 0), 2);
  EXPECT_FALSE(s.Has("ignored"));

  LogCapture log;
  // The folder does not exist. Load still returns a usable object, with no values, and logs the
  // warning.
  AppSettings none = AppSettings::Load(resources, "missing");
  EXPECT_TRUE(none.values().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No settings files"));
  fs::remove_all(root);
}

// Guards the content itself, not the parser: a key that is renamed, dropped or left empty in the
// shipped files fails here by name.
TEST(AppSettings, ShippedSettingsNameEveryAdUnitAndAddress) {
  Resources resources(IDIOM_CONTENT_DIR);
  LogCapture log;
  AppSettings s = AppSettings::Load(resources);
  // GetString without a fallback returns empty text for a missing key, so one check covers both
  // missing and empty.
  for (const char* key : {"crossword_banner_unit_android", "crossword_banner_unit_ios", "crossword_interstitial_unit_android",
                          "crossword_interstitial_unit_ios", "crossword_rewarded_unit", "jumbla_interstitial_unit",
                          "pairo_interstitial_unit", "adaptive_banner_unit", "tilefind_app_id", "tilefind_banner_unit",
                          "tilefind_interstitial_unit", "tilefind_reward_unit", "location_check_url", "store_rate_url",
                          "store_more_url"})
    EXPECT_FALSE(s.GetString(key).empty()) << key;
  // No warning at all may come from loading, which rules out malformed lines and repeated keys in
  // these files. The text after << is evaluated only on failure, when there is a first line to
  // show.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

}  // namespace
}  // namespace engine
