// A first run through the object model: lifecycle, routines, copies and a tapped button.
#include <gtest/gtest.h>

#include "engine/testing/test_app.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

using namespace engine;

namespace {
// Points at the running test's own vector, the one place the components can report to; each test
// sets it before it builds its app.
std::vector<std::string>* g_events = nullptr;
void Note(const std::string& e) {
  if (g_events) g_events->push_back(e);
}

class Recorder : public ComponentOf<Recorder> {
 public:
  static constexpr const char* kTypeName = "Recorder";
  std::string id;
  Ref<Label> label;
  int clicks = 0;
  void OnCreated() override { Note(id + ":created"); }
  void OnEnabled() override { Note(id + ":enabled"); }
  void OnStart() override { Note(id + ":start"); }
  void OnFrame() override {
    // Notes the first frame alone, so the expected lists do not depend on how many frames a test
    // runs.
    if (frames++ < 1) Note(id + ":frame");
  }
  void OnDisabled() override { Note(id + ":disabled"); }
  void OnDestroyed() override { Note(id + ":destroyed"); }
  void Click() {
    ++clicks;
    if (label) label->SetText("clicked");
  }
  // Redirects the label of a copied object to the copied Text; without this the copy's Click would
  // write into the template's label.
  void RemapRefs(const RefMap& m) override { m.Remap(label); }
  // The code after the wait still reads id through this object, so the component must outlive the
  // routine.
  Routine Count(float seconds) {
    co_await WaitSeconds(seconds);
    Note(id + ":waited");
  }
  int frames = 0;
};
}  // namespace

TEST(EngineSmoke, LifecycleOrderOfABuiltScene) {
  // Declared before the app and so destroyed after it: a callback that runs while the app is torn
  // down still has a live vector to write to.
  std::vector<std::string> events;
  g_events = &events;
  engine::testing::TestApp app;
  app.runtime().scenes().Register("S", [](Runtime&, SceneObject& root) {
    auto& a = root.AddChild("A");
    // The id is set after AddComponent returns, yet the created note is expected to carry it, so
    // OnCreated has to run later than this statement.
    a.AddComponent<Recorder>().id = "a";
    auto& b = a.AddChild("B");
    b.AddComponent<Recorder>().id = "b";
  });
  ASSERT_TRUE(app.runtime().LoadSceneNow("S"));
  // Creation goes object by object, parent first, and is complete when the load returns; start and
  // frame wait for the first Frame.
  EXPECT_EQ(events, (std::vector<std::string>{"a:created", "a:enabled", "b:created", "b:enabled"}));
  app.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"a:created", "a:enabled", "b:created", "b:enabled", "a:start", "b:start",
                                              "a:frame", "b:frame"}));
  events.clear();
  app.runtime().Destroy(*app.Find("A"));
  EXPECT_NE(app.Find("A"), nullptr);  // still there until the frame ends
  app.Frame();
  EXPECT_EQ(app.Find("A"), nullptr);
  // Destruction goes by phase instead: the whole subtree is disabled before its first object is
  // destroyed.
  EXPECT_EQ(events, (std::vector<std::string>{"a:disabled", "b:disabled", "a:destroyed", "b:destroyed"}));
}

TEST(EngineSmoke, CopiedTemplateButtonCallsIntoItsOwnCopy) {
  std::vector<std::string> events;
  g_events = &events;
  engine::testing::TestApp app;
  app.runtime().scenes().Register("S", [](Runtime&, SceneObject& root) {
    auto& canvas = root.AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.rect().Stretch();
    auto& tpl = canvas.AddChild("Cell");
    tpl.rect().Place({0.5f, 0.5f}, {-300, 0}, {200, 200});
    auto& rec = tpl.AddComponent<Recorder>();
    rec.id = "cell";
    tpl.AddComponent<Image>();
    auto& b = tpl.AddComponent<Button>();
    auto& text = tpl.AddChild("Text");
    rec.label = &text.AddComponent<Label>();
    // Both this listener and the label reference point inside the template, so a copy has to have
    // the two redirected to its own parts.
    b.onClick.AddPersistentListener(rec, &Recorder::Click);
  });
  ASSERT_TRUE(app.runtime().LoadSceneNow("S"));
  SceneObject* tpl = app.Find("Canvas/Cell");
  SceneObject& copy = app.runtime().Copy(*tpl);
  EXPECT_EQ(copy.name(), "Cell(Clone)");
  // Puts the copy 600 units from the template; both are 200 wide, so they cannot overlap and the
  // tap reaches just one.
  copy.rect().anchoredPosition = {300, 0};
  app.Frame();
  ASSERT_TRUE(app.Tap("Canvas/Cell(Clone)"));
  EXPECT_EQ(copy.GetComponent<Recorder>()->clicks, 1);
  EXPECT_EQ(tpl->GetComponent<Recorder>()->clicks, 0);
  EXPECT_EQ(app.LabelText("Canvas/Cell(Clone)/Text").value_or(""), "clicked");
  EXPECT_EQ(app.LabelText("Canvas/Cell/Text").value_or("?"), "");
}

TEST(EngineSmoke, RoutineWaitsScaledSecondsAndStopsAtTimeScaleZero) {
  std::vector<std::string> events;
  g_events = &events;
  engine::testing::TestApp app;
  app.runtime().scenes().Register("S", [](Runtime&, SceneObject& root) { root.AddChild("A").AddComponent<Recorder>().id = "r"; });
  app.runtime().LoadSceneNow("S");
  app.Frame();
  auto* r = app.Find("A")->GetComponent<Recorder>();
  r->StartRoutine(r->Count(0.5f));
  app.runtime().SetTimeScale(0);
  // Four times the routine's wait, so one that counted unscaled time would have finished by now.
  app.RunFor(2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "r:waited"), 0);
  app.runtime().SetTimeScale(1);
  // Slightly more than the 0.5 s wait, as frame steps need not land exactly on it. The count of 1
  // also shows that the routine does not run twice.
  app.RunFor(0.6f);
  EXPECT_EQ(std::count(events.begin(), events.end(), "r:waited"), 1);
}
