// Saves handed to a run's writer: the frame that saves goes on while the disk is busy, a run reads
// back what it saved, a write still waiting gives way to a newer one, a failure reaches the run's
// save status on the main thread, and the run's end writes what waits.
#include "engine/platform/save_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/save_status.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using engine::testing::FileText;

// A disk that holds each write until the test lets it go (at most a few seconds, so that a write
// made on the main thread ends the test with a failure instead of hanging it).
class SlowDisk {
 public:
  SlowDisk() {
    SetFileWriteListener([this](const fs::path&) {
      if (std::this_thread::get_id() == main_) onMainThread_ = true;
      ++written_;
      go_.wait_for(std::chrono::seconds(3));
    });
  }
  ~SlowDisk() {
    Release();
    SetFileWriteListener({});
  }
  void Release() {
    if (!released_.exchange(true)) gate_.set_value();
  }
  int written() const { return written_; }
  // Until a write is held (or a few seconds went by).
  void WaitForAWrite() const {
    for (int i = 0; i < 300 && written_ == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  bool writtenOnTheMainThread() const { return onMainThread_; }

 private:
  std::promise<void> gate_;
  std::shared_future<void> go_ = gate_.get_future().share();
  std::atomic<bool> released_{false};
  std::atomic<int> written_{0};
  const std::thread::id main_ = std::this_thread::get_id();
  std::atomic<bool> onMainThread_{false};
};

// Changes a setting as it goes, as a game's object may.
class SetsOnDestroy : public ComponentOf<SetsOnDestroy> {
 public:
  static constexpr const char* kTypeName = "SetsOnDestroy";
  void OnDestroyed() override { runtime().settings().SetInt("leftAt", 7); }
};

TEST(SaveWriter, TheFrameThatSavesDoesNotWaitForTheDiskAndReadsBackWhatItSaved) {
  testing::TempDataDir dir;
  const fs::path file = dir.path() / "save.json";
  ASSERT_TRUE(WriteFileAtomically(file, "old"));
  engine::testing::TestApp app;
  StartSaveWriter(app.runtime());
  SlowDisk disk;
  WriteSaveFile(app.runtime(), file, "first", "could not save");
  disk.WaitForAWrite();
  // The writer is held on the first write: these wait behind it, the last taking the other's place.
  WriteSaveFile(app.runtime(), file, "second", "could not save");
  WriteSaveFile(app.runtime(), file, "third", "could not save");
  EXPECT_GE(app.runtime().backgroundWorkInFlight(), 1u) << "a script would step on before the save landed";
  app.Frame();  // the game goes on meanwhile
  disk.Release();
  SaveFileRead read = ReadSaveFile(file);
  EXPECT_EQ(read.text, "third");
  EXPECT_EQ(disk.written(), 2) << "the waiting write was not replaced by the newer one";
  EXPECT_FALSE(disk.writtenOnTheMainThread());
  FinishSaveWrites(app.runtime());
  EXPECT_EQ(app.runtime().backgroundWorkInFlight(), 0u);
  EXPECT_EQ(app.runtime().State<SaveStatus>().failedSaves(), 0);
}

TEST(SaveWriter, AFailedWriteReachesTheSaveStatusOnTheMainThread) {
  testing::TempDataDir dir;
  const fs::path blocked = dir.path() / "a-file";
  ASSERT_TRUE(WriteFileAtomically(blocked, "x"));  // a file where a folder is asked for
  engine::testing::TestApp app;
  StartSaveWriter(app.runtime());
  LogCapture log;
  WriteSaveFile(app.runtime(), blocked / "save.json", "lost", "[Test] Could not save");
  // Told by a frame once written, or at the latest when the run finishes its writes.
  for (int i = 0; i < 200 && app.runtime().State<SaveStatus>().failedSaves() == 0; ++i) {
    app.runtime().WaitForBackgroundWork(1);
    app.Frame();
  }
  EXPECT_EQ(app.runtime().State<SaveStatus>().failedSaves(), 1);
  FinishSaveWrites(app.runtime());
  EXPECT_EQ(app.runtime().State<SaveStatus>().failedSaves(), 1) << "told twice";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[Test] Could not save"));
}

TEST(SaveWriter, TheRunsEndWritesWhatWaits) {
  testing::TempDataDir dir;
  const fs::path file = dir.path() / "learner.json";
  {
    SlowDisk disk;
    engine::testing::TestApp app;
    StartSaveWriter(app.runtime());
    WriteSaveFile(app.runtime(), file, "one", "could not save");
    WriteSaveFile(app.runtime(), file, "two", "could not save");
    disk.Release();
  }  // the run ends with writes waiting
  EXPECT_EQ(FileText(file), "two");
}

TEST(SaveWriter, AChangedSettingIsWrittenOnTheWriterAndAtTheRunsEndAtOnce) {
  testing::TempDataDir dir;
  const fs::path file = dir.path() / "settings.txt";
  {
    HeadlessOptions options;
    options.dataDir = dir.path();
    engine::testing::TestApp app(options);
    ASSERT_EQ(app.runtime().settings().file(), file);
    StartSaveWriter(app.runtime());
    app.runtime().scenes().Register("S", [](Runtime&, SceneObject& root) { root.AddChild("Thing"); });
    ASSERT_TRUE(app.runtime().LoadSceneNow("S"));
    ASSERT_TRUE(app.runtime().LoadSceneNow("S"));  // a scene that replaces another: the run goes on
    {
      SlowDisk disk;
      app.runtime().settings().SetInt("isReplay", 1);
      disk.WaitForAWrite();
      EXPECT_FALSE(disk.writtenOnTheMainThread());
      disk.Release();
      FinishSaveWrites(app.runtime());
    }
    app.runtime().settings().SetInt("isReplay", 2);
    // The run ends with that write waiting, and the store, which outlives the run's writer, is
    // changed once more while the run's objects go.
    app.runtime().CreateObject("leaving").AddComponent<SetsOnDestroy>();
  }
  const std::string written = FileText(file);
  EXPECT_NE(written.find("isReplay\t2"), std::string::npos) << written;
  EXPECT_NE(written.find("leftAt\t7"), std::string::npos) << written;
}

TEST(SaveWriter, ARunWithoutAWriterWritesAtOnce) {
  testing::TempDataDir dir;
  const fs::path file = dir.path() / "save.json";
  engine::testing::TestApp app;
  WriteSaveFile(app.runtime(), file, "now", "could not save");
  EXPECT_EQ(FileText(file), "now");
}

}  // namespace
}  // namespace engine
