// Template copies: deep copies named "(Clone)", with references and persistent listeners
// inside the template re-pointed to the copy's own objects and components.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/test_app.h"
#include "engine/core/event.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/core/ui_rect.h"

using namespace engine;

namespace {

// The root component of a "counter" template: two buttons call back into it, and it writes
// its count into a label of the template.
class Counter : public ComponentOf<Counter> {
 public:
  static constexpr const char* kTypeName = "Counter";
  int count = 0;
  int createdTimes = 0;
  Ref<Label> display;
  Ref<SceneObject> self;
  Ref<SceneObject> outside;  // points out of the template: stays as it is
  Ref<Component> anyPart;    // a component of the template seen through its base
  Event<int> onChanged;

  void OnCreated() override { ++createdTimes; }
  void Add(int n) {
    count += n;
    if (display) display->SetText(std::to_string(count));
    // Listeners get the new total rather than n, and they get it after the label has been updated.
    onChanged.Invoke(count);
  }
  // Goes through Add so that the label and the listeners follow: a count of 2 becomes Add(-2),
  // which shows "0" and reports 0.
  void Reset() { Add(-count); }
  // A reference left out of this list would keep pointing at the template's objects after a copy.
  // outside is passed as well and still keeps its target, because that object is not part of what
  // was copied.
  void RemapRefs(const RefMap& m) override { m.Remap(display, self, outside, anyPart, onChanged); }
};

// Listens to a counter's changes (a persistent listener on an event of another component).
class Echo : public ComponentOf<Echo> {
 public:
  static constexpr const char* kTypeName = "Echo";
  // The counts in these tests do not go below zero, so -1 means that nothing has been heard yet.
  int last = -1;
  void Heard(int v) { last = v; }
};

class CopyTest : public ::testing::Test {
 protected:
  engine::testing::TestApp app;
  SceneObject* tpl = nullptr;

