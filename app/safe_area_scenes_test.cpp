// With a notch (the top 120 pixels reserved), no content of the scramble and matching scenes or
// their menus sits under the reserved band: every scene with content near the top edge lays it
// out through SafeAreaScript. The word-grid game and the learner's scenes keep their screens
// inside the safe area too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene_catalog.h"
#include "engine/testing/test_app.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "games/learner/learner.h"

namespace arcade {
namespace {

constexpr float kSafeTop = 1800;

// Live labels and images of the tree that are not full-screen backdrops, with their screen tops.
void CollectContent(engine::SceneObject& o, const engine::RectF& screen, std::vector<std::pair<std::string, float>>& out) {
  if (!o.activeSelf() || o.IsDestroying()) return;
  const bool shown = (o.GetComponent<engine::Label>() && o.GetComponent<engine::Label>()->enabled() &&
                      !o.GetComponent<engine::Label>()->text.empty()) ||
                     (o.GetComponent<engine::Image>() && o.GetComponent<engine::Image>()->enabled());
  if (shown) {
    const engine::RectF r = o.rect().ScreenRect();
    const bool backdrop = r.width >= screen.width - 1 && r.height >= screen.height - 1;
    if (!backdrop) out.emplace_back(o.Path(), r.yMax());
  }
  for (auto& child : o.children()) CollectContent(*child, screen, out);
}

TEST(SafeAreaScenes, NothingOfTheTimedGamesOrTheirMenusSitsUnderANotch) {
  engine::testing::TestApp app;
  RegisterAllScenes(app.runtime());
  app.runtime().screen().safeArea = {0, 0, 1080, kSafeTop};
  std::vector<std::string> scenes;
  for (const std::string& name : app.runtime().scenes().Names())
    if (name.rfind("Tebo_", 0) == 0) scenes.push_back(name);
  ASSERT_EQ(scenes.size(), 1u + 5u + 36u);
  const engine::RectF screen{0, 0, 1080, 1920};
  for (const std::string& scene : scenes) {
    ASSERT_TRUE(app.runtime().LoadSceneNow(scene)) << scene;
    app.Frame();
    app.Frame();
    std::vector<std::pair<std::string, float>> content;
    CollectContent(app.runtime().sceneRoot(), screen, content);
    ASSERT_FALSE(content.empty()) << scene;
    for (const auto& [path, top] : content) EXPECT_LE(top, kSafeTop + 0.5f) << scene << ": " << path;
  }
}

TEST(SafeAreaScenes, NothingOfTheWordGridGameSitsUnderANotch) {
  engine::testing::TestApp app;
  RegisterAllScenes(app.runtime());
  app.runtime().screen().safeArea = {0, 0, 1080, kSafeTop};
  ASSERT_TRUE(app.runtime().LoadSceneNow("tilefind"));
  app.RunFor(1);
  std::vector<std::pair<std::string, float>> content;
  CollectContent(app.runtime().sceneRoot(), {0, 0, 1080, 1920}, content);
  ASSERT_FALSE(content.empty());
  for (const auto& [path, top] : content) {
    // The decoration drifts over the whole screen by design.
    if (path.find("/Dots/") != std::string::npos || path.find("ThemedBackground/") != std::string::npos) continue;
    EXPECT_LE(top, kSafeTop + 0.5f) << path;
  }
}

TEST(SafeAreaScenes, NothingOfTheGlossaryOrTheReviewSitsUnderANotch) {
  for (const char* scene : {"glossary", "review"}) {
    engine::testing::TestApp app;
    RegisterAllScenes(app.runtime());
    app.runtime().screen().safeArea = {0, 0, 1080, kSafeTop};
    // Something to show: an entry met and one due for review.
    Learner::NoteMistake(app.runtime(), u"雪中送炭", Learner::Game::Scramble, Learner::Mistake::ClockRanOut);
    ASSERT_TRUE(app.runtime().LoadSceneNow(scene));
    app.Frame();
    app.Frame();
    std::vector<std::pair<std::string, float>> content;
    CollectContent(app.runtime().sceneRoot(), {0, 0, 1080, 1920}, content);
    ASSERT_FALSE(content.empty()) << scene;
    for (const auto& [path, top] : content) EXPECT_LE(top, kSafeTop + 0.5f) << scene << ": " << path;
  }
}

}  // namespace
}  // namespace arcade
