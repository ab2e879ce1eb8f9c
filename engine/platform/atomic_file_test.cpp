// Save files on disk: a file that cannot be read is told apart from a missing one, a planted
// link never redirects a write, temporary files are private and tidied, damaged copies bounded.
#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/testing/temp_data_dir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

using engine::testing::FileText;

void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

int CountNamed(const fs::path& dir, const std::string& part) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(part) != std::string::npos) ++n;
  return n;
}

TEST(SaveFileRead, TellsMissingReadableUnreadableAndTooLargeApart) {
  testing::TempDataDir dir;
  const fs::path file = dir.path() / "save.json";
  EXPECT_EQ(ReadSaveFile(file).status, SaveFileRead::Status::Missing);

  Put(file, "{\"a\":1}");
  SaveFileRead ok = ReadSaveFile(file);
  EXPECT_EQ(ok.status, SaveFileRead::Status::Ok);
  EXPECT_EQ(ok.text, "{\"a\":1}");

  SetReadFaultForTesting([&](const fs::path& p) { return p == file ? EIO : 0; });
  SaveFileRead io = ReadSaveFile(file);
  SetReadFaultForTesting({});
  EXPECT_EQ(io.status, SaveFileRead::Status::Unreadable);
  EXPECT_EQ(io.reason, "Input/output error");

  // A folder in the file's place is a real read error, also for root.
  fs::create_directory(dir.path() / "folder.json");
  EXPECT_EQ(ReadSaveFile(dir.path() / "folder.json").status, SaveFileRead::Status::Unreadable);
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.json").c_str(), 0600), 0);
  EXPECT_EQ(ReadSaveFile(dir.path() / "pipe.json").status, SaveFileRead::Status::Unreadable);

  Put(file, std::string(2000, 'x'));
  SaveFileRead big = ReadSaveFile(file, 1000);
  EXPECT_EQ(big.status, SaveFileRead::Status::TooLarge);
  EXPECT_TRUE(big.blocked());
  EXPECT_NE(big.reason.find("2000"), std::string::npos) << big.reason;
}

TEST(AtomicWrite, APlantedLinkAtTheOldTemporaryNameRedirectsNothing) {
  testing::TempDataDir dir;
  const fs::path file = dir.path() / "save.json";
  const fs::path victim = dir.path() / "victim.txt";
  Put(victim, "precious");
  // The name the temporary file once had (the process id) and a few more guesses.
  fs::create_symlink(victim, fs::path(file.string() + ".tmp-" + std::to_string(::getpid())));
  fs::create_symlink(victim, fs::path(file.string() + ".tmp"));
  ASSERT_TRUE(WriteFileAtomically(file, "{\"coins\":300}"));
  EXPECT_EQ(FileText(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(FileText(file), "{\"coins\":300}");
  // Private to the user, whatever the umask allows.
  EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST(AtomicWrite, ASaveFileThatIsALinkBecomesARegularFileAndIsLogged) {
  testing::TempDataDir dir;
  const fs::path file = dir.path() / "save.json";
  const fs::path victim = dir.path() / "victim.txt";
  Put(victim, "precious");
  fs::create_symlink(victim, file);
  LogCapture log;
  ASSERT_TRUE(WriteFileAtomically(file, "new"));
  EXPECT_EQ(FileText(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(FileText(file), "new");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "symbolic link"));
}

TEST(AtomicWrite, AFileSizeLimitGivesAnErrorAndKeepsTheOldFile) {
  testing::TempDataDir dir;
  const fs::path file = dir.path() / "save.json";
  Put(file, "old");
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = ::signal(SIGXFSZ, SIG_IGN);  // as the program does at start
  struct rlimit small = old;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  LogCapture log;
  bool written = WriteFileAtomically(file, std::string(5000, 'x'));
  setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "File too large")) << "no reason logged";
  EXPECT_EQ(FileText(file), "old");
  EXPECT_EQ(CountNamed(dir.path(), ".tmp-"), 0);
}

// The web build copies the data folder into the browser's storage when told of a write: it is
// told of complete files and kept copies only, never of a write that failed.
TEST(AtomicWrite, TheWriteListenerHearsOfCompleteFilesOnly) {
  testing::TempDataDir dir;
  std::vector<fs::path> heard;
  SetFileWriteListener([&](const fs::path& p) { heard.push_back(p); });
  const fs::path file = dir.path() / "save.json";
  ASSERT_TRUE(WriteFileAtomically(file, "one"));
  ASSERT_EQ(heard, std::vector<fs::path>{file});
  const fs::path kept = KeepDamagedCopy(file);
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(heard.back(), kept);
  heard.clear();
  const fs::path blocked = dir.path() / "no-such-folder-file";
  Put(blocked, "x");  // a file where a folder is asked for: the write cannot happen
  {
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomically(blocked / "inner.json", "two"));
  }
  EXPECT_TRUE(heard.empty());
  SetFileWriteListener({});
  ASSERT_TRUE(WriteFileAtomically(file, "three"));
  EXPECT_TRUE(heard.empty());
}

TEST(AtomicWrite, TemporaryFilesOfAKilledRunAreRemovedAtStart) {
  testing::TempDataDir dir;
  Put(dir.path() / "save.json", "kept");
  Put(dir.path() / "save.json.tmp-Ab12Cd", "half");
  Put(dir.path() / "settings.txt.tmp-4711", "half");
  Put(dir.path() / "notes.tmp-file.txt", "not ours");
  EXPECT_EQ(RemoveStaleTempFiles(dir.path()), 2);
  EXPECT_TRUE(fs::exists(dir.path() / "save.json"));
  EXPECT_TRUE(fs::exists(dir.path() / "notes.tmp-file.txt"));
  EXPECT_EQ(CountNamed(dir.path(), ".tmp-"), 1);
}

TEST(DamagedCopies, AreBoundedAndAnIdenticalFileIsNotCopiedAgain) {
  testing::TempDataDir dir;
  const fs::path file = dir.path() / "settings.txt";
  Put(file, "garbage");
  fs::path first = KeepDamagedCopy(file);
  for (int start = 0; start < 5; ++start) EXPECT_EQ(KeepDamagedCopy(file), first);
  EXPECT_EQ(CountNamed(dir.path(), ".damaged-"), 1);
  for (int i = 0; i < 6; ++i) {
    Put(file, "garbage " + std::to_string(i));
    EXPECT_FALSE(KeepDamagedCopy(file).empty());
  }
  EXPECT_EQ(CountNamed(dir.path(), ".damaged-"), kMaxDamagedCopies);
  // The newest damaged text is among the copies kept.
  bool newest = false;
  for (auto& e : fs::directory_iterator(dir.path()))
    newest = newest || (e.path() != file && FileText(e.path()) == "garbage 5");
  EXPECT_TRUE(newest);
}

}  // namespace
}  // namespace engine
