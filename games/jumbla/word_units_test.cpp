#include "games/jumbla/word_units.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "games/jumbla/jumbla_game_controller.h"
#include "games/jumbla/jumbla_words.h"
#include "engine/testing/test_app.h"

namespace Jumbla {
namespace {
using engine::Text;

TEST(JumblaUnits, UnitCountsOfWordsAndSentences) {
  struct Case {
    Text entry;
    bool sentence;
    int units;
    size_t length;
  };
  for (const Case& c : {Case{u"雪中送炭", false, 4, 4}, Case{u"竹籃 打水", true, 2, 5}, Case{u"竹籃 打水 一場空", true, 3, 9},
                        Case{u"甲  乙", true, 3, 4}, Case{u"", false, 0, 0}}) {
    EXPECT_EQ(IsSentence(c.entry), c.sentence) << engine::ToUtf8(c.entry);
    EXPECT_EQ(UnitCount(c.entry), c.units) << engine::ToUtf8(c.entry);
    EXPECT_EQ(c.entry.size(), c.length);
    EXPECT_EQ(TileTexts(c.entry).size(), static_cast<size_t>(c.units)) << engine::ToUtf8(c.entry);
  }
  EXPECT_EQ(TileTexts(u"甲  乙"), (std::vector<Text>{u"甲", u"", u"乙"}));
}

std::vector<Types::WordWithHints> List(std::vector<Text> words) {
  std::vector<Types::WordWithHints> out;
  for (auto& w : words) out.push_back({w, std::nullopt, nullptr});
  return out;
}

TEST(JumblaUnits, ScanFindsTheSmallestUnitCountAndTheLongestEntry) {
  struct Case {
    std::vector<Text> words;
    int configured;
    int lettersCount;
    int longest;
  };
  for (const Case& c : {Case{{u"雪中送炭", u"如魚得水"}, 10000, 4, 4},
                        Case{{u"一二三四五六七八", u"雪中送炭"}, 10000, 4, 8},
                        Case{{u"竹籃 打水", u"雪中送炭"}, 10000, 2, 5},
                        Case{{u"", u"雪中送炭"}, 10000, 4, 4},  // an empty entry is ignored
                        Case{{u"雪中送炭"}, 3, 3, 4},            // a smaller configured count stays
                        Case{{}, 10000, 10000, 0}}) {
    ListScan scan = ScanList(List(c.words), c.configured);
    EXPECT_EQ(scan.lettersCount, c.lettersCount);
    EXPECT_EQ(scan.longestWordLength, c.longest);
  }
}

// The list components hand their lists over at creation.
TEST(JumblaLists, ListComponentsHandOverAtCreation) {
  engine::testing::TestApp app;
  auto& rt = app.runtime();
  rt.scenes().Register("Lists", [](engine::Runtime&, engine::SceneObject& root) {
    auto& a = root.AddChild("A");
    auto& c = a.AddComponent<JumblaGameController>();
    c.wordsWithHints = Types::MakeWordList(List({u"原有"}));
    a.AddComponent<JumblaWords>().words = {};  // empty: leaves the controller's list alone
    auto& b = root.AddChild("B");
    b.AddComponent<JumblaGameController>();
    auto& hinted = b.AddComponent<JumblaWordsWithHints>();
    hinted.showHintAtStart = true;
    hinted.wordsWithHints = Types::MakeWordList({{u"雪中送炭", Text(u"提示"), nullptr}});
    b.AddComponent<JumblaWords>().words = {u"如魚得水"};  // runs last: wins, without hints
    auto& d = root.AddChild("D");
    d.AddComponent<JumblaGameController>();
    d.AddComponent<JumblaWordsWithHints>().wordsWithHints = Types::MakeWordList(List({u"心花怒放"}));
  });
  ASSERT_TRUE(rt.LoadSceneNow("Lists"));
  auto* a = rt.sceneRoot().FindChild("A")->GetComponent<JumblaGameController>();
  auto* b = rt.sceneRoot().FindChild("B")->GetComponent<JumblaGameController>();
  auto* d = rt.sceneRoot().FindChild("D");
  ASSERT_EQ(a->wordsWithHints->size(), 1u);
  EXPECT_EQ((*a->wordsWithHints)[0].word, u"原有");
  ASSERT_EQ(b->wordsWithHints->size(), 1u);
  EXPECT_EQ((*b->wordsWithHints)[0].word, u"如魚得水");
  EXPECT_FALSE((*b->wordsWithHints)[0].textHint);
  EXPECT_TRUE(b->showHintAtStart);
  // The hinted list is shared, not copied: blanking a played entry is seen by both.
  EXPECT_EQ(d->GetComponent<JumblaGameController>()->wordsWithHints, d->GetComponent<JumblaWordsWithHints>()->wordsWithHints);
}

std::vector<Text> Words(const Types::WordList& list) {
  std::vector<Text> words;
  for (auto& e : *list) words.push_back(e.word);
  return words;
}

// A forward Fisher-Yates pass in place: slot i is exchanged with a slot drawn from i .. the end;
// the last slot has one choice and draws nothing.
TEST(JumblaLists, ShuffleIsAForwardFisherYatesPassInPlace) {
  engine::testing::TestApp app;
  auto& c = app.runtime().CreateObject("C").AddComponent<JumblaGameController>();
  // r = i + floor(draw * (length - i)): 0.6 picks slot 2 of 0..3, 0.7 slot 3 of 1..3, 0.1 slot 2 of 2..3.
  std::vector<float> draws{0.6f, 0.7f, 0.1f};
  size_t next = 0;
  c.random01Override = [&] { return draws.at(next++); };
  auto list = Types::MakeWordList(List({u"一", u"二", u"三", u"四"}));
  auto same = c.ShuffleWords(list);
  EXPECT_EQ(same, list);
  EXPECT_EQ(next, draws.size());
  // i0 swaps 0 and 2: 三二一四; i1 swaps 1 and 3: 三四一二; i2 swaps 2 with itself.
  EXPECT_EQ(Words(list), (std::vector<Text>{u"三", u"四", u"一", u"二"}));
}

// With the real generator the list comes out in another order and keeps every entry.
TEST(JumblaLists, ShuffleKeepsEveryEntryAndMovesThem) {
  const std::vector<Text> original{u"一", u"二", u"三", u"四", u"五", u"六"};
  int moved = 0;
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    engine::testing::TestApp app;
    auto& c = app.runtime().CreateObject("C").AddComponent<JumblaGameController>();
    c.SeedRandom(seed);
    auto list = Types::MakeWordList(List({u"一", u"二", u"三", u"四", u"五", u"六"}));
    c.ShuffleWords(list);
    std::vector<Text> words = Words(list);
    if (words != original) ++moved;
    std::sort(words.begin(), words.end());
    std::vector<Text> sorted = original;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(words, sorted) << "seed " << seed;
  }
  EXPECT_GE(moved, 4) << "a shuffle that leaves the list as it is passes no list on in another order";
}

}  // namespace
}  // namespace Jumbla
