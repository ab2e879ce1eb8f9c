// The frame's passes keep one list of live components between frames and gather it again only
// when the tree changes: each way of changing the tree, made between frames, in a fixed step or
// in a frame update, must show in the very next pass that should see it, in tree order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_app.h"

using namespace engine;

namespace {

// Notes its hooks as "id:hook"; runs a change once, inside the hook it is set for.
class Probe : public ComponentOf<Probe> {
 public:
  static constexpr const char* kTypeName = "LiveProbe";
  Probe() = default;
  Probe(std::string i, std::vector<std::string>* j) : id(std::move(i)), journal(j) {}
  std::string id;
  std::vector<std::string>* journal = nullptr;
  std::function<void()> inFixedStep, inFrame, inAfterFrame;

  void OnEnabled() override { Note("enabled"); }
  void OnDisabled() override { Note("disabled"); }
  void OnStart() override { Note("start"); }
  void OnFixedStep() override {
    Note("fixed");
    RunOnce(inFixedStep);
  }
  void OnFrame() override {
    Note("frame");
    RunOnce(inFrame);
  }
  void OnAfterFrame() override {
    Note("after");
    RunOnce(inAfterFrame);
  }
  void OnDestroyed() override { Note("destroyed"); }

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(id + ":" + what);
  }
  static void RunOnce(std::function<void()>& fn) {
    if (!fn) return;
    auto run = std::move(fn);
    fn = nullptr;
    run();
  }
};

using Journal = std::vector<std::string>;

// Switches another component on as it starts.
class Starter : public ComponentOf<Starter> {
 public:
  static constexpr const char* kTypeName = "Starter";
  Component* target = nullptr;
  void OnStart() override { target->SetEnabled(true); }
};

class Pausable : public ComponentOf<Pausable> {
 public:
  static constexpr const char* kTypeName = "Pausable";
  Journal* journal = nullptr;
  std::string id;
  void OnPauseChanged(bool paused) override { journal->push_back(id + (paused ? ":paused" : ":resumed")); }
};

class LiveListTest : public ::testing::Test {
 public:  // the cases' changes reach in through a reference
  Journal journal;  // outlives the app, whose teardown still reports
  engine::testing::TestApp app;

  // A (probe a) holding B (probe b), then C (probe c) and D (probe d) at the root; one frame
  // run, so everything has started.
  void SetUp() override {
    app.runtime().SetFixedDeltaTime(0.02f);
    app.runtime().SetTimeScale(0);  // no fixed steps but where a frame asks for them
    app.runtime().scenes().Register("S", [this](Runtime&, SceneObject& root) {
      auto& a = root.AddChild("A");
      Add(a, "a");
      Add(a.AddChild("B"), "b");
      Add(root.AddChild("C"), "c");
      Add(root.AddChild("D"), "d");
    });
    ASSERT_TRUE(app.runtime().LoadSceneNow("S"));
    app.Step(0.01f);
    journal.clear();
  }
  Probe& Add(SceneObject& o, std::string id) { return o.AddComponent<Probe>(std::move(id), &journal); }
  SceneObject& Obj(const std::string& path) { return *app.runtime().sceneRoot().FindPath(path); }
  Probe& P(const std::string& path) { return *Obj(path).GetComponent<Probe>(); }
  // A frame of `fixedSteps` fixed steps (0.02 s each), with its frame hooks.
  Journal Frame(int fixedSteps = 0) {
    journal.clear();
    app.runtime().SetTimeScale(fixedSteps > 0 ? 1.f : 0.f);
    app.Step(fixedSteps > 0 ? 0.02f * static_cast<float>(fixedSteps) + 0.001f : 0.01f);
    app.runtime().SetTimeScale(0);
    Journal out = journal;
    journal.clear();
    return out;
  }
  // A few frames in which nothing changes, so the list kept is the one that is used.
  void StillFrames() {
    for (int i = 0; i < 3; ++i) Frame();
  }
};

