// The logger, the main-thread hand-over, one-off routines and the small helpers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/test_app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/tavolin/utilities/invoke_on_main_thread.h"
#include "games/tavolin/utilities/logger.h"
#include "games/tavolin/utilities/routine_starter.h"
#include "games/tavolin/utilities/utilities.h"

namespace Tavolin {
namespace {
using engine::SceneObject;

// Gives each test a fresh app with one logger, whose label sits on the same object. The colours
// use only full or zero channels, so the expected tags involve no rounding: {1, 1, 0, 1} becomes
// FFFF00FF.
class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& o = app.runtime().CreateObject("Logger");
    label = &o.AddComponent<engine::Label>();
    logger = &o.AddComponent<Logger>();
    logger->logText = label;
    logger->warningColor = {1, 1, 0, 1};
    logger->errorColor = {1, 0, 0, 1};
  }
  std::string Shown() const { return label->TextUtf8(); }
  engine::testing::TestApp app;
  engine::Label* label = nullptr;
  Logger* logger = nullptr;
};

TEST_F(LoggerTest, LinesGoToTheLogAndTheLabelWithColouredWarningsAndErrors) {
  engine::LogCapture log;
  Logger::Log("Game", "level 3");
  Logger::LogWarning("Ads", "no fill");
  Logger::LogError("Save", "cannot write");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Game] level 3"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Ads] no fill"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Save] cannot write"));
  engine::Log::Info("an engine line");  // not the logger's: not shown
  // Lines reach the label through calls posted to the main thread, so it changes only once a frame
  // has run.
  app.Frame();
  EXPECT_TRUE(label->richText);  // the tags are drawn as colours
  EXPECT_EQ(Shown(),
            "[Game] level 3\n<color=#FFFF00FF>[Ads] no fill</color>\n<color=#FF0000FF>[Save] cannot write</color>\n");
  // With colours off, even an error is appended without tags. The label is emptied first so that
  // the comparison covers this one line.
  logger->enableTextColor = false;
  label->SetText("");
  Logger::LogError("Save", "again");
  app.Frame();
  EXPECT_EQ(Shown(), "[Save] again\n");
}

// Throws in its first frame only: the flag is set before the throw, so a later OnFrame does
// nothing.
class Thrower : public engine::ComponentOf<Thrower> {
 public:
  static constexpr const char* kTypeName = "Thrower";
  void OnFrame() override {
    if (!thrown) {
      thrown = true;
      throw std::runtime_error("broken");
    }
  }
  bool thrown = false;
};

TEST_F(LoggerTest, EngineExceptionsAreShownAsErrors) {
  app.runtime().CreateObject("t").AddComponent<Thrower>();
  // The exception is raised inside a frame and its log line is posted for the main thread, so it
  // takes more than one frame to show.
  app.Frames(3);
  EXPECT_NE(Shown().find("broken"), std::string::npos);
  EXPECT_NE(Shown().find("<color=#FF0000FF>"), std::string::npos);
}

TEST_F(LoggerTest, TheLabelKeepsOnlyItsLastLines) {
  // The lines are 9 units ("[Line] 0" and its newline) to 12 units long, about 22,900 in all, so
  // Append has to trim many times.
  for (int i = 0; i < 2000; ++i) Logger::Log("Line", std::to_string(i));
  app.Frame();
  EXPECT_LE(label->text.size(), Logger::kMaxLabelUnits);
  EXPECT_NE(Shown().find("[Line] 1999\n"), std::string::npos);
  EXPECT_EQ(Shown().find("[Line] 0\n"), std::string::npos);
  // rfind with position 0 matches only at the very start of the text.
  EXPECT_EQ(Shown().rfind("[Line] ", 0), 0u);  // cut at a line's start
}

// The second logger returns early from OnCreated and has no listener, so its label stays empty.
// The warning itself is written straight to the engine's log without the logger's flag, which is
// why the first label shows only "[A] b".
TEST_F(LoggerTest, ASecondLoggerIsReportedAndShowsNothing) {
  engine::LogCapture log;
  SceneObject& o = app.runtime().CreateObject("Second");
  auto& otherLabel = o.AddComponent<engine::Label>();
  o.AddComponent<Logger>().logText = &otherLabel;
  EXPECT_TRUE(log.Contains("[Logger] There is more than one Logger in the scene."));
  Logger::Log("A", "b");
  app.Frame();
  EXPECT_EQ(otherLabel.TextUtf8(), "");
  EXPECT_EQ(Shown(), "[A] b\n");
}

TEST_F(LoggerTest, LinesFromAnotherThreadReachTheLabelOnTheMainThread) {
  // The logger's flag is thread-local, so it is set and read on this worker thread. The join makes
  // sure the line is queued before the frame runs.
  std::thread([] { Logger::Log("Worker", "done"); }).join();
  app.Frame();
  EXPECT_EQ(Shown(), "[Worker] done\n");
}

