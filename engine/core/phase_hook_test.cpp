// Phase hooks: one may add others while it runs (a service made on first use in a frame hooks
// itself in): the hooks there already all run, the new ones from the next time round.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/testing/test_app.h"

namespace engine {
namespace {

TEST(PhaseHook, OneThatAddsHooksWhileItRunsLeavesTheOthersRunningAndTheNewOnesRunNextFrame) {
  testing::TestApp app;
  Runtime& rt = app.runtime();
  int added = 0, after = 0, firstRuns = 0;
  rt.AddPhaseHook(Runtime::Phase::UiEvents, [&] {
    if (firstRuns++ > 0) return;
    for (int i = 0; i < 64; ++i) rt.AddPhaseHook(Runtime::Phase::UiEvents, [&] { ++added; });
  });
  rt.AddPhaseHook(Runtime::Phase::UiEvents, [&] { ++after; });
  app.Frame();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(added, 0) << "added during the phase: from the next frame";
  app.Frame();
  EXPECT_EQ(after, 2);
  EXPECT_EQ(added, 64);
  EXPECT_EQ(firstRuns, 2);
}

}  // namespace
}  // namespace engine
