/*
 * Drives the glossary screen through a LearnerApp: marks entries as met, opens the scene, sends
 * typing, keys and taps, then reads back labels, the selection and the screen's own query, filter
 * and results. Shown reads the results the screen holds, while RowTitles and RowPath read the
 * pooled row objects, so the search and its display can be checked apart. Each test builds its own
 * app, and the tests over typed queries and ways back build one per case, so no query, selection
 * or caller carries over.
 */
#include "games/learner/scenes/glossary_scene.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/ui/scroll_view.h"
#include "games/learner/scenes/scenes_test_support.h"

namespace Learner::Scenes {
namespace {

using Learner::testing::LearnerApp;

// Ends in a slash so that a row's path is this plus "Row" and its number in the pool.
constexpr const char* kList = "Canvas/SafeArea/List/Content/";

// Looked up anew at each call, so no pointer is carried over a scene change. Callers open the
// glossary scene first, as the result is used without a null check.
GlossaryScreen* Screen(LearnerApp& m) { return m.rt().FindComponent<GlossaryScreen>(); }

// The keys the list shows, in order.
std::vector<std::string> Shown(LearnerApp& m) {
  // Taken from the results and not from the rows, so entries without a row object of their own are
  // counted too.
  std::vector<std::string> out;
  for (const SceneData::Entry* e : Screen(m)->results()) out.push_back(engine::ToUtf8(e->key));
  return out;
}

// The title of each active row, top to bottom.
std::vector<std::string> RowTitles(LearnerApp& m) {
  // The result index is kept beside the title because a row's number in the pool says nothing of
  // its place in the list.
  std::vector<std::pair<int, std::string>> rows;
  for (int i = 0; i < 12; ++i) {
    const std::string path = std::string(kList) + "Row" + std::to_string(i);
    // Inactive rows must be passed over here: the next line dereferences both lookups.
    if (m.app.ActiveInHierarchy(path) != true) continue;
    rows.emplace_back(m.app.Find(path)->GetComponent<GlossaryRow>()->index, *m.app.LabelText(path + "/Title"));
  }
  // Pairs compare by their first member, so this orders by result index: a Row0 showing result 12
  // comes after a Row1 showing result 1.
  std::sort(rows.begin(), rows.end());
  std::vector<std::string> out;
  for (auto& r : rows) out.push_back(r.second);
  return out;
}

// The pooled row object showing result `index`; empty when none does.
std::string RowPath(LearnerApp& m, int index) {
  // Searches by the index the row component holds. With no match the caller gets an empty path,
  // and a label lookup built on it then fails its check.
  for (int i = 0; i < 12; ++i) {
    const std::string path = std::string(kList) + "Row" + std::to_string(i);
    if (m.app.ActiveInHierarchy(path) == true && m.app.Find(path)->GetComponent<GlossaryRow>()->index == index) return path;
  }
  return {};
}

// Writes the met marks straight into the notebook without playing a game, so it works before the
// scene is opened as well as while it is open.
void Meet(LearnerApp& m, std::initializer_list<const char16_t*> texts) {
  for (const char16_t* t : texts) NoteMet(m.rt(), t, Game::Crossword);
}

TEST(GlossaryScene, NothingMetShowsTheCountAndAHintButNoEntry) {
  LearnerApp m;
  m.Open(kGlossaryScene);
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Title"), "成語辭典");
  // The second number is the size of the fixture's glossary, so adding an entry there changes this
  // text and the other counts out of 13.
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Count"), "已收集 0 / 13");
  EXPECT_EQ(m.app.ActiveInHierarchy("Canvas/SafeArea/List/Empty"), true);
  EXPECT_TRUE(RowTitles(m).empty());
}

TEST(GlossaryScene, ListsOnlyMetEntriesWithTheirReadings) {
  LearnerApp m;
  // The saying has a space here and its key has none; it must still count as that one entry.
  Meet(m, {u"雪中送炭", u"竹籃打水 一場空", u"一馬當先"});  // as a game writes the saying
  m.Open(kGlossaryScene);
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Count"), "已收集 3 / 13");
  // Rows show the display form, with —— between the halves of the saying, where Shown would give
  // the plain key.
  EXPECT_EQ(RowTitles(m), (std::vector<std::string>{"一馬當先", "雪中送炭", "竹籃打水——一場空"}));
  // Pinyin with tone marks, a full-width space, then the zhuyin. The row is found by result index,
  // as any pooled object may be showing it.
  EXPECT_EQ(m.app.LabelText(RowPath(m, 0) + "/Reading"), "yī mǎ dāng xiān　ㄧ ㄇㄚˇ ㄉㄤ ㄒㄧㄢ");
  EXPECT_EQ(m.app.ActiveInHierarchy("Canvas/SafeArea/List/Empty"), false);
}

TEST(GlossaryScene, SearchesByCharactersTonelessPinyinAndZhuyinButNeverRevealsUnmetEntries) {
  struct Case {
    const char* typed;
    std::vector<std::string> shown;
  };
  // Pinyin matches run together, with a space and in capitals, zhuyin with or without its tone
  // mark, and a character anywhere in the key: 一 is found in the middle of 竹籃打水一場空 too. The last
  // two would match 錦上添花, which must stay hidden until met.
  const Case cases[] = {
      {"送炭", {"雪中送炭"}},
      {"yima", {"一馬當先"}},
      {"xue zhong", {"雪中送炭"}},
      {"YIXIN", {"一心一意"}},
      {"ㄒㄩㄝ", {"雪中送炭"}},
      {"ㄒㄩㄝˇㄓㄨㄥ", {"雪中送炭"}},
      {"一", {"一心一意", "一馬當先", "竹籃打水一場空"}},
      {"添花", {}},  // 錦上添花 is not met
      {"jin", {}},
  };
  for (const Case& c : cases) {
    // A new app for each case, so the typed text starts from an empty query.
    LearnerApp m;
    Meet(m, {u"雪中送炭", u"竹籃打水一場空", u"一馬當先", u"一心一意"});
    m.Open(kGlossaryScene);
    m.app.Type(c.typed);
    m.app.Frame();
    // Both sides are sorted because the ranking of matches is not what is checked here.
    auto shown = Shown(m);
    std::sort(shown.begin(), shown.end());
    auto want = c.shown;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(shown, want) << c.typed;
    // The box draws a ｜ after the typed text, so the label is the query plus that mark.
    EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Search/Text"), std::string(c.typed) + "｜") << c.typed;
  }
}

// What the screen keeps of the notebook between searches follows it: an entry met while the
// screen is open (a card's game, a test) is found by the next search and counted.
TEST(GlossaryScene, AnEntryMetWhileTheScreenIsOpenIsFoundByTheNextSearch) {
  LearnerApp m;
  Meet(m, {u"雪中送炭", u"一馬當先"});
  m.Open(kGlossaryScene);
  m.app.Type("yi");
  m.app.Frame();
  EXPECT_EQ(Shown(m), (std::vector<std::string>{"一馬當先"}));
  Meet(m, {u"一心一意"});
  // The query is now "yix", which fits yi xin but not yi ma. The entry met a moment ago must be
  // the one found.
  m.app.Type("x");
  m.app.Frame();
  EXPECT_EQ(Shown(m), (std::vector<std::string>{"一心一意"}));
  // Back to "yi", which is wider than "yix": the search has to bring 一馬當先 back, not just narrow
  // the last results.
  m.app.Key(engine::Key::Backspace);
  m.app.Frame();
  auto shown = Shown(m);
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"一心一意", "一馬當先"}));
  // Three are met but 雪中送炭 does not match, so the count of finds differs from the count of met
  // entries.
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Count"), "已收集 3 / 13　找到 2 條");
}

