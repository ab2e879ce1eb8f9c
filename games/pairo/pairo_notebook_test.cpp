// The matching game and the learner's notebook: a matched pair's idioms are met, a wrong pair's
// go to the review queue, a matched card's mark and the end panel's list open entry cards, and
// an open card holds the game's input and its clock.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/button.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_events.h"
#include "games/learner/learner.h"
#include "games/pairo/pairo_game_controller.h"
#include "games/pairo/pairo_test_support.h"

namespace Pairo {
namespace {
using testing::Lists;
using testing::MatchingGame;
using testing::NamedPicture;

// Near-synonym pairs from the shipped stages (the glossary knows them).
Lists Synonyms() {
  // Four pairs make up the first level here, which is why a single match leaves pairsLeft at 3 in
  // the tests below.
  return Lists{{{u"一心一意", u"全心全意"}, {u"興高采烈", u"歡天喜地"}, {u"人山人海", u"摩肩接踵"}, {u"輕而易舉", u"易如反掌"}},
               {}};
}
// Leaving the text list empty makes this a picture game. Each picture is named after its idiom,
// and its partner card reads that same name.
Lists Pictures() { return Lists{{}, {NamedPicture("雪中送炭"), NamedPicture("花好月圓"), NamedPicture("心心相印")}}; }

// The notebook is keyed by UTF-16 text while the tests write their faces in UTF-8, so each
// question is converted on the way in.
bool IsMet(MatchingGame& g, const std::string& text) { return Learner::IsMet(g.app.runtime(), engine::ToUtf16(text)); }
bool IsQueued(MatchingGame& g, const std::string& text) {
  return Learner::IsQueued(g.app.runtime(), engine::ToUtf16(text));
}
// An empty result is read by the tests as no entry card being open.
std::string OpenCard(MatchingGame& g) { return engine::ToUtf8(Learner::OpenEntryCardText(g.app.runtime())); }
// The face must belong to a card now on show, as the card found is used at once. Picture cards are
// addressed by "picture:" and the picture's name.
std::string MarkPath(MatchingGame& g, const std::string& face) { return g.Card(face)->Path() + "/EntryMark"; }

struct PickCase {
  const char* name;
  bool pictures;
  const char* first;   // the faces picked, in order
  const char* second;
  // Met idioms must also be off the queue, queued ones are checked for the queue alone, and
  // untouched ones only for not being met.
  std::vector<std::string> met, queued, untouched;
};
// gtest finds this overload through the argument's namespace and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class PairoNotebookPicks : public ::testing::TestWithParam<PickCase> {};

TEST_P(PairoNotebookPicks, MatchesAreMetAndWrongPairsQueued) {
  const PickCase& pc = GetParam();
  MatchingGame g(pc.pictures ? Pictures() : Synonyms(), [](PairoGameController& c) { c.time = 100; });
  ASSERT_TRUE(g.Pick(pc.first));
  ASSERT_TRUE(g.Pick(pc.second));
  // A right match has to do both: record the idiom as met and leave it out of the review queue.
  for (const std::string& text : pc.met) {
    EXPECT_TRUE(IsMet(g, text)) << text;
    EXPECT_FALSE(IsQueued(g, text)) << text;
  }
  for (const std::string& text : pc.queued) EXPECT_TRUE(IsQueued(g, text)) << text;
  for (const std::string& text : pc.untouched) EXPECT_FALSE(IsMet(g, text)) << text;
}

// A picture card counts as the idiom it is named after: picking the picture 花好月圓 and then the text
// 心心相印 queues both of those, and 雪中送炭 stays unmet. gtest appends the case name to the test's name,
// so names must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, PairoNotebookPicks,
    ::testing::Values(PickCase{"ATextPairMatched", false, "興高采烈", "歡天喜地", {"興高采烈", "歡天喜地"}, {}, {"一心一意"}},
                      PickCase{"ATextPairWrong", false, "一心一意", "歡天喜地", {}, {"一心一意", "歡天喜地"},
                               {"興高采烈", "全心全意"}},
                      PickCase{"APictureMatchedIsItsIdiom", true, "picture:雪中送炭", "雪中送炭", {"雪中送炭"}, {},
                               {"花好月圓"}},
                      PickCase{"APictureWrongQueuesBothIdioms", true, "picture:花好月圓", "心心相印", {},
                               {"花好月圓", "心心相印"}, {"雪中送炭"}},
                      PickCase{"TwoPicturesWrongQueueTheirIdioms", true, "picture:花好月圓", "picture:心心相印", {},
                               {"花好月圓", "心心相印"}, {"雪中送炭"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Each matched card's mark opens the card of its own idiom; a picture card's is the idiom it shows.
TEST(PairoNotebook, AMatchedCardsMarkOpensItsEntryCard) {
  // The first two cases match the same pair and differ only in the mark tapped, which shows that
  // each half opens its own idiom and not its partner's.
  struct Case {
    bool pictures;
    const char* first;
    const char* second;
    const char* tapped;
    const char* card;
  };
  for (const Case& c : {Case{false, "興高采烈", "歡天喜地", "歡天喜地", "歡天喜地"},
                        Case{false, "興高采烈", "歡天喜地", "興高采烈", "興高采烈"},
                        Case{true, "picture:雪中送炭", "雪中送炭", "picture:雪中送炭", "雪中送炭"}}) {
    SCOPED_TRACE(c.tapped);
    MatchingGame g(c.pictures ? Pictures() : Synonyms(), [](PairoGameController& pc) { pc.time = 100; });
    // The mark already exists as a child of the card at this point, but inactive.
    EXPECT_FALSE(g.Active(MarkPath(g, c.first))) << "no mark before the match";
    ASSERT_TRUE(g.Pick(c.first));
    ASSERT_TRUE(g.Pick(c.second));
    EXPECT_TRUE(g.Active(MarkPath(g, c.first)));
    EXPECT_TRUE(g.Active(MarkPath(g, c.second)));
    // Half a second outlasts the 0.45 s match clip, which leaves the card's own group at an alpha
    // of 0.35. The mark must still read 1 because its fader ignores the groups above it.
    g.app.RunFor(0.5f);
    EXPECT_EQ(engine::GroupFader::AlphaOf(*g.app.Find(MarkPath(g, c.first))), 1.f) << "the mark is not dimmed with its card";
    ASSERT_TRUE(g.app.Tap(MarkPath(g, c.tapped)));
    EXPECT_EQ(OpenCard(g), c.card);
  }
}

// A wrong pair shows no mark: only what was matched offers its entry.
TEST(PairoNotebook, AWrongPairShowsNoMark) {
  MatchingGame g(Synonyms(), [](PairoGameController& c) { c.time = 100; });
  // 一心一意 belongs with 全心全意, so the next pick completes a wrong pair out of two idioms that both
  // have entries.
  ASSERT_TRUE(g.Pick("一心一意"));
  ASSERT_TRUE(g.Pick("歡天喜地"));
  EXPECT_FALSE(g.Active(MarkPath(g, "一心一意")));
  EXPECT_FALSE(g.Active(MarkPath(g, "歡天喜地")));
}

TEST(PairoNotebook, WhileACardIsOpenTheGameTakesNoInputAndItsClockStands) {
  MatchingGame g(Synonyms(), [](PairoGameController& c) { c.time = 100; });
  ASSERT_TRUE(g.Pick("興高采烈"));
  ASSERT_TRUE(g.Pick("歡天喜地"));
  ASSERT_TRUE(g.app.Tap(MarkPath(g, "興高采烈")));
  ASSERT_FALSE(OpenCard(g).empty());
  // Read with the card already open, so any later difference is time that ran while it was open.
  const float left = g.c().timeLeft;
  // A pair tapped under the card counts for nothing, right or wrong.
  g.app.Tap(g.Card("一心一意")->Path());
  g.app.Tap(g.Card("全心全意")->Path());
  // 人山人海 belongs with 摩肩接踵, so these two taps make a wrong pair. Had they counted, 人山人海 would be
  // in the review queue below.
  g.app.Tap(g.Card("人山人海")->Path());
  g.app.Tap(g.Card("易如反掌")->Path());
  // 70 is the one match made before the card was opened; the right pair tapped underneath would
  // have raised it and brought pairsLeft down to 2.
  EXPECT_EQ(g.c().score, 70.f);
  EXPECT_EQ(g.c().pairsLeft, 3);
  EXPECT_FALSE(IsQueued(g, "人山人海"));
  // No half-made pick may be left behind, or the first pick after closing the card would be judged
  // as a second one.
  EXPECT_TRUE(g.c().firstOfPair);
  g.app.Tap("Canvas/ButtonPause");
  EXPECT_FALSE(g.c().isPaused);
  EXPECT_FALSE(g.Active("PauseCanvas"));
  g.app.RunFor(2);
  EXPECT_EQ(g.c().timeLeft, left) << "the clock stands while the card is open";

  // The back key closes the card and does not pause the game as well.
  g.app.Button("Cancel");
  // One key press could reach both the card and the game, so the pause state is looked at only
  // after the frames that handle it.
  g.app.Frames(2);
  EXPECT_EQ(OpenCard(g), "");
  EXPECT_FALSE(g.c().isPaused);
  EXPECT_FALSE(g.Active("PauseCanvas"));
  g.app.RunFor(0.5f);
  EXPECT_LT(g.c().timeLeft, left) << "the clock runs again";
  ASSERT_TRUE(g.Pick("人山人海"));
  ASSERT_TRUE(g.Pick("易如反掌"));
  EXPECT_TRUE(IsQueued(g, "人山人海")) << "picks count again";
}

TEST(PairoNotebook, TheEndPanelListsEveryMatchedIdiomOnceAndOpensItsCard) {
  // 一心一意 stands in both pairs, so four faces hold three different idioms. One pair per level with
  // no increase spreads the two pairs over two levels.
  MatchingGame g(Lists{{{u"一心一意", u"全心全意"}, {u"三心二意", u"一心一意"}}, {}}, [](PairoGameController& c) {
    c.time = 100;
    c.pairsCount = 1;
    c.pairsIncrease = 0;
  });
  EXPECT_EQ(g.MatchLevel(), 1);
  // The pause gives the next level time to be dealt; without it the second MatchLevel would find
  // no new pair to match.
  g.app.RunFor(0.6f);
  EXPECT_EQ(g.MatchLevel(), 1);
  g.app.RunFor(1.7f);
  ASSERT_TRUE(g.Active("VictoryCanvas"));
  ASSERT_TRUE(g.Active("VictoryCanvas/Entries"));
  std::vector<std::string> listed;
  engine::SceneObject* tapped = nullptr;
  for (auto& child : g.app.Find("VictoryCanvas/Entries/Scroll/Viewport/Content")->children()) {
    // Children that are inactive or on their way out are not buttons the player sees, so they are
    // left out of the list.
    if (!child->activeSelf() || child->IsDestroying()) continue;
    listed.push_back(child->FindChild("Text")->GetComponent<engine::Label>()->TextUtf8());
    if (listed.back() == "三心二意") tapped = child.get();
  }
  // The expected order is the pair list read from left to right, with the second 一心一意 dropped.
  EXPECT_EQ(listed, (std::vector<std::string>{"一心一意", "全心全意", "三心二意"}));
  ASSERT_TRUE(tapped);
  ASSERT_TRUE(g.app.Tap(tapped->Path()));
  EXPECT_EQ(OpenCard(g), "三心二意");
  g.app.Button("Cancel");
  g.app.Frame();
  EXPECT_TRUE(g.Active("VictoryCanvas")) << "the back key belongs to the card, not to the main menu";
}

// A long list scrolls to the button the keyboard moves onto, and with a drag.
TEST(PairoNotebook, TheListScrollsToTheSelectedButton) {
  std::vector<Types::PairTextText> pairs;
  const char16_t* idioms[][2] = {{u"一心一意", u"全心全意"}, {u"興高采烈", u"歡天喜地"}, {u"人山人海", u"摩肩接踵"},
                                 {u"輕而易舉", u"易如反掌"}, {u"聚精會神", u"全神貫注"}, {u"喜出望外", u"大喜過望"},
                                 {u"不計其數", u"數不勝數"}, {u"目瞪口呆", u"瞠目結舌"}};
  for (auto& p : idioms) pairs.push_back({p[0], p[1]});
  MatchingGame g(Lists{pairs, {}}, [](PairoGameController& c) {
    c.time = 100;
    // All eight pairs fall into one level, so one MatchLevel ends the game. Their idioms are all
    // different, which gives 8 x 2 = 16 buttons.
    c.pairsCount = 8;
  });
  EXPECT_EQ(g.MatchLevel(), 8);
  g.app.RunFor(1.8f);
  ASSERT_TRUE(g.Active("VictoryCanvas/Entries"));
  engine::SceneObject* content = g.app.Find("VictoryCanvas/Entries/Scroll/Viewport/Content");
  engine::SceneObject* viewport = g.app.Find("VictoryCanvas/Entries/Scroll/Viewport");
  std::vector<engine::SceneObject*> buttons;
  for (auto& child : content->children())
    if (child->activeSelf() && !child->IsDestroying()) buttons.push_back(child.get());
  ASSERT_EQ(buttons.size(), 16u);
  g.app.Frame();
  const engine::RectF view = viewport->rect().ScreenRect();
  // This is a copy of the rectangle, so it keeps the position from before the scroll.
  const engine::RectF last = buttons.back()->rect().ScreenRect();
  // Screen y grows upwards, so a button below the viewport has the smaller y. If the list fitted
  // without scrolling, the rest of the test would prove nothing.
  ASSERT_LT(last.y, view.y) << "the last button starts out of view";
  // Selecting the button directly has the same effect on the list as the keyboard moving onto it.
  g.app.runtime().uiEvents().SetSelected(buttons.back()->GetComponent<engine::Button>());
  g.app.Frame();
  g.app.Frame();
  const engine::RectF shown = buttons.back()->rect().ScreenRect();
  // Both edges must lie inside the viewport, with half a pixel allowed for rounding.
  EXPECT_GE(shown.y, view.y - 0.5f);
  EXPECT_LE(shown.yMax(), view.yMax() + 0.5f);

  // A finger drags the list back down from one of its buttons, and opens no card doing so.
  const float scrolled = content->rect().anchoredPosition.y;
  // Index 12 is the thirteenth of sixteen, near the end that the list has just been scrolled to.
  ASSERT_TRUE(g.app.Press(buttons[12]->Path()));
  ASSERT_TRUE(g.app.DragBy({0, -200}));
  ASSERT_TRUE(g.app.Release());
  g.app.Frames(30);
  // Only 50 of the 200 dragged are asked for, so the check does not hang on the exact distance the
  // list follows the finger.
  EXPECT_LT(content->rect().anchoredPosition.y, scrolled - 50);
  EXPECT_EQ(OpenCard(g), "");
}

TEST(PairoNotebook, AnIdiomWithoutAGlossaryEntryGetsNoMark) {
  MatchingGame g(2, [](PairoGameController& c) { c.time = 100; });
  // Guards the premise: if the glossary ever gained this text, the missing mark would no longer be
  // the right outcome.
  ASSERT_FALSE(Learner::HasEntry(g.app.runtime(), u"甲1"));
  ASSERT_TRUE(g.Pick("甲1"));
  ASSERT_TRUE(g.Pick("乙1"));
  // The match itself scores as usual; only the mark is withheld.
  EXPECT_EQ(g.c().score, 70.f);
  EXPECT_FALSE(g.Active(MarkPath(g, "甲1")));
  EXPECT_FALSE(g.Active(MarkPath(g, "乙1")));
}

// The comparisons are strict, so rectangles that merely touch do not overlap: if a ends at x 100
// and b starts at 100, then b.x < a.xMax() is false.
bool Overlap(const engine::RectF& a, const engine::RectF& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The mark stays inside its card and clear of the face the card shows.
TEST(PairoNotebookLayout, TheMarkSitsInsideItsCardBesideTheFace) {
  // One face has nine characters, spaces included, and the other four, so both a long and a short
  // text have to leave room for the mark.
  MatchingGame g(Lists{{{u"行百里者 半 九十", u"全心全意"}}, {}}, [](PairoGameController& c) { c.time = 100; });
  ASSERT_TRUE(g.Pick("行百里者 半 九十"));
  ASSERT_TRUE(g.Pick("全心全意"));
  g.app.Frame();
  for (const char* face : {"行百里者 半 九十", "全心全意"}) {
    engine::SceneObject* card = g.Card(face);
    const engine::RectF box = card->rect().ScreenRect();
    const engine::RectF mark = card->FindChild("EntryMark")->rect().ScreenRect();
    EXPECT_TRUE(mark.x >= box.x && mark.xMax() <= box.xMax() && mark.y >= box.y && mark.yMax() <= box.yMax()) << face;
    // The whole text box is compared, not just the glyphs, so a short face in a box reaching under
    // the mark would fail too.
    EXPECT_FALSE(Overlap(mark, card->FindChild("Text")->rect().ScreenRect())) << face;
  }
}

}  // namespace
}  // namespace Pairo
