/*
 * Drives the notebook through a LearnerRun, whose clock the tests move by hand, and checks the
 * review queue, the met marks and the saved file. NoteMistake and NoteMet put entries in,
 * AnswerRight and AnswerWrong move queued ones between boxes, and Item, DueItems and
 * DueReviewCount read the outcome. The tests of saving work in a temporary directory and close a
 * run before they compare the file's contents, since a run can still write as it ends.
 */
#include "games/learner/notebook.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/save_status.h"
#include "engine/testing/temp_data_dir.h"
#include "games/learner/learner.h"
#include "games/learner/learner_test_support.h"

namespace Learner {
namespace {
using testing::kDayMs;
using testing::kStartMs;
using testing::LearnerRun;
namespace fs = std::filesystem;

using engine::testing::FileText;
// The temporary stream closes at the end of the statement, so a run started next finds the whole
// text. Binary mode keeps the bytes as given for later comparison.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(Notebook, EveryMistakeKindQueuesTheEntryDueNow) {
  const Mistake kinds[] = {Mistake::RevealedByShowIncorrect, Mistake::WrongCharacter, Mistake::ClockRanOut,
                           Mistake::BoughtHint, Mistake::WrongPair, Mistake::NeededHint};
  // The clock stands still through all six kinds, so each pass must leave the item in the first
  // box and due at that same moment.
  LearnerRun run;
  for (Mistake kind : kinds) {
    SCOPED_TRACE(MistakeName(kind));
    NoteMistake(run.runtime(), u"雪中送炭", Game::Matching, kind);
    const ReviewItem* item = Notebook::Of(run.runtime()).Item(u"雪中送炭");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->mistakes.count(kind));
    EXPECT_EQ(item->box, kFirstBox);
    EXPECT_EQ(item->dueMs, run.now);
  }
  EXPECT_EQ(Notebook::Of(run.runtime()).Item(u"雪中送炭")->mistakes.size(), std::size(kinds));
  EXPECT_TRUE(IsQueued(run.runtime(), u"雪中送炭"));
  EXPECT_TRUE(IsMet(run.runtime(), u"雪中送炭"));
  // Six mistakes on one entry still make one review, because the queue holds an entry once.
  EXPECT_EQ(DueReviewCount(run.runtime()), 1);
  // Texts are passed as the game's content writes them: spaces are not part of the key.
  NoteMistake(run.runtime(), u"竹籃 打水 一場空", Game::Scramble, Mistake::ClockRanOut);
  EXPECT_TRUE(IsQueued(run.runtime(), u"竹籃打水一場空"));
  EXPECT_EQ(DueReviewCount(run.runtime()), 2);
}

TEST(Notebook, MetMarksAreKeptApartFromTheQueue) {
  LearnerRun run;
  EXPECT_FALSE(IsMet(run.runtime(), u"一馬當先"));
  NoteMet(run.runtime(), u"一馬當先", Game::Crossword);
  EXPECT_TRUE(IsMet(run.runtime(), u"一馬當先"));
  EXPECT_FALSE(IsQueued(run.runtime(), u"一馬當先"));
  EXPECT_EQ(DueReviewCount(run.runtime()), 0);
}

TEST(Notebook, AnUnknownTextIsLoggedOnceAndIgnored) {
  LearnerRun run;
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    NoteMet(run.runtime(), u"不在辭典裡", Game::Crossword);
    NoteMistake(run.runtime(), u"不在辭典裡", Game::Crossword, Mistake::WrongCharacter);
    EXPECT_FALSE(HasEntry(run.runtime(), u"不在辭典裡"));
    EXPECT_FALSE(IsMet(run.runtime(), u"不在辭典裡"));
    EXPECT_FALSE(IsQueued(run.runtime(), u"不在辭典裡"));
  }
  EXPECT_EQ(log.Count("no entry for \"不在辭典裡\""), 1);
  EXPECT_TRUE(Notebook::Of(run.runtime()).items().empty());
  EXPECT_TRUE(Notebook::Of(run.runtime()).metKeys().empty());
}

