/*
 * Runs the program's entry point inside the test process, with string streams in place of the
 * terminal, and checks the exit code, the messages and the files left behind. Most tests go
 * through one fixture that owns a temporary data folder and a set of headless options; a test
 * changes an option or prepares the folder, runs, then looks at the results. The other tests call
 * the start scene choice, the help and script paths, or the default data folder directly.
 * Process-wide state that a test changes, such as limits, signals and environment variables, is
 * put back before its results are judged.
 */
#include "app/app_run.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/scene.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/system_services.h"

namespace arcade {
namespace {

TEST(AppRun, StartsOnMainWhenThereIsOneElseOnTheSample) {
  engine::SceneRegistry scenes;
  scenes.Register("Sample", {});
  EXPECT_EQ(StartSceneName(scenes, ""), "Sample");
  scenes.Register("Main", {});
  EXPECT_EQ(StartSceneName(scenes, ""), "Main");
  // "tilefind" is not registered here and still comes back: an asked name is passed on unchecked,
  // and loading the scene is what reports an unknown one.
  EXPECT_EQ(StartSceneName(scenes, "tilefind"), "tilefind");
}

TEST(AppRun, AScriptThatCannotBeReadStopsTheRunBeforeItStarts) {
  AppOptions o;
  o.headless = true;
  o.dataDir = std::filesystem::temp_directory_path() / "idiom-arcade-app-run-test";
  o.script = "/nonexistent/play.script";
  std::ostringstream out, err;
  // The script is read before the data folder is prepared, so the run ends without reaching the
  // scene or the saves.
  EXPECT_EQ(RunApp(o, out, err), kExitCannotRun);
  EXPECT_NE(err.str().find("Cannot read the script /nonexistent/play.script"), std::string::npos) << err.str();
  std::filesystem::remove_all(*o.dataDir);
}

TEST(AppRun, HelpGoesToStandardOutput) {
  AppOptions o;
  o.help = true;
  std::ostringstream out, err;
  EXPECT_EQ(RunApp(o, out, err), kExitOk);
  EXPECT_NE(out.str().find("Usage: idiom-arcade"), std::string::npos);
  EXPECT_EQ(err.str(), "");
}

// A headless run of the crossword scene on a data folder of the test's own.
struct HeadlessRun {
  HeadlessRun() {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    dir = std::filesystem::temp_directory_path() / ("idiom-arcade-app-run-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers under the same name are cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    options.headless = true;
    options.dataDir = dir;
    options.scene = "Main";
    options.frames = 3;
    options.seed = 1;
  }
  ~HeadlessRun() { std::filesystem::remove_all(dir); }
  // Both streams keep their text between calls, so after a second Run a message found in err may
  // come from the first.
  int Run() { return RunApp(options, out, err); }
  std::filesystem::path dir;
  AppOptions options;
  std::ostringstream out, err;
};

TEST(AppRun, ADataFolderThatCannotHoldSavesStopsAHeadlessRunAtStart) {
  HeadlessRun run;
  std::ofstream(run.dir / "a-file") << "x";
  run.options.dataDir = run.dir / "a-file";
  EXPECT_EQ(run.Run(), kExitCannotRun);
  EXPECT_NE(run.err.str().find("cannot hold saves"), std::string::npos) << run.err.str();
  run.options.dataDir = "/proc/idiom-arcade";
  // Only the exit code is checked this time, because err still holds the message of the run above.
  EXPECT_EQ(run.Run(), kExitCannotRun);
}

TEST(AppRun, AHeadlessRunWhoseSavesFailedExitsWithOne) {
  HeadlessRun run;
  // A normal run first proves that this scene does write a save; otherwise the failing run below
  // could pass for lack of anything to write.
  ASSERT_EQ(run.Run(), kExitOk) << run.err.str();
  ASSERT_TRUE(std::filesystem::exists(run.dir / "save_data.json"));
  // A file-size limit of a few bytes makes every save fail, as a full disk would.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process; ignored, the write
  // returns an error instead.
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = old;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be restored without
  // privileges.
  tiny.rlim_cur = 8;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  int code = run.Run();
  // Restored before the expectations, so that the test program's own output is not cut off by the
  // limit.
  setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, previous);
  EXPECT_EQ(code, kExitScriptFailed) << run.err.str();
  EXPECT_NE(run.err.str().find("could not be written"), std::string::npos) << run.err.str();
}

TEST(AppRun, ASecondProgramOnTheSameDataFolderSaysSoAndSavesNothing) {
  HeadlessRun run;
  engine::DataFolderLock first;
  std::string why;
  ASSERT_TRUE(first.Acquire(run.dir, why)) << why;
  // Saves refused because the folder is in use do not count as failed ones, so the run still
  // succeeds.
  EXPECT_EQ(run.Run(), kExitOk) << run.err.str();
  EXPECT_NE(run.err.str().find("another copy of the program is using the data folder"), std::string::npos)
      << run.err.str();
  EXPECT_FALSE(std::filesystem::exists(run.dir / "save_data.json"));
}

TEST(AppRun, TemporaryFilesOfAKilledRunAreGoneAfterTheNextStart) {
  HeadlessRun run;
  std::ofstream(run.dir / "save_data.json.tmp-Q1w2E3") << "{\"half";
  std::ofstream(run.dir / "settings.txt.tmp-123456") << "idiom-set";
  EXPECT_EQ(run.Run(), kExitOk) << run.err.str();
  EXPECT_FALSE(std::filesystem::exists(run.dir / "save_data.json.tmp-Q1w2E3"));
  EXPECT_FALSE(std::filesystem::exists(run.dir / "settings.txt.tmp-123456"));
}

TEST(AppRun, ASafeAreaOutsideTheScreenStopsTheRun) {
  HeadlessRun run;
  run.options.width = 720;
  run.options.height = 1280;
  // The right edge is 0 + 1080 = 1080, beyond the width of 720; the top edge, 80 + 1000 = 1080,
  // would fit in 1280. The width alone stops the run.
  run.options.safeArea = engine::RectF(0, 80, 1080, 1000);
  EXPECT_EQ(run.Run(), kExitCannotRun);
  EXPECT_NE(run.err.str().find("--safe-area must lie inside the 720x1280 screen"), std::string::npos) << run.err.str();
}

TEST(DataFolder, WithoutXdgOrHomeItIsAPrivateFolderOfTheUser) {
  std::map<std::string, std::optional<std::string>> saved;
  for (const char* name : {"IDIOM_ARCADE_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
    const char* v = std::getenv(name);
    // An unset variable is kept as nullopt, apart from one set to empty, so the restore leaves it
    // unset.
    saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
    ::unsetenv(name);
  }
  std::filesystem::path dir = engine::DefaultDataFolder();
  for (auto& [name, value] : saved)
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
  EXPECT_NE(dir, std::filesystem::temp_directory_path() / "idiom-arcade");
  ASSERT_FALSE(dir.empty());
  // Under the shared temporary folder only as a folder of ours that nobody else may enter.
  if (dir.parent_path() == std::filesystem::temp_directory_path()) {
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link to a private folder would not pass for
    // one.
    ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
    // The mask 077 covers the group and other permission bits: mode 0700 gives 0, while 0755 gives
    // 055 and fails.
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_EQ(st.st_uid, ::getuid());
  }
}

}  // namespace
}  // namespace arcade
