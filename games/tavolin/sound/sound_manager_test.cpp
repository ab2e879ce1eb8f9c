// The sound manager as the word-grid scene uses it: switches kept in the save file, one-shots
// removed when they end, delayed one-shots kept until they have sounded, music restarting when
// switched back on, buttons that click.
#include "games/tavolin/sound/sound_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/audio.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "games/common/game_assets.h"
#include "games/tavolin/save/save_manager.h"

namespace Tavolin {
namespace {
namespace fs = std::filesystem;
using engine::SceneObject;

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameAssets::Register();
    Open();
  }
  // Runs once from SetUp and again inside a test to imitate a restart. The old app is destroyed
  // before the new one is built over the same data directory, so whatever the first one saved is
  // there for the second to read. The manager pointer is fetched anew because the old one died
  // with its app.
  void Open() {
    app.reset();
    engine::HeadlessOptions o;
    o.dataDir = dir.path();
    app = std::make_unique<engine::testing::TestApp>(o);
    app->runtime().scenes().Register("Sounds", [](engine::Runtime&, SceneObject& root) {
      root.AddChild("SaveManager").AddComponent<SaveManager>();
      auto& m = root.AddChild("SoundManager").AddComponent<SoundManager>();
      m.soundInfos = {NamedSound("tile-selected"), NamedSound("coin"),
                      NamedSound("background_loop", SoundType::Music, true, 0.5f)};
      // The 0.2 second length is what the timed tests below count on.
      m.soundInfos[0].audioClip = engine::SoundClip::Silent("tile-selected", 0.2f);
      SceneObject& canvas = root.AddChild("Canvas");
      canvas.AddComponent<engine::Canvas>();
      canvas.rect().Stretch();
      SceneObject& b = canvas.AddChild("Button");
      b.rect().Place({0.5f, 0.5f}, {0, 0}, {200, 100});
      b.AddComponent<engine::Image>();
      b.AddComponent<engine::Button>();
      b.AddComponent<ButtonSound>().soundId = "tile-selected";
    });
    app->runtime().LoadSceneNow("Sounds");
    manager = SoundManager::Instance(app->runtime());
    // One frame runs before any check, so the tests see the scene after it has started.
    app->Frame();
  }
  // Counts the player objects under the manager by their name, "sound_" plus the id. Those already
  // marked for destruction are left out, as they can still be listed among the children.
  size_t Players(const std::string& id) {
    size_t n = 0;
    for (auto& c : manager->object().children())
      if (c->name() == "sound_" + id && !c->IsDestroying()) ++n;
    return n;
  }
  // Gives the whole save file as text, or an empty string when the file cannot be opened.
  std::string SaveText() {
    std::ifstream in(dir.path() / "save.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Declared before the app, so it is destroyed after it and the directory outlives everything
  // that uses it.
  engine::testing::TempDataDir dir;
  std::unique_ptr<engine::testing::TestApp> app;
  SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, MusicMarkedToLoopStartsWithTheSceneAndRestartsWhenSwitchedBackOn) {
  ASSERT_EQ(manager->loopingSounds().size(), 1u);
  EXPECT_EQ(Players("background_loop"), 1u);
  EXPECT_TRUE(manager->loopingSounds()[0].audioSource->loop);
  EXPECT_FLOAT_EQ(manager->loopingSounds()[0].audioSource->volume, 0.5f);
  // The counter covers every sound started so far, so the tests compare against its value
  // beforehand rather than a fixed number.
  const int before = app->audio().played;
  manager->SetSoundTypeOnOff(SoundType::Music, false);
  EXPECT_TRUE(manager->loopingSounds().empty());
  app->Frame();
  EXPECT_EQ(Players("background_loop"), 0u);
  manager->SetSoundTypeOnOff(SoundType::Music, true);
  EXPECT_EQ(manager->loopingSounds().size(), 1u);
  EXPECT_EQ(app->audio().played, before + 1);  // from the beginning again
  manager->SetSoundTypeOnOff(SoundType::Music, true);  // already on: nothing
  EXPECT_EQ(manager->loopingSounds().size(), 1u);
}

TEST_F(SoundManagerTest, TheSameEffectTwiceGivesTwoPlayersEachRemovedWhenItEnds) {
  manager->Play("tile-selected");
  app->Step(0.1f);
  manager->Play("tile-selected");
  EXPECT_EQ(manager->playingSounds().size(), 2u);
  EXPECT_EQ(Players("tile-selected"), 2u);
  // The first player is now 0.25 seconds old, past its 0.2, while the second is at 0.15 and still
  // sounding. The further 0.3 seconds end that one too.
  app->Step(0.15f);
  EXPECT_EQ(manager->playingSounds().size(), 1u);
  app->RunFor(0.3f);
  EXPECT_TRUE(manager->playingSounds().empty());
  EXPECT_EQ(Players("tile-selected"), 0u);
}

TEST_F(SoundManagerTest, ADelayedOneShotSoundsAfterItsDelay) {
  const int before = app->audio().played;
  manager->Play("tile-selected", false, 0.5f);
  app->RunFor(0.3f);
  EXPECT_EQ(manager->playingSounds().size(), 1u);  // still waiting, not dropped
  EXPECT_EQ(app->audio().played, before);
  app->RunFor(0.3f);
  EXPECT_EQ(app->audio().played, before + 1);
  // The delay of 0.5 and the clip's 0.2 end at 0.7 seconds; this brings the total to 1.0.
  app->RunFor(0.4f);
  EXPECT_TRUE(manager->playingSounds().empty());
}

TEST_F(SoundManagerTest, ADelayedSoundWhoseKindIsSwitchedOffIsStoppedAndRemoved) {
  const int before = app->audio().played;
  manager->Play("coin", false, 0.5f);
  manager->SetSoundTypeOnOff(SoundType::SoundEffect, false);
  EXPECT_TRUE(manager->playingSounds().empty());
  // Runs well past the 0.5 second delay, so a sound that was only taken off the list but still due
  // would raise the counter.
  app->RunFor(1);
  EXPECT_EQ(app->audio().played, before);
  manager->Play("coin");  // off: not queued, simply not played
  EXPECT_TRUE(manager->playingSounds().empty());
}

TEST_F(SoundManagerTest, StopByIdAndUnknownIds) {
  manager->Play("coin");
  manager->Play("tile-selected");
  manager->Stop("coin");
  EXPECT_EQ(manager->playingSounds().size(), 1u);
  // Stop is overloaded: the call above picks by id and leaves the other effect alone, this one
  // picks by kind and ends the loop.
  manager->Stop(SoundType::Music);
  EXPECT_TRUE(manager->loopingSounds().empty());
  // Must exist before the Play call whose error it is to catch.
  engine::LogCapture log;
  manager->Play("trumpet");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SoundManager] There is no Sound Info with the given id: trumpet"));
}

TEST_F(SoundManagerTest, TheSwitchesAreKeptInTheSaveFile) {
  EXPECT_TRUE(manager->IsMusicOn());
  EXPECT_TRUE(manager->IsSoundEffectsOn());
  manager->SetSoundTypeOnOff(SoundType::Music, false);
  // Pausing is what gets the switches written; the file is read straight afterwards with no frame
  // between.
  app->runtime().SetApplicationPaused(true);
  EXPECT_EQ(SaveText(), R"({"sound_manager":{"is_music_on":false,"is_sound_effects_on":true}})");
  app->runtime().SetApplicationPaused(false);
  // A new app on the same directory, so the values checked next can only come from the file.
  Open();
  EXPECT_FALSE(manager->IsMusicOn());
  EXPECT_TRUE(manager->IsSoundEffectsOn());
  EXPECT_TRUE(manager->loopingSounds().empty());  // music off: the loop does not start
}

TEST_F(SoundManagerTest, AButtonPlaysItsSoundAndWithoutAManagerNothing) {
  app->Tap("Canvas/Button");
  EXPECT_EQ(manager->playingSounds().size(), 1u);
  EXPECT_EQ(manager->playingSounds()[0].soundInfo.id, "tile-selected");
  // The manager pointer is stale once the frame below has passed and must not be used again.
  app->runtime().Destroy(manager->object());
  app->Frame();
  app->Tap("Canvas/Button");  // no manager: nothing happens, nothing breaks
}

}  // namespace
}  // namespace Tavolin