TEST(Notebook, ARightAnswerMovesTheItemUpABoxAndLater) {
  LearnerRun run;
  Notebook& book = Notebook::Of(run.runtime());
  NoteMistake(run.runtime(), u"一馬當先", Game::Crossword, Mistake::WrongCharacter);
  // The expected box after each right answer, and the days until the item is due again. The item
  // starts in box 1, so the first answer gives box 2 and one day; the repeated last row shows that
  // box 6 is the top and keeps its 30 days.
  const struct {
    int box;
    int64_t waitDays;
  } steps[] = {{2, 1}, {3, 3}, {4, 7}, {5, 14}, {6, 30}, {6, 30}};
  for (auto [box, waitDays] : steps) {
    SCOPED_TRACE(box);
    ASSERT_EQ(DueReviewCount(run.runtime()), 1);
    ASSERT_TRUE(book.AnswerRight(u"一馬當先"));
    EXPECT_EQ(book.Item(u"一馬當先")->box, box);
    EXPECT_EQ(DueReviewCount(run.runtime()), 0);
    // One millisecond short of the wait the item is not due yet; the next millisecond makes it
    // due, which the check at the top of the next pass confirms. So the due time itself counts as
    // due.
    run.now += waitDays * kDayMs - 1;
    EXPECT_EQ(DueReviewCount(run.runtime()), 0);
    run.now += 1;
  }
  EXPECT_EQ(book.Item(u"一馬當先")->right, 6);
  EXPECT_EQ(DueReviewItems(run.runtime()).size(), 1u);
}

TEST(Notebook, AWrongAnswerOrANewMistakeSendsTheItemBackToBoxOneDueNow) {
  LearnerRun run;
  Notebook& book = Notebook::Of(run.runtime());
  NoteMistake(run.runtime(), u"馬到成功", Game::Crossword, Mistake::WrongCharacter);
  book.AnswerRight(u"馬到成功");
  run.now += kDayMs;
  book.AnswerRight(u"馬到成功");
  ASSERT_EQ(book.Item(u"馬到成功")->box, 3);
  // Box 3 waits three days, so after five the item is two days overdue. That lets the check on
  // dueMs below tell a reset to now from a due time left alone.
  run.now += 5 * kDayMs;
  EXPECT_TRUE(book.AnswerWrong(u"馬到成功"));
  EXPECT_EQ(book.Item(u"馬到成功")->box, kFirstBox);
  EXPECT_EQ(book.Item(u"馬到成功")->dueMs, run.now);
  EXPECT_EQ(book.Item(u"馬到成功")->wrong, 1);
  EXPECT_EQ(DueReviewCount(run.runtime()), 1);

  // Back in box 2 the item waits a day. The clock does not move before the new mistake, so only
  // the mistake can have made it due again.
  book.AnswerRight(u"馬到成功");
  EXPECT_EQ(DueReviewCount(run.runtime()), 0);
  NoteMistake(run.runtime(), u"馬到成功", Game::Crossword, Mistake::RevealedByShowIncorrect);
  EXPECT_EQ(book.Item(u"馬到成功")->box, kFirstBox);
  EXPECT_EQ(DueReviewCount(run.runtime()), 1);
  EXPECT_FALSE(book.AnswerRight(u"一馬當先"));  // not queued
}

TEST(Notebook, DueItemsComeLongestWaitingFirst) {
  LearnerRun run;
  NoteMistake(run.runtime(), u"銀行", Game::WordGrid, Mistake::NeededHint);
  run.now += 1000;
  NoteMistake(run.runtime(), u"一馬當先", Game::Crossword, Mistake::WrongCharacter);
  run.now += 1000;
  NoteMistake(run.runtime(), u"東西", Game::WordGrid, Mistake::NeededHint);
  std::vector<engine::Text> keys;
  for (const ReviewItem* item : Notebook::Of(run.runtime()).DueItems(run.now)) keys.push_back(item->key);
  EXPECT_EQ(keys, (std::vector<engine::Text>{u"銀行", u"一馬當先", u"東西"}));
  // The three items fall due at 0, 1000 and 2000 ms after the start and now is 2000, so asking for
  // 500 ms finds just the first.
  EXPECT_EQ(Notebook::Of(run.runtime()).DueItems(run.now - 1500).size(), 1u);
}

