/*
 * Turns the text of a stage file into filled setting fields and calls to the game's entry reader.
 * Read goes through the lines in order, sends those that start with @ to the setting parsers and
 * hands the rest to the caller. It stores the current line number first, so Problem can name the
 * line whether a parser here or the entry reader calls it. After a problem, reading goes on with
 * the next line.
 */
#include "games/timed/stage_file_reader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/log.h"

namespace TimedGame {

void ForEachContentLine(engine::TextView content, const std::function<void(int line, engine::TextView text)>& row) {
  int line = 0;
  for (engine::Text& raw : engine::Split(content, u'\n')) {
    // Skipped lines count too, so the numbers match the file as an editor shows it.
    ++line;
    // This comes before the blank check, so an empty line ending in CR LF counts as blank.
    if (!raw.empty() && raw.back() == u'\r') raw.pop_back();
    if (raw.empty() || raw.front() == u'#') continue;
    row(line, raw);
  }
}

StageFileReader::StageFileReader(std::string_view logTag, std::string_view fileName, ProblemSink onProblem)
    : logTag_(logTag), fileName_(fileName), onProblem_(std::move(onProblem)) {}

void StageFileReader::Read(engine::TextView content, const std::vector<StageSetting>& settings,
                           const EntryReader& entry) {
  ForEachContentLine(content, [&](int line, engine::TextView text) {
    line_ = line;
    if (text.front() == u'@')
      Setting(engine::ToUtf8(text), settings);
    else
      entry(text);
  });
}

void StageFileReader::Problem(const std::string& what) {
  if (onProblem_) onProblem_(line_, what);
  engine::Log::Warning(logTag_ + " " + fileName_ + ":" + std::to_string(line_) + ": " + what + "; line skipped");
}

void StageFileReader::Float(std::optional<float>& field, const std::string& name, const std::string& value) {
  double v = 0;
  // The range is checked before narrowing: 1e39 is finite as a double but does not fit a float.
  if (!engine::ParseFloat(value, v) || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
    return Problem("@" + name + " needs a number, found '" + value + "'");
  field = static_cast<float>(v);
}

void StageFileReader::Int(std::optional<int>& field, const std::string& name, const std::string& value, int minimum) {
  int32_t v = 0;
  if (!engine::ParseInt32(value, v)) return Problem("@" + name + " needs a whole number, found '" + value + "'");
  if (v < minimum) return Problem("@" + name + " must be at least " + std::to_string(minimum) + ", found " + value);
  field = v;
}

void StageFileReader::Bool(std::optional<bool>& field, const std::string& name, const std::string& value) {
  if (value == "true")
    field = true;
  else if (value == "false")
    field = false;
  else
    Problem("@" + name + " needs true or false, found '" + value + "'");
}

void StageFileReader::Setting(const std::string& text, const std::vector<StageSetting>& settings) {
  const size_t space = text.find(' ');
  // A space at index 1 means an empty name, as in "@ 5". For "@time 30" the space is at 5, giving
  // the name "time" and the value "30".
  if (space == std::string::npos || space == 1) return Problem("a setting needs '@name value'");
  const std::string name = text.substr(1, space - 1);
  const std::string value = text.substr(space + 1);
  for (const StageSetting& setting : settings)
    if (setting.name == name) return Set(setting, value);
  Problem("unknown setting '@" + name + "'");
}

// get_if gives null unless the variant holds that type, so one branch runs. A type added to
// StageSetting needs its branch here, or its lines are silently ignored.
void StageFileReader::Set(const StageSetting& setting, const std::string& value) {
  const std::string name(setting.name);
  if (auto* text = std::get_if<std::string*>(&setting.field))
    **text = value;
  else if (auto* wide = std::get_if<std::optional<engine::Text>*>(&setting.field))
    **wide = engine::ToUtf16(value);
  else if (auto* number = std::get_if<std::optional<float>*>(&setting.field))
    Float(**number, name, value);
  else if (auto* whole = std::get_if<std::optional<int>*>(&setting.field))
    Int(**whole, name, value, setting.minimum);
  else if (auto* flag = std::get_if<std::optional<bool>*>(&setting.field))
    Bool(**flag, name, value);
}

}  // namespace TimedGame
