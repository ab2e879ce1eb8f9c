// Learner library benchmark: the time to read the shipped glossary, to search it (the glossary
// scene searches on every typed character) and to synthesise an entry's spoken reading on first
// use (done on the main thread when the speaker is pressed), each as median and worst, with the
// ratio to a 60 Hz frame (16.7 ms).
//
//   bench_learner [entries to synthesise, default 40]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "engine/platform/audio.h"
#include "engine/platform/resources.h"
#include "games/learner/glossary.h"
#include "games/learner/speech.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60.0;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

void Report(const char* what, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2], worst = ms.back();
  std::printf("%-34s median %7.3f ms, worst %7.3f ms (%.2f frames at 60 Hz), %zu runs\n", what, median, worst,
              worst / kFrameMs, ms.size());
}
}  // namespace

int main(int argc, char** argv) {
  const int clips = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  engine::HeadlessApp app;
  std::optional<engine::Text> text = app.runtime().resources().LoadText(Learner::kGlossaryPath);
  if (!text) {
    std::fprintf(stderr, "cannot read %s\n", Learner::kGlossaryPath);
    return 1;
  }
  std::vector<double> parse;
  size_t entries = 0;
  for (int i = 0; i < 10; ++i) {
    const auto start = Clock::now();
    entries = Learner::Glossary::Parse(*text, "bench").entries().size();
    parse.push_back(Ms(start));
  }
  std::printf("glossary: %zu entries\n", entries);
  Report("read the glossary", parse);

  const Learner::Glossary& glossary = Learner::Glossary::Of(app.runtime());
  std::vector<double> search;
  for (const char16_t* q : {u"", u"一", u"馬", u"一馬當先", u"y", u"yi", u"yima", u"yimadangxian", u"shui",
                            u"ㄧ", u"ㄇㄚ", u"ㄒㄩㄝ", u"zz"})
    for (int i = 0; i < 20; ++i) {
      const auto start = Clock::now();
      volatile size_t found = glossary.Search(q).size();
      (void)found;
      search.push_back(Ms(start));
    }
  Report("search (one query)", search);

  if (!Learner::SpeechAvailable()) {
    std::printf("spoken readings: not available in this build\n");
    return 0;
  }
  std::vector<double> speech;
  double seconds = 0;
  for (int i = 0; i < clips && i < static_cast<int>(glossary.entries().size()); ++i) {
    const auto start = Clock::now();
    auto clip = Learner::SpokenReading(app.runtime(), glossary.entries()[static_cast<size_t>(i) * 7 % entries]);
    speech.push_back(Ms(start));
    if (clip) seconds += clip->length();
  }
  Report("synthesise a reading (first use)", speech);
  std::printf("spoken: %.1f s of speech in %d clips\n", seconds, clips);
  return 0;
}