TEST(Notebook, ARestartKeepsMetMarksAndTheQueue) {
  engine::testing::TempDataDir data;
  int64_t now = kStartMs;
  {
    LearnerRun run(data.path(), &now);
    NoteMet(run.runtime(), u"一馬當先", Game::Crossword);
    NoteMistake(run.runtime(), u"雪中送炭", Game::Matching, Mistake::WrongPair);
    NoteMistake(run.runtime(), u"竹籃打水一場空", Game::Scramble, Mistake::BoughtHint);
    Notebook::Of(run.runtime()).AnswerRight(u"竹籃打水一場空");
    run.app->Frame();
    EXPECT_TRUE(fs::exists(data.path() / kNotebookFileName));
    // A change after the last frame is written when the run ends.
    NoteMistake(run.runtime(), u"銀行", Game::WordGrid, Mistake::NeededHint);
  }
  // A day later the item in box 2 has just come due, which brings the count at the end to three
  // with the two that were due from the start.
  now += kDayMs;
  LearnerRun run(data.path(), &now);
  EXPECT_TRUE(IsMet(run.runtime(), u"一馬當先"));
  EXPECT_FALSE(IsQueued(run.runtime(), u"一馬當先"));
  EXPECT_TRUE(IsQueued(run.runtime(), u"銀行"));
  const ReviewItem* pair = Notebook::Of(run.runtime()).Item(u"雪中送炭");
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->mistakes, std::set<Mistake>{Mistake::WrongPair});
  EXPECT_EQ(pair->dueMs, kStartMs);
  const ReviewItem* saying = Notebook::Of(run.runtime()).Item(u"竹籃打水一場空");
  ASSERT_NE(saying, nullptr);
  EXPECT_EQ(saying->box, 2);
  EXPECT_EQ(saying->dueMs, kStartMs + kDayMs);
  EXPECT_EQ(saying->right, 1);
  EXPECT_EQ(DueReviewCount(run.runtime()), 3);
}

TEST(Notebook, ADamagedFileIsKeptAsideAndPlayGoesOn) {
  engine::testing::TempDataDir data;
  const fs::path file = data.path() / kNotebookFileName;
  // The text stops inside the array, so it does not parse, and the met mark that could still be
  // read from it is not rescued.
  WriteFile(file, "{\"met\": [\"一馬當先\"");
  {
    engine::LogCapture log;
    LearnerRun run(data.path());
    EXPECT_FALSE(IsMet(run.runtime(), u"一馬當先"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "starting afresh"));
    NoteMet(run.runtime(), u"雪中送炭", Game::Matching);
    run.app->Frame();
    // Once the bad file has been set aside, saving works as usual; an unreadable file, tested
    // below, blocks it instead.
    EXPECT_FALSE(run.runtime().State<engine::SaveStatus>().cannotSave());
  }
  EXPECT_EQ(FileText(data.path() / "learner.json.damaged-1"), "{\"met\": [\"一馬當先\"");
  LearnerRun run(data.path());
  EXPECT_TRUE(IsMet(run.runtime(), u"雪中送炭"));
}

TEST(Notebook, AnUnreadableFileIsNeverOverwritten) {
  engine::testing::TempDataDir data;
  const fs::path file = data.path() / kNotebookFileName;
  const std::string kept = "{\"met\":[\"一馬當先\"],\"queue\":[]}";
  WriteFile(file, kept);
  // The fault is set before the run exists, so the first load already meets it, and it touches the
  // notebook's file alone.
  engine::SetReadFaultForTesting([](const fs::path& p) { return p.filename() == kNotebookFileName ? EACCES : 0; });
  {
    LearnerRun run(data.path());
    NoteMistake(run.runtime(), u"雪中送炭", Game::Matching, Mistake::WrongPair);
    EXPECT_TRUE(IsQueued(run.runtime(), u"雪中送炭"));  // play goes on in memory
    run.app->Frame();
    EXPECT_TRUE(Notebook::Of(run.runtime()).saveBlocked());
    EXPECT_TRUE(run.runtime().State<engine::SaveStatus>().cannotSave());
  }
  // Cleared after the run has ended, so the run's closing save is tested under the fault too.
  engine::SetReadFaultForTesting({});
  EXPECT_EQ(FileText(file), kept);
  EXPECT_FALSE(fs::exists(data.path() / "learner.json.damaged-1"));
}

