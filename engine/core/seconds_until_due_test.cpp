// How long a window whose screen stays still may sleep: until the next routine wait, delayed
// call or due source falls due, never while something waits for the next frame.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_app.h"

using namespace engine;

namespace {

// Offers one routine for each kind of wait under test, plus a method registered under the string
// "Ring" so that CallLater can reach it by name.
class Waiter : public ComponentOf<Waiter> {
 public:
  static constexpr const char* kTypeName = "Waiter";
  Waiter() { RegisterMethod("Ring", &Waiter::Ring); }
  int rings = 0;
  bool flag = false;
  void Ring() { ++rings; }
  Routine Seconds(double s) { co_await WaitSeconds(s); }
  Routine RealSeconds(double s) { co_await WaitRealSeconds(s); }
  // Does not end by itself, so something is due in the next frame for as long as it runs.
  Routine Frames() {
    for (;;) co_await NextFrame();
  }
  Routine UntilFlag() { co_await WaitUntil([this] { return flag; }); }
};

// Puts a single Waiter in a scene and runs one frame, so that a test begins with nothing pending.
class SecondsUntilDueTest : public ::testing::Test {
 protected:
  engine::testing::TestApp app;
  Waiter* waiter = nullptr;
  void SetUp() override {
    app.runtime().scenes().Register("S", [](Runtime&, SceneObject& root) { root.AddChild("W").AddComponent<Waiter>(); });
    ASSERT_TRUE(app.runtime().LoadSceneNow("S"));
    app.Frame();
    waiter = app.Find("W")->GetComponent<Waiter>();
  }
  // The argument is the longest sleep allowed; a result of 0.5 therefore means that nothing falls
  // due sooner.
  double Due() { return app.runtime().SecondsUntilDue(0.5); }
};

TEST_F(SecondsUntilDueTest, NothingWaitingSleepsForTheCap) { EXPECT_DOUBLE_EQ(Due(), 0.5); }

TEST_F(SecondsUntilDueTest, TheSoonestRoutineWaitOrDelayedCallInRealSeconds) {
  struct Case {
    const char* what;
    std::function<void(Waiter&)> start;
    float timeScale;
    double expected;
  };
  // Expected values are real seconds. A scaled wait of 0.1 at half speed takes 0.1 / 0.5 = 0.2,
  // and with time stopped it cannot run out, which leaves the cap.
  const Case cases[] = {
      {"scaled wait", [](Waiter& w) { w.StartRoutine(w.Seconds(0.3)); }, 1, 0.3},
      {"scaled wait at half speed", [](Waiter& w) { w.StartRoutine(w.Seconds(0.1)); }, 0.5f, 0.2},
      {"scaled wait with time stopped", [](Waiter& w) { w.StartRoutine(w.Seconds(0.1)); }, 0, 0.5},
      {"real wait with time stopped", [](Waiter& w) { w.StartRoutine(w.RealSeconds(0.25)); }, 0, 0.25},
      {"wait longer than the cap", [](Waiter& w) { w.StartRoutine(w.Seconds(3)); }, 1, 0.5},
      {"delayed call", [](Waiter& w) { w.CallLater("Ring", 0.2f); }, 1, 0.2},
      {"delayed call with time stopped", [](Waiter& w) { w.CallLater("Ring", 0.2f); }, 0, 0.5},
      {"soonest of two",
       [](Waiter& w) {
         w.CallLater("Ring", 0.4f);
         w.StartRoutine(w.Seconds(0.15));
       },
       1, 0.15},
      {"next frame", [](Waiter& w) { w.StartRoutine(w.Frames()); }, 1, 0},
      {"condition", [](Waiter& w) { w.StartRoutine(w.UntilFlag()); }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reloads the scene so that the previous case's waits go away with their Waiter, and points
    // waiter at the new one. The time scale is set afterwards, once the setup frame is done.
    SetUp();
    app.runtime().SetTimeScale(c.timeScale);
    c.start(*waiter);
    EXPECT_NEAR(Due(), c.expected, 1e-4);
  }
}

TEST_F(SecondsUntilDueTest, CountsDownAsFramesPassAndIsZeroWhenDue) {
  waiter->CallLater("Ring", 0.3f);
  app.Step(0.1f);
  EXPECT_NEAR(Due(), 0.2, 1e-4);
  // 0.2 seconds remain, so a step of 0.25 passes the due time and the call fires once.
  app.Step(0.25f);
  EXPECT_EQ(waiter->rings, 1);
  EXPECT_DOUBLE_EQ(Due(), 0.5);
}

TEST_F(SecondsUntilDueTest, AFinishedOrDestroyedWaiterNoLongerCounts) {
  waiter->StartRoutine(waiter->UntilFlag());
  // A condition can turn true in any frame, so it has to be checked in the next one and allows no
  // sleep.
  EXPECT_EQ(Due(), 0);
  waiter->flag = true;
  app.Frame();
  EXPECT_DOUBLE_EQ(Due(), 0.5);
  waiter->CallLater("Ring", 0.1f);
  // Destroyed with its call still 0.1 seconds away; the pending call must go too. waiter is not
  // used after this.
  app.runtime().Destroy(waiter->object());
  app.Frame();
  EXPECT_DOUBLE_EQ(Due(), 0.5);
}

TEST_F(SecondsUntilDueTest, DueSourcesCountUntilRemoved) {
  const int id = app.runtime().AddDueSource([] { return 0.05; });
  EXPECT_NEAR(Due(), 0.05, 1e-9);
  app.runtime().RemoveDueSource(id);
  EXPECT_DOUBLE_EQ(Due(), 0.5);
}

TEST_F(SecondsUntilDueTest, ACallPostedFromAnotherThreadWakesAndIsDueAtOnce) {
  std::atomic<int> wakes{0};
  app.runtime().SetWakeHook([&] { ++wakes; });
  // Joined before the checks, so the post and its wake are complete. The posted call itself waits
  // for the next frame, which is why zero seconds are due.
  std::thread([&] { app.runtime().PostToMainThread([this] { ++waiter->rings; }); }).join();
  EXPECT_EQ(wakes.load(), 1);
  EXPECT_EQ(Due(), 0);
  app.Frame();
  EXPECT_EQ(waiter->rings, 1);
  EXPECT_DOUBLE_EQ(Due(), 0.5);
  // The hook refers to the local wakes, and the app outlives this function, so it is removed
  // before returning.
  app.runtime().SetWakeHook({});
}

}  // namespace
