/*
 * Checks that a component type registers one instance per runtime. A small component adds a
 * creation counter, and the tests attach it to objects of short-lived test apps, then look it up
 * through Exists and Instance. They follow a registration through a rival, a failed lookup and
 * destruction, and then run runtimes side by side, on two threads and one after another to show
 * that no registration passes between them.
 */
#include "engine/core/singleton_component.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {

class Service : public ComponentOf<Service, SingletonComponent<Service>> {
 public:
  static constexpr const char* kTypeName = "Service";
  int created = 0;

 protected:
  // Counts per object, so a test can tell that the hook ran once for the rival as well as for the
  // registered instance.
  void OnSingletonCreated() override { ++created; }
};

TEST(SingletonComponent, FirstInstanceRegistersAndASecondIsReportedAndNotUsed) {
  engine::testing::TestApp app;
  LogCapture log;
  auto& first = app.runtime().CreateObject("First").AddComponent<Service>();
  EXPECT_TRUE(Service::Exists(app.runtime()));
  auto& second = app.runtime().CreateObject("Second").AddComponent<Service>();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[SingletonComponent] Instance already set for type Service"));
  EXPECT_EQ(Service::Instance(app.runtime()), &first);
  EXPECT_EQ(first.created, 1);  // each instance still runs its own creation work
  EXPECT_EQ(second.created, 1);
}

TEST(SingletonComponent, WithNoneRegisteredInstanceSearchesTheSceneOrReportsNone) {
  engine::testing::TestApp app;
  // The scene has an object but no Service on it, so the first lookup below finds nothing.
  app.runtime().scenes().Register("S", [](Runtime&, SceneObject& root) { root.AddChild("Holder"); });
  ASSERT_TRUE(app.runtime().LoadSceneNow("S"));
  LogCapture log;
  EXPECT_FALSE(Service::Exists(app.runtime()));
  EXPECT_EQ(Service::Instance(app.runtime()), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[SingletonComponent] Returning null instance for component of type Service."));

  auto& made = app.runtime().Find("Holder")->AddComponent<Service>();
  EXPECT_EQ(Service::Instance(app.runtime()), &made);
}

TEST(SingletonComponent, DestroyedInstanceIsNoLongerRegistered) {
  engine::testing::TestApp app;
  auto& s = app.runtime().CreateObject("S").AddComponent<Service>();
  app.runtime().Destroy(s.object());
  // A frame runs before the checks, so they say nothing of the state right after Destroy.
  app.Frame();
  EXPECT_FALSE(Service::Exists(app.runtime()));
  LogCapture log;
  EXPECT_EQ(Service::Instance(app.runtime()), nullptr);
}

TEST(SingletonComponent, EachRuntimeHasItsOwn) {
  engine::testing::TestApp a, b;
  auto& sa = a.runtime().CreateObject("S").AddComponent<Service>();
  auto& sb = b.runtime().CreateObject("S").AddComponent<Service>();
  EXPECT_EQ(Service::Instance(a.runtime()), &sa);
  EXPECT_EQ(Service::Instance(b.runtime()), &sb);
}

TEST(SingletonComponent, RuntimesOnTwoThreadsKeepTheirOwnRegistries) {
  // Tests may run runtimes side by side: the registries are the runtimes' own, not shared state.
  auto run = [](int rounds, bool& ok) {
    ok = true;
    for (int i = 0; i < rounds; ++i) {
      engine::testing::TestApp app;
      auto& s = app.runtime().CreateObject("S").AddComponent<Service>();
      ok = ok && Service::Instance(app.runtime()) == &s && Service::Exists(app.runtime());
    }
  };
  bool okA = false, okB = false;
  std::thread a(run, 50, std::ref(okA));
  std::thread b(run, 50, std::ref(okB));
  // Both joins come before the flags are read, since the threads write them through references.
  a.join();
  b.join();
  EXPECT_TRUE(okA);
  EXPECT_TRUE(okB);
}

TEST(SingletonComponent, AnInstanceGoneWithItsRuntimeIsNotSeenByTheNext) {
  Service* old = nullptr;
  {
    engine::testing::TestApp a;
    // Kept as a bare address for the comparison at the end: the component dies with its runtime at
    // the closing brace and must not be dereferenced after it.
    old = &a.runtime().CreateObject("S").AddComponent<Service>();
  }
  engine::testing::TestApp b;
  LogCapture log;
  EXPECT_FALSE(Service::Exists(b.runtime()));
  EXPECT_NE(Service::Instance(b.runtime()), old);
}

}  // namespace
}  // namespace engine
