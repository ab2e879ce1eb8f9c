#include "games/jumbla/jumbla_stage_file.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "games/jumbla/jumbla_game_controller.h"

namespace Jumbla {
namespace {

struct Reader {
  std::string_view fileName;
  StageFile& out;
  int line = 0;

  void Problem(const std::string& what) {
    ++out.problems;
    engine::Log::Warning("[JumblaStageFile] " + std::string(fileName) + ":" + std::to_string(line) + ": " + what +
                         "; line skipped");
  }

  void Float(std::optional<float>& field, const std::string& name, const std::string& value) {
    double v = 0;
    if (!engine::ParseFloat(value, v) || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
      return Problem("@" + name + " needs a number, found '" + value + "'");
    field = static_cast<float>(v);
  }
  void Int(std::optional<int>& field, const std::string& name, const std::string& value, int minimum) {
    int32_t v = 0;
    if (!engine::ParseInt32(value, v)) return Problem("@" + name + " needs a whole number, found '" + value + "'");
    if (v < minimum) return Problem("@" + name + " must be at least " + std::to_string(minimum) + ", found " + value);
    field = v;
  }
  void Bool(std::optional<bool>& field, const std::string& name, const std::string& value) {
    if (value == "true")
      field = true;
    else if (value == "false")
      field = false;
    else
      Problem("@" + name + " needs true or false, found '" + value + "'");
  }

  void Setting(const std::string& text) {
    const size_t space = text.find(' ');
    if (space == std::string::npos || space == 1) return Problem("a setting needs '@name value'");
    const std::string name = text.substr(1, space - 1);
    const std::string value = text.substr(space + 1);
    if (name == "title") {
      out.title = value;
    } else if (name == "time") {
      Float(out.time, name, value);
    } else if (name == "bonusPerLevel") {
      Float(out.bonusPerLevel, name, value);
    } else if (name == "timeBonusPerLevel") {
      Float(out.timeBonusPerLevel, name, value);
    } else if (name == "wordsPerLevel") {
      Int(out.wordsPerLevel, name, value, 1);
    } else if (name == "lettersIncrease") {
      Int(out.lettersIncrease, name, value, 0);
    } else if (name == "lettersCount") {
      Int(out.lettersCount, name, value, 1);
    } else if (name == "showHintAtStart") {
      Bool(out.showHintAtStart, name, value);
    } else if (name == "randomizeList") {
      Bool(out.randomizeList, name, value);
    } else {
      Problem("unknown setting '@" + name + "'");
    }
  }

  void Entry(engine::TextView text) {
    std::vector<engine::Text> fields = engine::Split(text, u'\t');
    if (fields.size() > 3) return Problem("an entry has at most three fields (entry, text hint, picture)");
    if (fields[0].empty()) return Problem("the entry is empty");
    StageEntry e;
    e.word = fields[0];
    if (fields.size() > 1) e.textHint = fields[1];
    if (fields.size() > 2) e.pictureRecipe = engine::ToUtf8(fields[2]);
    e.line = line;
    out.entries.push_back(std::move(e));
  }
};

}  // namespace

StageFile ParseStageFile(std::string_view fileName, engine::TextView content) {
  StageFile stage;
  Reader reader{fileName, stage};
  for (engine::Text& raw : engine::Split(content, u'\n')) {
    ++reader.line;
    if (!raw.empty() && raw.back() == u'\r') raw.pop_back();
    if (raw.empty() || raw.front() == u'#') continue;
    if (raw.front() == u'@')
      reader.Setting(engine::ToUtf8(raw));
    else
      reader.Entry(raw);
  }
  return stage;
}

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
