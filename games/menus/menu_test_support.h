#pragma once
// Test support: a headless app with the menu scenes registered, and small helpers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/testing/test_app.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "games/menus/menu_scenes.h"

namespace Menus::testing {

// A headless app with the menu scenes and, for the scenes the menus lead to, empty stand-ins
// that count how often they were built.
struct MenuApp {
  engine::testing::TestApp app;
  std::map<std::string, int> builds;

  explicit MenuApp(engine::HeadlessOptions options = {}) : app(options) { RegisterMenuScenes(app.runtime()); }

  engine::Runtime& rt() { return app.runtime(); }

  void AddStandIn(const std::string& scene) {
    rt().scenes().Register(scene, [this, scene](engine::Runtime&, engine::SceneObject&) { ++builds[scene]; });
  }

  // Loads a scene now and runs its first frame (starts).
  void Open(const std::string& scene) {
    ASSERT_TRUE(rt().LoadSceneNow(scene)) << scene;
    app.Frame();
  }

  engine::Button* ButtonAt(const std::string& path) {
    engine::SceneObject* o = app.Find(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
  }
};

}  // namespace Menus::testing
