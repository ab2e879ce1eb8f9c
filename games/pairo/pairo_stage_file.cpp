#include "games/pairo/pairo_stage_file.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "games/pairo/pairo_game_controller.h"

namespace Pairo {
namespace {

struct Reader {
  std::string_view fileName;
  StageFile& out;
  int line = 0;

  void Problem(const std::string& what) {
    out.problems.push_back({line, what});
    engine::Log::Warning("[PairoStageFile] " + std::string(fileName) + ":" + std::to_string(line) + ": " + what +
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
    } else if (name == "pairsCount") {
      Int(out.pairsCount, name, value, 1);
    } else if (name == "pairsIncrease") {
      Int(out.pairsIncrease, name, value, 0);
    } else if (name == "pairsMaximum") {
      Int(out.pairsMaximum, name, value, 1);
    } else if (name == "randomizePairs") {
      Bool(out.randomizePairs, name, value);
    } else if (name == "levelNamePrefix") {
      out.levelNamePrefix = engine::ToUtf16(value);
    } else {
      Problem("unknown setting '@" + name + "'");
    }
  }

  void Pair(engine::TextView text) {
    std::vector<engine::Text> fields = engine::Split(text, u'\t');
    if (fields.size() != 2) return Problem("a pair needs two fields separated by one TAB");
    if (fields[0].empty() || fields[1].empty()) return Problem("a field of the pair is empty");
    out.pairs.push_back({std::move(fields[0]), std::move(fields[1]), line});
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
      reader.Pair(raw);
  }
  return stage;
}

void ApplyStageSettings(const StageFile& stage, PairoGameController& c) {
  if (stage.time) c.time = *stage.time;
  if (stage.bonusPerLevel) c.bonusPerLevel = *stage.bonusPerLevel;
  if (stage.pairsCount) c.pairsCount = *stage.pairsCount;
  if (stage.pairsIncrease) c.pairsIncrease = *stage.pairsIncrease;
  if (stage.pairsMaximum) c.pairsMaximum = *stage.pairsMaximum;
  if (stage.randomizePairs) c.randomizePairs = *stage.randomizePairs;
  if (stage.levelNamePrefix) c.levelNamePrefix = *stage.levelNamePrefix;
}

}  // namespace Pairo
