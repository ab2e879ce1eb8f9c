/*
 * Runs ChooseContentDir on a small imitation of a machine, built in a temporary folder, so that
 * each step of the search gets a turn to win. The fixture creates the folders and program files,
 * and Places describes them as a ContentPlaces. The tests then set the override or remove folders
 * before they ask for a choice. The last test leaves the fixture aside and checks what
 * ThisProgramsContentPlaces reports for the running test program.
 */
#include "app/content_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/temp_data_dir.h"

namespace arcade {
namespace {
namespace fs = std::filesystem;

// A machine with the program in several places: installed under a prefix of its own
// (prefix/bin beside prefix/share), copied alone into other/bin, built in build/app, an older
// copy of the content installed under the prefix built in, and the source tree's content.
class ContentLocationTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeTree(); }
  // Can be called again at any time: existing folders are left alone, missing ones come back, and
  // the program files are rewritten.
  void MakeTree() const {
    for (const char* dir : {"prefix/bin", "prefix/share/idiom-arcade/content", "other/bin", "build/app",
                            "usr-local/share/idiom-arcade/content", "src/content", "asked"})
      fs::create_directories(root() / dir);
    // These are never run; the lookup uses only the folder they are in.
    for (const char* exe : {"prefix/bin/idiom-arcade", "other/bin/idiom-arcade", "build/app/idiom-arcade"})
      std::ofstream(root() / exe) << "program";
  }
  fs::path root() const { return temp_.path(); }

  // An empty `exe` leaves the program unknown. The override stays empty too, for a test to fill
  // in.
  ContentPlaces Places(const char* exe) const {
    ContentPlaces p;
    if (*exe) p.exe = root() / exe;
    p.buildExeDir = root() / "build/app";
    p.fromExe = "../share/idiom-arcade/content";
    p.installed = root() / "usr-local/share/idiom-arcade/content";
    p.sourceTree = root() / "src/content";
    return p;
  }

  engine::testing::TempDataDir temp_;
};

TEST_F(ContentLocationTest, ThePlacesAreTriedInOrder) {
  struct Case {
    const char* what;
    const char* exe;
    const char* asked;
    const char* removed;  // a folder taken away before the lookup, or ""
    const char* expected;
    const char* how;
  };
  // In the "copied alone" rows the path beside the program comes out as
  // other/share/idiom-arcade/content, which MakeTree never creates, so the search moves on to the
  // install prefix and then to the source tree.
  const Case cases[] = {
      {"the environment wins over everything", "prefix/bin/idiom-arcade", "asked", "", "asked", "IDIOM_ARCADE_CONTENT_DIR"},
      {"installed: the content beside the program", "prefix/bin/idiom-arcade", "", "", "prefix/share/idiom-arcade/content",
       "beside the program"},
      {"built: the source tree, not an older installed copy", "build/app/idiom-arcade", "", "", "src/content",
       "the source tree"},
      {"built, source tree gone: the installed copy", "build/app/idiom-arcade", "", "src/content",
       "usr-local/share/idiom-arcade/content", "the install prefix"},
      {"copied alone: the install prefix built in", "other/bin/idiom-arcade", "", "", "usr-local/share/idiom-arcade/content",
       "the install prefix"},
      {"copied alone, nothing installed: the source tree", "other/bin/idiom-arcade", "",
       "usr-local/share/idiom-arcade/content", "src/content", "the source tree"},
      {"program unknown: the install prefix", "", "", "", "usr-local/share/idiom-arcade/content", "the install prefix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores what an earlier row removed: the fourth row deletes src/content, which the sixth
    // expects to find.
    MakeTree();
    if (*c.removed) fs::remove_all(root() / c.removed);
    ContentPlaces places = Places(c.exe);
    if (*c.asked) places.asked = root() / c.asked;
    ContentLocation found = ChooseContentDir(places);
    EXPECT_EQ(found.error, "");
    // Compares the folders on disk, so the spelling of the returned path does not matter.
    EXPECT_TRUE(fs::equivalent(found.dir, root() / c.expected)) << found.dir;
    EXPECT_EQ(found.how, c.how);
  }
}

// Content does exist beside this program, which shows that a missing override is not passed over
// in favour of a folder that would work.
TEST_F(ContentLocationTest, AnAskedFolderThatIsMissingIsKeptAndReported) {
  ContentPlaces places = Places("prefix/bin/idiom-arcade");
  places.asked = root() / "no-such-folder";
  ContentLocation found = ChooseContentDir(places);
  EXPECT_EQ(found.dir, root() / "no-such-folder");
  EXPECT_NE(found.error.find("IDIOM_ARCADE_CONTENT_DIR names no folder"), std::string::npos) << found.error;
}

TEST_F(ContentLocationTest, NoContentAnywhereIsAnErrorNamingWhereItLooked) {
  // Takes away all three candidates but keeps prefix/bin, so the path beside the program can still
  // be formed.
  for (const char* dir : {"prefix/share", "usr-local", "src"}) fs::remove_all(root() / dir);
  ContentLocation found = ChooseContentDir(Places("prefix/bin/idiom-arcade"));
  // This compares path text, and it holds because the lookup folds prefix/bin/../share into
  // prefix/share.
  EXPECT_EQ(found.dir, root() / "prefix/share/idiom-arcade/content");
  EXPECT_NE(found.error.find("No content folder found"), std::string::npos);
  EXPECT_NE(found.error.find((root() / "src/content").string()), std::string::npos) << found.error;
}

TEST(ContentLocation, ThisProgramKnowsItsOwnPath) {
  ContentPlaces places = ThisProgramsContentPlaces();
  ASSERT_FALSE(places.exe.empty());
  EXPECT_TRUE(fs::exists(places.exe)) << places.exe;
  // Joining an absolute path to the program's folder would discard that folder, so the built-in
  // path has to be relative.
  EXPECT_TRUE(places.fromExe.is_relative()) << places.fromExe;
}

}  // namespace
}  // namespace arcade
