/*
 * Runs the save service inside a headless app against a real directory, and judges it mostly by
 * the exact text left in save.json. The fixture makes the service before any owner, and Open
 * replaces the app over the same directory to stand for a new run of the program. The tests cover
 * the round trip of values, missing, damaged and unreadable files, owners destroyed early, and the
 * moments at which a write happens. Closing an app can itself write the file, so the order of
 * closing, writing and reading matters throughout.
 */
#include "games/tavolin/save/save_manager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/save_status.h"
#include "engine/testing/temp_data_dir.h"

namespace Tavolin {
namespace {
namespace fs = std::filesystem;
using engine::json::Value;

// An owner whose id and section the test sets directly. It counts the calls to Save, so a test can
// tell how often it was asked as well as what was written.
class TestOwner : public engine::ComponentOf<TestOwner>, public ISaveable {
 public:
  static constexpr const char* kTypeName = "TestOwner";
  std::string id;
  Value section = Value::Object();
  int saves = 0;
  std::string SaveId() const override { return id; }
  Value Save() override {
    ++saves;
    return section;
  }
};

using engine::testing::FileText;

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class SaveManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tavolin_save_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears whatever an interrupted earlier run may have left, since a leftover save.json would
    // be read as this test's own.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Open();
  }
  void TearDown() override {
    app_.reset();
    fs::remove_all(dir_);
  }
  void Open() {
    // The old app must be gone before the new one is made: its service may still write on the way
    // out, and that write has to land before the new service reads. It also leaves manager_
    // dangling until it is set again below.
    app_.reset();
    engine::HeadlessOptions o;
    o.dataDir = dir_;
    app_ = std::make_unique<engine::testing::TestApp>(o);
    manager_ = &app_->runtime().CreateObject("save_manager").AddComponent<SaveManager>();
  }
  TestOwner& AddOwner(const std::string& id, Value section = Value::Object()) {
    TestOwner& o = app_->runtime().CreateObject(id).AddComponent<TestOwner>();
    o.id = id;
    o.section = std::move(section);
    // Register reads SaveId at once, so the id has to be set before this call.
    manager_->Register(o);
    return o;
  }
  fs::path SavePath() const { return dir_ / "save.json"; }

  fs::path dir_;
  std::unique_ptr<engine::testing::TestApp> app_;
  // Owned by the app, so it is valid only while that app lives; tests that reset app_ must not use
  // it afterwards.
  SaveManager* manager_ = nullptr;
};

TEST_F(SaveManagerTest, PathAndStartLogLine) {
  EXPECT_EQ(manager_->SaveFilePath(), (dir_ / "save.json").string());
  // The capture starts before the first frame because the path is logged from OnStart, which has
  // not run yet when the component has just been added.
  engine::LogCapture log;
  app_->Frame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Save file path: " + (dir_ / "save.json").string()));
}

TEST_F(SaveManagerTest, NoOwnersWritesAnEmptyObject) {
  manager_->Save();
  EXPECT_EQ(FileText(SavePath()), "{}");
}

