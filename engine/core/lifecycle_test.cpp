// Lifecycle order of components: creation, enabling, start, frame hooks, destruction, and
// what happens when components are added, switched off or destroyed in the middle of a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

using namespace engine;

namespace {

// Writes every hook it receives into a shared journal as "id:hook".
class Probe : public ComponentOf<Probe> {
 public:
  static constexpr const char* kTypeName = "Probe";
  Probe() = default;
  // The journal is not owned and must outlive the probe, since OnDestroyed still writes to it. A
  // default-built probe has none until the field is set, and Note then records nothing.
  Probe(std::string i, std::vector<std::string>* j) : id(std::move(i)), journal(j) {}
  std::string id;
  std::vector<std::string>* journal = nullptr;
  // Runs inside OnFrame (once), so tests can change the tree in the middle of an update.
  std::function<void(Probe&)> onFirstFrame;
  bool throwInFrame = false;

  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnDisabled() override { Note("disabled"); }
  void OnStart() override { Note("start"); }
  void OnFrame() override {
    Note("frame");
    // Thrown after the note, so the journal still shows that the hook was reached.
    if (throwInFrame) throw std::runtime_error("boom");
    if (onFirstFrame) {
      // Moved out and cleared before the call, so the change runs once and may itself set a new
      // one. The explicit nullptr is needed because a moved-from std::function is left in an
      // unspecified state.
      auto fn = std::move(onFirstFrame);
      onFirstFrame = nullptr;
      fn(*this);
    }
  }
  void OnAfterFrame() override { Note("after"); }
  void OnFixedStep() override { Note("fixed"); }
  void OnPauseChanged(bool paused) override { Note(paused ? "paused" : "resumed"); }
  void OnDestroyed() override { Note("destroyed"); }

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(id + ":" + what);
  }
};

class Configured : public ComponentOf<Configured> {
 public:
  static constexpr const char* kTypeName = "Configured";
  std::string setting = "default";
  std::string* out = nullptr;
  // Writes through out without a check, so out must be set before creation. The value stored is
  // the setting as it stood at that moment.
  void OnCreated() override { *out = setting; }
};

// Destroys another object when it is destroyed itself.
class Chain : public ComponentOf<Chain> {
 public:
  static constexpr const char* kTypeName = "Chain";
  Ref<SceneObject> next;
  void OnDestroyed() override {
    // The reference turns empty once its object is gone, so a target that was destroyed earlier is
    // skipped.
    if (next) runtime().Destroy(*next);
  }
  void RemapRefs(const RefMap& m) override { m.Remap(next); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the app, whose teardown still reports
  engine::testing::TestApp app;

  // Fixed steps only where a test asks for them.
  void SetUp() override { app.runtime().SetFixedDeltaTime(1000); }
  Probe& AddProbe(SceneObject& o, std::string id) { return o.AddComponent<Probe>(std::move(id), &journal); }
  // A scene "S" with A (probe a) holding B (probe b), then C (probe c) at the root.
  void LoadABC() {
    app.runtime().scenes().Register("S", [this](Runtime&, SceneObject& root) {
      auto& a = root.AddChild("A");
      AddProbe(a, "a");
      AddProbe(a.AddChild("B"), "b");
      AddProbe(root.AddChild("C"), "c");
    });
    ASSERT_TRUE(app.runtime().LoadSceneNow("S"));
  }
  // Dereferences both results unchecked: the path must exist and its object must hold a Probe that
  // is not waiting to be destroyed.
  Probe& ProbeAt(const std::string& path) { return *app.Find(path)->GetComponent<Probe>(); }
  // Far below the fixed step of 1000 s set in SetUp, so the journal gets no "fixed" entries.
  void ShortFrame() { app.Step(0.01f); }
};

TEST_F(LifecycleTest, SceneBuildThenFirstFrameRunInTreeOrder) {
  LoadABC();
  // Each component is created and enabled before the next one is touched, parents before children.
  // Starts are absent because they wait for the first frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "a:enabled", "b:created", "b:enabled", "c:created",
                                               "c:enabled"}));
  journal.clear();
  app.runtime().SetFixedDeltaTime(0.02f);
  app.Step(0.02f);  // exactly one fixed step
  // Each pass covers the whole tree before the next begins: starts, then fixed steps, then frame
  // hooks, then after-frame hooks.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:start", "b:start", "c:start", "a:fixed", "b:fixed", "c:fixed",
                                               "a:frame", "b:frame", "c:frame", "a:after", "b:after", "c:after"}));
}

