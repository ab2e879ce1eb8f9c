/*
 * Checks the question maker over many seeds, since the order of the choices, the wrong ones picked
 * and the character left out all depend on the random source. Pool supplies the fixture's glossary
 * and notebook, while the last two tests build small glossaries by hand, so that entries naming
 * each other, or too few entries, can be set up exactly.
 */
#include "games/learner/scenes/review_questions.h"

#include <gtest/gtest.h>

#include <set>

#include "games/learner/scenes/scenes_test_support.h"

namespace Learner::Scenes {
namespace {

using Learner::testing::LearnerApp;

// Holds pointers into its own app's glossary, and its met function captures `this`, so a Pool must
// stay where it was built and not be copied or moved.
struct Pool {
  LearnerApp m;
  QuestionPool pool;
  Pool() {
    pool.entries = SceneData::Entries(m.rt());
    pool.met = [this](const SceneData::Entry& e) { return SceneData::IsMet(m.rt(), e.key); };
  }
  // The key must be in the fixture's glossary, as the entry is returned by reference.
  const SceneData::Entry& Get(const char16_t* key) {
    const SceneData::Entry* e = SceneData::Find(m.rt(), key);
    EXPECT_NE(e, nullptr);
    return *e;
  }
};

TEST(ReviewQuestions, EveryKindHasFourDistinctChoicesWithTheAnswerAmongThem) {
  Pool p;
  for (const char16_t* key : {u"一馬當先", u"雪中送炭", u"竹籃打水一場空"})
    for (int kind = 0; kind < kQuestionKindCount; ++kind)
      for (uint32_t seed = 0; seed < 20; ++seed) {
        // A new source for each question, so the seed, entry and kind alone decide the result and
        // a failure can be repeated.
        engine::Random random(seed);
        const SceneData::Entry& e = p.Get(key);
        auto q = MakeQuestion(e, static_cast<QuestionKind>(kind), p.pool, random);
        ASSERT_TRUE(q) << kind;
        EXPECT_EQ(q->choices.size(), 4u);
        // The set drops duplicates, so a smaller size than the list means a choice was repeated.
        std::set<engine::Text> unique(q->choices.begin(), q->choices.end());
        EXPECT_EQ(unique.size(), q->choices.size()) << "a choice is there twice";
        ASSERT_GE(q->answer, 0);
        ASSERT_LT(q->answer, static_cast<int>(q->choices.size()));
        const engine::Text& right = q->choices[static_cast<size_t>(q->answer)];
        switch (q->kind) {
          case QuestionKind::Meaning:
            EXPECT_EQ(right, e.explanation);
            EXPECT_EQ(q->prompt, e.display);
            break;
          case QuestionKind::EntryForMeaning:
            EXPECT_EQ(right, e.display);
            EXPECT_EQ(q->prompt, e.explanation);
            break;
          case QuestionKind::MissingCharacter: {
            ASSERT_GE(q->blank, 0);
            // `blank` counts in the key, not in the display: in 竹籃打水一場空 the 一 is unit 4, but in
            // the shown 竹籃打水——一場空 it is unit 6.
            EXPECT_EQ(right, engine::Text(1, e.key[static_cast<size_t>(q->blank)]));
            // The prompt is the shown text with that one character left out.
            EXPECT_EQ(std::count(q->prompt.begin(), q->prompt.end(), u'＿'), 1);
            // The ＿ takes the place of one unit, so the length must not change.
            EXPECT_EQ(q->prompt.size(), e.display.size());
            break;
          }
        }
      }
}

TEST(ReviewQuestions, NoWrongChoiceIsASecondRightAnswer) {
  Pool p;
  for (uint32_t seed = 0; seed < 200; ++seed) {
    engine::Random random(seed);
    // 多此一舉 means what 畫蛇添足 means: never offered as another entry for that meaning.
    auto forMeaning = MakeQuestion(p.Get(u"畫蛇添足"), QuestionKind::EntryForMeaning, p.pool, random);
    ASSERT_TRUE(forMeaning);
    EXPECT_EQ(std::count(forMeaning->choices.begin(), forMeaning->choices.end(), u"多此一舉"), 0) << seed;
    // Its meaning is offered once only.
    auto meaning = MakeQuestion(p.Get(u"多此一舉"), QuestionKind::Meaning, p.pool, random);
    ASSERT_TRUE(meaning);
    // Both entries have this same meaning, so it is the right answer here; a count of 1 shows it
    // was not added again from the other entry.
    EXPECT_EQ(std::count(meaning->choices.begin(), meaning->choices.end(), p.Get(u"畫蛇添足").explanation), 1);
    // 前所未＿: 聞 makes 前所未聞, an entry too, so it is never a wrong choice for 有.
    auto missing = MakeQuestion(p.Get(u"前所未有"), QuestionKind::MissingCharacter, p.pool, random);
    ASSERT_TRUE(missing);
    // Unit 3 is 有. With another character left out, 聞 makes no entry and may be offered.
    if (missing->blank == 3) {
      EXPECT_EQ(std::count(missing->choices.begin(), missing->choices.end(), u"聞"), 0) << seed;
    }
  }
}

TEST(ReviewQuestions, WrongChoicesComeFromMetEntriesOfTheSameKindFirst) {
  Pool p;
  // The entry asked about and three more of its kind: exactly the three wrong choices needed, so
  // the set is the same for every seed and only the order varies.
  for (const char16_t* t : {u"一馬當先", u"雪中送炭", u"錦上添花", u"一心一意"}) NoteMet(p.m.rt(), t, Game::Matching);
  for (uint32_t seed = 0; seed < 30; ++seed) {
    engine::Random random(seed);
    auto q = MakeQuestion(p.Get(u"一馬當先"), QuestionKind::EntryForMeaning, p.pool, random);
    ASSERT_TRUE(q);
    std::set<engine::Text> choices(q->choices.begin(), q->choices.end());
    EXPECT_EQ(choices, (std::set<engine::Text>{u"一馬當先", u"雪中送炭", u"錦上添花", u"一心一意"})) << seed;
  }
}

TEST(ReviewQuestions, AMeaningThatNamesAnEntryIsNeverAWrongChoiceNorAGiveaway) {
  using E = SceneData::Entry;
  E same{u"一心一意", u"一心一意", u"成語", u"", u"", u"心思專一。", u""};
  E named{u"專心致志", u"專心致志", u"成語", u"", u"", u"同「一心一意」。", u""};
  E other{u"三心二意", u"三心二意", u"成語", u"", u"", u"拿不定主意。", u""};
  E more{u"雪中送炭", u"雪中送炭", u"成語", u"", u"", u"及時的幫助。", u""};
  E self{u"馬到成功", u"馬到成功", u"成語", u"", u"", u"馬到成功，就是一開始就成功。", u""};
  // Without a met function every entry counts as not met.
  QuestionPool pool{{&same, &named, &other, &more, &self}, nullptr};
  for (uint32_t seed = 0; seed < 50; ++seed) {
    engine::Random random(seed);
    auto meaning = MakeQuestion(same, QuestionKind::Meaning, pool, random);
    ASSERT_TRUE(meaning);
    EXPECT_EQ(std::count(meaning->choices.begin(), meaning->choices.end(), named.explanation), 0) << seed;
    auto forMeaning = MakeQuestion(named, QuestionKind::EntryForMeaning, pool, random);
    ASSERT_TRUE(forMeaning);
    // The meaning asked for says "同「一心一意」", so that entry would be a second right answer.
    EXPECT_EQ(std::count(forMeaning->choices.begin(), forMeaning->choices.end(), u"一心一意"), 0) << seed;
  }
  engine::Random random(1);
  // The meaning contains the entry's own key, so there is no question of this kind on it.
  EXPECT_FALSE(MakeQuestion(self, QuestionKind::EntryForMeaning, pool, random));
}

TEST(ReviewQuestions, ATinyGlossaryGivesFewerChoicesOrAnotherKind) {
  SceneData::Entry only{u"銀行", u"銀行", u"詞語", u"yin2 hang2", u"ㄧㄣˊ ㄏㄤˊ", u"存錢的地方。", u""};
  SceneData::Entry other{u"行走", u"行走", u"詞語", u"xing2 zou3", u"ㄒㄧㄥˊ ㄗㄡˇ", u"走路。", u""};
  engine::Random random(1);
  QuestionPool alone{{&only}, nullptr};
  // Every kind fails: there is no other entry to take a meaning, a name or a character from, which
  // leaves the right choice alone.
  EXPECT_FALSE(MakeAnyQuestion(only, QuestionKind::Meaning, alone, random));
  QuestionPool two{{&only, &other}, nullptr};
  auto q = MakeQuestion(only, QuestionKind::Meaning, two, random);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->choices.size(), 2u);
  SceneData::Entry single{u"好", u"好", u"詞語", u"hao3", u"ㄏㄠˇ", u"優良。", u""};
  // 好 has one Han character and the kind needs two, so the search moves on to the next kind,
  // EntryForMeaning, where 行走 supplies the wrong choice.
  auto fallback = MakeAnyQuestion(single, QuestionKind::MissingCharacter, QuestionPool{{&single, &other}, nullptr}, random);
  ASSERT_TRUE(fallback);
  EXPECT_NE(fallback->kind, QuestionKind::MissingCharacter) << "one character cannot be left out";
}

}  // namespace
}  // namespace Learner::Scenes