TEST_F(SaveManagerTest, SectionsInRegistrationOrderAndEveryValueForm) {
  // A 2 by 3 grid of single characters. Character values are written without quotes, as the
  // expected text below shows, while ordinary strings keep theirs.
  Value grid = Value::Array({Value::Array({Value::Character(u'畫'), Value::Character(u'蛇'), Value::Character(u'-')}),
                             Value::Array({Value::Character(u'足'), Value::Character(u'-'), Value::Character(u'-')})});
  AddOwner("game_manager", Value::Object({{"num_coins", 120},
                                          {"found_words", u"一心,三心二意"},
                                          {"board_data", Value::Object({{"rows", 2}, {"cols", 3}, {"grid", grid}})},
                                          {"flags", Value::Array({true, false})}}));
  AddOwner("daily_gift_manager", Value::Object({{"last", "2024-01-02"}, {"nested", Value::Object({{"a", Value::Array()}})}}));
  AddOwner("sound_manager", Value::Object({{"on", true}}));
  manager_->Save();
  const std::string expected =
      "{\"game_manager\":{\"num_coins\":120,\"found_words\":\"一心,三心二意\",\"board_data\":{\"rows\":2,\"cols\":3,"
      "\"grid\":[[畫,蛇,-],[足,-,-]]},\"flags\":[true,false]},\"daily_gift_manager\":{\"last\":\"2024-01-02\","
      "\"nested\":{\"a\":[]}},\"sound_manager\":{\"on\":true}}";
  EXPECT_EQ(FileText(SavePath()), expected);

  Open();  // a new run reads the file
  auto game = manager_->LoadSave("game_manager");
  ASSERT_TRUE(game);
  EXPECT_EQ((*game)["num_coins"].AsInt(), 120);
  EXPECT_EQ((*game)["found_words"].AsText(), u"一心,三心二意");
  const Value& rows = (*game)["board_data"]["grid"];
  ASSERT_EQ(rows.Size(), 2u);
  EXPECT_EQ(rows[0][0].AsText(), u"畫");
  // A lone minus sign could be taken for the start of a number; it must come back as a string.
  EXPECT_TRUE(rows[0][2].IsString());
  EXPECT_EQ(rows[0][2].AsString(), "-");
  EXPECT_TRUE((*game)["flags"][0].AsBool());
  EXPECT_FALSE((*game)["flags"][1].AsBool());
  auto gift = manager_->LoadSave("daily_gift_manager");
  ASSERT_TRUE(gift);
  EXPECT_TRUE((*gift)["nested"]["a"].IsArray());
  // Reading an absent key as an integer gives 0 and does not fail.
  EXPECT_EQ((*gift)["missing"].AsInt(), 0);
}

TEST_F(SaveManagerTest, StringsThatNeedEscapingSurviveARoundTrip) {
  // The value holds a double quote, a backslash and a newline, three characters that JSON requires
  // to be escaped inside a string.
  AddOwner("theme_manager", Value::Object({{"name", "say \"hi\"\\\n"}}));
  manager_->Save();
  Open();
  auto theme = manager_->LoadSave("theme_manager");
  ASSERT_TRUE(theme);
  EXPECT_EQ((*theme)["name"].AsString(), "say \"hi\"\\\n");
}

TEST_F(SaveManagerTest, AbsentSectionGivesNoneWhileOthersLoad) {
  WriteFile(SavePath(), R"({"game_manager":{"num_coins":5},"sound_manager":{"on":false}})");
  // This owner's id is not in the file, so it gets none, while the sections beside it still load.
  TestOwner& ads = AddOwner("mobile_ads_manager");
  EXPECT_FALSE(manager_->LoadSave(ads));
  auto game = manager_->LoadSave("game_manager");
  ASSERT_TRUE(game);
  EXPECT_EQ((*game)["num_coins"].AsInt(), 5);
  EXPECT_TRUE(manager_->LoadSave("sound_manager"));
}

TEST_F(SaveManagerTest, MissingFileGivesNoneAndIsLookedForAgain) {
  EXPECT_FALSE(manager_->LoadSave("game_manager"));
  // The first lookup found no file and left the service unloaded, which is why this one, written
  // afterwards, is still seen.
  WriteFile(SavePath(), R"({"game_manager":{"num_coins":9}})");
  auto game = manager_->LoadSave("game_manager");
  ASSERT_TRUE(game);
  EXPECT_EQ((*game)["num_coins"].AsInt(), 9);
}

TEST_F(SaveManagerTest, FileIsReadOnce) {
  WriteFile(SavePath(), R"({"game_manager":{"num_coins":1}})");
  ASSERT_TRUE(manager_->LoadSave("game_manager"));
  WriteFile(SavePath(), R"({"game_manager":{"num_coins":2}})");
  // The file now says 2, but the service answers from the copy it parsed first, so the result is
  // still 1.
  EXPECT_EQ((*manager_->LoadSave("game_manager"))["num_coins"].AsInt(), 1);
}

