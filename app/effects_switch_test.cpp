// The sound-effects switch (音效) of the start menu holds in every scene that plays effects:
// from the first frame of each stage menu and stage scene, across scene loads and restarts of
// the program; the stage menus and the games' pause panels switch the same stored state.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/scene_catalog.h"
#include "engine/testing/test_app.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/audio.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/image.h"

namespace arcade {
namespace {
namespace fs = std::filesystem;

constexpr const char* kStartMenu = "Tebo_StartMenu";

struct Arcade {
  engine::testing::TestApp app;
  explicit Arcade(engine::HeadlessOptions options = {}) : app(options) { RegisterAllScenes(app.runtime()); }
  engine::Runtime& rt() { return app.runtime(); }

  void Open(const std::string& scene) {
    ASSERT_TRUE(rt().LoadSceneNow(scene)) << scene;
  }
  // Volumes of every sound source on the live objects tagged "Sound" (the effects).
  std::vector<float> EffectVolumes() {
    std::vector<float> out;
    for (engine::SceneObject* o : rt().FindAllWithTag("Sound"))
      if (auto* source = o->GetComponent<engine::SoundSource>()) out.push_back(source->volume);
    return out;
  }
  float Stored() { return rt().settings().GetFloat("SoundVolume", -1); }
  // The alpha of the switch's image at `path`; -1 when there is no such switch.
  float Alpha(const std::string& path) {
    engine::SceneObject* o = app.Find(path);
    auto* image = o ? o->GetComponent<engine::Image>() : nullptr;
    return image ? image->color.a : -1;
  }
};

// Every stage menu and stage scene the program knows.
std::vector<std::string> EffectScenes(engine::Runtime& runtime) {
  std::vector<std::string> out;
  for (const std::string& name : runtime.scenes().Names())
    if (name.rfind("Tebo_Menu", 0) == 0 || name.rfind("Tebo_Game", 0) == 0) out.push_back(name);
  return out;
}

void ExpectAll(const std::vector<float>& volumes, float expected, const std::string& where) {
  ASSERT_FALSE(volumes.empty()) << where << " has no effect source";
  for (float v : volumes) EXPECT_FLOAT_EQ(v, expected) << where;
}

TEST(EffectsSwitch, OffInTheStartMenuHoldsInEveryMenuAndStageFromTheFirstFrame) {
  Arcade a;
  a.Open(kStartMenu);
  a.app.Frame();
  ASSERT_TRUE(a.app.Tap("Canvas/SafeArea/Settings/ButtonSound"));
  ASSERT_FLOAT_EQ(a.Stored(), 0.f);
  ExpectAll(a.EffectVolumes(), 0, kStartMenu);

  const std::vector<std::string> scenes = EffectScenes(a.rt());
  ASSERT_EQ(scenes.size(), 5u + 36u) << "five stage menus and 36 stages";
  for (const std::string& scene : scenes) {
    a.Open(scene);
    ExpectAll(a.EffectVolumes(), 0, scene + " as built");
    a.app.Frame();
    ExpectAll(a.EffectVolumes(), 0, scene + " after its first frame");
  }
}

TEST(EffectsSwitch, TheStoredChoiceOutlivesTheProgram) {
  const fs::path data = fs::temp_directory_path() / ("effects-switch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(data);
  engine::HeadlessOptions options;
  options.dataDir = data;
  {
    Arcade first(options);
    first.Open(kStartMenu);
    first.app.Frame();
    ASSERT_TRUE(first.app.Tap("Canvas/SafeArea/Settings/ButtonSound"));
  }
  for (const char* scene : {"Tebo_GameCY", "Tebo_GameTextTextD3", "Tebo_MenuYY"}) {
    Arcade again(options);
    again.Open(scene);
    again.app.Frame();
    ExpectAll(again.EffectVolumes(), 0, scene);
  }
  fs::remove_all(data);
}

// The stage menus carry the switch too, showing the stored state; a press there holds in the
// next scene.
TEST(EffectsSwitch, TheStageMenusSwitchTheSameStoredState) {
  for (const char* menu : {"Tebo_MenuCY", "Tebo_MenuTextText"}) {
    SCOPED_TRACE(menu);
    Arcade a;
    a.rt().settings().SetFloat("SoundVolume", 0);
    a.Open(menu);
    a.app.Frame();
    EXPECT_FLOAT_EQ(a.Alpha("Canvas/SafeArea/ButtonSound"), 0.5f) << "shown off";
    ASSERT_TRUE(a.app.Tap("Canvas/SafeArea/ButtonSound"));
    EXPECT_FLOAT_EQ(a.Stored(), 1.f);
    EXPECT_FLOAT_EQ(a.Alpha("Canvas/SafeArea/ButtonSound"), 1.f);
    ExpectAll(a.EffectVolumes(), 1, menu);
    a.Open(kStartMenu);
    a.app.Frame();
    ExpectAll(a.EffectVolumes(), 1, "the start menu after it");
  }
}

// The pause panels of both games carry the switch, showing the stored state.
TEST(EffectsSwitch, ThePausePanelsSwitchTheSameStoredState) {
  for (const char* stage : {"Tebo_GameXHY2", "Tebo_GameTextText"}) {
    SCOPED_TRACE(stage);
    Arcade a;
    a.rt().settings().SetFloat("SoundVolume", 0);
    a.Open(stage);
    a.app.Frame();
    if (a.app.Find("StartCanvas/ButtonStart") && a.app.ActiveInHierarchy("StartCanvas").value_or(false)) {
      ASSERT_TRUE(a.app.Tap("StartCanvas/ButtonStart"));
    }
    ASSERT_TRUE(a.app.Tap("Canvas/ButtonPause"));
    ASSERT_TRUE(a.app.ActiveInHierarchy("PauseCanvas").value_or(false));
    EXPECT_FLOAT_EQ(a.Alpha("PauseCanvas/ButtonSound"), 0.5f) << "shown off";
    ASSERT_TRUE(a.app.Tap("PauseCanvas/ButtonSound"));
    EXPECT_FLOAT_EQ(a.Stored(), 1.f);
    ExpectAll(a.EffectVolumes(), 1, stage);
    ASSERT_TRUE(a.app.Tap("PauseCanvas/ButtonSound"));
    EXPECT_FLOAT_EQ(a.Stored(), 0.f);
    ExpectAll(a.EffectVolumes(), 0, stage);
  }
}

}  // namespace
}  // namespace arcade
