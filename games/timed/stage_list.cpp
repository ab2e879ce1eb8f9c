/*
 * Reads a game's table of stages and registers a scene for each accepted one. LoadStageList
 * fetches the text, ParseStageList checks it row by row, and RegisterStageScenes ties the scene
 * names to one shared builder. A row that breaks a rule is logged and dropped while the rest are
 * still read, so a list may come back shorter than its file, or empty.
 */
#include "games/timed/stage_list.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "games/timed/stage_file_reader.h"

namespace TimedGame {
namespace {

bool IsSeriesName(std::string_view series) {
  if (series.empty()) return false;
  for (char c : series)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Four digits at most keep the value within 9999, so the sum cannot overflow. "0012" gives 12,
// while "0" gives nothing.
std::optional<int> StageNumber(const std::string& text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value >= 1 ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

// Keeps the order in which the series first appear.
std::vector<std::string> StageList::Series() const {
  std::vector<std::string> out;
  for (const StageListEntry& e : stages)
    if (std::find(out.begin(), out.end(), e.series) == out.end()) out.push_back(e.series);
  return out;
}

// The pointers lead into stages, so they hold only until that vector changes.
std::vector<const StageListEntry*> StageList::StagesOf(std::string_view series) const {
  std::vector<const StageListEntry*> out;
  for (const StageListEntry& e : stages)
    if (e.series == series) out.push_back(&e);
  return out;
}

const StageListEntry* StageList::Find(std::string_view scene) const {
  for (const StageListEntry& e : stages)
    if (e.scene == scene) return &e;
  return nullptr;
}

// The first stage carries no number: series Abc gives Tebo_GameAbc, then Tebo_GameAbc2.
std::string StageSceneName(std::string_view series, int stage) {
  return "Tebo_Game" + std::string(series) + (stage > 1 ? std::to_string(stage) : std::string());
}

StageList ParseStageList(engine::TextView text, std::string_view file) {
  StageList list;
  std::map<std::string, int> lastStage;  // per series
  ForEachContentLine(text, [&](int line, engine::TextView row) {
    auto skip = [&](const std::string& what) {
      engine::Log::Warning("[StageList] " + std::string(file) + ":" + std::to_string(line) + ": " + what +
                           "; line skipped");
    };
    const std::vector<engine::Text> fields = engine::Split(row, u'\t');
    if (fields.size() != 4)
      return skip("expected a scene, a series, its display name and a stage number separated by tabs");
    StageListEntry e;
    e.scene = engine::ToUtf8(fields[0]);
    e.series = engine::ToUtf8(fields[1]);
    e.seriesName = fields[2];
    e.line = line;
    const std::string stageText = engine::ToUtf8(fields[3]);
    if (!IsSeriesName(e.series)) return skip("the series '" + e.series + "' is not a name of letters and digits");
    if (e.seriesName.empty()) return skip("the series " + e.series + " has no display name");
    const std::optional<int> stage = StageNumber(stageText);
    if (!stage) return skip("the stage '" + stageText + "' is not a whole number of at least 1");
    e.stage = *stage;
    const std::string expected = StageSceneName(e.series, e.stage);
    if (e.scene != expected)
      return skip("stage " + std::to_string(e.stage) + " of series " + e.series + " is the scene " + expected +
                  ", not '" + e.scene + "'");
    // Different rows can form the same name: stage 12 of series A and stage 2 of series A1 are
    // both Tebo_GameA12.
    if (list.Find(e.scene)) return skip("the scene " + e.scene + " is listed twice");
    // A series not seen before starts at 0 here, so its first stage must be 1.
    const int previous = lastStage[e.series];
    if (e.stage != previous + 1)
      return skip("stage " + std::to_string(e.stage) + " of series " + e.series + " comes after stage " +
                  std::to_string(previous) + "; a series lists its stages 1, 2, 3 ... in order");
    // A previous stage means that StagesOf is not empty, so front() is valid.
    if (previous > 0 && list.StagesOf(e.series).front()->seriesName != e.seriesName)
      return skip("the series " + e.series + " is named '" +
                  engine::ToUtf8(list.StagesOf(e.series).front()->seriesName) + "' on an earlier line");
    // Only an accepted row moves the count on, so once stage 2 is dropped, stage 3 is refused as
    // well.
    lastStage[e.series] = e.stage;
    list.stages.push_back(std::move(e));
  });
  return list;
}

StageList LoadStageList(const engine::Resources& resources, const std::string& file) {
  std::optional<engine::Text> text = resources.LoadText(file);
  if (!text) {
    engine::Log::Error("[StageList] " + file + " is missing; its game has no stage");
    return {};
  }
  StageList list = ParseStageList(*text, file);
  if (list.stages.empty()) engine::Log::Error("[StageList] " + file + " lists no stage");
  return list;
}

void RegisterStageScenes(engine::Runtime& runtime, const StageList& list, const StageSceneBuilder& build) {
  for (const StageListEntry& stage : list.stages) {
    // The lambda holds its own copies of the scene name and the builder, so it does not depend on
    // the list staying alive.
    runtime.scenes().Register(stage.scene, [scene = stage.scene, build](engine::Runtime& rt, engine::SceneObject& root) {
      build(rt, root, scene);
    });
  }
}

}  // namespace TimedGame