  void SetUp() override {
    app.runtime().scenes().Register("S", [](Runtime&, SceneObject& root) {
      auto& canvas = root.AddChild("Canvas");
      canvas.AddComponent<Canvas>();
      canvas.rect().Stretch();
      auto& elsewhere = canvas.AddChild("Elsewhere");

      auto& t = canvas.AddChild("Counter");
      t.rect().Place({0.5f, 0.5f}, {0, 600}, {600, 300});
      t.SetTag("CounterTag");
      auto& counter = t.AddComponent<Counter>();
      counter.self = &t;
      counter.outside = &elsewhere;
      auto& text = t.AddChild("Text");
      text.rect().Place({0.5f, 1}, {0, -40}, {600, 80});
      counter.display = &text.AddComponent<Label>();
      // The same label as display, held through its base type, so a test can check that both
      // references land on one component of the copy.
      counter.anyPart = counter.display.get();
      auto& echo = t.AddComponent<Echo>();
      counter.onChanged.AddPersistentListener(echo, &Echo::Heard);

      auto& plus = t.AddChild("Plus");
      plus.rect().Place({0, 0}, {0, 0}, {100, 100});
      plus.AddComponent<Image>();
      // The click event carries no argument, so the fixed 1 is stored with the listener. The
      // target is kept apart from the stored call, which is what lets a copy redirect the click to
      // its own Counter.
      plus.AddComponent<Button>().onClick.AddPersistentListener(counter, &Counter::Add, 1);
      auto& reset = t.AddChild("Reset");
      reset.rect().Place({1, 0}, {0, 0}, {100, 100});
      reset.AddComponent<Image>();
      reset.AddComponent<Button>().onClick.AddPersistentListener(counter, &Counter::Reset);
    });
    ASSERT_TRUE(app.runtime().LoadSceneNow("S"));
    app.Frame();
    tpl = app.Find("Canvas/Counter");
  }
  Counter& CounterOn(SceneObject& o) { return *o.GetComponent<Counter>(); }
};

TEST_F(CopyTest, CopyIsADeepCopyNamedCloneWithTheSameData) {
  CounterOn(*tpl).createdTimes = 0;  // fields are copied; the copy then counts its own creation
  SceneObject& copy = app.runtime().Copy(*tpl);
  EXPECT_EQ(copy.name(), "Counter(Clone)");
  // With no parent passed, the copy becomes a sibling of its template.
  EXPECT_EQ(copy.parent(), tpl->parent());
  EXPECT_EQ(copy.tag(), "CounterTag");
  ASSERT_EQ(copy.ChildCount(), 3u);
  EXPECT_EQ(copy.Child(0)->name(), "Text");  // children keep their names
  EXPECT_EQ(copy.rect().sizeDelta, (Vec2{600, 300}));
  EXPECT_EQ(copy.rect().anchoredPosition, (Vec2{0, 600}));
  // Equal values would also be seen if both objects shared one rect, so the addresses are compared
  // too.
  EXPECT_NE(&copy.rect(), &tpl->rect());
  EXPECT_EQ(CounterOn(copy).createdTimes, 1);
  SceneObject& again = app.runtime().Copy(copy);
  EXPECT_EQ(again.name(), "Counter(Clone)(Clone)");
  SceneObject& kept = app.runtime().Copy(*tpl, nullptr, true);
  EXPECT_EQ(kept.name(), "Counter");
}

TEST_F(CopyTest, ReferencesInsideTheTemplatePointIntoTheCopy) {
  SceneObject& copy = app.runtime().Copy(*tpl);
  Counter& c = CounterOn(copy);
  EXPECT_EQ(c.self.get(), &copy);
  EXPECT_EQ(c.display.get(), copy.FindChild("Text")->GetComponent<Label>());
  EXPECT_EQ(c.anyPart.get(), c.display.get());
  EXPECT_EQ(c.outside.get(), app.Find("Canvas/Elsewhere"));  // outside the template: unchanged
  // Remapping must change the copy alone; the template still refers to its own label.
  EXPECT_EQ(CounterOn(*tpl).display.get(), tpl->FindChild("Text")->GetComponent<Label>());
}

TEST_F(CopyTest, TemplateButtonsCallIntoTheirOwnCopy) {
  SceneObject& first = app.runtime().Copy(*tpl);
  // A copy starts at the template's position, (0, 600). Moving the two copies to y 0 and -600
  // keeps the three 300-high panels apart, so each tap can reach only the one it is meant for.
  first.rect().anchoredPosition = {0, 0};
  SceneObject& second = app.runtime().Copy(*tpl);
  second.rect().anchoredPosition = {0, -600};
  app.Frame();
  // Both copies have the same name, so the index picks one of them: [0] is the copy made first,
  // [1] the second.
  ASSERT_TRUE(app.Tap("Canvas/Counter(Clone)[0]/Plus"));
  ASSERT_TRUE(app.Tap("Canvas/Counter(Clone)[0]/Plus"));
  ASSERT_TRUE(app.Tap("Canvas/Counter(Clone)[1]/Plus"));
  EXPECT_EQ(CounterOn(first).count, 2);
  EXPECT_EQ(CounterOn(second).count, 1);
  EXPECT_EQ(CounterOn(*tpl).count, 0);
  EXPECT_EQ(app.LabelText("Canvas/Counter(Clone)[0]/Text").value_or(""), "2");
  EXPECT_EQ(app.LabelText("Canvas/Counter(Clone)[1]/Text").value_or(""), "1");
  // The persistent listener on the counter's own event went with the copy too.
  EXPECT_EQ(first.GetComponent<Echo>()->last, 2);
  EXPECT_EQ(tpl->GetComponent<Echo>()->last, -1);
  ASSERT_TRUE(app.Tap("Canvas/Counter(Clone)[0]/Reset"));
  EXPECT_EQ(CounterOn(first).count, 0);
  EXPECT_EQ(CounterOn(second).count, 1);
}

TEST_F(CopyTest, RuntimeListenersStayWithTheOriginal) {
  int heard = 0;
  // Kept in the event's runtime list, which Event's copy constructor leaves out. Add on the copy
  // therefore leaves heard at 0, while Add on the template raises it to 1.
  CounterOn(*tpl).onChanged.AddListener([&](int) { ++heard; });
  SceneObject& copy = app.runtime().Copy(*tpl);
  CounterOn(copy).Add(1);
  EXPECT_EQ(heard, 0);
  CounterOn(*tpl).Add(1);
  EXPECT_EQ(heard, 1);
}

TEST_F(CopyTest, CopyUnderAnotherParentAndOfAnInactiveTemplate) {
  SceneObject* elsewhere = app.Find("Canvas/Elsewhere");
  tpl->SetActive(false);
  CounterOn(*tpl).createdTimes = 0;
  SceneObject& copy = app.runtime().Copy(*tpl, elsewhere);
  EXPECT_EQ(copy.parent(), elsewhere);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_EQ(CounterOn(copy).createdTimes, 0);  // created when first shown
  // No frame is run before the next check: activation itself must call OnCreated.
  copy.SetActive(true);
  EXPECT_EQ(CounterOn(copy).createdTimes, 1);
}

TEST_F(CopyTest, ComponentsBeingDestroyedAndObjectsBeingDestroyedAreNotCopied) {
  // Destroy only queues the removal, and no frame runs before the copy is made. Echo and Reset are
  // thus still waiting to go, and it is Copy that has to pass over them.
  app.runtime().Destroy(*tpl->GetComponent<Echo>());
  app.runtime().Destroy(*tpl->FindChild("Reset"));
  SceneObject& copy = app.runtime().Copy(*tpl);
  EXPECT_EQ(copy.GetComponent<Echo>(), nullptr);
  EXPECT_EQ(copy.FindChild("Reset"), nullptr);
  EXPECT_NE(copy.FindChild("Plus"), nullptr);
}

}  // namespace