TEST_F(SaveManagerTest, DamagedFileIsKeptAsideAndEveryOwnerStartsFromDefaults) {
  // Cut off in the middle of a key, as a write that stopped halfway would leave it.
  const std::string damaged = R"({"game_manager":{"num_coins":300,"level_save_data":[{"found)";
  WriteFile(SavePath(), damaged);
  engine::LogCapture log;
  EXPECT_FALSE(manager_->LoadSave("game_manager"));
  // The first call replaced the damaged content with an empty object in memory, so this second one
  // finds no section without parsing, logging or copying again.
  EXPECT_FALSE(manager_->LoadSave("sound_manager"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SaveManager] The save file " + SavePath().string() +
                                                        " cannot be read; every service starts from its defaults"));
  EXPECT_EQ(log.Count("cannot be read"), 1);
  ASSERT_TRUE(fs::exists(dir_ / "save.json.damaged-1"));
  EXPECT_EQ(FileText(dir_ / "save.json.damaged-1"), damaged);
  EXPECT_FALSE(fs::exists(dir_ / "save.json.damaged-2"));  // one copy, however many owners ask

  AddOwner("game_manager", Value::Object({{"num_coins", 0}}));
  manager_->Save();
  EXPECT_EQ(FileText(SavePath()), R"({"game_manager":{"num_coins":0}})");
  // The copy must survive the next save, which replaces only save.json.
  EXPECT_EQ(FileText(dir_ / "save.json.damaged-1"), damaged);
}

TEST_F(SaveManagerTest, FileThatIsNotAnObjectCountsAsDamaged) {
  // Valid JSON, but an array has no named sections to look up, so it takes the same path as text
  // that does not parse.
  WriteFile(SavePath(), "[1,2,3]");
  EXPECT_FALSE(manager_->LoadSave("game_manager"));
  EXPECT_TRUE(fs::exists(dir_ / "save.json.damaged-1"));
}

TEST_F(SaveManagerTest, SaveReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  // 5002 bytes of valid JSON, far longer than the text that replaces it: writing over the start
  // without cutting the rest would leave spaces and braces behind.
  WriteFile(SavePath(), std::string(5000, ' ') + "{}");
  AddOwner("sound_manager", Value::Object({{"on", true}}));
  manager_->Save();
  EXPECT_EQ(FileText(SavePath()), R"({"sound_manager":{"on":true}})");
  int files = 0;
  for (auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
  // Only save.json may remain; a leftover temporary file would make this 2.
  EXPECT_EQ(files, 1);
}

TEST_F(SaveManagerTest, WritesWhenPausedAndWhenDestroyed) {
  TestOwner& owner = AddOwner("sound_manager", Value::Object({{"on", true}}));
  app_->Frame();
  app_->runtime().SetApplicationPaused(true);
  EXPECT_EQ(owner.saves, 1);
  EXPECT_EQ(FileText(SavePath()), R"({"sound_manager":{"on":true}})");
  app_->runtime().SetApplicationPaused(false);
  // Resuming must not save, so the count stays at 1.
  EXPECT_EQ(owner.saves, 1);
  owner.section = Value::Object({{"on", false}});
  // Only the service is destroyed, not the scene. The owner is still alive and is asked a second
  // time, which brings the count to 2 and writes the changed value.
  app_->runtime().Destroy(manager_->object());
  app_->Frame();
  EXPECT_EQ(owner.saves, 2);
  EXPECT_EQ(FileText(SavePath()), R"({"sound_manager":{"on":false}})");
}

TEST_F(SaveManagerTest, OwnerGoneBeforeTheServiceKeepsItsSection) {
  WriteFile(SavePath(), R"({"daily_gift_manager":{"day":3}})");
  TestOwner& game = AddOwner("game_manager", Value::Object({{"num_coins", 7}}));
  TestOwner& gift = AddOwner("daily_gift_manager");
  ASSERT_TRUE(manager_->LoadSave(gift));
  manager_->Save();  // the game manager's section is handed over here
  app_->runtime().Destroy(game.object());
  app_->runtime().Destroy(gift.object());
  app_->Frame();
  manager_->Save();
  // The gift owner handed over an empty section at the save above, and that wins over the day 3
  // read from the file: what an owner last gave comes before what was stored.
  EXPECT_EQ(FileText(SavePath()), R"({"game_manager":{"num_coins":7},"daily_gift_manager":{}})");
}

// The service made first, an owner after it (so the owner goes first when the scene is torn
// down): what the owner holds when the scene unloads or the program ends is what is kept.
TEST_F(SaveManagerTest, TeardownCollectsEveryOwnersCurrentSectionBeforeAnyOwnerGoes) {
  app_->runtime().scenes().Register("Other", [](engine::Runtime&, engine::SceneObject&) {});
  TestOwner& game = AddOwner("game_manager", Value::Object({{"num_coins", 100}}));
  app_->Frame();
  app_->runtime().SetApplicationPaused(true);  // saved here with 100
  app_->runtime().SetApplicationPaused(false);
  // Changed after the last save, so 100 is still the remembered section. If the owner were
  // destroyed before being asked again, the file would end up with 100 and not 250.
  game.section = Value::Object({{"num_coins", 250}});
  app_->runtime().LoadSceneNow("Other");
  EXPECT_EQ(FileText(SavePath()), R"({"game_manager":{"num_coins":250}})");
}

TEST_F(SaveManagerTest, QuittingKeepsTheWholeSession) {
  TestOwner& game = AddOwner("game_manager", Value::Object({{"num_coins", 5}}));
  app_->Frame();
  // No save has happened yet in this run, so 42 can reach the file only through the writes made
  // while the app closes.
  game.section = Value::Object({{"num_coins", 42}});
  app_.reset();  // the program ends without a pause
  EXPECT_EQ(FileText(SavePath()), R"({"game_manager":{"num_coins":42}})");
}

TEST_F(SaveManagerTest, AFileThatCannotBeReadIsNeverOverwrittenNorCopied) {
  const std::string stored = "{\"game_manager\":{\"coins\":300},\"theme_manager\":{\"t\":2},\"sound_manager\":{}}";
  WriteFile(SavePath(), stored);
  const fs::path path = SavePath();
  struct Case {
    const char* what;
    int error;
  } cases[] = {{"Permission denied", EACCES}, {"Input/output error", EIO}};
  for (const Case& c : cases) {
    // The fault is set before Open, so that the previous service, which may save as Open closes
    // it, meets the same read error and leaves the stored file alone.
    engine::SetReadFaultForTesting([&](const fs::path& p) { return p == path ? c.error : 0; });
    Open();
    engine::LogCapture log;
    TestOwner& owner = AddOwner("game_manager", Value::Object({{"coins", 0}}));
    EXPECT_FALSE(manager_->LoadSave(owner).has_value()) << c.what;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.what)) << c.what;
    EXPECT_TRUE(app_->runtime().State<engine::SaveStatus>().cannotSave());
    // Pausing and then closing try both ways a save is triggered; neither may touch the file.
    app_->runtime().SetApplicationPaused(true);
    app_.reset();  // the service goes, as when the scene is left
    // The fault is lifted before the file is checked, and before its lambda's captured references
    // go out of scope.
    engine::SetReadFaultForTesting({});
    EXPECT_EQ(FileText(path), stored) << c.what;
    for (auto& e : fs::directory_iterator(dir_))
      EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
  }
}

