#pragma once
// The scene "review" (複習): the review items due now, one question at a time with the three
// kinds of question taking turns, each answer told to the notebook; a summary with the next due
// time at the end, or at once when nothing is due.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/text.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "games/learner/scenes/review_questions.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace Learner::Scenes {

// Questions in one round at most; the rest wait for the next round.
inline constexpr int kMostQuestionsPerRound = 20;

class ReviewScreen : public engine::ComponentOf<ReviewScreen> {
 public:
  static constexpr const char* kTypeName = "LearnerReviewScreen";
  uint32_t seed = 0;

  engine::Ref<engine::SceneObject> questionPanel, summaryPanel;
  engine::Ref<engine::Label> progressText, kindText, promptText, statusText;
  std::vector<engine::Ref<engine::Button>> choices;
  engine::Ref<engine::Button> cardButton, nextButton;
  engine::Ref<engine::Label> headlineText, scoreText, nextDueText;
  engine::Ref<engine::Button> againButton, summaryBackButton;

  // The question shown (none on the summary).
  const std::optional<Question>& question() const { return question_; }
  bool answered() const { return answered_; }
  int rightCount() const { return right_; }
  int wrongCount() const { return wrong_; }

  void Choose(int choice);
  void Next();
  void OpenCard();
  void Again();
  void Back();

  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;
  void RemapRefs(const engine::RefMap& m) override;

 private:
  void StartRound();
  void ShowQuestion();
  void ShowSummary();
  void Select(engine::Button* button);

  engine::Random random_;
  std::vector<engine::Text> due_;
  int position_ = 0;  // into due_
  int asked_ = 0;
  int firstKind_ = 0;
  std::optional<Question> question_;
  bool answered_ = false;
  int chosen_ = -1;
  int right_ = 0, wrong_ = 0;
  bool cardWasOpen_ = false;
};

void BuildReviewScene(engine::Runtime& runtime, engine::SceneObject& root);

// "3 小時後", "2 天後": how long until `dueMs` from `nowMs`, rounded up; "現在" when it is due.
engine::Text TimeUntil(int64_t nowMs, int64_t dueMs);

}  // namespace Learner::Scenes