TEST(Notebook, ValuesOutOfRangeAreMendedOnLoad) {
  engine::testing::TempDataDir data;
  const fs::path file = data.path() / kNotebookFileName;
  // Valid JSON with bad values: wrong types, an unknown mistake kind, numbers out of range and an
  // empty key. The last item is sound and must come through unchanged.
  const std::string original =
      "{\"met\":[\"一馬當先\",7],\"queue\":["
      "{\"key\":\"雪中送炭\",\"mistakes\":[\"WrongPair\",\"Sneezed\"],\"box\":9,\"due\":-5,\"right\":-1,\"wrong\":2},"
      "{\"key\":\"馬到成功\",\"mistakes\":[\"WrongCharacter\"],\"box\":4,\"due\":1e300,\"right\":3,\"wrong\":\"x\"},"
      "{\"key\":\"\",\"box\":1,\"due\":0},"
      "{\"key\":\"銀行\",\"mistakes\":[\"NeededHint\"],\"box\":2,\"due\":1800000000000,\"right\":1,\"wrong\":0}]}";
  WriteFile(file, original);
  {
    LearnerRun run(data.path());
    Notebook& book = Notebook::Of(run.runtime());
    EXPECT_EQ(book.metKeys().size(), 4u);  // 一馬當先 and the three queued entries
    const ReviewItem* pair = book.Item(u"雪中送炭");
    ASSERT_NE(pair, nullptr);
    // Box 9 falls back to the first box and is not clamped to 6; the due time of -5 becomes now
    // and the count of -1 becomes 0, while the good count of 2 stays.
    EXPECT_EQ(pair->box, kFirstBox);
    EXPECT_EQ(pair->dueMs, run.now);
    EXPECT_EQ(pair->right, 0);
    EXPECT_EQ(pair->wrong, 2);
    EXPECT_EQ(pair->mistakes, std::set<Mistake>{Mistake::WrongPair});
    const ReviewItem* luck = book.Item(u"馬到成功");
    ASSERT_NE(luck, nullptr);
    EXPECT_EQ(luck->box, 4);
    EXPECT_EQ(luck->dueMs, run.now);
    EXPECT_EQ(luck->wrong, 0);
    const ReviewItem* bank = book.Item(u"銀行");
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->dueMs, 1'800'000'000'000LL);
    EXPECT_EQ(bank->box, 2);
    run.app->Frame();
  }
  // Mending drops values, so the text as it was is kept aside, just as for a file that does not
  // parse.
  EXPECT_EQ(FileText(data.path() / "learner.json.damaged-1"), original);
  std::optional<engine::json::Value> saved = engine::json::TryParse(FileText(file));
  ASSERT_TRUE(saved && saved->IsObject());
  EXPECT_EQ((*saved)["queue"].Size(), 3u);
}

TEST(Notebook, ACleanFileIsNotRewrittenWithoutAChange) {
  engine::testing::TempDataDir data;
  const fs::path file = data.path() / kNotebookFileName;
  const std::string clean = "{\"version\":1,\"met\":[\"一馬當先\"],\"queue\":[]}";
  WriteFile(file, clean);
  {
    LearnerRun run(data.path());
    EXPECT_TRUE(IsMet(run.runtime(), u"一馬當先"));
    NoteMet(run.runtime(), u"一馬當先", Game::Crossword);  // already met: nothing changes
    run.app->Frames(3);
  }
  // The comparison is by bytes, so even a save with the same content but other spacing would show.
  EXPECT_EQ(FileText(file), clean);
  EXPECT_FALSE(fs::exists(data.path() / "learner.json.damaged-1"));
}

}  // namespace
}  // namespace Learner
