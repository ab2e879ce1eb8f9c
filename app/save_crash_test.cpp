// Crash consistency of the three save files: a child plays rounds that each save the crossword's
// progress file, the settings store and the word-grid save file through the real code, and is
// killed with SIGKILL at random moments. After every kill each file must be its old or its new
// complete version, and no round the child had finished may be lost.
//
// IDIOM_CRASH_KILLS sets the number of kills (a few dozen by default, for CI); a long run:
//   IDIOM_CRASH_KILLS=1000 build/app/save_crash_test
// This executable holds this one test only: the child is forked from a process with no other
// threads, then makes its own runtime.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "app/scene_catalog.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/json/json.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/save_writer.h"
#include "engine/platform/settings_store.h"
#include "games/crossword/game/crossword_controller.h"
#include "games/tavolin/save/save_manager.h"

namespace arcade {
namespace {
namespace fs = std::filesystem;
using engine::json::Value;

// The word-grid section the child keeps: the round it has reached.
class RoundOwner : public engine::ComponentOf<RoundOwner>, public Tavolin::ISaveable {
 public:
  static constexpr const char* kTypeName = "RoundOwner";
  int64_t round = 0;
  std::string SaveId() const override { return "harness"; }
  Value Save() override { return Value::Object({{"round", round}}); }
};

// The child: rounds from `first` on, each saving all three files (on the save writer, as the
// program does), then telling the parent once they landed.
[[noreturn]] void PlayRounds(const fs::path& dir, int64_t first, int ackFd) {
  engine::Log::SetEcho(false);
  engine::RemoveStaleTempFiles(dir);  // as the program does at start
  engine::HeadlessOptions o;
  o.dataDir = dir;
  engine::HeadlessApp app(o);
  engine::Runtime& runtime = app.runtime();
  engine::StartSaveWriter(runtime);
  RegisterAllScenes(runtime);
  if (!runtime.LoadSceneNow("Main")) _exit(3);
  auto* crossword = runtime.FindComponent<CrosswordGame::CrosswordController>(true);
  if (!crossword) _exit(4);
  auto& manager = runtime.CreateObject("save_manager").AddComponent<Tavolin::SaveManager>();
  auto& owner = runtime.CreateObject("round_owner").AddComponent<RoundOwner>();
  manager.Register(owner);
  manager.LoadSave(owner);
  for (int64_t round = first;; ++round) {
    crossword->numCrosswordsStarted = static_cast<int32_t>(round);
    crossword->Save();
    runtime.settings().SetInt("harnessRound", static_cast<int>(round));
    owner.round = round;
    manager.Save();
    engine::FinishSaveWrites(runtime);
    const std::string line = std::to_string(round) + "\n";
    if (::write(ackFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(5);
  }
}

// The round a file holds, or -1 when it is not a complete file.
int64_t CrosswordRound(const fs::path& dir) {
  engine::SaveFileRead r = engine::ReadSaveFile(dir / "save_data.json");
  if (!r.ok()) return r.status == engine::SaveFileRead::Status::Missing ? 0 : -1;
  auto v = engine::json::TryParse(r.text);
  return v && v->IsObject() ? (*v)["numCrosswordsStarted"].AsInt() : -1;
}
int64_t WordGridRound(const fs::path& dir) {
  engine::SaveFileRead r = engine::ReadSaveFile(dir / "save.json");
  if (!r.ok()) return r.status == engine::SaveFileRead::Status::Missing ? 0 : -1;
  auto v = engine::json::TryParse(r.text);
  return v && v->IsObject() ? (*v)["harness"]["round"].AsInt() : -1;
}
int64_t SettingsRound(const fs::path& dir) {
  engine::LogCapture log;
  engine::SettingsStore store(dir / "settings.txt");
  if (log.Contains(engine::LogLevel::Error, "damaged")) return -1;
  return store.GetInt("harnessRound", 0);
}

int KillsAsked() {
  if (const char* k = std::getenv("IDIOM_CRASH_KILLS"); k && std::atoi(k) > 0) return std::atoi(k);
  return 40;
}

TEST(SaveCrash, EveryKillLeavesEachFileOldOrNewAndLosesNoFinishedRound) {
  const fs::path dir = fs::temp_directory_path() / ("idiom-save-crash-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::mt19937 random(std::random_device{}());
  const int kills = KillsAsked();
  int64_t finished = 0;  // the last round the child reported done
  int filesChecked = 0, tempFilesLeft = 0, killsMidRound = 0, filesBad = 0;
  for (int k = 0; k < kills; ++k) {
    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ack[0]);
      PlayRounds(dir, finished + 1, ack[1]);
    }
    ::close(ack[1]);
    // Wait for the child's first finished round (it has started and written), then kill it at a
    // random moment of the rounds that follow.
    std::string got;
    char c = 0;
    while (got.find('\n') == std::string::npos && ::read(ack[0], &c, 1) == 1) got += c;
    ASSERT_NE(got.find('\n'), std::string::npos) << "the child finished no round (kill " << k << ")";
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
    // Every round reported before the kill is finished.
    std::string rest;
    while (::read(ack[0], &c, 1) == 1) rest += c;
    ::close(ack[0]);
    got += rest;
    size_t lastLine = got.rfind('\n', got.size() - 2);
    const int64_t reported = std::stoll(got.substr(lastLine == std::string::npos ? 0 : lastLine + 1));
    ASSERT_GT(reported, finished);
    finished = reported;
    // Each file holds the last finished round, or the next one it was being written with.
    struct {
      const char* name;
      int64_t round;
    } files[] = {{"save_data.json", CrosswordRound(dir)}, {"settings.txt", SettingsRound(dir)},
                 {"save.json", WordGridRound(dir)}};
    for (auto& f : files) {
      ++filesChecked;
      EXPECT_TRUE(f.round == finished || f.round == finished + 1)
          << f.name << " holds round " << f.round << " after round " << finished << " (kill " << k << ")";
      if (f.round == finished + 1) ++killsMidRound;
      if (f.round != finished && f.round != finished + 1) ++filesBad;
    }
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".tmp-") != std::string::npos) ++tempFilesLeft;
    if (::testing::Test::HasFailure()) break;
  }
  std::printf("save crash harness: %d kills, %d files checked, %d found with a round written after the last "
              "report, %d temporary files left by kills (removed at the next start), %d damaged or behind\n",
              kills, filesChecked, killsMidRound, tempFilesLeft, filesBad);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace arcade
