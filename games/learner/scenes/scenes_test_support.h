/*
 * Gives each test its own runtime with a fixed random seed and a clock moved by hand, so that runs
 * repeat exactly. The constructor sets both before it registers the scenes; a test then calls Open
 * and acts through the helpers or the app itself.
 */
#pragma once
// Test support: a headless app on a small glossary with the learner's scenes and stand-ins for
// the scenes they are opened from.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_app.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_events.h"
#include "games/learner/learner.h"

namespace Learner::testing {

inline engine::HeadlessOptions FixtureContent(std::filesystem::path content = {}) {
  engine::HeadlessOptions options;
  options.contentDir = content.empty() ? std::filesystem::path(IDIOM_TEST_DATA_DIR) / "testdata" / "content" : content;
  return options;
}

struct LearnerApp {
  engine::testing::TestApp app;
  std::map<std::string, int> builds;
  int64_t now = 1'800'000'000'000;  // the wall clock, moved by the tests

  explicit LearnerApp(engine::HeadlessOptions options = FixtureContent()) : app(options) {
    rt().SetWallClock([this] { return now; });
    rt().SetRandomSeed(7);
    RegisterLearnerScenes(rt());
    for (const char* scene : {"Tebo_StartMenu", "Main"})
      rt().scenes().Register(scene, [this, name = std::string(scene)](engine::Runtime&, engine::SceneObject& root) {
        ++builds[name];
        root.AddChild("StandIn");
      });
  }

  engine::Runtime& rt() { return app.runtime(); }

  void Open(const std::string& scene) {
    // A failure leaves only Open; the calling test runs on.
    ASSERT_TRUE(rt().LoadSceneNow(scene)) << scene;
    app.Frame();
    app.Frame();
  }

  engine::Component* Selected() { return rt().uiEvents().selected(); }
  engine::Button* ButtonAt(const std::string& path) {
    engine::SceneObject* o = app.Find(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
  }
  void Key(engine::Key key) {
    app.Key(key);
    // The frame lets the key take effect before the test looks.
    app.Frame();
  }
};

}  // namespace Learner::testing