TEST_F(LiveListTest, ChangesBetweenFramesShowInTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void(LiveListTest&)> change;
    Journal nextFrame;
  };
  const Case cases[] = {
      {"a root object moved first", [](LiveListTest& t) { t.Obj("C").SetSiblingIndex(0); },
       {"c:frame", "a:frame", "b:frame", "d:frame", "c:after", "a:after", "b:after", "d:after"}},
      {"an object moved under another", [](LiveListTest& t) { t.Obj("D").SetParent(t.Obj("A/B")); },
       {"a:frame", "b:frame", "d:frame", "c:frame", "a:after", "b:after", "d:after", "c:after"}},
      {"a component switched off", [](LiveListTest& t) { t.P("C").SetEnabled(false); },
       {"a:frame", "b:frame", "d:frame", "a:after", "b:after", "d:after"}},
      {"an object deactivated", [](LiveListTest& t) { t.Obj("A").SetActive(false); },
       {"c:frame", "d:frame", "c:after", "d:after"}},
      {"a component added", [](LiveListTest& t) { t.Add(t.Obj("A/B"), "new"); },
       {"new:start", "a:frame", "b:frame", "new:frame", "c:frame", "d:frame", "a:after", "b:after", "new:after",
        "c:after", "d:after"}},
      {"an object made", [](LiveListTest& t) { t.Add(t.Obj("A").AddChild("E"), "e"); },
       {"e:start", "a:frame", "b:frame", "e:frame", "c:frame", "d:frame", "a:after", "b:after", "e:after",
        "c:after", "d:after"}},
      {"an object copied", [](LiveListTest& t) { t.app.runtime().Copy(t.Obj("C"), &t.Obj("A")); },
       {"c:start", "a:frame", "b:frame", "c:frame", "c:frame", "d:frame", "a:after", "b:after", "c:after",
        "c:after", "d:after"}},
      {"a component destroyed", [](LiveListTest& t) { t.app.runtime().Destroy(t.P("A/B")); },
       {"a:frame", "c:frame", "d:frame", "a:after", "c:after", "d:after", "b:disabled", "b:destroyed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    StillFrames();
    c.change(*this);
    journal.clear();
    EXPECT_EQ(Frame(), c.nextFrame);
  }
}

TEST_F(LiveListTest, SwitchingBackOnBetweenFramesBringsTheComponentBackWithoutAStart) {
  P("C").SetEnabled(false);
  Obj("A").SetActive(false);
  StillFrames();
  P("C").SetEnabled(true);
  Obj("A").SetActive(true);
  EXPECT_EQ(journal, (Journal{"c:enabled", "a:enabled", "b:enabled"}));
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:frame", "c:frame", "d:frame", "a:after", "b:after", "c:after",
                              "d:after"}));
}

TEST_F(LiveListTest, AComponentAddedInAFixedStepWaitsForTheNextFrame) {
  StillFrames();
  P("A").inFixedStep = [this] { Add(Obj("C"), "new"); };
  EXPECT_EQ(Frame(2), (Journal{"a:fixed", "new:enabled", "b:fixed", "c:fixed", "d:fixed", "a:fixed", "b:fixed",
                               "c:fixed", "d:fixed", "a:frame", "b:frame", "c:frame", "d:frame", "a:after",
                               "b:after", "c:after", "d:after"}));
  EXPECT_EQ(Frame(1), (Journal{"new:start", "a:fixed", "b:fixed", "c:fixed", "new:fixed", "d:fixed", "a:frame",
                               "b:frame", "c:frame", "new:frame", "d:frame", "a:after", "b:after", "c:after",
                               "new:after", "d:after"}));
}

TEST_F(LiveListTest, AnObjectDestroyedInAFixedStepGetsNoMoreCallsThatFrame) {
  StillFrames();
  P("A").inFixedStep = [this] { app.runtime().Destroy(Obj("C")); };
  EXPECT_EQ(Frame(2), (Journal{"a:fixed", "b:fixed", "d:fixed", "a:fixed", "b:fixed", "d:fixed", "a:frame",
                               "b:frame", "d:frame", "a:after", "b:after", "d:after", "c:disabled",
                               "c:destroyed"}));
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:frame", "d:frame", "a:after", "b:after", "d:after"}));
}

TEST_F(LiveListTest, AnObjectDeactivatedMidPassMissesTheRestAndComesBackWhenActivated) {
  StillFrames();
  // B goes while the frame pass is at A; A puts it back in the after-frame pass.
  P("A").inFrame = [this] { Obj("A/B").SetActive(false); };
  P("A").inAfterFrame = [this] { Obj("A/B").SetActive(true); };
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:disabled", "c:frame", "d:frame", "a:after", "b:enabled", "c:after",
                              "d:after"}));
  EXPECT_EQ(Frame(), (Journal{"a:frame", "b:frame", "c:frame", "d:frame", "a:after", "b:after", "c:after",
                              "d:after"}));
}

TEST_F(LiveListTest, AComponentSwitchedOnByAStartStartsInTheSameFrame) {
  StillFrames();
  Probe& late = Add(Obj("D"), "late");
  late.SetEnabled(false);
  Probe& first = Add(Obj("C"), "first");
  (void)first;
  // The starter's start switches late on: late starts in the same frame's starts.
  Obj("C").AddComponent<Starter>().target = &late;
  journal.clear();
  EXPECT_EQ(Frame(), (Journal{"first:start", "late:enabled", "late:start", "a:frame", "b:frame", "c:frame",
                              "first:frame", "d:frame", "late:frame", "a:after", "b:after", "c:after",
                              "first:after", "d:after", "late:after"}));
}

TEST_F(LiveListTest, PauseReachesWhatIsLiveNow) {
  auto add = [&](SceneObject& o, const char* id) {
    auto& p = o.AddComponent<Pausable>();
    p.journal = &journal;
    p.id = id;
    return &p;
  };
  add(Obj("A"), "pa");
  Pausable* pc = add(Obj("C"), "pc");
  StillFrames();
  app.runtime().SetApplicationPaused(true);
  pc->SetEnabled(false);
  add(Obj("D"), "pd");
  journal.clear();
  app.runtime().SetApplicationPaused(false);
  EXPECT_EQ(journal, (Journal{"pa:resumed", "pd:resumed"}));
}

}  // namespace
