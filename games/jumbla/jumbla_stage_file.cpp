/*
 * Turns a stage file's text into a StageFile and later copies its settings onto a controller. The
 * reader walks the lines, stores settings through the table of names, and hands entry lines to the
 * entry callback. Rejected lines raise the problem count and parsing goes on.
 */
#include "games/jumbla/jumbla_stage_file.h"

#include <utility>

#include "games/jumbla/jumbla_game_controller.h"
#include "games/timed/stage_file_reader.h"

namespace Jumbla {

StageFile ParseStageFile(std::string_view fileName, engine::TextView content) {
  StageFile out;
  TimedGame::StageFileReader reader("[JumblaStageFile]", fileName, [&out](int, const std::string&) { ++out.problems; });
  auto entry = [&](engine::TextView text) {
    // Only tabs separate fields, so spaces stay inside the entry. A trailing tab gives an empty
    // second field, which means no text hint.
    std::vector<engine::Text> fields = engine::Split(text, u'\t');
    if (fields.size() > 3) return reader.Problem("an entry has at most three fields (entry, text hint, picture)");
    if (fields[0].empty()) return reader.Problem("the entry is empty");
    StageEntry e;
    e.word = fields[0];
    if (fields.size() > 1) e.textHint = fields[1];
    if (fields.size() > 2) e.pictureRecipe = engine::ToUtf8(fields[2]);
    e.line = reader.line();
    out.entries.push_back(std::move(e));
  };
  // The names are matched against the text after '@'. The third value, where given, is the lowest
  // number accepted: wordsPerLevel 0 is rejected, lettersIncrease 0 is fine.
  reader.Read(content,
              {{"title", out.title},
               {"time", out.time},
               {"bonusPerLevel", out.bonusPerLevel},
               {"timeBonusPerLevel", out.timeBonusPerLevel},
               {"wordsPerLevel", out.wordsPerLevel, 1},
               {"lettersIncrease", out.lettersIncrease, 0},
               {"lettersCount", out.lettersCount, 1},
               {"showHintAtStart", out.showHintAtStart},
               {"randomizeList", out.randomizeList}},
              entry);
  return out;
}

// Each test asks whether the file gave the setting, not whether its value is nonzero, so an
// explicit 0 or false is applied as well.
void ApplyStageSettings(const StageFile& stage, JumblaGameController& c) {
  if (stage.time) c.time = *stage.time;
  if (stage.bonusPerLevel) c.bonusPerLevel = *stage.bonusPerLevel;
  if (stage.timeBonusPerLevel) c.timeBonusPerLevel = *stage.timeBonusPerLevel;
  if (stage.wordsPerLevel) c.wordsPerLevel = *stage.wordsPerLevel;
  if (stage.lettersIncrease) c.lettersIncrease = *stage.lettersIncrease;
  if (stage.lettersCount) c.lettersCount = *stage.lettersCount;
  if (stage.showHintAtStart) c.showHintAtStart = *stage.showHintAtStart;
  if (stage.randomizeList) c.randomizeList = *stage.randomizeList;
}

}  // namespace Jumbla