TEST(GlossaryScene, BackspaceAndTheClearButtonTakeTheQueryBack) {
  LearnerApp m;
  Meet(m, {u"雪中送炭", u"一馬當先"});
  m.Open(kGlossaryScene);
  m.app.Type("yima");
  EXPECT_EQ(Shown(m).size(), 1u);
  m.Key(engine::Key::Backspace);
  EXPECT_EQ(engine::ToUtf8(Screen(m)->query()), "yim");
  // A pasted flood stops at a sensible length.
  m.app.Type(std::string(200, 'a'));
  // "yim" is already there, which leaves room for 37 of the 200 letters.
  EXPECT_EQ(Screen(m)->query().size(), 40u);
  ASSERT_TRUE(m.app.Tap("Canvas/SafeArea/ButtonClear"));
  m.app.Frame();
  EXPECT_TRUE(Screen(m)->query().empty());
  EXPECT_EQ(Shown(m).size(), 2u);
}

TEST(GlossaryScene, KindFiltersNarrowTheListAndMarkTheChosenOne) {
  LearnerApp m;
  // One entry of each kind, so filters 1 to 4 have exactly one result each.
  Meet(m, {u"雪中送炭", u"竹籃打水一場空", u"三個臭皮匠勝過一個諸葛亮", u"銀行"});
  m.Open(kGlossaryScene);
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Filters/Filter0/Label"), "● 全部");
  // Filter 0 comes last, which also checks that the whole list returns after a narrow one. Its
  // empty list is a placeholder: the loop compares only the count for it.
  const std::pair<int, std::vector<std::string>> cases[] = {
      {1, {"雪中送炭"}}, {2, {"竹籃打水一場空"}}, {3, {"三個臭皮匠勝過一個諸葛亮"}}, {4, {"銀行"}}, {0, {}}};
  for (const auto& [filter, want] : cases) {
    ASSERT_TRUE(m.app.Tap("Canvas/SafeArea/Filters/Filter" + std::to_string(filter)));
    m.app.Frame();
    if (filter != 0) EXPECT_EQ(Shown(m), want) << filter;
    else EXPECT_EQ(Shown(m).size(), 4u);
    EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Filters/Filter" + std::to_string(filter) + "/Label"),
              "● " + engine::ToUtf8(kKindFilters[filter]));
    // The neighbouring filter must be without the mark; the remainder takes filter 4 on to filter
    // 0.
    EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Filters/Filter" + std::to_string((filter + 1) % 5) + "/Label"),
              engine::ToUtf8(kKindFilters[(filter + 1) % 5]));
  }
}

