// Methods called by name after a delay in scaled time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

using namespace engine;

namespace {

class Caller : public ComponentOf<Caller> {
 public:
  static constexpr const char* kTypeName = "Caller";
  // CallLater finds a method by its string name, so each one has to be registered here first; a
  // name that is not registered is logged as an error and nothing is scheduled.
  Caller() {
    RegisterMethod("Ring", &Caller::Ring);
    RegisterMethod("Knock", &Caller::Knock);
    RegisterMethod("Again", &Caller::Again);
  }
  std::vector<std::string> calls;
  void Ring() { calls.push_back("ring"); }
  void Knock() { calls.push_back("knock"); }
  void Again() {
    calls.push_back("again");
    // Asks again from inside its own call, so the chain goes on until CancelCalls ends it.
    CallLater("Again", 0.1f);
  }
};

class DelayedCallTest : public ::testing::Test {
 protected:
  engine::testing::TestApp app;
  Caller* caller = nullptr;
  void SetUp() override {
    app.runtime().scenes().Register("S", [](Runtime&, SceneObject& root) { root.AddChild("C").AddComponent<Caller>(); });
    ASSERT_TRUE(app.runtime().LoadSceneNow("S"));
    app.Frame();
    caller = app.Find("C")->GetComponent<Caller>();
  }
};

TEST_F(DelayedCallTest, RunsAfterTheDelayInDueOrder) {
  // Asked for in the reverse of due order. The first step reaches 0.15 s, past Ring's 0.1 but
  // short of Knock's 0.2; the second brings the total to 0.25 s.
  caller->CallLater("Knock", 0.2f);
  caller->CallLater("Ring", 0.1f);
  EXPECT_TRUE(caller->IsCallPending("Ring"));
  app.Step(0.15f);
  EXPECT_EQ(caller->calls, (std::vector<std::string>{"ring"}));
  EXPECT_FALSE(caller->IsCallPending("Ring"));
  EXPECT_TRUE(caller->IsCallPending("Knock"));
  app.Step(0.1f);
  EXPECT_EQ(caller->calls, (std::vector<std::string>{"ring", "knock"}));
  EXPECT_FALSE(caller->IsCallPending({}));
}

TEST_F(DelayedCallTest, CallsDueTogetherRunInTheOrderTheyWereAsked) {
  caller->CallLater("Knock", 0.1f);
  caller->CallLater("Ring", 0.1f);
  // A single step passes both due times at once, so only the order of asking can decide which runs
  // first.
  app.Step(0.2f);
  EXPECT_EQ(caller->calls, (std::vector<std::string>{"knock", "ring"}));
}

TEST_F(DelayedCallTest, WaitsWhileTheTimeScaleIsZero) {
  caller->CallLater("Ring", 0.1f);
  app.runtime().SetTimeScale(0);
  // Ten times the delay goes by, but scaled time stands still and the call stays pending.
  app.RunFor(1);
  EXPECT_TRUE(caller->calls.empty());
  app.runtime().SetTimeScale(1);
  app.RunFor(0.2f);
  EXPECT_EQ(caller->calls, (std::vector<std::string>{"ring"}));
}

TEST_F(DelayedCallTest, CancelledByNameOrAll) {
  caller->CallLater("Ring", 0.1f);
  caller->CallLater("Knock", 0.1f);
  caller->CancelCalls("Ring");
  app.RunFor(0.2f);
  EXPECT_EQ(caller->calls, (std::vector<std::string>{"knock"}));
  caller->CallLater("Ring", 0.1f);
  caller->CallLater("Knock", 0.1f);
  caller->CancelCalls();
  app.RunFor(0.2f);
  // The one entry is the "knock" from the first round; the second round added nothing.
  EXPECT_EQ(caller->calls.size(), 1u);
}

TEST_F(DelayedCallTest, ACallCanAskForItselfAgain) {
  caller->CallLater("Again", 0.1f);
  // Each step is slightly longer than the 0.1 s delay, so a call asked for during one step is due
  // by the next: three steps give three calls.
  app.Step(0.11f);
  app.Step(0.11f);
  app.Step(0.11f);
  EXPECT_EQ(caller->calls, (std::vector<std::string>{"again", "again", "again"}));
  // The third call has already asked for a fourth, which is what gets cancelled here.
  caller->CancelCalls("Again");
  app.RunFor(0.5f);
  EXPECT_EQ(caller->calls.size(), 3u);
}

TEST_F(DelayedCallTest, UnknownNamesAreReportedAndNotScheduled) {
  LogCapture log;
  caller->CallLater("Missing", 0.1f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No method named 'Missing' on Caller"));
  EXPECT_FALSE(caller->IsCallPending({}));
}

TEST_F(DelayedCallTest, DroppedWhenTheOwnerIsDestroyed) {
  caller->CallLater("Ring", 0.1f);
  app.runtime().Destroy(*app.Find("C"));
  // Runs well past the 0.1 s delay, so a call that outlived its owner would have come due.
  app.RunFor(0.3f);
  EXPECT_EQ(app.Find("C"), nullptr);  // and no call into the freed component (sanitizers watch)
}

TEST_F(DelayedCallTest, ACopyKeepsTheRegistrationsButNotThePendingCalls) {
  caller->CallLater("Ring", 0.1f);
  SceneObject& copy = app.runtime().Copy(*app.Find("C"));
  auto* other = copy.GetComponent<Caller>();
  EXPECT_FALSE(other->IsCallPending({}));
  // Knock was registered under its name in Caller's constructor, and the copy can schedule it
  // without further setup.
  other->CallLater("Knock", 0.1f);
  app.RunFor(0.2f);
  EXPECT_EQ(caller->calls, (std::vector<std::string>{"ring"}));
  EXPECT_EQ(other->calls, (std::vector<std::string>{"knock"}));
}

}  // namespace
