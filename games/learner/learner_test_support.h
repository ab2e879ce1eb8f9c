#pragma once
// A headless app on the learner's small test glossary (testdata/content), with a wall clock the
// test moves, and an optional data folder shared between runs (restarts).
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/testing/test_app.h"

namespace Learner::testing {

inline constexpr int64_t kStartMs = 1'800'000'000'000LL;  // a fixed moment in 2027
inline constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

inline engine::HeadlessOptions LearnerOptions(const std::filesystem::path& dataDir = {}) {
  engine::HeadlessOptions options;
  // Beside this header, whichever test target includes it.
  options.contentDir = std::filesystem::path(__FILE__).parent_path() / "testdata" / "content";
  options.dataDir = dataDir;
  return options;
}

// One run of the app with the test glossary; `now` is its wall clock.
struct LearnerRun {
  explicit LearnerRun(const std::filesystem::path& dataDir = {}, int64_t* clock = nullptr)
      : app(std::make_unique<engine::testing::TestApp>(LearnerOptions(dataDir))) {
    int64_t* c = clock ? clock : &now;
    app->runtime().SetWallClock([c] { return *c; });
  }
  engine::Runtime& runtime() { return app->runtime(); }
  int64_t now = kStartMs;
  std::unique_ptr<engine::testing::TestApp> app;
};

}  // namespace Learner::testing