TEST_F(LifecycleTest, BuilderFieldsAreSetBeforeCreation) {
  // Hooks are held back while the builder runs, so OnCreated sees the configured fields.
  std::string seen;
  app.runtime().scenes().Register("S", [&](Runtime&, SceneObject& root) {
    auto& c = root.AddChild("X").AddComponent<Configured>();
    c.out = &seen;
    c.setting = "from builder";
  });
  app.runtime().LoadSceneNow("S");
  EXPECT_EQ(seen, "from builder");
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateIsCreatedAtOnceAndStartsNextFrame) {
  LoadABC();
  ShortFrame();
  journal.clear();
  ProbeAt("A").onFirstFrame = [this](Probe&) {
    // C comes after A in the tree, so the pass has yet to reach it, and still the new probe gets
    // no frame hook this time. The "added" mark shows that its creation and enabling ran inside
    // AddComponent.
    AddProbe(*app.Find("C"), "new");
    journal.push_back("added");
  };
  ShortFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:frame", "new:created", "new:enabled", "added", "b:frame", "c:frame",
                                               "a:after", "b:after", "c:after"}));
  journal.clear();
  ShortFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"new:start", "a:frame", "b:frame", "c:frame", "new:frame", "a:after",
                                               "b:after", "c:after", "new:after"}));
}

TEST_F(LifecycleTest, ComponentSwitchedOffDuringUpdateMissesTheRestOfTheFrame) {
  LoadABC();
  ShortFrame();
  journal.clear();
  // A runs before C, so C is switched off before its turn and loses both its frame and its
  // after-frame hook.
  ProbeAt("A").onFirstFrame = [this](Probe&) { ProbeAt("C").SetEnabled(false); };
  ShortFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:frame", "c:disabled", "b:frame", "a:after", "b:after"}));
  journal.clear();
  ProbeAt("C").SetEnabled(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:enabled"}));
}

TEST_F(LifecycleTest, ObjectDeactivatedDuringUpdateDisablesItsSubtree) {
  LoadABC();
  ShortFrame();
  journal.clear();
  // C is last in the pass, so A and B have already had their frame hooks and miss only the
  // after-frame ones.
  ProbeAt("C").onFirstFrame = [this](Probe&) { app.Find("A")->SetActive(false); };
  ShortFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:frame", "b:frame", "c:frame", "a:disabled", "b:disabled",
                                               "c:after"}));
  journal.clear();
  app.Find("A")->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:enabled", "b:enabled"}));  // created and started only once
  ShortFrame();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:start"), 0);
}

TEST_F(LifecycleTest, ObjectDestroyedDuringUpdateGetsNoMoreUpdatesAndGoesAtFrameEnd) {
  LoadABC();
  ShortFrame();
  journal.clear();
  Ref<SceneObject> c = app.Find("C");
  ProbeAt("A").onFirstFrame = [this](Probe&) { app.runtime().Destroy(*app.Find("C")); };
  ShortFrame();
  // The removal comes after the after-frame pass, yet C is passed over from the moment Destroy is
  // called.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:frame", "b:frame", "a:after", "b:after", "c:disabled",
                                               "c:destroyed"}));
  EXPECT_FALSE(c);
  EXPECT_EQ(app.Find("C"), nullptr);
}

