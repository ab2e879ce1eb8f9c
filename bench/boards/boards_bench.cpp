// Board creation benchmark: time per board (median and 99th percentile over many seeds) for
// word lists of four-character idioms and of mixed lengths, at the size the level controller
// asks for, with the attempts the search needed. Times are single-threaded, also given as a
// ratio to a 60 Hz frame (16.7 ms): what a creation would cost if it ran on the main thread.
// The last column is the hand-over through a worker thread (thread start to Stopped seen).
// The "shipped levels" table makes every level of content/tilefind at the size the level
// controller asks for (rows = max(words, longest + 2), columns = longest), a few seeds each,
// and reports the median and 99th percentile over all of them, with the slowest levels.
// The "shuffle" rows ask for the size of a finished board of the same words, as a shuffle does
// (trimmed boards are tighter, so the search backtracks and may need more attempts).
//
//   bench_boards [boards per case, default 200] [content folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/resources.h"
#include "games/tilefind/data/content_files.h"
#include "games/tilefind/data/level_data.h"
#include "games/tilefind/game/board_creator.h"
#include "games/tilefind/game/board_creator_worker.h"

namespace {
using Tavolin::Tilefind::BoardCreator;
using Tavolin::Tilefind::BoardCreatorWorker;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double kFrameMs = 1000.0 / 60.0;

// Four-character idioms from the scramble game's lists (entry before the first tab).
std::vector<engine::Text> LoadIdioms(const fs::path& content) {
  std::set<engine::Text> seen;
  std::vector<engine::Text> out;
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(content / "jumbla"))
    if (e.path().filename().string().rfind("Tebo_GameCY", 0) == 0) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::ifstream in(f);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#' || line[0] == '@') continue;
      engine::Text entry = engine::ToUtf16(line.substr(0, line.find('\t')));
      if (entry.size() == 4 && seen.insert(entry).second) out.push_back(entry);
    }
  }
  return out;
}

struct Case {
  std::string name;
  std::vector<engine::Text> words;  // shortest first
};

