// The progress file save_data.json: puzzles in progress, solved counts, best times, the
// puzzle to resume and the interstitial pacing count.
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/json/json.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/save_writer.h"
#include "engine/platform/save_status.h"
#include "engine/platform/system_services.h"
#include "games/crossword/framework/json_text.h"
#include "games/crossword/game/crossword_controller.h"

namespace CrosswordGame {
using engine::Log;
namespace fs = std::filesystem;

// Save and LoadSave both build the path here, so the file written is the one read at the next
// start.
std::string CrosswordController::SaveFilePath() const {
  return (runtime().system().DataFolder() / "save_data.json").string();
}

// Changes the key and the Continue button together, so the button cannot lag behind the key. An
// empty key means there is no puzzle to resume.
void CrosswordController::SetSavedActiveCrosswordKey(engine::TextView key) {
  savedActiveCrosswordKey = engine::Text(key);
  UpdateContinueButton();
}

// Continue is offered only when the key leads to a puzzle object that is really held. A key whose
// puzzle was skipped while loading finds nothing, so the button is hidden rather than opening
// nothing.
void CrosswordController::UpdateContinueButton() {
  auto it = savedActiveCrosswordKey.empty() ? savedCrosswords.end() : savedCrosswords.find(savedActiveCrosswordKey);
  bool opens = it != savedCrosswords.end() && it->second;
  if (auto* b = mainScreenContinueButton.get()) b->SetActive(opens);
}

// Called for each value LoadSave has to drop or alter. It copies nothing itself: it sets the flag
// that makes the next Save keep the old file first, while loading goes on with the remaining
// entries.
void CrosswordController::NoteDroppedOnLoad(const std::string& what) {
  Log::Warning("[CrosswordController] " + what + "; the file's earlier text is kept aside at the next save");
  keepFileAsideBeforeSave_ = true;
}

namespace {
// A stored time the game can use: a finite, non-negative number of seconds within the range
// the time text can count (whole seconds as a 64-bit integer).
bool IsUsableTime(double t) { return std::isfinite(t) && t >= 0 && t < 9.2e18; }
// Counts (puzzles started, puzzles solved) far above anything a player reaches, and within 32 bits.
constexpr int64_t kMaxCount = 1'000'000'000;
}  // namespace

namespace {
// Flattens the entered characters into row,column,character triples, leaving out blocks and empty
// cells. An A at row 0, column 2 and a B at row 3, column 1 give "0,2,A,3,1,B". LoadSave reads the
// text back in steps of three, so both sides must keep this order.
std::string SetCharactersText(const Crossword& c) {
  std::string out;
  for (auto& row : c.cells)
    for (auto& cell : row) {
      if (cell.isBlock || cell.setCharacter == 0) continue;
      out += std::to_string(cell.thisPos.rowIndex) + "," + std::to_string(cell.thisPos.colIndex) + "," +
             engine::ToUtf8(engine::Text(1, cell.setCharacter)) + ",";
    }
  // Each triple ends in a comma, so the last one is removed; a grid with no entries stays an empty
  // string.
  if (!out.empty()) out.pop_back();
  return out;
}
}  // namespace

// Writes the whole file anew from memory, so anything not held in the maps is gone from the new
// file. That is why a file that could not be read blocks saving altogether.
void CrosswordController::Save() {
  using engine::json::Value;
  Log::Info("Saving");
  if (runtime().State<engine::SaveStatus>().savingStopped()) return;
  if (saveBlocked_) {
    Log::Warning("[CrosswordController] Not saving: the progress file " + SaveFilePath() + " could not be read");
    return;
  }
  Value puzzles = Value::Array();
  for (auto& [key, c] : savedCrosswords) {
    if (!c) continue;
    // The puzzle's grid and solution are not stored; section and level are enough for LoadSave to
    // find its file again. Marked wrong characters do not outlast the session: false is written
    // whatever the current state, and LoadSave sets false too.
    puzzles.Append(Value::Object({{"key", key},
                                  {"showIncorrect", false},
                                  {"timer", c->timer},
                                  {"completed", c->completed},
                                  {"sectionUniqueId", c->sectionUniqueId},
                                  {"levelIndex", c->levelIndex},
                                  {"setCharacters", SetCharactersText(*c)}}));
  }
  Value counts = Value::Array();
  for (auto& [key, n] : savedCompletedCount) counts.Append(Value::Object({{"key", key}, {"count", n}}));
  Value times = Value::Array();
  for (auto& [key, t] : savedCompletedTimes) times.Append(Value::Object({{"key", key}, {"time", t}}));
  Value root = Value::Object({{"numCrosswordsStarted", numCrosswordsStarted},
                              {"savedCrosswords", std::move(puzzles)},
                              {"savedCompletedCount", std::move(counts)},
                              {"savedCompletedTimes", std::move(times)},
                              {"savedActiveCrosswordKey", savedActiveCrosswordKey}});
  // This must come before the write below, which replaces the file that is to be kept. The flag is
  // cleared first, so one load with dropped entries leads to one copy and not to a copy at every
  // save.
  if (keepFileAsideBeforeSave_) {
    keepFileAsideBeforeSave_ = false;
    std::error_code ec;
    if (fs::exists(SaveFilePath(), ec)) {
      fs::path aside = engine::KeepDamagedCopy(SaveFilePath());
      if (!aside.empty()) Log::Info("[CrosswordController] The earlier progress file was kept as " + aside.string());
    }
  }
  // Written to a temporary file and renamed over the old one: a crash mid-save loses nothing.
  engine::WriteSaveFile(runtime(), SaveFilePath(), ConvertToJsonString(root, false),
                        "[CrosswordController] Could not save the progress file " + SaveFilePath());
}

// Returns false only when there is no file at all. A blocked or damaged file also gives true, so
// the result says that a file was found, not that progress was restored.
bool CrosswordController::LoadSave() {
  fs::path path = SaveFilePath();
  engine::SaveFileRead file = engine::ReadSaveFile(path);
  if (file.status == engine::SaveFileRead::Status::Missing) return false;
  Log::Info("Loading save");
  if (file.blocked()) {
    // Not damaged, only out of reach: keep it exactly as it is and play on without saving.
    saveBlocked_ = true;
    runtime().State<engine::SaveStatus>().CannotSave("[CrosswordController] Cannot read the progress file " +
                                                     path.string() + " (" + file.reason +
                                                     "); progress is not saved this run and the file is left as it is");
    SetSavedActiveCrosswordKey(u"");
    return true;
  }
  std::optional<engine::json::Value> parsed = engine::json::Parse(file.text);
  // Valid JSON of another kind, such as a list, is treated like damaged text, because everything
  // below looks values up by name.
  if (!parsed || !parsed->IsObject()) {
    // Keep the unreadable file aside and start afresh rather than lose or crash.
    fs::path aside = engine::KeepDamagedCopy(path);
    Log::Error("[CrosswordController] The progress file " + path.string() + " cannot be read; starting afresh" +
               (aside.empty() ? std::string() : " (a copy was kept as " + aside.string() + ")"));
    SetSavedActiveCrosswordKey(u"");
    return true;
  }
  const engine::json::Value& root = *parsed;
  // The range is tested on the 64-bit value before it is narrowed. A stored 5,000,000,000 is above
  // the limit and becomes 0 instead of wrapping to some other 32-bit number.
  if (int64_t started = root["numCrosswordsStarted"].AsInt(); started >= 0 && started <= kMaxCount) {
    numCrosswordsStarted = static_cast<int32_t>(started);
  } else {
    NoteDroppedOnLoad("Ignoring the unusable count of puzzles started " + root["numCrosswordsStarted"].AsString());
    numCrosswordsStarted = 0;
  }
  // The saved puzzles are not loaded yet, so the button refresh inside this call cannot find them;
  // the refresh at the end of the method settles it.
  SetSavedActiveCrosswordKey(engine::ToUtf16(root["savedActiveCrosswordKey"].AsString()));

  // Each entry is judged on its own: a bad one is noted and skipped, and the others still load.
  for (const engine::json::Value& entry : root["savedCrosswords"].Items()) {
    engine::Text sectionId = engine::ToUtf16(entry["sectionUniqueId"].AsString());
    // Range-checked as read (64 bits), before it is narrowed to a level number.
    const int64_t wideLevel = entry["levelIndex"].AsInt();
    // The level must be a number and index one of the section's files. With 30 files, 0 to 29 pass
    // and 30 is skipped.
    const SectionInfo* section = GetSectionInfo(sectionInfos, sectionId);
    if (!section || !entry["levelIndex"].IsNumber() || wideLevel < 0 ||
        wideLevel >= static_cast<int64_t>(section->crosswordFiles.size())) {
      NoteDroppedOnLoad("Skipping saved progress " + entry["key"].AsString() + " for an unknown puzzle: " +
                        engine::ToUtf8(sectionId) + " level " + entry["levelIndex"].AsString());
      continue;
    }
    const int32_t level = static_cast<int32_t>(wideLevel);
    // Blocks, solution and clues come from the puzzle file; the save adds only the completed flag,
    // the timer and the entered characters.
    CrosswordPtr c = ParseCrosswordFile(*section, level);
    if (!c) {
      NoteDroppedOnLoad("Skipping saved progress " + entry["key"].AsString() + ": its puzzle file cannot be read");
      continue;
    }
    c->showIncorrect = false;
    c->completed = entry["completed"].AsBool();
    double timer = entry["timer"].AsFloat();
    // A bad timer costs only the time: it restarts at 0 and the entered characters below are still
    // restored.
    if (IsUsableTime(timer)) {
      c->timer = static_cast<float>(timer);
    } else {
      NoteDroppedOnLoad("Ignoring the unusable timer " + entry["timer"].AsString() + " of " + entry["key"].AsString());
      c->timer = 0;
    }
    std::string chars = entry["setCharacters"].AsString();
    if (!chars.empty()) {
      std::vector<engine::Text> parts = engine::Split(engine::ToUtf16(chars), u',');
      // The condition asks for a full triple, so a cut-off tail is ignored. "0,2,A,3" has four
      // parts: index 0 is read, then index 3 would need a sixth part and the loop ends.
      for (size_t i = 0; i + 2 < parts.size(); i += 3) {
        int32_t r = 0, col = 0;
        if (!engine::ParseInt32(parts[i], r) || !engine::ParseInt32(parts[i + 1], col) || parts[i + 2].empty()) {
          NoteDroppedOnLoad("Skipping an unreadable saved cell in " + entry["key"].AsString());
          continue;
        }
        // The bounds are tested first, so the block test at the end never reads outside the grid.
        if (r < 0 || col < 0 || r >= c->size || col >= c->size || c->cells[r][col].isBlock) {
          NoteDroppedOnLoad("Skipping a saved cell outside the grid in " + entry["key"].AsString());
          continue;
        }
        // Save writes a single UTF-16 unit per cell, so the first unit is the whole entry.
        c->cells[r][col].setCharacter = parts[i + 2][0];
      }
    }
    // Entries with the same key replace one another, and the last in the file stays.
    savedCrosswords[engine::ToUtf16(entry["key"].AsString())] = c;
  }
  for (const engine::json::Value& e : root["savedCompletedCount"].Items()) {
    const engine::Text key = engine::ToUtf16(e["key"].AsString());
    int64_t count = e["count"].AsInt();
    // A count outside the range is dropped, while one that is merely too high for its section is
    // lowered below: 35 solved of 30 puzzles becomes 30.
    if (count < 0 || count > kMaxCount) {
      NoteDroppedOnLoad("Ignoring the unusable solved count " + e["count"].AsString() + " of " + e["key"].AsString());
      continue;
    }
    // A section never has more solved puzzles than puzzles.
    if (const SectionInfo* section = GetSectionInfo(sectionInfos, key);
        section && count > static_cast<int64_t>(section->crosswordFiles.size())) {
      NoteDroppedOnLoad("Lowering the solved count " + e["count"].AsString() + " of " + e["key"].AsString() +
                        " to its number of puzzles");
      count = static_cast<int64_t>(section->crosswordFiles.size());
    }
    savedCompletedCount[key] = static_cast<int32_t>(count);
  }
  for (const engine::json::Value& e : root["savedCompletedTimes"].Items()) {
    double time = e["time"].AsFloat();
    // A dropped time leaves no entry, which the puzzle button treats as no best time and hides.
    if (!IsUsableTime(time)) {
      NoteDroppedOnLoad("Ignoring the unusable best time " + e["time"].AsString() + " of " + e["key"].AsString());
      continue;
    }
    savedCompletedTimes[engine::ToUtf16(e["key"].AsString())] = static_cast<float>(time);
  }
  // Only now are the saved puzzles in place, so the key set earlier can be matched.
  UpdateContinueButton();
  return true;
}

}  // namespace CrosswordGame
