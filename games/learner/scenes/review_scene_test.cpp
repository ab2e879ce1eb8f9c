/*
 * Plays the review screen as a player would in a headless app: a test queues mistakes, opens the
 * scene, taps or presses keys, then reads the labels, the screen component and the due keys. Items
 * must be queued before the scene is opened, so that the round finds them. Time is the app's
 * `now`, so adding days to it makes an answered item due again at once. A frame has to run after a
 * tap that leaves the scene before the active scene's name is read.
 */
#include "games/learner/scenes/review_scene.h"

#include <gtest/gtest.h>

#include <set>

#include "games/learner/scenes/scenes_test_support.h"

namespace Learner::Scenes {
namespace {

using Learner::testing::LearnerApp;

// 86,400,000 milliseconds, the unit of the app's clock.
constexpr int64_t kDay = 24 * 3600 * 1000LL;
constexpr const char* kQ = "Canvas/SafeArea/Question/";
constexpr const char* kSummary = "Canvas/SafeArea/Summary/";

ReviewScreen* Screen(LearnerApp& m) { return m.rt().FindComponent<ReviewScreen>(); }

// Files each text as a mistake at the app's current time, which makes it due for a scene opened
// right after.
void Miss(LearnerApp& m, std::initializer_list<const char16_t*> texts) {
  for (const char16_t* t : texts) NoteMistake(m.rt(), t, Game::Scramble, Mistake::ClockRanOut);
}

std::string ChoicePath(int i) { return std::string(kQ) + "Choice" + std::to_string(i); }

// Answers the question shown, rightly or not, by tapping; returns the key asked about.
engine::Text Answer(LearnerApp& m, bool right) {
  // `q` refers to the screen's own optional, so the key is copied out before the tap can change
  // anything there.
  const auto& q = Screen(m)->question();
  // A fatal assertion can't be used in a function that returns a value, so a missing question is
  // recorded here and left with an empty key below.
  EXPECT_TRUE(q);
  if (!q) return {};
  const engine::Text key = q->key;
  // The wrong choice is the one after the answer, wrapping round: with answer 3 of 4 it is (3 + 1)
  // % 4 = 0. It differs from the answer as long as there are two choices or more.
  const int choice = right ? q->answer : (q->answer + 1) % static_cast<int>(q->choices.size());
  EXPECT_TRUE(m.app.Tap(ChoicePath(choice)));
  m.app.Frame();
  return key;
}

// Takes the moment to ask about, so a test can look ahead without moving the clock.
bool Due(LearnerApp& m, engine::TextView key, int64_t at) {
  for (const engine::Text& k : SceneData::DueKeys(m.rt(), at))
    if (k == key) return true;
  return false;
}

TEST(ReviewScene, WithNothingQueuedTheSummaryShowsAtOnce) {
  LearnerApp m;
  m.Open(kReviewScene);
  EXPECT_EQ(m.app.ActiveInHierarchy("Canvas/SafeArea/Question"), false);
  EXPECT_EQ(m.app.LabelText(std::string(kSummary) + "Headline"), "目前沒有要複習的項目");
  EXPECT_EQ(m.app.ActiveInHierarchy(std::string(kSummary) + "ButtonAgain"), false);
  // This app opened straight on the review, so no caller is remembered and back leads to the start
  // menu.
  ASSERT_TRUE(m.app.Tap(std::string(kSummary) + "ButtonBack"));
  m.app.Frame();
  EXPECT_EQ(m.rt().activeSceneName(), "Tebo_StartMenu");
}

TEST(ReviewScene, ARightAnswerIsConfirmedAndTheItemIsDueLater) {
  LearnerApp m;
  Miss(m, {u"雪中送炭"});
  m.Open(kReviewScene);
  EXPECT_EQ(m.app.LabelText(std::string(kQ) + "Progress"), "第 1 題，共 1 題");
  const engine::Text key = Answer(m, true);
  EXPECT_EQ(key, u"雪中送炭");
  EXPECT_EQ(m.app.LabelText(std::string(kQ) + "Status"), "✓ 答對了！");
  // The question stays in place after it is answered, until the next button is tapped; its answer
  // index still finds the marked label.
  const int answer = Screen(m)->question()->answer;
  // Searching backwards from position 0 can match only there, so this means "starts with the
  // mark".
  EXPECT_EQ(m.app.LabelText(ChoicePath(answer) + "/Label")->rfind("✓ ", 0), 0u);
  // The right answer moves the due time past now but to within two days; the summary further down
  // gives it as one day.
  EXPECT_FALSE(Due(m, key, m.now));
  EXPECT_TRUE(Due(m, key, m.now + 2 * kDay));
  // A second tap changes nothing.
  ASSERT_TRUE(m.app.Tap(ChoicePath((answer + 1) % 4)));
  EXPECT_EQ(Screen(m)->wrongCount(), 0);
  ASSERT_TRUE(m.app.Tap(std::string(kQ) + "ButtonNext"));
  m.app.Frame();
  EXPECT_EQ(m.app.LabelText(std::string(kSummary) + "Headline"), "今天的複習完成了");
  EXPECT_EQ(m.app.LabelText(std::string(kSummary) + "Score"), "答對 1 題・答錯 0 題");
  EXPECT_EQ(m.app.LabelText(std::string(kSummary) + "NextDue"), "下次複習：1 天後");
  // Two days on, the review asks it again.
  m.now += 2 * kDay;
  // Loading the scene again draws up a new round by the moved clock.
  m.Open(kReviewScene);
  EXPECT_EQ(m.app.LabelText(std::string(kQ) + "Progress"), "第 1 題，共 1 題");
  EXPECT_EQ(Screen(m)->question()->key, u"雪中送炭");
}

TEST(ReviewScene, AWrongAnswerShowsTheRightOneByMarkAndKeepsTheItemDue) {
  LearnerApp m;
  Miss(m, {u"一馬當先"});
  m.Open(kReviewScene);
  const engine::Text key = Answer(m, false);
  const auto& q = *Screen(m)->question();
  // The same step as in Answer, so this is the choice that was tapped.
  const int wrong = (q.answer + 1) % 4;
  EXPECT_EQ(m.app.LabelText(std::string(kQ) + "Status"), "× 答錯了，正確答案標著 ✓");
  EXPECT_EQ(*m.app.LabelText(ChoicePath(q.answer) + "/Label"), "✓ " + engine::ToUtf8(q.choices[static_cast<size_t>(q.answer)]));
  EXPECT_EQ(*m.app.LabelText(ChoicePath(wrong) + "/Label"), "× " + engine::ToUtf8(q.choices[static_cast<size_t>(wrong)]));
  // A missed item is due again within ten minutes, 600,000 ms.
  EXPECT_TRUE(Due(m, key, m.now + 10 * 60 * 1000));
  // The card button opens the entry.
  ASSERT_TRUE(m.app.Tap(std::string(kQ) + "ButtonCard"));
  EXPECT_EQ(OpenEntryCardText(m.rt()), u"一馬當先");
}

TEST(ReviewScene, TheThreeKindsOfQuestionTakeTurns) {
  LearnerApp m;
  // Texts of two, four and seven characters, so the questions are built from entries of different
  // lengths.
  Miss(m, {u"雪中送炭", u"一馬當先", u"錦上添花", u"一心一意", u"竹籃打水一場空", u"銀行"});
  m.Open(kReviewScene);
  std::set<QuestionKind> kinds;
  std::set<engine::Text> asked;
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(Screen(m)->question()) << i;
    // A copy, because the screen's own question is replaced before the loop turn ends.
    const Question q = *Screen(m)->question();
    kinds.insert(q.kind);
    asked.insert(q.key);
    // What the player reads is what the question holds.
    EXPECT_EQ(*m.app.LabelText(std::string(kQ) + "Prompt/Text"), engine::ToUtf8(q.prompt));
    // Compared before answering, since the answer puts ✓ or × in front of choice texts.
    for (size_t c = 0; c < q.choices.size(); ++c)
      EXPECT_EQ(*m.app.LabelText(ChoicePath(static_cast<int>(c)) + "/Label"), engine::ToUtf8(q.choices[c]));
    // A choice that appears twice would make the set smaller than the list.
    std::set<engine::Text> unique(q.choices.begin(), q.choices.end());
    EXPECT_EQ(unique.size(), q.choices.size());
    // Turns 0, 2 and 4 are answered rightly and 1, 3 and 5 wrongly, which leaves the three items
    // counted on the summary and asked in the next round.
    Answer(m, i % 2 == 0);
    ASSERT_TRUE(m.app.Tap(std::string(kQ) + "ButtonNext"));
    m.app.Frame();
  }
  EXPECT_EQ(kinds.size(), 3u);
  EXPECT_EQ(asked.size(), 6u);
  EXPECT_EQ(m.app.LabelText(std::string(kSummary) + "Headline"), "這一輪複習完成了");
  EXPECT_EQ(m.app.LabelText(std::string(kSummary) + "NextDue"), "還有 3 項待複習");
  EXPECT_EQ(m.app.ActiveInHierarchy(std::string(kSummary) + "ButtonAgain"), true);
  ASSERT_TRUE(m.app.Tap(std::string(kSummary) + "ButtonAgain"));
  m.app.Frame();
  EXPECT_EQ(m.app.LabelText(std::string(kQ) + "Progress"), "第 1 題，共 3 題");
}

TEST(ReviewScene, TheSameSeedAsksTheSameQuestions) {
  // Each call runs an app of its own with the same seed. The question is returned by value because
  // the app and its screen end with the call.
  auto firstQuestion = [] {
    LearnerApp m;
    Miss(m, {u"雪中送炭", u"一馬當先"});
    m.Open(kReviewScene);
    return *Screen(m)->question();
  };
  const Question a = firstQuestion(), b = firstQuestion();
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.choices, b.choices);
}

