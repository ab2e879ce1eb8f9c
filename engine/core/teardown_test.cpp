// Teardown listeners hear of a scene's end while all its objects are still there.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_app.h"

namespace engine {
namespace {

TEST(TeardownListener, ToldBeforeASceneLoadAndTheRuntimesEndWithEveryObjectThere) {
  auto app = std::make_unique<testing::TestApp>();
  Runtime& rt = app->runtime();
  rt.scenes().Register("One", [](Runtime&, SceneObject& root) {
    root.AddChild("first");
    root.AddChild("last");
  });
  rt.scenes().Register("Empty", [](Runtime&, SceneObject&) {});
  rt.LoadSceneNow("One");
  std::vector<size_t> seen;
  rt.AddTeardownListener([&] { seen.push_back(rt.sceneRoot().ChildCount()); });
  int removed = 0;
  const int id = rt.AddTeardownListener([&] { ++removed; });
  rt.RemoveTeardownListener(id);
  rt.LoadSceneNow("Empty");
  EXPECT_EQ(seen, std::vector<size_t>{2});
  rt.LoadSceneNow("Empty");  // nothing to tear down: not told
  EXPECT_EQ(seen.size(), 1u);
  rt.LoadSceneNow("One");
  app.reset();
  EXPECT_EQ(seen, (std::vector<size_t>{2, 2}));
  EXPECT_EQ(removed, 0);
}

}  // namespace
}  // namespace engine
