#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "games/tavolin/utilities/worker.h"
#include "games/tilefind/game/board_creator.h"

namespace Tavolin::Tilefind {
namespace {

struct Arrival {
  bool called = false;
  std::optional<BoardData> board;
  std::thread::id thread;
  uint64_t frame = 0;
};

// Steps frames until the callback ran (bounded by wall time, so a broken hand-over fails).
void StepUntil(engine::testing::TestApp& app, const Arrival& a) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!a.called && std::chrono::steady_clock::now() < until) {
    app.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

BoardCreator::FinishedCallback Record(engine::testing::TestApp& app, Arrival& a) {
  return [&app, &a](std::optional<BoardData> board) {
    a.called = true;
    a.board = std::move(board);
    a.thread = std::this_thread::get_id();
    a.frame = app.runtime().time().frameCount;
  };
}

TEST(BoardCreatorAsync, BoardArrivesOnTheMainThreadInALaterFrame) {
  engine::testing::TestApp app;
  app.Frame();
  const std::vector<engine::Text> words = {u"一心", u"畫蛇添足", u"守株待兔"};
  Arrival a;
  const uint64_t startFrame = app.runtime().time().frameCount;
  BoardCreator::CreateBoardAsync(app.runtime(), words, 5, 4, 99, Record(app, a));
  EXPECT_FALSE(a.called);
  ASSERT_NE(app.Find("worker"), nullptr);
  StepUntil(app, a);
  ASSERT_TRUE(a.called);
  EXPECT_EQ(a.thread, std::this_thread::get_id());
  EXPECT_GT(a.frame, startFrame);
  ASSERT_TRUE(a.board);
  EXPECT_EQ(*a.board, *BoardCreator::Create(words, 5, 4, 99));
  app.Frame();
  EXPECT_EQ(app.runtime().Find("worker"), nullptr);  // the worker object is gone
  Worker::WaitForAll(app.runtime());
}

TEST(BoardCreatorAsync, InstantResultStillWaitsForTheNextFrame) {
  engine::testing::TestApp app;
  app.Frame();
  Arrival a;
  const uint64_t startFrame = app.runtime().time().frameCount;
  BoardCreator::CreateBoardAsync(app.runtime(), {}, 2, 2, 1, Record(app, a));
  Worker::WaitForAll(app.runtime());  // the search is over before any frame runs
  EXPECT_FALSE(a.called);
  app.Frame();
  ASSERT_TRUE(a.called);
  EXPECT_EQ(a.frame, startFrame + 1);
  ASSERT_TRUE(a.board);
  EXPECT_EQ(a.board->rows, 0);
}

TEST(BoardCreatorAsync, FailedSearchArrivesAsNone) {
  engine::testing::TestApp app;
  engine::LogCapture log;
  Arrival a;
  BoardCreator::CreateBoardAsync(app.runtime(), {u"AB"}, -2000, 2, 3, Record(app, a));
  StepUntil(app, a);
  ASSERT_TRUE(a.called);
  EXPECT_FALSE(a.board);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[BoardCreator] Failed creating a board with teh given input"));
  Worker::WaitForAll(app.runtime());
}

TEST(BoardCreatorAsync, SeveralCreationsRunSideBySide) {
  engine::testing::TestApp app;
  std::vector<Arrival> arrivals(6);
  std::vector<std::vector<engine::Text>> lists;
  for (int i = 0; i < 6; ++i) {
    std::vector<engine::Text> words = {u"一二", u"三四五", u"六七八九"};
    words.resize(static_cast<size_t>(1 + i % 3));
    lists.push_back(words);
    // Seed 0: each creation seeds its own generator from the clock.
    BoardCreator::CreateBoardAsync(app.runtime(), words, 6, 4, Record(app, arrivals[static_cast<size_t>(i)]));
  }
  for (auto& a : arrivals) StepUntil(app, a);
  for (size_t i = 0; i < arrivals.size(); ++i) {
    ASSERT_TRUE(arrivals[i].called);
    ASSERT_TRUE(arrivals[i].board);
    size_t letters = 0;
    for (auto& row : arrivals[i].board->board)
      for (char16_t c : row) letters += c != 0;
    size_t expected = 0;
    for (auto& w : lists[i]) expected += w.size();
    EXPECT_EQ(letters, expected);
  }
  Worker::WaitForAll(app.runtime());
}

TEST(BoardCreatorAsync, SceneTornDownWhileTheSearchRunsIsSafe) {
  Arrival a;
  {
    engine::testing::TestApp app;
    std::vector<engine::Text> words;
    for (int i = 0; i < 12; ++i) words.push_back(u"一二三四");
    BoardCreator::CreateBoardAsync(app.runtime(), words, 12, 4, 5, Record(app, a));
  }  // the runtime joins its search as it goes
  EXPECT_FALSE(a.called);
}

// A search that takes many seconds to finish (a hundred long words asked on a 1 x 1 board
// grows the board for dozens of attempts): the runtime's end must stop it, not wait for it.
std::vector<engine::Text> SlowSearchWords() {
  std::vector<engine::Text> words;
  for (int i = 0; i < 100; ++i) {
    engine::Text w;
    for (int k = 0; k < 20; ++k) w.push_back(static_cast<char16_t>(u'一' + i * 20 + k));
    words.push_back(w);
  }
  return words;
}

TEST(BoardCreatorAsync, EndingTheRuntimeStopsARunningSearch) {
  engine::LogCapture log;
  Arrival a;
  {
    engine::testing::TestApp app;
    BoardCreator::CreateBoardAsync(app.runtime(), SlowSearchWords(), 1, 1, 5, Record(app, a));
    // Until the search is well under way (its first attempts have failed).
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!log.Contains("Trying again with rows:3") && std::chrono::steady_clock::now() < until) {
      app.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(log.Contains("Trying again with rows:3"));
  }  // the runtime asks its searches to stop, then joins them
  EXPECT_FALSE(a.called);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[BoardCreator] The search was stopped before a board was found"));
  EXPECT_FALSE(log.Contains("Board complete"));
}

}  // namespace
}  // namespace Tavolin::Tilefind
