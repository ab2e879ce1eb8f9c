// Text resources: decoding, missing files, and paths that would leave the content folder.
#include "engine/platform/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Builds a throwaway tree whose secret.txt lies one level above the content root, so a path that
// escaped would find a real file.
TEST(Resources, ReadsUtf8DropsTheByteOrderMarkAndRefusesEscapes) {
  fs::path root = fs::temp_directory_path() / ("resources-test-" + std::to_string(::getpid()));
  // A failed ASSERT_TRUE returns before the clean-up at the end, so a folder left under a reused
  // process id is cleared here.
  fs::remove_all(root);
  fs::create_directories(root / "crossword");
  std::ofstream(root / "crossword" / "a.txt", std::ios::binary) << "\xEF\xBB\xBF恭喜過關\n";
  std::ofstream(root / "secret.txt") << "outside";
  Resources res(root / "crossword");
  auto text = res.LoadText("a.txt");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, u"恭喜過關\n");
  LogCapture log;
  EXPECT_FALSE(res.LoadText("missing.txt"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing resource: missing.txt"));
  // The third path climbs out only after entering a folder; the empty one is refused by Resolve as
  // well.
  for (const char* bad : {"../secret.txt", "/etc/passwd", "a/../../secret.txt", ""}) {
    EXPECT_FALSE(res.LoadText(bad)) << bad;
    EXPECT_FALSE(res.Exists(bad)) << bad;
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "outside the content folder"));
  EXPECT_EQ(res.List("."), std::vector<std::string>{"a.txt"});
  fs::remove_all(root);
}

}  // namespace
}  // namespace engine