std::vector<engine::Text> ShortestFirst(std::vector<engine::Text> w) {
  std::stable_sort(w.begin(), w.end(), [](auto& a, auto& b) { return a.size() < b.size(); });
  return w;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

double WorkerMs(const std::vector<engine::Text>& words, int32_t rows, int32_t cols, int32_t seed) {
  auto w = std::make_shared<BoardCreatorWorker>();
  w->Words = words;
  w->Rows = rows;
  w->Cols = cols;
  w->Seed = seed;
  auto t0 = Clock::now();
  Tavolin::WorkerThreads threads;  // joined on return
  w->StartWorker(threads);
  while (!w->Stopped()) std::this_thread::yield();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Every shipped level's board, `seeds` seeds each, at the controller's size.
void ShippedLevels(const fs::path& content, int seeds) {
  engine::Resources resources(content);
  std::vector<Tavolin::Tilefind::PackInfo> packs = Tavolin::Tilefind::LoadPackInfos(resources);
  struct Level {
    std::string name;
    double worstMs = 0;
    int32_t rows = 0, cols = 0;
  };
  std::vector<double> ms;
  std::vector<Level> levels;
  int32_t failures = 0, attemptsMax = 0;
  for (const auto& pack : packs) {
    for (size_t i = 0; i < pack.levelFiles.size(); ++i) {
      Tavolin::Tilefind::LevelData level(pack.levelFiles[i], static_cast<int32_t>(levels.size() + 1));
      const auto& words = level.Words();
      if (words.empty()) continue;
      const int32_t cols = level.MaxWordLength();
      const int32_t rows = std::max(static_cast<int32_t>(words.size()), cols + 2);
      Level row{pack.levelFiles[i]->name, 0, rows, cols};
      for (int s = 1; s <= seeds; ++s) {
        int32_t attempts = 0;
        auto t0 = Clock::now();
        auto board = BoardCreator::Create(words, rows, cols, s, &attempts);
        const double t = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        ms.push_back(t);
        row.worstMs = std::max(row.worstMs, t);
        attemptsMax = std::max(attemptsMax, attempts);
        if (!board) ++failures;
      }
      levels.push_back(row);
    }
  }
  if (ms.empty()) {
    std::printf("shipped levels: none found under %s/tilefind\n", content.c_str());
    return;
  }
  const double p99 = Percentile(ms, 0.99);
  std::printf("\nshipped levels: %zu levels x %d seeds at the controller's size\n", levels.size(), seeds);
  std::printf("  median %.3f ms, p99 %.3f ms (p99/frame %.3f), max %.3f ms, most attempts %d, no board %d\n",
              Percentile(ms, 0.5), p99, p99 / kFrameMs, *std::max_element(ms.begin(), ms.end()), attemptsMax,
              failures);
  std::sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) { return a.worstMs > b.worstMs; });
  std::printf("  slowest: ");
  for (size_t i = 0; i < std::min<size_t>(5, levels.size()); ++i)
    std::printf("%s%s (%dx%d, %.3f ms)", i ? ", " : "", levels[i].name.c_str(), levels[i].rows, levels[i].cols,
                levels[i].worstMs);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  int boards = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  fs::path content = argc > 2 ? fs::path(argv[2]) : fs::path(IDIOM_CONTENT_DIR);
  engine::Log::SetEcho(false);  // the creator logs every board
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  std::vector<engine::Text> idioms = LoadIdioms(content);
  if (idioms.size() < 40) {
    std::fprintf(stderr, "need 40 four-character idioms under %s/jumbla, found %zu\n", content.c_str(), idioms.size());
    return 1;
  }
  std::vector<Case> cases;
  for (int n : {3, 5, 8, 12, 20, 40})
    cases.push_back({std::to_string(n) + " idioms", std::vector<engine::Text>(idioms.begin(), idioms.begin() + n)});
  // Mixed lengths 2 to 6, cut from the idioms' characters.
  engine::Text pool;
  for (auto& i : idioms) pool += i;
  for (int n : {5, 10, 20}) {
    std::vector<engine::Text> words;
    size_t at = 0;
    for (int k = 0; k < n; ++k) {
      size_t len = 2 + static_cast<size_t>(k % 5);
      words.push_back(pool.substr(at, len));
      at += len;
    }
    cases.push_back({std::to_string(n) + " mixed 2-6", ShortestFirst(words)});
  }

  const size_t levelCases = cases.size();
  for (size_t i = 0; i < levelCases; ++i) cases.push_back({cases[i].name + " shuffle", cases[i].words});

  std::printf("%-22s %5s %5s %10s %10s %10s %9s %9s %9s %12s\n", "case", "rows", "cols", "median ms", "p99 ms",
              "max ms", "p99/frame", "attempts", "max att.", "worker med.");
  for (const Case& c : cases) {
    int32_t longest = 0;
    for (auto& w : c.words) longest = std::max(longest, static_cast<int32_t>(w.size()));
    int32_t rows = std::max(static_cast<int32_t>(c.words.size()), longest + 2);
    int32_t cols = longest;
    if (c.name.size() > 8 && c.name.compare(c.name.size() - 8, 8, " shuffle") == 0) {
      auto first = BoardCreator::Create(c.words, rows, cols, 1);
      rows = first->rows;
      cols = first->cols;
    }
    std::vector<double> ms;
    double attemptsSum = 0;
    int32_t attemptsMax = 0;
    for (int s = 1; s <= boards; ++s) {
      int32_t attempts = 0;
      auto t0 = Clock::now();
      auto board = BoardCreator::Create(c.words, rows, cols, s, &attempts);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (!board) std::fprintf(stderr, "%s: seed %d made no board\n", c.name.c_str(), s);
      attemptsSum += attempts;
      attemptsMax = std::max(attemptsMax, attempts);
    }
    std::vector<double> viaWorker;
    for (int s = 1; s <= std::min(boards, 50); ++s) viaWorker.push_back(WorkerMs(c.words, rows, cols, s));
    double p99 = Percentile(ms, 0.99);
    std::printf("%-22s %5d %5d %10.3f %10.3f %10.3f %9.3f %9.2f %9d %12.3f\n", c.name.c_str(), rows, cols,
                Percentile(ms, 0.5), p99, *std::max_element(ms.begin(), ms.end()), p99 / kFrameMs,
                attemptsSum / boards, attemptsMax, Percentile(viaWorker, 0.5));
  }
  ShippedLevels(content, std::max(1, std::min(boards, 20)));
  return 0;
}
