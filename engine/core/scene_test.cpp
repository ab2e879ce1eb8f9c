// Scenes and finding objects: paths, tags, sibling order, loading a scene at the end of the
// frame and keeping objects alive across loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

using namespace engine;

namespace {

// Counts its starts and writes its object's name to the journal on destruction, which lets a test
// tell an object carried over a load from one that was torn down. A null journal turns the
// reporting off.
class Tracker : public ComponentOf<Tracker> {
 public:
  static constexpr const char* kTypeName = "Tracker";
  std::vector<std::string>* journal = nullptr;
  Ref<SceneObject> seen;
  int starts = 0;
  void OnStart() override { ++starts; }
  void OnDestroyed() override {
    if (journal) journal->push_back(object().name() + ":destroyed");
  }
  void RemapRefs(const RefMap& m) override { m.Remap(seen); }
};

// Asks for a scene load from inside a frame.
class Loader : public ComponentOf<Loader> {
 public:
  static constexpr const char* kTypeName = "Loader";
  bool go = false;
  void OnFrame() override {
    // Cleared right after the request, so arming the flag once asks for one load. The gate test
    // depends on this: later frames retry the pending load without a new request from here.
    if (go) runtime().LoadScene("Second");
    go = false;
  }
};

// Starts every test in scene First. Canvas holds Panel, with three Buttons, and the inactive
// Hidden, with Inner; Music and Old sit beside Canvas and carry Trackers. The tag Pick is on the
// first and third Button and on Inner, so active and inactive matches can be told apart.
class SceneTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the app, whose teardown still reports
  engine::testing::TestApp app;

  void SetUp() override {
    // The builder runs again whenever First is reloaded, so it must not assume an empty journal;
    // all copies report to the same one.
    app.runtime().scenes().Register("First", [this](Runtime&, SceneObject& root) {
      auto& canvas = root.AddChild("Canvas");
      auto& panel = canvas.AddChild("Panel");
      panel.AddChild("Button").SetTag("Pick");
      panel.AddChild("Button");
      auto& third = panel.AddChild("Button");
      third.SetTag("Pick");
      third.AddChild("Label");
      auto& hidden = canvas.AddChild("Hidden");
      hidden.SetActive(false);
      hidden.AddChild("Inner").SetTag("Pick");
      auto& music = root.AddChild("Music");
      music.SetTag("Music");
      auto& t = music.AddComponent<Tracker>();
      t.journal = &journal;
      // Points from Music's branch into Canvas's, so Music can be kept while the object it refers
      // to goes away with the scene.
      t.seen = &panel;
      root.AddChild("Old").AddComponent<Tracker>().journal = &journal;
    });
    app.runtime().scenes().Register("Second", [](Runtime&, SceneObject& root) { root.AddChild("New"); });
    ASSERT_TRUE(app.runtime().LoadSceneNow("First"));
  }
};