TEST(GlossaryScene, TappingARowOpensItsEntryCard) {
  LearnerApp m;
  Meet(m, {u"雪中送炭", u"竹籃打水一場空"});
  m.Open(kGlossaryScene);
  ASSERT_EQ(RowTitles(m).size(), 2u);
  // Row objects are pooled: find the one showing the saying.
  std::string path;
  for (int i = 0; i < 12; ++i) {
    const std::string p = std::string(kList) + "Row" + std::to_string(i);
    // The title is the display form with ——, while the card below is checked by the key.
    if (m.app.ActiveInHierarchy(p) == true && m.app.LabelText(p + "/Title") == "竹籃打水——一場空") path = p;
  }
  // Stops here when no row shows the saying, so that Tap is not sent an empty path.
  ASSERT_FALSE(path.empty());
  ASSERT_TRUE(m.app.Tap(path));
  m.app.Frame();
  EXPECT_EQ(engine::ToUtf8(OpenEntryCardText(m.rt())), "竹籃打水一場空");
}

TEST(GlossaryScene, BackReturnsToTheSceneItWasOpenedFrom) {
  enum class How { Button, Escape, GamepadB };
  struct Case {
    const char* from;  // empty: the program started on the glossary
    How how;
    const char* want;
  };
  // The last case has no caller, and going back then leads to Tebo_StartMenu.
  const Case cases[] = {{"Main", How::Button, "Main"},
                        {"Tebo_StartMenu", How::Button, "Tebo_StartMenu"},
                        {"Main", How::Escape, "Main"},
                        {"Main", How::GamepadB, "Main"},
                        {"", How::Button, "Tebo_StartMenu"}};
  for (const Case& c : cases) {
    LearnerApp m;
    if (*c.from) m.Open(c.from);
    m.Open(kGlossaryScene);
    // Going on to the review and back to the glossary keeps the first caller.
    if (*c.from) {
      // The second opening of the glossary comes from the review, yet going back must lead to the
      // scene before both, not to the review.
      m.Open(kReviewScene);
      m.Open(kGlossaryScene);
    }
    switch (c.how) {
      case How::Button: ASSERT_TRUE(m.app.Tap("Canvas/SafeArea/ButtonBack")); break;
      case How::Escape: m.Key(engine::Key::Escape); break;
      case How::GamepadB: m.app.Button("Cancel"); break;
    }
    m.app.Frame();
    EXPECT_EQ(m.rt().activeSceneName(), c.want) << c.from << " " << static_cast<int>(c.how);
  }
}

