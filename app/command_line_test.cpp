/*
 * Pins down which arguments ParseCommandLine accepts and what it answers to bad ones. Each call
 * passes the arguments without a program name and gets back a fresh ParsedCommandLine, so no state
 * passes from one test to the next. Where several options are read, the error is asserted empty
 * first; the refusals are judged by their error text alone.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace arcade {
namespace {

// Uses the form with the value as the next argument. The seed, verbose and dpi options, and a help
// flag that is set, are covered by the tests below.
TEST(CommandLine, ReadsEveryOption) {
  ParsedCommandLine p = ParseCommandLine({"--scene", "Tebo_GameCY", "--data-dir", "/tmp/d", "--headless", "--frames", "30",
                                          "--screenshot", "shot.png", "--script", "play.script", "--dump-tree",
                                          "--safe-area", "0,80,1080,1760", "--size", "720x1280"});
  // ASSERT ends the test here on a failed parse, before the optionals below are dereferenced while
  // empty.
  ASSERT_EQ(p.error, "");
  const AppOptions& o = p.options;
  EXPECT_EQ(o.scene, "Tebo_GameCY");
  EXPECT_EQ(o.dataDir->string(), "/tmp/d");
  EXPECT_TRUE(o.headless);
  // An optional equals a plain value only when it holds one, so this also fails if the option was
  // never stored.
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.screenshot->string(), "shot.png");
  EXPECT_EQ(o.script->string(), "play.script");
  EXPECT_TRUE(o.dumpTree);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(*o.safeArea, (engine::RectF{0, 80, 1080, 1760}));
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_FALSE(o.help);
}

TEST(CommandLine, SeedMakesDealsRepeatable) {
  ParsedCommandLine p = ParseCommandLine({"--seed", "7", "--headless"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.seed, 7u);
  EXPECT_NE(ParseCommandLine({"--seed", "x"}).error, "");
}

TEST(CommandLine, VerboseShowsEveryLogLine) {
  EXPECT_TRUE(ParseCommandLine({"--verbose"}).options.verbose);
  EXPECT_FALSE(ParseCommandLine({}).options.verbose);
}

TEST(CommandLine, DefaultsLeaveChoicesToTheRun) {
  ParsedCommandLine p = ParseCommandLine({});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.scene, "");
  EXPECT_FALSE(p.options.dataDir);
  EXPECT_FALSE(p.options.headless);
  // This asks whether a value is held, not whether it is zero: a stored 0 would fail here.
  EXPECT_FALSE(p.options.frames);
  EXPECT_FALSE(p.options.width);
}

TEST(CommandLine, ValuesAfterAnEqualsSign) {
  ParsedCommandLine p = ParseCommandLine({"--frames=0", "--scene=Main", "--size=1x1", "--dpi=320"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.dpi, 320.f);
  // Zero frames is a real request and must stay distinct from an empty optional, which means no
  // limit was given.
  EXPECT_EQ(p.options.frames, 0);
  EXPECT_EQ(p.options.scene, "Main");
  EXPECT_EQ(p.options.width, 1);
}

TEST(CommandLine, HelpInBothSpellings) {
  EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
  EXPECT_TRUE(ParseCommandLine({"-h"}).options.help);
  EXPECT_NE(HelpText().find("--safe-area x,y,w,h"), std::string::npos);
}

TEST(CommandLine, RejectsBadArgumentsWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // The frame limit is 60 * 60 * 60 * 24 = 5184000. 2147483647 still fits a 32-bit int, so that
  // row tests the limit and not a failed conversion. Read as WxH, "0x100" has a width of 0.
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "-1"}, "--frames needs a whole number, 0 or more; found '-1'"},
      {{"--frames", "ten"}, "--frames needs a whole number, 0 or more; found 'ten'"},
      {{"--size", "1080"}, "--size needs WxH"},
      {{"--dpi", "0"}, "--dpi needs dots per inch, 1 to 2000; found '0'"},
      {{"--dpi", "high"}, "--dpi needs dots per inch, 1 to 2000; found 'high'"},
      {{"--size", "0x100"}, "--size needs WxH"},
      {{"--size", "100x99999"}, "--size needs WxH"},
      {{"--safe-area", "0,0,100"}, "--safe-area needs x,y,w,h"},
      {{"--safe-area", "0,0,100,0"}, "--safe-area needs x,y,w,h"},
      {{"--safe-area", "a,0,100,100"}, "--safe-area needs x,y,w,h"},
      {{"--frames", "2147483647"}, "--frames: at most 5184000 (a day of frames); found '2147483647'"},
      {{"--safe-area", "0,0,1e30,100"}, "--safe-area needs x,y,w,h"},
      {{"--safe-area", "nan,0,100,100"}, "--safe-area needs x,y,w,h"},
      {{"--safe-area", "0,0,100,inf"}, "--safe-area needs x,y,w,h"},
      {{"--scene", ""}, "--scene needs a scene name"},
      {{"--script="}, "--script needs a file name"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--fast"}, "unknown argument '--fast'"},
      {{"play.script"}, "unknown argument 'play.script'"},
  };
  for (const Case& c : cases) {
    ParsedCommandLine p = ParseCommandLine(c.args);
    // Searching back from position 0 can match only at the start, so 0 means the error begins with
    // the expected text and may go on after it. Every row needs at least one argument, because
    // args[0] labels the failure.
    EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << "args " << c.args[0] << ": got '" << p.error << "'";
  }
}

}  // namespace
}  // namespace arcade