TEST_F(SceneTest, PathsNameObjectsFromTheRootWithIndicesForRepeatedNames) {
  SceneObject& root = app.runtime().sceneRoot();
  SceneObject* panel = root.FindPath("Canvas/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(root.FindPath("Canvas/Panel/Button"), panel->Child(0));
  EXPECT_EQ(root.FindPath("Canvas/Panel/Button[0]"), panel->Child(0));
  EXPECT_EQ(root.FindPath("Canvas/Panel/Button[2]/Label"), panel->Child(2)->Child(0));
  EXPECT_EQ(root.FindPath("Canvas/Panel/Button[3]"), nullptr);
  EXPECT_EQ(root.FindPath("Canvas/Panel/Missing"), nullptr);
  EXPECT_EQ(root.FindPath("Canvas/Panel/Button[x]"), nullptr);
  EXPECT_EQ(root.FindPath("Canvas/Panel/Button[-1]"), nullptr);
  // Empty segments are skipped, so doubled and trailing slashes do not change the result.
  EXPECT_EQ(root.FindPath("Canvas//Panel/"), panel);
  EXPECT_EQ(panel->FindPath(""), panel);
  EXPECT_EQ(panel->Child(2)->Path(), "Canvas/Panel/Button[2]");
  EXPECT_EQ(panel->Path(), "Canvas/Panel");
  // Round trip: the second Button writes itself as "Canvas/Panel/Button[1]", and reading that from
  // the root must lead back to the same object.
  EXPECT_EQ(root.FindPath(panel->Child(1)->Path()), panel->Child(1));
}

TEST_F(SceneTest, RuntimeFindSeesOnlyActiveObjects) {
  Runtime& rt = app.runtime();
  EXPECT_EQ(rt.Find("Panel"), app.Find("Canvas/Panel"));
  EXPECT_EQ(rt.Find("Canvas/Panel/Button[1]"), app.Find("Canvas/Panel/Button[1]"));
  EXPECT_EQ(rt.Find("Inner"), nullptr);
  EXPECT_EQ(rt.Find("Canvas/Hidden/Inner"), nullptr);
  EXPECT_NE(app.Find("Canvas/Hidden/Inner"), nullptr);  // the path search of tests sees everything
  // Three objects carry the tag, but Inner sits under the inactive Hidden and is left out.
  EXPECT_EQ(rt.FindAllWithTag("Pick").size(), 2u);
  EXPECT_EQ(rt.FindWithTag("Pick"), app.Find("Canvas/Panel/Button[0]"));
  EXPECT_EQ(rt.FindWithTag("Nothing"), nullptr);
}

TEST_F(SceneTest, ObjectsBeingDestroyedAreNotFoundByNamePathOrTag) {
  Runtime& rt = app.runtime();
  // No frame runs after this call, so the lookups below must already skip the marked branch. Pick
  // then has no match at all: two holders are inside Panel and the third is inactive.
  rt.Destroy(*app.Find("Canvas/Panel"));
  EXPECT_EQ(rt.Find("Panel"), nullptr);
  EXPECT_EQ(rt.Find("Canvas/Panel"), nullptr);
  EXPECT_EQ(rt.Find("Canvas/Panel/Button"), nullptr);
  EXPECT_EQ(rt.FindWithTag("Pick"), nullptr);
}

TEST_F(SceneTest, SiblingOrderCanBeChanged) {
  SceneObject* panel = app.Find("Canvas/Panel");
  // This pointer stays valid through the reordering and the move to another parent, since the
  // vectors shift owning pointers and not the objects themselves.
  SceneObject* last = panel->Child(2);
  last->MoveFirst();
  EXPECT_EQ(panel->Child(0), last);
  EXPECT_EQ(last->SiblingIndex(), 0);
  last->SetSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(last->SiblingIndex(), 2);
  SceneObject* hidden = app.Find("Canvas/Hidden");
  last->SetParent(*hidden);
  EXPECT_EQ(last->parent(), hidden);
  EXPECT_EQ(panel->ChildCount(), 2u);
  LogCapture log;
  app.Find("Canvas")->SetParent(*hidden);  // under its own descendant: refused
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot move 'Canvas' under its own descendant"));
  EXPECT_EQ(app.Find("Canvas")->parent(), &app.runtime().sceneRoot());
}

TEST_F(SceneTest, LoadHappensAtTheFrameEndAndKeepsObjectsKeptAlive) {
  Runtime& rt = app.runtime();
  // Gives the Trackers a frame to start in before the load, so a start count of 1 at the end rules
  // out a second start.
  app.Frame();
  SceneObject* music = rt.FindWithTag("Music");
  ASSERT_NE(music, nullptr);
  rt.KeepAcrossLoads(*music);
  // Held as Ref because the test asks afterwards whether the targets still exist; a raw pointer to
  // Old could not answer that. The raw tracker pointer below is usable after the load only because
  // Music is kept.
  Ref<SceneObject> musicRef = music;
  Ref<SceneObject> old = rt.Find("Old");
  auto* tracker = music->GetComponent<Tracker>();
  EXPECT_TRUE(tracker->seen);

  auto& loader = rt.Find("Canvas")->AddComponent<Loader>();
  loader.go = true;
  app.Frame();
  EXPECT_EQ(rt.activeSceneName(), "Second");
  EXPECT_FALSE(old);
  EXPECT_EQ(rt.Find("Canvas"), nullptr);
  EXPECT_NE(rt.Find("New"), nullptr);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Old:destroyed"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Music:destroyed"), 0);
  ASSERT_TRUE(musicRef);
  EXPECT_EQ(rt.FindWithTag("Music"), musicRef.get());
  EXPECT_FALSE(tracker->seen);  // its reference into the old scene is gone with it
  app.Frame();
  EXPECT_EQ(tracker->starts, 1);  // not started again by the load
}