TEST(GlossaryScene, EscapeClosesAnOpenCardFirstAndThenLeaves) {
  LearnerApp m;
  m.Open("Main");
  Meet(m, {u"雪中送炭"});
  m.Open(kGlossaryScene);
  m.Key(engine::Key::Return);  // from the search box to the first row
  m.Key(engine::Key::Return);  // opens its card
  EXPECT_EQ(OpenEntryCardText(m.rt()), u"雪中送炭");
  m.Key(engine::Key::Escape);
  m.app.Frame();
  // One Escape closes the card and nothing more: the scene must still be the glossary on the next
  // line.
  EXPECT_TRUE(OpenEntryCardText(m.rt()).empty());
  EXPECT_EQ(m.rt().activeSceneName(), kGlossaryScene);
  // The selection is back on the row, and typing still searches.
  ASSERT_NE(m.Selected(), nullptr);
  EXPECT_NE(m.Selected()->object().GetComponent<GlossaryRow>(), nullptr);
  m.app.Type("xue");
  EXPECT_EQ(engine::ToUtf8(Screen(m)->query()), "xue");
  // With no card open Escape leaves at once, even though the query still holds "xue".
  m.Key(engine::Key::Escape);
  m.app.Frame();
  EXPECT_EQ(m.rt().activeSceneName(), "Main");
}

TEST(GlossaryScene, TheArrowsReachTheFiltersAndTheBackButton) {
  LearnerApp m;
  m.Open("Main");
  Meet(m, {u"雪中送炭", u"竹籃打水一場空", u"銀行"});
  m.Open(kGlossaryScene);
  // Gives a word for an empty selection, so a failed check prints it and does not dereference
  // null.
  auto selectedName = [&] { return m.Selected() ? m.Selected()->object().name() : std::string("nothing"); };
  m.Key(engine::Key::Down);
  // rfind from position 0 finds the text only at the very start, so this asks whether the name
  // begins with "Filter".
  ASSERT_EQ(selectedName().rfind("Filter", 0), 0u) << selectedName();
  // To the 歇後語 filter, wherever the arrow landed in the row.
  for (int i = 0; i < 4; ++i) m.Key(engine::Key::Left);
  // Four presses are enough from any of the five filters, and further ones at the left end must
  // stay there.
  EXPECT_EQ(selectedName(), "Filter0");
  m.Key(engine::Key::Right);
  m.Key(engine::Key::Right);
  m.Key(engine::Key::Return);
  EXPECT_EQ(Screen(m)->filter(), 2);
  EXPECT_EQ(Shown(m), std::vector<std::string>{"竹籃打水一場空"});
  m.Key(engine::Key::Down);
  ASSERT_NE(m.Selected(), nullptr);
  ASSERT_NE(m.Selected()->object().GetComponent<GlossaryRow>(), nullptr);
  m.Key(engine::Key::Return);
  EXPECT_EQ(OpenEntryCardText(m.rt()), u"竹籃打水一場空");
  m.Key(engine::Key::Escape);
  m.app.Frame();
  // Up from the list, the filters, the search box, 返回.
  for (int i = 0; i < 3; ++i) m.Key(engine::Key::Up);
  EXPECT_EQ(selectedName(), "ButtonBack");
  m.Key(engine::Key::Return);
  m.app.Frame();
  EXPECT_EQ(m.rt().activeSceneName(), "Main");
}

