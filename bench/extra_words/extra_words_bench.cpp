// Extra-word dictionary benchmark: the time to turn the shipped dictionary's text into the set the
// game manager looks words up in (median and worst of several runs), as a ratio to a 60 Hz frame
// (16.7 ms). The manager does this on a worker thread at start-up; the figure says what it would
// cost on the main thread, and so how long a lookup in the first moments may have to wait.
//
//   bench_extra_words [runs, default 20] [content folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "games/tilefind/progress/extra_words.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60.0;
}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const std::filesystem::path content = argc > 2 ? argv[2] : IDIOM_CONTENT_DIR;
  const std::filesystem::path path = content / "tilefind" / "extra_words.txt";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
    return 1;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const auto t0 = Clock::now();
  const engine::Text text = engine::ToUtf16(buffer.str());
  const double decodeMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();

  std::vector<double> ms;
  size_t words = 0;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    words = Tavolin::Tilefind::ReadExtraWords(text).size();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  std::printf("extra-word dictionary: %zu words from %zu characters (UTF-8 to text %.2f ms)\n", words, text.size(),
              decodeMs);
  std::printf("read into the set: median %.2f ms (%.2f frames), worst %.2f ms (%.2f frames), %d runs\n", median,
              median / kFrameMs, ms.back(), ms.back() / kFrameMs, runs);
  return 0;
}