// A gate (content still arriving) holds a load back frame after frame; the old scene stays
// whole and running meanwhile, and the load happens at the end of the frame the gate opens in.
TEST_F(SceneTest, ALoadGateHoldsTheLoadUntilItOpens) {
  Runtime& rt = app.runtime();
  app.Frame();
  bool open = false;
  std::vector<std::string> asked;
  // Records each question so the test can count them. The gate is asked once per frame while a
  // load is pending: three times while closed, then a fourth time in the frame that finds it open,
  // which gives the four "Second" entries checked at the end.
  rt.SetSceneLoadGate([&](const std::string& name) {
    asked.push_back(name);
    return open;
  });
  auto& loader = rt.Find("Canvas")->AddComponent<Loader>();
  loader.go = true;
  app.Frames(3);
  EXPECT_EQ(rt.activeSceneName(), "First");
  EXPECT_NE(rt.Find("Panel"), nullptr);
  EXPECT_EQ(rt.pendingSceneName(), "Second");
  EXPECT_EQ(asked.size(), 3u);
  open = true;
  app.Frame();
  EXPECT_EQ(rt.activeSceneName(), "Second");
  EXPECT_NE(rt.Find("New"), nullptr);
  EXPECT_TRUE(rt.pendingSceneName().empty());
  EXPECT_EQ(asked, (std::vector<std::string>(4, "Second")));
}

TEST_F(SceneTest, LoadingAnUnknownSceneLogsAndStays) {
  LogCapture log;
  // An unknown name is refused at the call itself, with false and a log entry. The frame that
  // follows shows that nothing was left pending.
  EXPECT_FALSE(app.runtime().LoadScene("Nowhere"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No scene named 'Nowhere' is registered; staying in 'First'"));
  app.Frame();
  EXPECT_EQ(app.runtime().activeSceneName(), "First");
  EXPECT_NE(app.runtime().Find("Panel"), nullptr);
}

TEST_F(SceneTest, ReloadingASceneBuildsItAfresh) {
  // The rebuilt scene has a Panel of the same name, so only a Ref to the old one can show that it
  // was replaced and not reused.
  Ref<SceneObject> panel = app.runtime().Find("Panel");
  app.runtime().LoadScene("First");  // outside a frame: at once
  EXPECT_FALSE(panel);
  EXPECT_NE(app.runtime().Find("Panel"), nullptr);
  EXPECT_EQ(app.runtime().FindAllWithTag("Music").size(), 1u);
}

TEST_F(SceneTest, KeptObjectsSurviveReloadsOfTheirOwnScene) {
  // The music holder pattern: a second copy arrives with every reload of the scene.
  app.runtime().KeepAcrossLoads(*app.runtime().FindWithTag("Music"));
  // Music now exists twice: the kept copy under the persistent root and a fresh one built under
  // the new scene root. That is why the tag search gives 2 while the persistent root has 1 child.
  app.runtime().LoadScene("First");
  EXPECT_EQ(app.runtime().FindAllWithTag("Music").size(), 2u);
  EXPECT_EQ(app.runtime().persistentRoot().ChildCount(), 1u);
}

}  // namespace
