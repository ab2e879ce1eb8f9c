// The start pass and the destroy queue run until nothing is left: a chain of components that
// switch on or destroy the next one finishes within the frame, however long it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_app.h"

namespace engine {
namespace {

// On start, switches on the next link; on destruction, destroys it.
class Link : public ComponentOf<Link> {
 public:
  static constexpr const char* kTypeName = "Link";
  SceneObject* next = nullptr;
  std::vector<std::string>* journal = nullptr;
  bool destroyNext = false;
  void OnStart() override {
    journal->push_back("start " + object().name());
    if (next && !destroyNext) next->SetActive(true);
  }
  void OnDestroyed() override {
    journal->push_back("destroyed " + object().name());
    if (next && destroyNext) runtime().Destroy(*next);
  }
};

constexpr int kChain = 12;  // longer than any fixed number of passes would allow

std::vector<Link*> MakeChain(Runtime& rt, std::vector<std::string>& journal, bool destroyNext) {
  std::vector<Link*> links;
  for (int i = 0; i < kChain; ++i) {
    SceneObject& o = rt.CreateObject("L" + std::to_string(i));
    Link& l = o.AddComponent<Link>();
    l.journal = &journal;
    l.destroyNext = destroyNext;
    links.push_back(&l);
  }
  for (int i = 0; i + 1 < kChain; ++i) links[static_cast<size_t>(i)]->next = &links[static_cast<size_t>(i) + 1]->object();
  return links;
}

TEST(LifecycleChains, ComponentsSwitchedOnByStartsAllStartInTheSameFrame) {
  std::vector<std::string> journal;  // outlives the app: its teardown still writes to it
  testing::TestApp app;
  auto links = MakeChain(app.runtime(), journal, false);
  for (int i = 1; i < kChain; ++i) links[static_cast<size_t>(i)]->object().SetActive(false);
  app.Frame();
  ASSERT_EQ(journal.size(), static_cast<size_t>(kChain));
  EXPECT_EQ(journal.back(), "start L" + std::to_string(kChain - 1));
}

TEST(LifecycleChains, DestructionsQueuedByDestroyHooksAllHappenAtTheEndOfTheFrame) {
  std::vector<std::string> journal;  // outlives the app: its teardown still writes to it
  testing::TestApp app;
  MakeChain(app.runtime(), journal, true);
  app.Frame();
  journal.clear();
  app.runtime().Destroy(*app.Find("L0"));
  app.Frame();
  ASSERT_EQ(journal.size(), static_cast<size_t>(kChain));
  EXPECT_EQ(journal.back(), "destroyed L" + std::to_string(kChain - 1));
  EXPECT_TRUE(app.runtime().sceneRoot().children().empty());
}

}  // namespace
}  // namespace engine