TEST(ReviewScene, PlaysThroughWithTheKeysAlone) {
  LearnerApp m;
  Miss(m, {u"雪中送炭", u"一馬當先"});
  m.Open(kReviewScene);
  // The first choice has the selection: Return answers with it, then Return goes on.
  ASSERT_NE(m.Selected(), nullptr);
  EXPECT_EQ(m.Selected()->object().name(), "Choice0");
  m.Key(engine::Key::Down);
  EXPECT_EQ(m.Selected()->object().name(), "Choice1");
  m.Key(engine::Key::Return);
  EXPECT_TRUE(Screen(m)->answered());
  // Answering moves the selection to the next button, which is why Return alone can carry on.
  EXPECT_EQ(m.Selected()->object().name(), "ButtonNext");
  m.Key(engine::Key::Return);
  // The number keys answer too.
  ASSERT_TRUE(Screen(m)->question());
  EXPECT_FALSE(Screen(m)->answered());
  m.app.Type("1");
  EXPECT_TRUE(Screen(m)->answered());
  m.Key(engine::Key::Return);
  EXPECT_EQ(m.app.ActiveInHierarchy("Canvas/SafeArea/Summary"), true);
  m.Key(engine::Key::Escape);
  m.app.Frame();
  EXPECT_EQ(m.rt().activeSceneName(), "Tebo_StartMenu");
}

TEST(TimeUntil, RoundsUpToTheUnitThatReadsBest) {
  // Waits in milliseconds. 59 minutes stay minutes and 60 become an hour; 23 hours and 1 ms round
  // up to 24 hours, not to a day, because the wait itself is under a day; 3 days and 1 ms round up
  // to 4.
  const std::pair<int64_t, const char*> cases[] = {{-5, "現在"},          {0, "現在"},
                                                   {1, "1 分鐘後"},        {59 * 60'000, "59 分鐘後"},
                                                   {60 * 60'000, "1 小時後"}, {23 * 3'600'000 + 1, "24 小時後"},
                                                   {kDay, "1 天後"},       {3 * kDay + 1, "4 天後"}};
  // The waits count from 1000, so -5 gives a due time of 995, already past.
  for (auto [wait, want] : cases) EXPECT_EQ(engine::ToUtf8(TimeUntil(1000, 1000 + wait)), want) << wait;
}

}  // namespace
}  // namespace Learner::Scenes
