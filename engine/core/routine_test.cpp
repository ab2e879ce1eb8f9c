// Routines: their waits, the global time scale, starting by name, and when they stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

using namespace engine;

namespace {

// Each routine here exercises one kind of wait or none, and writes to the log when it gets past
// it, so the tests can read both order and count.
class Runner : public ComponentOf<Runner> {
 public:
  static constexpr const char* kTypeName = "Runner";
  Runner() {
    // These two can be started by name; the tests start the others by calling the member function
    // and passing on the routine it returns.
    RegisterRoutine("LevelUp", &Runner::LevelUp);
    RegisterRoutine("Blink", &Runner::Blink);
  }
  std::vector<std::string> log;
  int frames = 0, fixedSteps = 0;
  bool ready = false;

  void OnFrame() override { ++frames; }
  void OnFixedStep() override { ++fixedSteps; }
  // Every frame adds this entry, so tests that have run frames mostly count single entries instead
  // of comparing the whole log.
  void OnAfterFrame() override { log.push_back("after-frame"); }

  Routine Seconds(double s) {
    co_await WaitSeconds(s);
    log.push_back("seconds");
  }
  Routine RealSeconds(double s) {
    co_await WaitRealSeconds(s);
    log.push_back("real-seconds");
  }
  Routine EveryFrame() {
    // Has no end of its own, which makes it the routine to use when a test checks what stops one.
    for (;;) {
      co_await NextFrame();
      log.push_back("tick");
    }
  }
  Routine FixedSteps(int n) {
    for (int i = 0; i < n; ++i) co_await WaitFixedStep();
    log.push_back("fixed-done");
  }
  Routine EndOfFrame() {
    co_await WaitEndOfFrame();
    log.push_back("end-of-frame");
  }
  Routine Until() {
    co_await WaitUntil([this] { return ready; });
    log.push_back("until");
  }
  Routine AfterOther(RoutineHandle other) {
    co_await other;
    log.push_back("other-finished");
  }
  Routine LevelUp(float amount) {
    // Tenths as a whole number keep the text exact: 0.5 logs as 5 and 1.5 as 15.
    log.push_back("level-up " + std::to_string(static_cast<int>(amount * 10)));
    co_await NextFrame();
    log.push_back("level-up done");
  }
  Routine Blink() {
    log.push_back("blink");
    // Makes this a coroutine although it waits for nothing, so it finishes within the call that
    // starts it.
    co_return;
  }
  int Count(const std::string& what) const { return static_cast<int>(std::count(log.begin(), log.end(), what)); }
};

class RoutineTest : public ::testing::Test {
 protected:
  engine::testing::TestApp app;
  Runner* runner = nullptr;
  SceneObject* holder = nullptr;

