// Log listeners: every line reaches them with its level, lines they write themselves are not
// fed back, and a removed listener hears nothing more.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// The line "four" is written after removal, so three entries prove that RemoveListener took
// effect.
TEST(LogListener, HearsLinesWithLevelsUntilRemoved) {
  std::vector<std::pair<LogLevel, std::string>> heard;
  // The view is copied into a string because the text belongs to the caller of Log.
  int id = Log::AddListener([&heard](LogLevel l, std::string_view t) { heard.emplace_back(l, std::string(t)); });
  Log::Info("one");
  Log::Warning("two");
  Log::Error("three");
  Log::RemoveListener(id);
  Log::Info("four");
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], (std::pair<LogLevel, std::string>{LogLevel::Info, "one"}));
  EXPECT_EQ(heard[1].first, LogLevel::Warning);
  EXPECT_EQ(heard[2], (std::pair<LogLevel, std::string>{LogLevel::Error, "three"}));
}

// The listener logs from inside its own call. One call shows the inner line was not handed back;
// the capture shows it was still recorded.
TEST(LogListener, ALineWrittenByAListenerIsNotFedBackButIsStillLogged) {
  LogCapture capture;
  int calls = 0;
  int id = Log::AddListener([&calls](LogLevel, std::string_view t) {
    ++calls;
    Log::Info(std::string("echo of ") + std::string(t));
  });
  Log::Info("line");
  Log::RemoveListener(id);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(capture.Contains("echo of line"));
}

TEST(LogListener, LinesFromAnotherThreadReachIt) {
  // Atomic because the listener runs on the worker, the thread that wrote the line.
  std::atomic<int> heard{0};
  int id = Log::AddListener([&heard](LogLevel, std::string_view t) {
    if (t == "from a worker") ++heard;
  });
  // Joining first guarantees that the listener has finished before it is removed and the count is
  // read.
  std::thread([] { Log::Info("from a worker"); }).join();
  Log::RemoveListener(id);
  EXPECT_EQ(heard.load(), 1);
}

}  // namespace
}  // namespace engine