// A glossary of `count` idioms, every one met, in a content folder of its own.
struct LargeGlossary {
  // The test declares the glossary before the app, so the folder object is destroyed after the app
  // that reads from it.
  engine::testing::TempDataDir dir;
  explicit LargeGlossary(int count) {
    // The folder has to exist first, as opening an ofstream does not create one.
    std::filesystem::create_directories(dir.path() / "glossary");
    // Closed when the constructor returns, so the whole file is written before an app loads it.
    std::ofstream out(dir.path() / "glossary" / "glossary.tsv");
    for (int i = 0; i < count; ++i) {
      // Four distinct Han characters per entry.
      std::u16string key;
      // Entry 0 takes 0x4E00 to 0x4E03, entry 1 the next four, and so on, so no two entries share
      // a character. With 2000 entries the last unit is 0x6D3F, still a Han character.
      for (int k = 0; k < 4; ++k) key.push_back(static_cast<char16_t>(0x4E00 + i * 4 + k));
      const std::string k8 = engine::ToUtf8(key);
      out << k8 << '\t' << k8 << "\t成語\tyi1 yi1 yi1 yi1\tㄧ ㄧ ㄧ ㄧ\t第" << i << "條的解釋。\t例句。\tcrossword\n";
    }
  }
};

TEST(GlossaryScene, TheKeysWalkALongListThroughItsPooledRows) {
  LargeGlossary glossary(2000);
  LearnerApp m(Learner::testing::FixtureContent(glossary.dir.path()));
  for (const auto* e : SceneData::Entries(m.rt())) NoteMet(m.rt(), e->key, Game::Scramble);
  m.Open(kGlossaryScene);
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Count"), "已收集 2000 / 2000");
  ASSERT_EQ(Screen(m)->results().size(), 2000u);
  // The search box has the selection; Return goes on to the first row, Down walks the rows.
  ASSERT_NE(m.Selected(), nullptr);
  EXPECT_EQ(m.Selected()->object().name(), "Search");
  m.Key(engine::Key::Return);
  // Return lands on row 0, so 30 presses reach row 30, well past the pool of 12: the row objects
  // have to be reused on the way.
  for (int i = 0; i < 30; ++i) m.Key(engine::Key::Down);
  auto* row = m.Selected() ? m.Selected()->object().GetComponent<GlossaryRow>() : nullptr;
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->index, 30);
  // The selected row is inside the list's view.
  const engine::RectF view = m.app.Find("Canvas/SafeArea/List")->rect().ScreenRect();
  const engine::RectF r = row->rect().ScreenRect();
  // Half a unit of slack allows for rounding in the scroll position.
  EXPECT_GE(r.y, view.y - 0.5f);
  EXPECT_LE(r.yMax(), view.yMax() + 0.5f);
  m.Key(engine::Key::Return);
  // Everything is met and the query is empty, so the list follows the glossary's order and row 30
  // is entry 30.
  EXPECT_EQ(OpenEntryCardText(m.rt()), SceneData::Entries(m.rt())[30]->key);
  // Never more objects than the pool.
  int active = 0;
  for (auto& child : m.app.Find("Canvas/SafeArea/List/Content")->children()) active += child->activeSelf() ? 1 : 0;
  EXPECT_LE(active, 12);
}

TEST(GlossaryScene, AMissingGlossaryIsAnEmptyOne) {
  // A content folder with no glossary file in it; opening, counting and searching must all still
  // work.
  engine::testing::TempDataDir empty;
  LearnerApp m(Learner::testing::FixtureContent(empty.path()));
  m.Open(kGlossaryScene);
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Count"), "已收集 0 / 0");
  m.app.Type("yima");
  m.app.Frame();
  EXPECT_TRUE(Shown(m).empty());
}

}  // namespace
}  // namespace Learner::Scenes
