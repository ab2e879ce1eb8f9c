#pragma once
// What the scramble and matching stage files share: the line loop (blank lines and `#` comments
// skipped, a trailing CR dropped) and the `@name value` setting lines with their number, whole
// number and true/false values. Each game keeps its own setting table, entry reader and log tag.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/text.h"

namespace TimedGame {

// Calls `row` with the 1-based line number and text of every line of `content` that is neither
// blank nor a `#` comment; a trailing '\r' is dropped first.
void ForEachContentLine(engine::TextView content, const std::function<void(int line, engine::TextView text)>& row);

// One `@name value` setting a stage file may give, and the field its value goes to: a text as it
// stands, a number, a whole number of at least `minimum`, or true/false.
struct StageSetting {
  StageSetting(std::string_view n, std::string& f) : name(n), field(&f) {}
  StageSetting(std::string_view n, std::optional<engine::Text>& f) : name(n), field(&f) {}
  StageSetting(std::string_view n, std::optional<float>& f) : name(n), field(&f) {}
  StageSetting(std::string_view n, std::optional<int>& f, int least) : name(n), field(&f), minimum(least) {}
  StageSetting(std::string_view n, std::optional<bool>& f) : name(n), field(&f) {}

  std::string_view name;
  std::variant<std::string*, std::optional<engine::Text>*, std::optional<float>*, std::optional<int>*,
               std::optional<bool>*>
      field;
  int minimum = 0;
};

class StageFileReader {
 public:
  // Reads one line that is not a setting.
  using EntryReader = std::function<void(engine::TextView text)>;
  // Called with the line number and message of every line that is logged and skipped.
  using ProblemSink = std::function<void(int line, const std::string& what)>;

  // `logTag` (e.g. "[JumblaStageFile]") and `fileName` start every warning.
  StageFileReader(std::string_view logTag, std::string_view fileName, ProblemSink onProblem);

  // Sets the fields `settings` names from the `@name value` lines and hands the other lines to
  // `entry`. A malformed value leaves its field as it is.
  void Read(engine::TextView content, const std::vector<StageSetting>& settings, const EntryReader& entry);

  // The number of the line being read.
  int line() const { return line_; }

  // Logs the line being read as skipped, saying why.
  void Problem(const std::string& what);

 private:
  void Setting(const std::string& text, const std::vector<StageSetting>& settings);
  void Set(const StageSetting& setting, const std::string& value);
  void Float(std::optional<float>& field, const std::string& name, const std::string& value);
  void Int(std::optional<int>& field, const std::string& name, const std::string& value, int minimum);
  void Bool(std::optional<bool>& field, const std::string& name, const std::string& value);

  std::string logTag_;
  std::string fileName_;
  ProblemSink onProblem_;
  int line_ = 0;
};

}  // namespace TimedGame
