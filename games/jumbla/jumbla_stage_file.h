#pragma once
// A scramble stage's content file: `@field value` lines naming controller fields, then one
// entry a line, `entry<TAB>text hint[<TAB>picture recipe]`; `#` lines are comments.
// Malformed lines are logged with the file's name and line number and skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text.h"

namespace Jumbla {

class JumblaGameController;

struct StageEntry {
  engine::Text word;
  engine::Text textHint;      // empty: none
  std::string pictureRecipe;  // empty: none
  int line = 0;
};

struct StageFile {
  std::string title;
  std::optional<float> time, bonusPerLevel, timeBonusPerLevel;
  std::optional<int> wordsPerLevel, lettersIncrease, lettersCount;
  std::optional<bool> showHintAtStart, randomizeList;
  std::vector<StageEntry> entries;
  int problems = 0;  // lines that were logged and skipped
};

// `fileName` names the file in log lines.
StageFile ParseStageFile(std::string_view fileName, engine::TextView content);

// Sets the controller fields the file gives; the others keep their values.
void ApplyStageSettings(const StageFile& stage, JumblaGameController& controller);

}  // namespace Jumbla
