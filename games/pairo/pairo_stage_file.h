#pragma once
// A matching stage's content file: `@field value` lines naming controller fields, then one
// pair a line, `first<TAB>second` (for the picture stage `picture recipe<TAB>idiom`); `#`
// lines are comments. Malformed lines are logged with the file's name and line number and
// skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text.h"

namespace Pairo {

class PairoGameController;

struct StagePair {
  engine::Text first;   // first card's text, or the picture recipe
  engine::Text second;  // second card's text, or the idiom the picture shows
  int line = 0;
};

struct StageProblem {
  int line = 0;
  std::string message;
};

struct StageFile {
  std::string title;
  std::optional<float> time, bonusPerLevel;
  std::optional<int> pairsCount, pairsIncrease, pairsMaximum;
  std::optional<bool> randomizePairs;
  std::optional<engine::Text> levelNamePrefix;
  std::vector<StagePair> pairs;
  std::vector<StageProblem> problems;  // lines that were logged and skipped
};

// `fileName` names the file in log lines.
StageFile ParseStageFile(std::string_view fileName, engine::TextView content);

// Sets the controller fields the file gives; the others keep their values.
void ApplyStageSettings(const StageFile& stage, PairoGameController& controller);

}  // namespace Pairo
