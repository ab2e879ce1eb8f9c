/*
 * Checks the script language through its public functions alone. Good lines go through ParseOne,
 * which expects exactly one command, and the fields that matter are compared; whole scripts go
 * straight to ParseScript to check line numbers, skipped lines and errors. Most checks are tables
 * of cases, and the script line is streamed into the failure message to show which case broke. No
 * app or scene is needed, because parsing touches neither.
 */
#include "app/script_parser.h"

#include <gtest/gtest.h>

namespace arcade {
namespace {

ScriptCommand ParseOne(const std::string& line) {
  ParsedScript p = ParseScript(line);
  EXPECT_FALSE(p.error) << line << ": " << (p.error ? p.error->message : "");
  EXPECT_EQ(p.commands.size(), 1u) << line;
  return p.commands.empty() ? ScriptCommand{} : p.commands[0];
}

TEST(ScriptParser, ReadsEachCommand) {
  struct Case {
    std::string line;
    ScriptOp op;
    std::string path;
    std::string text;
  };
  // The cases with spaces show where text is kept: "type  two words " loses the outer spaces but
  // keeps the inner one, a file name may contain a space without quotes, and a quoted path ends at
  // its quote so that the expected text can follow.
  const Case cases[] = {
      {"tap Canvas/TapButton", ScriptOp::Tap, "Canvas/TapButton", ""},
      {"quick-tap Canvas/TapButton", ScriptOp::QuickTap, "Canvas/TapButton", ""},
      {"press LettersGrid/Letter[2]", ScriptOp::Press, "LettersGrid/Letter[2]", ""},
      {"drag Grid/Tile[5]", ScriptOp::Drag, "Grid/Tile[5]", ""},
      {"release Grid/Tile[5]", ScriptOp::Release, "Grid/Tile[5]", ""},
      {"release", ScriptOp::Release, "", ""},
      {"tap \"Canvas/Play Button\"", ScriptOp::Tap, "Canvas/Play Button", ""},
      {"type 一石二鳥", ScriptOp::Type, "", "一石二鳥"},
      {"type  two words ", ScriptOp::Type, "", "two words"},
      {"screenshot out/first frame.png", ScriptOp::Screenshot, "", "out/first frame.png"},
      {"dump tree.txt", ScriptOp::Dump, "", "tree.txt"},
      {"expect-text ScoreTexts/TextScore 分數 120", ScriptOp::ExpectText, "ScoreTexts/TextScore", "分數 120"},
      {"expect-text Canvas/Empty", ScriptOp::ExpectText, "Canvas/Empty", ""},
      {"expect-text \"A B/C\" 遊戲結束", ScriptOp::ExpectText, "A B/C", "遊戲結束"},
      {"quit", ScriptOp::Quit, "", ""},
  };
  for (const Case& c : cases) {
    ScriptCommand cmd = ParseOne(c.line);
    EXPECT_EQ(cmd.op, c.op) << c.line;
    EXPECT_EQ(cmd.path, c.path) << c.line;
    EXPECT_EQ(cmd.text, c.text) << c.line;
    EXPECT_EQ(cmd.line, 1) << c.line;
  }
}

TEST(ScriptParser, ReadsNumbersKeysAndAnswers) {
  // Exact values are compared by field, since ScriptCommand has a separate one for each kind of
  // argument.
  EXPECT_DOUBLE_EQ(ParseOne("wait 1.5").seconds, 1.5);
  EXPECT_DOUBLE_EQ(ParseOne("wait 0").seconds, 0);
  EXPECT_EQ(ParseOne("frames 12").count, 12);
  EXPECT_TRUE(ParseOne("expect-active Canvas/Panel yes").active);
  EXPECT_FALSE(ParseOne("expect-active Canvas/Panel no").active);
  // The tag is expected in `path`, the field that expect-volume shares with the object paths.
  EXPECT_EQ(ParseOne("expect-volume Sound 0.5").path, "Sound");
  EXPECT_DOUBLE_EQ(ParseOne("expect-volume Sound 0.5").volume, 0.5);
  EXPECT_EQ(ParseOne("key Escape").key, engine::Key::Escape);
  // The table spells this key "BackSpace", so the match must ignore case.
  EXPECT_EQ(ParseOne("key backspace").key, engine::Key::Backspace);
  // UTC readings in milliseconds since 1970-01-01: the epoch, a leap day, a minute before midnight.
  EXPECT_EQ(ParseOne("clock 1970-01-01 00:00").wallClockMs, 0);
  // 19782 days and 12:30, which is 45000 seconds, give 19782 * 86400 + 45000 = 1709209800 seconds.
  EXPECT_EQ(ParseOne("clock 2024-02-29 12:30").wallClockMs, 1709209800000);
  // 20818 days and 86340 seconds give 1798761540 seconds; one minute more would be the next year.
  EXPECT_EQ(ParseOne("clock 2026-12-31 23:59").wallClockMs, 1798761540000);
}

TEST(ScriptParser, KnowsEveryNamedKey) {
  // The list is written out again here, so a key that is dropped from the parser's table or mapped
  // to another value fails the test. A key added there goes unnoticed until it is added here too.
  const std::pair<const char*, engine::Key> keys[] = {
      {"Escape", engine::Key::Escape}, {"Return", engine::Key::Return}, {"BackSpace", engine::Key::Backspace},
      {"Left", engine::Key::Left},     {"Right", engine::Key::Right},   {"Up", engine::Key::Up},
      {"Down", engine::Key::Down},     {"Tab", engine::Key::Tab},       {"Space", engine::Key::Space},
      {"Delete", engine::Key::Delete},
  };
  for (auto& [name, key] : keys) EXPECT_EQ(KeyFromName(name), key) << name;
  // There are no aliases: the key is called Return, and "Enter" is unknown.
  EXPECT_FALSE(KeyFromName("Enter"));
  EXPECT_FALSE(KeyFromName(""));
}

TEST(ScriptParser, SkipsCommentsBlankLinesAndLineEndings) {
  ParsedScript p = ParseScript("\xEF\xBB\xBF# opening\r\n\r\n   \ttap A\r\n  # indented comment\nframes 3\n\nquit");
  ASSERT_FALSE(p.error);
  ASSERT_EQ(p.commands.size(), 3u);
  EXPECT_EQ(p.commands[0].op, ScriptOp::Tap);
  EXPECT_EQ(p.commands[0].path, "A");
  // Skipped lines still count, so the number matches what an editor shows.
  EXPECT_EQ(p.commands[0].line, 3);
  EXPECT_EQ(p.commands[1].line, 5);
  EXPECT_EQ(p.commands[2].line, 7);
  // An empty script is valid: it has no commands and no error.
  EXPECT_TRUE(ParseScript("").commands.empty());
  EXPECT_FALSE(ParseScript("").error);
}

TEST(ScriptParser, ReportsTheFirstBadLine) {
  struct Case {
    std::string script;
    int line;
    std::string message;  // the start of the message
  };
  const Case cases[] = {
      {"tap A\nclik B\nfoo", 2, "unknown command 'clik' (commands: tap, quick-tap, press"},
      {"Tap A", 1, "unknown command 'Tap'"},
      {"tap", 1, "tap needs an object path"},
      {"tap A B", 1, "tap: unexpected text after the arguments: 'B'"},
      {"tap \"A B", 1, "tap: the quoted path has no closing"},
      {"key", 1, "key needs a key name"},
      {"key Enter", 1, "unknown key 'Enter' (keys: Escape, Return, BackSpace"},
      {"key Left Right", 1, "key: unexpected text"},
      {"type", 1, "type needs the text to type"},
      {"wait", 1, "wait needs a number of seconds"},
      {"wait -1", 1, "wait needs a number of seconds, 0 or more; found '-1'"},
      {"wait soon", 1, "wait needs a number of seconds"},
      {"wait inf", 1, "wait needs a number of seconds"},
      {"frames 1.5", 1, "frames needs a whole number"},
      {"frames -2", 1, "frames needs a whole number"},
      {"frames 99999999999", 1, "frames needs a whole number"},
      {"frames 2147483647", 1, "frames: at most 5184000 (a day of frames); found '2147483647'"},
      {"wait 1e300", 1, "wait: at most 86400 seconds (a day); found '1e300'"},
      {"wait 86401", 1, "wait: at most 86400 seconds"},
      {"screenshot", 1, "screenshot needs a file name"},
      {"dump", 1, "dump needs a file name"},
      {"expect-text", 1, "expect-text needs an object path"},
      {"expect-active A", 1, "expect-active needs yes or no"},
      {"expect-active A maybe", 1, "expect-active needs yes or no after the path; found 'maybe'"},
      {"expect-active A yes please", 1, "expect-active: unexpected text"},
      {"expect-volume", 1, "expect-volume needs a tag and a volume"},
      {"expect-volume Sound", 1, "expect-volume needs a volume, 0 or more, after the tag; found ''"},
      {"expect-volume Sound loud", 1, "expect-volume needs a volume, 0 or more, after the tag; found 'loud'"},
      {"expect-volume Sound -1", 1, "expect-volume needs a volume, 0 or more, after the tag; found '-1'"},
      {"expect-volume Sound 1 2", 1, "expect-volume: unexpected text"},
      {"clock", 1, "clock needs a UTC date and time, YYYY-MM-DD HH:MM; found ''"},
      {"clock 2026-12-23", 1, "clock needs a UTC date and time, YYYY-MM-DD HH:MM; found '2026-12-23'"},
      {"clock 2026-12-23 24:00", 1, "clock needs a UTC date and time"},
      {"clock 2026-12-23 9:00", 1, "clock needs a UTC date and time"},
      {"clock 2025-02-29 10:00", 1, "clock needs a UTC date and time"},
      {"clock 2026-13-01 10:00", 1, "clock needs a UTC date and time"},
      {"clock 2026/12/23 10:00", 1, "clock needs a UTC date and time"},
      {"clock 2026-12-23 10:00 UTC", 1, "clock: unexpected text"},
      {"quit now", 1, "quit: unexpected text"},
  };
  for (const Case& c : cases) {
    ParsedScript p = ParseScript(c.script);
    // This has to be an ASSERT, because the lines below read through p.error, which must hold a
    // value.
    ASSERT_TRUE(p.error) << c.script;
    EXPECT_EQ(p.error->line, c.line) << c.script;
    // rfind with position 0 can match only at the start, so this is a "starts with" test, and a
    // case needs to give only the beginning of a long message.
    EXPECT_EQ(p.error->message.rfind(c.message, 0), 0u) << c.script << ": got '" << p.error->message << "'";
    // In the first case "tap A" was read before the bad line, so this shows that earlier commands
    // are thrown away.
    EXPECT_TRUE(p.commands.empty()) << c.script;
  }
}

}  // namespace
}  // namespace arcade