TEST_F(LifecycleTest, DestroyWaitsForTheFrameEndThenDisablesAllBeforeDestroyingAny) {
  LoadABC();
  ShortFrame();
  journal.clear();
  Ref<SceneObject> a = app.Find("A");
  app.runtime().Destroy(*a);
  app.runtime().Destroy(*a);  // a second call changes nothing
  // Until the frame ends the object still exists and references to it hold. It and its children
  // are only marked, and no hook has run.
  EXPECT_TRUE(a);
  EXPECT_TRUE(a->IsDestroying());
  EXPECT_TRUE(app.Find("A/B")->IsDestroying());
  EXPECT_TRUE(journal.empty());
  ShortFrame();
  // B is disabled before A is destroyed, so no OnDestroyed in the subtree runs while another part
  // of it is still enabled.
  EXPECT_EQ(journal, (std::vector<std::string>{"c:frame", "c:after", "a:disabled", "b:disabled", "a:destroyed",
                                               "b:destroyed"}));
  EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
  LoadABC();
  ShortFrame();
  journal.clear();
  Ref<Probe> b = &ProbeAt("A/B");
  app.runtime().Destroy(*b);
  EXPECT_EQ(app.Find("A/B")->GetComponent<Probe>(), nullptr);  // no longer found
  ShortFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:frame", "c:frame", "a:after", "c:after", "b:disabled",
                                               "b:destroyed"}));
  EXPECT_FALSE(b);
  EXPECT_NE(app.Find("A/B"), nullptr);
}

TEST_F(LifecycleTest, DestroyQueuedFromOnDestroyedIsDoneInTheSameFrame) {
  LoadABC();
  // A's destruction asks for C's while the queue is already being worked through. The single frame
  // below must finish both.
  app.Find("A")->AddComponent<Chain>().next = app.Find("C");
  Ref<SceneObject> c = app.Find("C");
  app.runtime().Destroy(*app.Find("A"));
  ShortFrame();
  EXPECT_FALSE(c);
}

TEST_F(LifecycleTest, ComponentsOfAnInactiveObjectWaitForItsActivation) {
  app.runtime().scenes().Register("S", [this](Runtime&, SceneObject& root) {
    auto& hidden = root.AddChild("Hidden");
    // Deactivated before the probe is added, so not even OnCreated may run when the scene is
    // built.
    hidden.SetActive(false);
    AddProbe(hidden, "h");
  });
  app.runtime().LoadSceneNow("S");
  ShortFrame();
  EXPECT_TRUE(journal.empty());
  app.Find("Hidden")->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"h:created", "h:enabled"}));
  ShortFrame();
  // The journal was not cleared, so index 2 is the first entry after "h:created" and "h:enabled".
  EXPECT_EQ(journal[2], "h:start");
}

TEST_F(LifecycleTest, PauseAndResumeReachLiveComponents) {
  LoadABC();
  ShortFrame();
  journal.clear();
  // A disabled component is not live, so C gets neither the pause nor the resume call.
  ProbeAt("C").SetEnabled(false);
  app.runtime().SetApplicationPaused(true);
  app.runtime().SetApplicationPaused(true);  // no change, no call
  app.runtime().SetApplicationPaused(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:disabled", "a:paused", "b:paused", "a:resumed", "b:resumed"}));
}

TEST_F(LifecycleTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
  LoadABC();
  ShortFrame();
  journal.clear();
  ProbeAt("A").throwInFrame = true;
  LogCapture log;
  ShortFrame();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Probe.OnFrame on 'A' threw: boom"));
  // A still gets its after-frame hook: an exception costs a component the rest of that one hook,
  // not the passes that follow.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:frame", "b:frame", "c:frame", "a:after", "b:after", "c:after"}));
}

TEST_F(LifecycleTest, RuntimeTeardownDestroysEverything) {
  // A separate app, so that the test can tear it down itself and then look at what was written.
  auto app2 = std::make_unique<engine::testing::TestApp>();
  std::vector<std::string> j;
  app2->runtime().scenes().Register("S", [&](Runtime&, SceneObject& root) {
    auto& p = root.AddChild("A").AddComponent<Probe>();
    // Set in the builder, before any hook runs, so creation and enabling are journaled too; j is
    // cleared after loading to leave only the teardown.
    p.id = "a";
    p.journal = &j;
  });
  app2->runtime().LoadSceneNow("S");
  j.clear();
  // Torn down here rather than at the end of the scope, where j, declared later, would be gone
  // before the app whose hooks write to it.
  app2.reset();
  EXPECT_EQ(j, (std::vector<std::string>{"a:disabled", "a:destroyed"}));
}

}  // namespace