// Calls 1 and 3 are queued before the first frame and run in it, in that order. Call 2 is queued
// while 1 runs, so it waits for the second frame. The lambdas capture locals by reference, which
// holds because both frames run before the test returns.
TEST(InvokeOnMainThreadTest, AQueuedActionMayQueueAnotherAndOtherThreadsQueueToo) {
  engine::testing::TestApp app;
  engine::Runtime& rt = app.runtime();
  InvokeOnMainThread& instance = InvokeOnMainThread::Create(rt);
  EXPECT_EQ(&InvokeOnMainThread::Create(rt), &instance);
  EXPECT_EQ(instance.object().name(), "InvokeOnMainThread");
  std::vector<int> ran;
  InvokeOnMainThread::Action(rt, [&](const std::any& a) {
    ran.push_back(std::any_cast<int>(a));
    InvokeOnMainThread::Action(rt, [&](const std::any& b) { ran.push_back(std::any_cast<int>(b)); }, 2);
  }, 1);
  std::thread([&] { InvokeOnMainThread::Action(rt, [&](const std::any& c) { ran.push_back(std::any_cast<int>(c)); }, 3); })
      .join();
  app.Frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  app.Frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 2}));
}

// The counter shows how far the routine got: 1 before the wait, 2 after it.
engine::Routine Count(int& n) {
  ++n;
  co_await engine::WaitSeconds(0.1);
  ++n;
}

TEST(RoutineStarterTest, RunsOnATemporaryObjectThatGoesWhenTheRoutineEnds) {
  engine::testing::TestApp app;
  int n = 0;
  RoutineStarter::Start(app.runtime(), Count(n));
  // Start runs the routine up to its first wait, so the first increment is there before any frame.
  EXPECT_EQ(n, 1);
  ASSERT_NE(app.runtime().Find("routine"), nullptr);
  app.RunFor(0.2f);
  EXPECT_EQ(n, 2);
  // One more frame gives the wrapper time to resume and its object time to go before the search by
  // name.
  app.Frame();
  EXPECT_EQ(app.runtime().Find("routine"), nullptr);
}

TEST(UtilitiesTest, TimeAlphaPlacesCanvasAndSaveText) {
  engine::testing::TestApp app;
  // A fixed clock makes the result exact; the value is far below 2^53, so a double holds it
  // without loss.
  app.runtime().SetWallClock([] { return int64_t{1798761600123}; });
  EXPECT_DOUBLE_EQ(Utilities::SystemTimeInMilliseconds(app.runtime()), 1798761600123.0);
  // The expected values fit cubic curves: 0.5 cubed is 0.125, and 1 minus that is 0.875.
  EXPECT_FLOAT_EQ(Utilities::EaseIn(0.5f), 0.125f);
  EXPECT_FLOAT_EQ(Utilities::EaseOut(0.5f), 0.875f);

  SceneObject& canvas = app.runtime().CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.rect().Stretch();
  SceneObject& a = canvas.AddChild("A");
  a.rect().Place({0, 0}, {100, 200}, {10, 10});
  SceneObject& b = canvas.AddChild("B");
  b.rect().Place({1, 1}, {-100, -100}, {50, 50});
  // The scale makes B's local units differ from world units, so a conversion that left scale out
  // would miss the point.
  b.rect().localScale = {2, 2, 1};
  const engine::Vec2 p = Utilities::SwitchToRect(a.rect(), b.rect());
  // The result is checked by a round trip: mapped back to world space it must land on A's pivot,
  // within a small tolerance for float rounding.
  const engine::Vec2 back = b.rect().LocalToWorldPoint(p);
  EXPECT_NEAR(back.x, a.rect().LocalToWorldPoint({0, 0}).x, 1e-3f);
  EXPECT_NEAR(back.y, a.rect().LocalToWorldPoint({0, 0}).y, 1e-3f);
  EXPECT_EQ(Utilities::GetCanvas(a), &canvas);
  // An object with no canvas on itself or above it gives null.
  EXPECT_EQ(Utilities::GetCanvas(app.runtime().CreateObject("Loose")), nullptr);

  auto& image = a.AddComponent<engine::Image>();
  image.color = {0.2f, 0.4f, 0.6f, 1};
  Utilities::SetAlpha(image, 0.5f);
  EXPECT_FLOAT_EQ(image.color.a, 0.5f);
  EXPECT_FLOAT_EQ(image.color.g, 0.4f);

  engine::json::Value v = engine::json::Value::Object();
  v.Set("words", engine::json::Value("一,二"));
  EXPECT_EQ(Utilities::ConvertToJsonString(v), "{\"words\":\"一,二\"}");
}

}  // namespace
}  // namespace Tavolin
