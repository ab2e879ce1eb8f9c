/*
 * Turns the text of a stage file into a StageFile and copies the settings it holds onto a
 * controller. The reader walks the lines, fills the fields bound to setting names and hands pair
 * lines to the callback; a rejected line goes into problems and reading goes on.
 */
#include "games/pairo/pairo_stage_file.h"

#include <utility>

#include "games/timed/stage_file_reader.h"
#include "games/pairo/pairo_game_controller.h"

namespace Pairo {

StageFile ParseStageFile(std::string_view fileName, engine::TextView content) {
  StageFile out;
  TimedGame::StageFileReader reader("[PairoStageFile]", fileName,
                                 [&out](int line, const std::string& what) { out.problems.push_back({line, what}); });
  // Empty fields count, so `甲<TAB>` splits into two and fails the second check, while a bare `甲`
  // gives one and fails the first.
  auto pair = [&](engine::TextView text) {
    std::vector<engine::Text> fields = engine::Split(text, u'\t');
    if (fields.size() != 2) return reader.Problem("a pair needs two fields separated by one TAB");
    if (fields[0].empty() || fields[1].empty()) return reader.Problem("a field of the pair is empty");
    out.pairs.push_back({std::move(fields[0]), std::move(fields[1]), reader.line()});
  };
  // The trailing number is the smallest value accepted: pairsIncrease may be 0, pairsCount may
  // not.
  reader.Read(content,
              {{"title", out.title},
               {"time", out.time},
               {"bonusPerLevel", out.bonusPerLevel},
               {"pairsCount", out.pairsCount, 1},
               {"pairsIncrease", out.pairsIncrease, 0},
               {"pairsMaximum", out.pairsMaximum, 1},
               {"randomizePairs", out.randomizePairs},
               {"levelNamePrefix", out.levelNamePrefix}},
              pair);
  return out;
}

void ApplyStageSettings(const StageFile& stage, PairoGameController& c) {
  // Presence is tested, not the value, so an explicit 0 or false still overrides the controller.
  if (stage.time) c.time = *stage.time;
  if (stage.bonusPerLevel) c.bonusPerLevel = *stage.bonusPerLevel;
  if (stage.pairsCount) c.pairsCount = *stage.pairsCount;
  if (stage.pairsIncrease) c.pairsIncrease = *stage.pairsIncrease;
  if (stage.pairsMaximum) c.pairsMaximum = *stage.pairsMaximum;
  if (stage.randomizePairs) c.randomizePairs = *stage.randomizePairs;
  if (stage.levelNamePrefix) c.levelNamePrefix = *stage.levelNamePrefix;
}

}  // namespace Pairo
