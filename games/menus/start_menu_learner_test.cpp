// The start menu's way to the glossary and the review: the review button counts the items due,
// and the menu's controls and headings keep clear of each other on every window shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ui_rect.h"
#include "engine/ui/label.h"
#include "games/learner/learner.h"
#include "games/learner/scenes/review_scene.h"
#include "games/menus/menu_test_support.h"

namespace Menus {
namespace {

TEST(StartMenuLearner, TheReviewButtonCountsTheItemsDue) {
  testing::MenuApp m;
  m.Open(kStartMenuScene);
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/ButtonGlossary/Label"), "成語辭典");
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/ButtonReview/Label"), "複習");
  Learner::NoteMistake(m.rt(), u"雪中送炭", Learner::Game::Scramble, Learner::Mistake::ClockRanOut);
  m.app.Frame();
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/ButtonReview/Label"), "複習 (1)");
  Learner::NoteMistake(m.rt(), u"一馬當先", Learner::Game::Crossword, Learner::Mistake::WrongCharacter);
  Learner::NoteMistake(m.rt(), u"畫蛇添足", Learner::Game::Matching, Learner::Mistake::WrongPair);
  m.app.Frame();
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/ButtonReview/Label"), "複習 (3)");
  // A fresh visit reads the count from its first frame.
  m.Open(kStartMenuScene);
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/ButtonReview/Label"), "複習 (3)");
}

// Through the real scenes: to the glossary and back, to the review, an answer, and back to a
// count that follows the queue.
TEST(StartMenuLearner, TheGlossaryAndTheReviewOpenFromTheMenuAndComeBackToIt) {
  testing::MenuApp m;
  Learner::RegisterLearnerScenes(m.rt());
  Learner::NoteMet(m.rt(), u"一馬當先", Learner::Game::Crossword);
  Learner::NoteMistake(m.rt(), u"雪中送炭", Learner::Game::Scramble, Learner::Mistake::BoughtHint);
  m.Open(kStartMenuScene);
  ASSERT_TRUE(m.app.Tap("Canvas/SafeArea/ButtonGlossary"));
  m.app.RunFor(1.1f);
  ASSERT_EQ(m.rt().activeSceneName(), Learner::kGlossaryScene);
  m.app.Frame();
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Title"), "成語辭典");
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Count")->rfind("已收集 2 / ", 0), 0u);
  ASSERT_TRUE(m.app.Tap("Canvas/SafeArea/ButtonBack"));
  m.app.Frame();
  ASSERT_EQ(m.rt().activeSceneName(), kStartMenuScene);

  m.app.Frame();
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/ButtonReview/Label"), "複習 (1)");
  ASSERT_TRUE(m.app.Tap("Canvas/SafeArea/ButtonReview"));
  m.app.RunFor(1.1f);
  ASSERT_EQ(m.rt().activeSceneName(), Learner::kReviewScene);
  m.app.Frame();
  // The keys alone: down to the right choice, Return answers it.
  auto* review = m.rt().FindComponent<Learner::Scenes::ReviewScreen>();
  ASSERT_TRUE(review && review->question());
  for (int i = 0; i < review->question()->answer; ++i) m.app.Key(engine::Key::Down);
  m.app.Key(engine::Key::Return);
  m.app.Frame();
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Question/Status"), "✓ 答對了！");
  m.app.Key(engine::Key::Escape);
  m.app.Frame();
  ASSERT_EQ(m.rt().activeSceneName(), kStartMenuScene);
  m.app.Frame();
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/ButtonReview/Label"), "複習");
}

// The screen rectangles of the menu's buttons, headings and titles.
std::vector<std::pair<std::string, engine::RectF>> Pieces(engine::SceneObject& panel) {
  std::vector<std::pair<std::string, engine::RectF>> out;
  for (auto& child : panel.children()) {
    if (!child->activeSelf()) continue;
    if (child->name() == "Settings") {
      for (auto& b : child->children()) out.emplace_back(b->name(), b->rect().ScreenRect());
    } else if (child->GetComponent<engine::Button>() || child->GetComponent<engine::Label>()) {
      out.emplace_back(child->name(), child->rect().ScreenRect());
    }
  }
  return out;
}

bool Overlap(const engine::RectF& a, const engine::RectF& b) {
  return a.x < b.xMax() - 0.5f && b.x < a.xMax() - 0.5f && a.y < b.yMax() - 0.5f && b.y < a.yMax() - 0.5f;
}

TEST(StartMenuLearner, NothingOverlapsOnAnyWindowShape) {
  struct Shape {
    int width, height;
    float notch;  // screen pixels reserved at the top
  };
  // Portrait reference, with a notch, a short landscape window's band, a tall phone.
  const Shape shapes[] = {{1080, 1920, 0}, {1080, 1920, 120}, {607, 1080, 0}, {1080, 2400, 130}, {360, 640, 0}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " notch " + std::to_string(s.notch));
    engine::HeadlessOptions options;
    options.screenWidth = s.width;
    options.screenHeight = s.height;
    testing::MenuApp m(options);
    m.rt().screen().safeArea = {0, 0, static_cast<float>(s.width), s.height - s.notch};
    m.Open(kStartMenuScene);
    m.app.Frame();
    engine::SceneObject* panel = m.app.Find("Canvas/SafeArea");
    ASSERT_NE(panel, nullptr);
    const auto pieces = Pieces(*panel);
    ASSERT_GT(pieces.size(), 10u);
    for (size_t i = 0; i < pieces.size(); ++i) {
      const engine::RectF& r = pieces[i].second;
      EXPECT_GE(r.y, -0.5f) << pieces[i].first << " below the screen";
      EXPECT_LE(r.yMax(), s.height - s.notch + 0.5f) << pieces[i].first << " under the notch";
      if (panel->FindChild(pieces[i].first) && panel->FindChild(pieces[i].first)->GetComponent<engine::Button>()) {
        EXPECT_GE(r.x, -0.5f) << pieces[i].first;
        EXPECT_LE(r.xMax(), s.width + 0.5f) << pieces[i].first;
      }
      for (size_t j = i + 1; j < pieces.size(); ++j)
        EXPECT_FALSE(Overlap(r, pieces[j].second)) << pieces[i].first << " overlaps " << pieces[j].first;
    }
  }
}

}  // namespace
}  // namespace Menus
