// The settings store: values persist, writes are atomic, a damaged file falls back safely.
#include "engine/platform/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Gives each test a folder of its own, named from the process id and the test's name, so tests
// running at once in several processes never share a settings file.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("settings-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by a run that was killed could hold old
    // values; it is cleared before use.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path file() const { return dir_ / "settings.txt"; }
  fs::path dir_;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
  {
    // The inner scope ends this store before the next one opens, so `again` can only have its
    // values from the file.
    SettingsStore s(file());
    s.SetFloat("Tebo_GameCYHighScore", 1234.5f);
    s.SetInt("isReplay", 1);
    s.SetFloat("SoundVolume", 0);
  }
  SettingsStore again(file());
  EXPECT_FLOAT_EQ(again.GetFloat("Tebo_GameCYHighScore"), 1234.5f);
  EXPECT_EQ(again.GetInt("isReplay"), 1);
  EXPECT_TRUE(again.HasKey("SoundVolume"));
  EXPECT_FLOAT_EQ(again.GetFloat("Missing", 7), 7);
  // A float read as an integer (and the reverse) gives the fallback, as keys are typed.
  EXPECT_EQ(again.GetInt("SoundVolume", -1), -1);
  again.DeleteKey("isReplay");
  // `again` is still alive here, so the deletion must have reached the file during DeleteKey
  // itself, not when the store is destroyed.
  SettingsStore third(file());
  EXPECT_FALSE(third.HasKey("isReplay"));
}

TEST_F(SettingsStoreTest, AKillDuringWritesLeavesAReadableFile) {
  {
    SettingsStore s(file());
    s.SetFloat("kept", 1);
  }
  // The child tells when its first hundred writes are on disk, so the kill lands among writes.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log::SetEcho(false);
    ::close(ready[0]);
    // The child opens the file that already holds "kept", so its many saves must carry that value
    // along.
    SettingsStore s(file());
    for (int i = 0;; ++i) {
      // The keys repeat after 200, which bounds the file while the writing goes on without end.
      // "key50" gets 50, then 250, then 450, so its value only grows.
      s.SetFloat("key" + std::to_string(i % 200), static_cast<float>(i));
      if (i == 100) {
        char one = 1;
        // _exit ends the child without running the fixture's TearDown, which would delete the
        // folder the parent still reads.
        if (::write(ready[1], &one, 1) != 1) _exit(3);
      }
    }
  }
  ::close(ready[1]);
  char got = 0;
  // The parent has closed its own write end first, so if the child dies early this read returns 0
  // instead of blocking for ever.
  ASSERT_EQ(::read(ready[0], &got, 1), 1) << "the child wrote nothing";
  ::close(ready[0]);
  usleep(20000);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Proves the child was still in its loop when the signal came; a child that had left through
  // _exit(3) fails here.
  ASSERT_TRUE(WIFSIGNALED(status));
  LogCapture log;
  SettingsStore after(file());
  EXPECT_FALSE(log.Contains(LogLevel::Error, "damaged"));
  EXPECT_FLOAT_EQ(after.GetFloat("kept"), 1);
  // What the child wrote is there: at least its first hundred values.
  EXPECT_TRUE(after.HasKey("key99"));
  EXPECT_GE(after.GetFloat("key50"), 50);
}

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideAndDefaultsAreUsed) {
  // In turn: no header, a float that does not parse, an unknown type letter after a good header,
  // and raw bytes.
  for (const char* junk : {"not a settings file", "idiom-settings 1\nf\tkey\tnot-a-number\n", "idiom-settings 1\nq\tx\t1\n",
                           "\x01\x02\xff\xfe"}) {
    // Each round starts from an empty folder, so the copy set aside is always numbered 1.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(file(), std::ios::binary) << junk;
    LogCapture log;
    SettingsStore s(file());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged")) << junk;
    EXPECT_FALSE(s.HasKey("key"));
    EXPECT_TRUE(fs::exists(dir_ / "settings.txt.damaged-1")) << junk;
    s.SetInt("fresh", 3);
    EXPECT_EQ(SettingsStore(file()).GetInt("fresh"), 3);
  }
}

TEST_F(SettingsStoreTest, KeysWithControlCharactersAreRefused) {
  SettingsStore s(file());
  LogCapture log;
  s.SetInt("bad\nkey", 1);
  EXPECT_FALSE(s.HasKey("bad\nkey"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "control characters"));
  // A second store reads the file afresh; getting the fallback 9 shows that the refused key was
  // not written either.
  EXPECT_EQ(SettingsStore(file()).GetInt("bad\nkey", 9), 9);
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsLeftAsItIsAndValuesLiveInMemory) {
  const std::string stored = "idiom-settings 1\nf\tTebo_GameCY2HighScore\t900\nf\tTebo_GameCY3HighScore\t800\n";
  std::ofstream(file(), std::ios::binary) << stored;
  const fs::path path = file();
  // The hook returns an errno for this one path and 0, no fault, for others. It holds `path` by
  // reference, so it must be removed before the test returns.
  SetReadFaultForTesting([&](const fs::path& p) { return p == path ? EACCES : 0; });
  LogCapture log;
  {
    SettingsStore s(file());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Permission denied"));
    EXPECT_FALSE(s.cannotSaveReason().empty());
    s.SetFloat("Tebo_GameCYHighScore", 10);
    EXPECT_FLOAT_EQ(s.GetFloat("Tebo_GameCYHighScore"), 10);
  }
  SetReadFaultForTesting({});
  std::ifstream in(file(), std::ios::binary);
  std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Compares byte for byte: neither SetFloat nor the end of the store may have replaced the scores
  // that could not be read.
  EXPECT_EQ(after, stored);
  EXPECT_FALSE(fs::exists(dir_ / "settings.txt.damaged-1"));
}

TEST_F(SettingsStoreTest, FloatsBeyondTheFloatRangeAreDroppedAndTheRestLoads) {
  // A float ends near 3.4e38, so 1e300 and -1e39 are well-formed numbers that do not fit. "ok"
  // comes last to show that loading goes on after them.
  std::ofstream(file(), std::ios::binary) << "idiom-settings 1\nf\thuge\t1e300\nf\tneg\t-1e39\nf\tok\t2.5\n";
  LogCapture log;
  SettingsStore s(file());
  EXPECT_FALSE(s.HasKey("huge"));
  EXPECT_FALSE(s.HasKey("neg"));
  EXPECT_FLOAT_EQ(s.GetFloat("ok"), 2.5f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "huge"));
}

}  // namespace
}  // namespace engine