TEST_F(SaveManagerTest, ASaveLargerThanTheCapIsRefusedWithAClearMessageAndKept) {
  // The JSON around the filler adds 29 bytes, so the file is just that much over the cap.
  std::string big = "{\"game_manager\":{\"words\":\"" + std::string(engine::kMaxSaveFileBytes, 'a') + "\"}}";
  WriteFile(SavePath(), big);
  Open();
  engine::LogCapture log;
  TestOwner& owner = AddOwner("game_manager");
  EXPECT_FALSE(manager_->LoadSave(owner).has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "more than the"));
  app_.reset();
  // The size is compared after the app has closed, so a write on the way out would show here too.
  EXPECT_EQ(fs::file_size(SavePath()), big.size());
}

TEST_F(SaveManagerTest, AFailedWriteIsCountedForTheRun) {
  AddOwner("game_manager", Value::Object({{"coins", 300}}));
  // A file-size limit of a few bytes: the write fails with the system's reason.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the write
  // fail with an error that the code can report.
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = old;
  // Only the soft limit is lowered, which lets the process raise it again afterwards. The text to
  // write is 30 bytes, well over 4.
  tiny.rlim_cur = 4;
  engine::LogCapture log;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  manager_->Save();
  // Restored straight after the save, ahead of the checks, so a failed check cannot leave the rest
  // of the program under the tiny limit.
  setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, previous);
  EXPECT_EQ(app_->runtime().State<engine::SaveStatus>().failedSaves(), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "File too large"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not write the save file"));
  // The failed write must leave no partial save.json behind.
  EXPECT_FALSE(fs::exists(SavePath()));
}

}  // namespace
}  // namespace Tavolin
