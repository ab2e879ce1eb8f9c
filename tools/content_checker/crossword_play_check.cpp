/*
 * Builds a callback that plays a crossword puzzle in a headless app and reports when it cannot be
 * finished. The app is kept between calls and rebuilt only when the content folder or section
 * changes, so puzzles are best passed section by section. Each call parses the level, makes it the
 * active crossword and lets autoplay solve it.
 */
#include "tools/content_checker/crossword_play_check.h"

#include <memory>

#include "engine/testing/driver.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "games/crossword/game/crossword_controller.h"
#include "games/crossword/scene/crossword_autoplay.h"
#include "games/crossword/scene/main_scene.h"

namespace ContentChecker {
namespace {
// One headless app per section, reused for all of its puzzles.
struct Session {
  std::string key;
  std::unique_ptr<engine::testing::Driver> app;
};
}  // namespace

CrosswordPlayCheck MakeCrosswordPlayCheck() {
  // std::function needs a copyable callable and Session holds a unique_ptr, so the lambda holds a
  // shared_ptr; copies of the callback then share one app.
  auto session = std::make_shared<Session>();
  return [session](const std::filesystem::path& contentDir, const CrosswordGame::SectionInfo& section, int levelIndex,
                   const std::string& file, Report& report) {
    std::string key = contentDir.string() + "|" + engine::ToUtf8(section.uniqueId);
    if (session->key != key || !session->app) {
      // Destroys the old app before the new one is constructed, so two never exist side by side.
      session->app.reset();
      engine::Log::SetEchoLevel(engine::LogLevel::Error);
      engine::HeadlessOptions options;
      options.contentDir = contentDir;
      session->app = std::make_unique<engine::testing::Driver>(options);
      CrosswordGame::MainSceneOptions scene;
      scene.sections = {section};
      scene.numCrosswordsTillAdShown = 1000000;  // no interstitial gets in the way
      session->app->runtime().scenes().Register(CrosswordGame::kMainSceneName,
                                                [scene](engine::Runtime& rt, engine::SceneObject& root) {
                                                  CrosswordGame::BuildMainScene(rt, root, scene);
                                                });
      session->app->runtime().LoadSceneNow(CrosswordGame::kMainSceneName);
      session->app->Frames(2);
      session->key = key;
    }
    engine::testing::Driver& app = *session->app;
    auto* controller = app.runtime().FindComponent<CrosswordGame::CrosswordController>();
    if (!controller) {
      report.Error(file, 0, "the crossword scene could not be built");
      return;
    }
    CrosswordGame::CrosswordPtr puzzle = controller->ParseCrosswordFile(section, levelIndex);
    if (!puzzle) return;  // the form check reports it
    controller->SetActiveCrossword(puzzle);
    // Gives the scene 0.6 seconds of app time after the puzzle change before any key is tapped.
    app.RunFor(0.6f);
    std::string problem;
    if (!CrosswordGame::PlayActivePuzzle(app, *controller, &problem))
      report.Error(file, 0, "cannot be played to the end on its on-screen keyboard: " + problem);
  };
}

}  // namespace ContentChecker