  void SetUp() override {
    // The runner sits one level below Holder, so tests can switch off either its own object or a
    // parent.
    app.runtime().scenes().Register("S", [](Runtime&, SceneObject& root) { root.AddChild("Holder").AddChild("R").AddComponent<Runner>(); });
    ASSERT_TRUE(app.runtime().LoadSceneNow("S"));
    app.Frame();
    holder = app.Find("Holder");
    runner = app.Find("Holder/R")->GetComponent<Runner>();
    // The frame above has already logged its hook; tests begin with an empty log.
    runner->log.clear();
  }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  runner->StartRoutine(runner->LevelUp(0.5f));
  // Compared before any frame has run, so the entry can only come from the start itself.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"level-up 5"}));
  app.Frame();
  EXPECT_EQ(runner->Count("level-up done"), 1);
}

TEST_F(RoutineTest, ScaledSecondsWaitForScaledTime) {
  runner->StartRoutine(runner->Seconds(0.5));
  app.Step(0.3f);
  EXPECT_EQ(runner->Count("seconds"), 0);
  // 0.3 seconds fell short of 0.5; the second step brings the total to 0.6.
  app.Step(0.3f);
  EXPECT_EQ(runner->Count("seconds"), 1);
  app.runtime().SetTimeScale(2);
  runner->StartRoutine(runner->Seconds(1.0));
  app.Step(0.51f);  // 1.02 scaled seconds
  EXPECT_EQ(runner->Count("seconds"), 2);
}

// Four routines wait side by side while the scale is 0, so one run shows which clocks stand still
// and which go on.
TEST_F(RoutineTest, TimeScaleZeroStopsScaledWaitsAndFixedStepsButNotFrames) {
  runner->StartRoutine(runner->Seconds(0.1));
  runner->StartRoutine(runner->FixedSteps(1));
  runner->StartRoutine(runner->RealSeconds(0.1));
  runner->StartRoutine(runner->EveryFrame());
  int fixedBefore = runner->fixedSteps;
  int framesBefore = runner->frames;
  app.runtime().SetTimeScale(0);
  app.RunFor(1);
  EXPECT_EQ(runner->Count("seconds"), 0);
  EXPECT_EQ(runner->Count("fixed-done"), 0);
  EXPECT_EQ(runner->fixedSteps, fixedBefore);
  EXPECT_EQ(runner->Count("real-seconds"), 1);  // real time goes on
  // One second of running is sixty frames, and a next-frame wait passes once in each.
  EXPECT_EQ(runner->Count("tick"), 60);
  EXPECT_EQ(runner->frames, framesBefore + 60);
  EXPECT_FLOAT_EQ(app.runtime().deltaTime(), 0);
  app.runtime().SetTimeScale(1);
  // The stopped waits were kept, not dropped: 0.2 seconds at normal scale is enough for the 0.1
  // second wait and for a fixed step.
  app.RunFor(0.2f);
  EXPECT_EQ(runner->Count("seconds"), 1);
  EXPECT_EQ(runner->Count("fixed-done"), 1);
  EXPECT_GT(runner->fixedSteps, fixedBefore);
}

TEST_F(RoutineTest, NegativeTimeScaleReadsAsZero) {
  app.runtime().SetTimeScale(-1);
  EXPECT_FLOAT_EQ(app.runtime().timeScale(), 0);
}

TEST_F(RoutineTest, FixedStepsFollowScaledTime) {
  int before = runner->fixedSteps;
  runner->StartRoutine(runner->FixedSteps(5));
  // All five steps fall within a single frame, and the routine must be resumed after each one to
  // finish here.
  app.Step(0.1f);  // five steps of 0.02 s
  EXPECT_EQ(runner->fixedSteps - before, 5);
  EXPECT_EQ(runner->Count("fixed-done"), 1);
}

TEST_F(RoutineTest, EndOfFrameComesAfterTheFrameHooks) {
  runner->StartRoutine(runner->EndOfFrame());
  app.Frame();
  // The whole log is compared because the order matters: the hook's entry has to come first.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"after-frame", "end-of-frame"}));
}

TEST_F(RoutineTest, WaitsForAConditionAndForAnotherRoutine) {
  RoutineHandle until = runner->StartRoutine(runner->Until());
  // Waits on the handle of the routine above, so it can go on only after that one has ended.
  runner->StartRoutine(runner->AfterOther(until));
  app.Frames(3);
  EXPECT_TRUE(until.running());
  EXPECT_EQ(runner->Count("until"), 0);
  runner->ready = true;
  // Leaves a frame to spare, so the test does not depend on both routines going on in the same
  // one.
  app.Frames(2);
  EXPECT_FALSE(until.running());
  EXPECT_EQ(runner->Count("until"), 1);
  EXPECT_EQ(runner->Count("other-finished"), 1);
}

TEST_F(RoutineTest, StoppedByHandleOrAllAtOnce) {
  RoutineHandle ticks = runner->StartRoutine(runner->EveryFrame());
  runner->StartRoutine(runner->Seconds(0.5));
  app.Frame();
  runner->StopRoutine(ticks);
  EXPECT_FALSE(ticks.running());
  app.Frames(2);
  // The single tick comes from the frame before the stop; the two frames after it add none.
  EXPECT_EQ(runner->Count("tick"), 1);
  EXPECT_EQ(runner->Count("seconds"), 0);
  runner->StopAllRoutines();
  // Runs well past the half second asked for, so a wait that had survived the stop would show up
  // in the log.
  app.RunFor(1);
  EXPECT_EQ(runner->Count("seconds"), 0);
  EXPECT_EQ(app.runtime().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopsWhenTheOwnersObjectOrAParentIsDeactivated) {
  // The second round repeats the check through the parent, with the runner's own object left
  // switched on.
  for (SceneObject* off : {app.Find("Holder/R"), holder}) {
    runner->log.clear();
    RoutineHandle h = runner->StartRoutine(runner->EveryFrame());
    app.Frame();
    off->SetActive(false);
    // Checked before another frame runs: deactivating stops the routine at once.
    EXPECT_FALSE(h.running());
    off->SetActive(true);
    app.Frames(3);
    EXPECT_EQ(runner->Count("tick"), 1) << off->name();  // not resumed by reactivation
  }
}

TEST_F(RoutineTest, KeepsRunningWhenOnlyTheComponentIsSwitchedOff) {
  RoutineHandle h = runner->StartRoutine(runner->EveryFrame());
  // The object stays active; only the component is off, and that leaves its routines alone.
  runner->SetEnabled(false);
  app.Frames(3);
  EXPECT_TRUE(h.running());
  EXPECT_EQ(runner->Count("tick"), 3);
}

TEST_F(RoutineTest, StopsWhenItsOwnerIsDestroyed) {
  RoutineHandle h = runner->StartRoutine(runner->EveryFrame());
  app.runtime().Destroy(*runner);
  // Destruction is carried out during the frame, so the handle is checked after it.
  app.Frame();
  EXPECT_FALSE(h.running());
  EXPECT_EQ(app.runtime().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
  // Switching off the parent is enough to refuse the start, though the runner's own object was not
  // touched.
  holder->SetActive(false);
  LogCapture log;
  RoutineHandle h = runner->StartRoutine(runner->EveryFrame());
  // A refused start gives an empty handle, unlike a routine that has started and already ended.
  EXPECT_FALSE(h.valid());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Routine] Cannot start a routine on Runner of 'R'"));
}

TEST_F(RoutineTest, StartedByNameWithOneArgument) {
  RoutineHandle h = runner->StartRoutine("LevelUp", 1.5f);
  EXPECT_TRUE(h.running());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"level-up 15"}));
  // Gets the routine past its one next-frame wait, after which it has nothing left to do.
  app.Frame();
  EXPECT_FALSE(h.running());
  // Already finished when the call returns, yet the handle is valid, since that tells only that
  // the start succeeded.
  EXPECT_TRUE(runner->StartRoutine("Blink").valid());
  EXPECT_EQ(runner->Count("blink"), 1);
}

TEST_F(RoutineTest, ByNameReportsUnknownNamesAndWrongArguments) {
  LogCapture log;
  EXPECT_FALSE(runner->StartRoutine("Missing", 1.f).valid());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No routine named 'Missing' on Runner"));
  // The routine takes a float; a string is refused, not converted.
  EXPECT_FALSE(runner->StartRoutine("LevelUp", std::string("x")).valid());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Wrong argument type for routine 'LevelUp' of Runner"));
  // Neither call got as far as running any of a routine's body.
  EXPECT_TRUE(runner->log.empty());
}

TEST_F(RoutineTest, ACopyStartsNamedRoutinesOnItself) {
  // Copied after the constructor registered the names, so this shows that a name on the copy leads
  // to the copy's own routine.
  SceneObject& copy = app.runtime().Copy(*app.Find("Holder/R"));
  auto* other = copy.GetComponent<Runner>();
  ASSERT_NE(other, nullptr);
  other->StartRoutine("LevelUp", 0.2f);
  EXPECT_EQ(other->log, (std::vector<std::string>{"level-up 2"}));
  // Had the name still been bound to the original, the entry would have landed here.
  EXPECT_TRUE(runner->log.empty());
}

}  // namespace
