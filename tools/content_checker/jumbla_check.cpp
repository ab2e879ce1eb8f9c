/*
 * Checks scramble stage files, each by itself and then across the stages of a series.
 * CheckJumblaStageText parses a text while capturing the log, so parser complaints become
 * findings, then checks every entry and finally works out how many entries a game can reach.
 * CheckJumblaContent runs this for each listed stage and parses the text again to find entries
 * repeated in other files of the same series. The playable count uses the game controller's own
 * defaults with the stage's settings applied, so it depends on the game code as well as on the
 * content.
 */
#include "tools/content_checker/jumbla_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "games/jumbla/jumbla_game_controller.h"
#include "games/jumbla/jumbla_stage_file.h"
#include "games/jumbla/word_units.h"
#include "tools/content_checker/hint_check.h"
#include "tools/content_checker/stage_content.h"
#include "tools/content_checker/text_file.h"

namespace ContentChecker {
namespace {

using engine::Text;
using engine::ToUtf8;

constexpr int kMinSentenceParts = 3;
constexpr int kMaxSentenceParts = 5;

void CheckEntry(const Jumbla::StageEntry& e, const std::string& file, Report& report) {
  const std::string word = ToUtf8(e.word);
  // The word must not be empty here, as front() and back() read its ends.
  if (word.find_first_of("\t\r") != std::string::npos || e.word.front() == u' ' || e.word.back() == u' ')
    report.Error(file, e.line, "entry '" + word + "' has leading or trailing white space");
  if (!Jumbla::IsSentence(e.word)) return;
  const std::vector<Text> parts = Jumbla::TileTexts(e.word);
  const int n = static_cast<int>(parts.size());
  // Two spaces in a row produce an empty part between them. That part is also counted in `n`
  // below.
  if (std::any_of(parts.begin(), parts.end(), [](const Text& p) { return p.empty(); }))
    report.Error(file, e.line, "sentence '" + word + "' has an empty part (two spaces in a row or a space at an end)");
  if (n < kMinSentenceParts || n > kMaxSentenceParts)
    report.Error(file, e.line, "sentence '" + word + "' has " + std::to_string(n) + " parts; a sentence needs 3 to 5");
  // A set drops equal parts, so a size below `n` means that two tiles could be swapped without
  // changing the sentence.
  std::set<Text> distinct(parts.begin(), parts.end());
  if (static_cast<int>(distinct.size()) != n)
    report.Error(file, e.line, "sentence '" + word + "' has two identical parts, so its order is ambiguous");
}

// Plays the unit counts as the levels do: the smallest count (or the configured one) first,
// up by lettersIncrease per level, each level up to `wordsPerLevel` entries of its count
// (every entry of it when the count stays), until a level finds none. Reports entries of counts that
// are never reached and returns how many entries one game plays.
int PlayableEntries(const Jumbla::StageFile& stage, const std::string& file, Report& report) {
  Jumbla::JumblaGameController defaults;
  // Starts from the controller's default values and lets the stage's settings replace them, so the
  // numbers below are those of this stage.
  Jumbla::ApplyStageSettings(stage, defaults);
  std::vector<Jumbla::Types::WordWithHints> list;
  std::map<int, int> perCount;
  for (const auto& e : stage.entries) {
    list.push_back({e.word, {}, nullptr});
    ++perCount[Jumbla::UnitCount(e.word)];
  }
  const Jumbla::ListScan scan = Jumbla::ScanList(list, defaults.lettersCount);
  std::set<int> reached;
  int played = 0;
  int count = scan.lettersCount;
  // With an increase of 1 and 5 words per level, 8 entries of 4 units, 3 of 5 and 2 of 7 play as 5
  // + 3 = 8 when the start is 4. No entry has 6 units, so the walk ends there and both entries of
  // 7 units are reported.
  while (perCount.count(count) && !reached.count(count)) {
    reached.insert(count);
    played += defaults.lettersIncrease == 0 ? perCount[count] : std::min(perCount[count], defaults.wordsPerLevel);
    // With no increase the count would stay the same, so one pass takes all its entries.
    if (defaults.lettersIncrease == 0) break;
    count += defaults.lettersIncrease;
  }
  for (const auto& e : stage.entries)
    if (!reached.count(Jumbla::UnitCount(e.word)))
      report.Error(file, e.line,
                   "entry '" + ToUtf8(e.word) + "' has " + std::to_string(Jumbla::UnitCount(e.word)) +
                       " units, a count the levels never reach (they play " +
                       (reached.empty() ? std::string("none") : std::to_string(*reached.begin()) + " up by " +
                                                                   std::to_string(defaults.lettersIncrease)) +
                       ")");
  // The best score assumes that every playable entry is solved: 8 entries at 10 points give 80,
  // and a finding follows if that is below the unlock score.
  const float best = static_cast<float>(played) * defaults.bonusPerLevel;
  if (best < kScrambleUnlockScore)
    report.Error(file, 0,
                 "a game plays " + std::to_string(played) + " entries at " + engine::FormatFloat(defaults.bonusPerLevel) +
                     " points: " + engine::FormatFloat(best) + " cannot reach the unlock score " +
                     engine::FormatFloat(kScrambleUnlockScore));
  return played;
}

}  // namespace

void CheckJumblaStageText(engine::TextView text, const std::string& file, Report& report) {
  // The capture must exist before the parser runs, or the parser's messages would not be collected
  // for the report.
  engine::LogCapture log;
  const Jumbla::StageFile stage = Jumbla::ParseStageFile(file, text);
  ReportLoggedProblems(log, file, report);
  if (stage.title.empty()) report.Error(file, 0, "the stage has no @title");
  if (stage.entries.empty()) {
    report.Error(file, 0, "the stage holds no entry");
    // Returns early so that an empty stage does not also get a finding about its score.
    return;
  }
  std::map<Text, int> firstLine;
  for (const auto& e : stage.entries) {
    // emplace keeps the first line of a word, so each repeat refers back to that line.
    auto [it, fresh] = firstLine.emplace(e.word, e.line);
    if (!fresh) report.Error(file, e.line, "duplicate entry '" + ToUtf8(e.word) + "' (first at line " + std::to_string(it->second) + ")");
    CheckEntry(e, file, report);
    CheckHintRepeatsNoPart(e, file, report);
  }
  PlayableEntries(stage, file, report);
}

void CheckJumblaContent(const std::filesystem::path& contentDir, Report& report) {
  std::map<std::string, std::map<Text, std::string>> seriesEntries;  // series -> entry -> where first seen
  for (const StageScene& stage : ReadStageScenes(contentDir, "jumbla", report)) {
    const std::optional<std::string> text = ReadTextFile(contentDir / stage.file);
    if (!text) {
      report.Error(stage.file, 0, "cannot be read");
      // An unreadable stage is reported and skipped, and the others are still checked.
      continue;
    }
    const Text content = engine::ToUtf16(*text);
    CheckJumblaStageText(content, stage.file, report);
    engine::LogCapture quiet;  // already reported above
    auto& seen = seriesEntries[stage.series];
    for (const auto& e : Jumbla::ParseStageFile(stage.file, content).entries) {
      const std::string where = stage.file + ":" + std::to_string(e.line);
      auto [it, fresh] = seen.emplace(e.word, where);
      // Repeats inside one file are already reported by the stage check, so only a first place in
      // another file counts. The prefix test includes the colon, so a file whose name merely
      // begins with this one's is not taken for it.
      if (!fresh && it->second.rfind(stage.file + ":", 0) != 0)
        report.Error(stage.file, e.line, "entry '" + ToUtf8(e.word) + "' repeats within its series (also at " + it->second + ")");
    }
  }
}

}  // namespace ContentChecker
