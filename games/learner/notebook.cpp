/*
 * Holds the met keys and the review queue in memory and carries them to and from a JSON save file.
 * The first call of Of attaches the notebook to its runtime, which registers the saving hooks and
 * loads the file. Later changes only mark the notebook dirty through Changed, and Flush, run by
 * those hooks, does the writing. Load also settles how this run may save: not at all when the file
 * is out of reach, or only after keeping a copy when values were mended. A queued key is also a
 * met key: Load and AddMistake insert into both containers, and nothing here removes from either.
 */
#include "games/learner/notebook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/json/json.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/save_writer.h"
#include "engine/platform/save_status.h"
#include "engine/platform/system_services.h"

namespace Learner {
using engine::Log;
using engine::Text;
using engine::TextView;
namespace fs = std::filesystem;
namespace json = engine::json;

namespace {
// The LL suffix keeps interval arithmetic in 64 bits: 30 days are 2,592,000,000 ms, more than a
// 32-bit int holds.
constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
// Counts far above anything a player reaches, within 32 bits.
constexpr int64_t kMaxCount = 1'000'000'000;
// A due time the file may hold: from the epoch to the end of the year 9999.
constexpr int64_t kMaxDueMs = 253'402'300'799'000LL;

struct MistakeNameRow {
  Mistake mistake;
  const char* name;
};
// These strings are the save format. Changing one makes Load drop that kind from existing files as
// unknown, and a new Mistake needs a row here, or it would be saved as an empty name and lost at
// the next load.
constexpr MistakeNameRow kMistakeNames[] = {
    {Mistake::RevealedByShowIncorrect, "RevealedByShowIncorrect"},
    {Mistake::WrongCharacter, "WrongCharacter"},
    {Mistake::ClockRanOut, "ClockRanOut"},
    {Mistake::BoughtHint, "BoughtHint"},
    {Mistake::WrongPair, "WrongPair"},
    {Mistake::NeededHint, "NeededHint"},
};
}  // namespace

int64_t BoxIntervalMs(int box) {
  switch (box) {
    case 2: return 1 * kDayMs;
    case 3: return 3 * kDayMs;
    case 4: return 7 * kDayMs;
    case 5: return 14 * kDayMs;
    case 6: return 30 * kDayMs;
    // Covers box 1, whose items are due at once, and any number outside the boxes.
    default: return 0;
  }
}

const char* MistakeName(Mistake mistake) {
  for (const MistakeNameRow& row : kMistakeNames)
    if (row.mistake == mistake) return row.name;
  return "";
}

// Writes `out` only on a match, so a caller must check the result before using it; Load passes an
// uninitialised variable.
bool MistakeFromName(std::string_view name, Mistake& out) {
  for (const MistakeNameRow& row : kMistakeNames)
    if (name == row.name) {
      out = row.mistake;
      return true;
    }
  return false;
}

Notebook& Notebook::Of(engine::Runtime& runtime) {
  Notebook& book = runtime.State<Notebook>();
  // A null runtime_ marks a notebook not yet attached, so the hooks are registered and the file is
  // loaded only once.
  if (!book.runtime_) book.Attach(runtime);
  return book;
}

void Notebook::Attach(engine::Runtime& runtime) {
  // Set before Load, which needs it for the file path, the clock and the save status.
  runtime_ = &runtime;
  // One write per frame at most, after the frame's changes; and before a scene or the run ends.
  runtime.AddPhaseHook(engine::Runtime::Phase::AfterUpdate, [&runtime] { runtime.State<Notebook>().Flush(); });
  runtime.AddTeardownListener([&runtime] { runtime.State<Notebook>().Flush(); });
  Load();
}

fs::path Notebook::FilePath() const { return runtime_->system().DataFolder() / kNotebookFileName; }

// Called once per bad value, but the flag is a plain bool, so many mended values still lead to a
// single copy. Setting dirty_ lets the next Flush write the mended state without waiting for the
// player to change something.
void Notebook::NoteMended(const std::string& what) {
  Log::Warning("[Notebook] " + what + "; the file's earlier text is kept aside at the next save");
  keepAsideBeforeSave_ = true;
  dirty_ = true;
}

void Notebook::Load() {
  const fs::path path = FilePath();
  engine::SaveFileRead file = engine::ReadSaveFile(path);
  // No file means a new learner: the notebook stays empty and nothing is marked for writing.
  if (file.status == engine::SaveFileRead::Status::Missing) return;
  if (file.blocked()) {
    // Out of reach, not damaged: leave it exactly as it is and play on without saving.
    saveBlocked_ = true;
    runtime_->State<engine::SaveStatus>().CannotSave("[Notebook] Cannot read the learner's notebook " + path.string() +
                                                     " (" + file.reason +
                                                     "); it is not saved this run and the file is left as it is");
    return;
  }
  std::optional<json::Value> parsed = json::TryParse(file.text);
  // Valid JSON of another shape, such as a bare array, is treated as damaged too. The copy is made
  // at once here, so keepAsideBeforeSave_ stays false and Flush does not make a second one.
  if (!parsed || !parsed->IsObject()) {
    fs::path aside = engine::KeepDamagedCopy(path);
    Log::Error("[Notebook] The learner's notebook " + path.string() + " cannot be read; starting afresh" +
               (aside.empty() ? std::string() : " (a copy was kept as " + aside.string() + ")"));
    dirty_ = true;  // the next save replaces the damaged text
    return;
  }
  const json::Value& root = *parsed;
  for (const json::Value& v : root["met"].Items()) {
    Text key = v.IsString() || v.IsCharacter() ? v.AsText() : Text();
    if (key.empty()) {
      NoteMended("Skipping an unreadable met entry");
      continue;
    }
    // A key listed twice collapses in the set without counting as mended.
    met_.insert(std::move(key));
  }
  for (const json::Value& v : root["queue"].Items()) {
    ReviewItem item;
    item.key = v["key"].AsText();
    if (!v.IsObject() || item.key.empty()) {
      NoteMended("Skipping a review item without a key");
      continue;
    }
    const std::string name = engine::ToUtf8(item.key);
    const json::Value& box = v["box"];
    // The range is checked before the cast to int, so a huge number cannot wrap into a valid box.
    // A box of 9 sends the item to box 1 but leaves its due time to the check below.
    if (box.IsNumber() && box.AsInt() >= kFirstBox && box.AsInt() <= kLastBox) {
      item.box = static_cast<int>(box.AsInt());
    } else {
      NoteMended("Putting review item " + name + " with the unusable box " + box.AsString() + " in box 1");
      item.box = kFirstBox;
    }
    const json::Value& due = v["due"];
    // Checked as a floating-point value first, so AsInt is reached only by numbers inside the
    // range; 1e30 or -1 makes the item due now instead.
    if (due.IsNumber() && std::isfinite(due.AsFloat()) && due.AsFloat() >= 0 && due.AsFloat() <= kMaxDueMs) {
      item.dueMs = due.AsInt();
    } else {
      NoteMended("Making review item " + name + " with the unusable due time " + due.AsString() + " due now");
      item.dueMs = runtime_->NowMs();
    }
    for (const char* field : {"right", "wrong"}) {
      const json::Value& count = v[field];
      int64_t n = count.AsInt();
      // A null count passes without a note, while text, -3 or a number above kMaxCount is noted
      // and becomes 0. The upper limit also makes the cast to int below fit.
      if (!count.IsNull() && (!count.IsNumber() || n < 0 || n > kMaxCount)) {
        NoteMended(std::string("Ignoring the unusable ") + field + " count " + count.AsString() + " of " + name);
        n = 0;
      }
      (std::string_view(field) == "right" ? item.right : item.wrong) = static_cast<int>(n);
    }
    for (const json::Value& m : v["mistakes"].Items()) {
      Mistake mistake;
      if (MistakeFromName(m.AsString(), mistake)) {
        item.mistakes.insert(mistake);
      } else {
        // Only the unknown kind is dropped; the item keeps its other mistakes and its place in the
        // queue.
        NoteMended("Ignoring the unknown mistake kind " + m.AsString() + " of " + name);
      }
    }
    // The first item with a key wins.
    if (items_.count(item.key)) {
      NoteMended("Skipping a second review item for " + name);
      continue;
    }
    // Restores the rule that queued means met when the file's met list lacks this key.
    met_.insert(item.key);
    // The map key and item.key both hold the text, so it is copied before the item is moved.
    Text key = item.key;
    items_.emplace(std::move(key), std::move(item));
  }
  // Mended values are written back at the next change; nothing needs writing for a clean file.
  if (!keepAsideBeforeSave_) dirty_ = false;
}

void Notebook::Flush() {
  if (!dirty_ || !runtime_) return;
  // Cleared before the checks below, so a run that may not save warns once per batch of changes
  // and not on every frame.
  dirty_ = false;
  engine::SaveStatus& status = runtime_->State<engine::SaveStatus>();
  if (status.savingStopped()) return;
  if (saveBlocked_) {
    Log::Warning("[Notebook] Not saving: the learner's notebook " + FilePath().string() + " could not be read");
    return;
  }
  // Both containers are sorted, so the lists are written in key order, whatever order the player
  // met things in.
  json::Value met = json::Value::Array();
  for (const Text& key : met_) met.Append(json::Value(key));
  json::Value queue = json::Value::Array();
  for (const auto& [key, item] : items_) {
    json::Value mistakes = json::Value::Array();
    for (Mistake m : item.mistakes) mistakes.Append(json::Value(MistakeName(m)));
    queue.Append(json::Value::Object({{"key", key},
                                      {"mistakes", std::move(mistakes)},
                                      {"box", item.box},
                                      {"due", item.dueMs},
                                      {"right", item.right},
                                      {"wrong", item.wrong}}));
  }
  json::Value root = json::Value::Object({{"version", 1}, {"met", std::move(met)}, {"queue", std::move(queue)}});
  const fs::path path = FilePath();
  // The copy has to come before WriteSaveFile, which would otherwise replace the only text still
  // holding the values that Load dropped. The flag is cleared so that later saves do not copy
  // again.
  if (keepAsideBeforeSave_) {
    keepAsideBeforeSave_ = false;
    // With an error code, a failed check returns false instead of throwing out of the frame hook.
    std::error_code ec;
    if (fs::exists(path, ec)) {
      fs::path aside = engine::KeepDamagedCopy(path);
      if (!aside.empty()) Log::Info("[Notebook] The earlier notebook was kept as " + aside.string());
    }
  }
  engine::WriteSaveFile(*runtime_, path, json::Write(root), "[Notebook] Could not save the learner's notebook " + path.string());
}

void Notebook::MarkMet(TextView key) {
  if (key.empty()) return;
  // Only a newly inserted key counts as a change, so meeting an entry again causes no write.
  if (met_.emplace(key).second) Changed();
}

bool Notebook::IsMet(TextView key) const { return met_.find(key) != met_.end(); }

// Resets the schedule but keeps the history: an item in box 4 returns to box 1, due now, while its
// earlier mistake kinds and its right and wrong counts stay.
void Notebook::AddMistake(TextView key, Mistake mistake) {
  if (key.empty()) return;
  met_.emplace(key);
  ReviewItem& item = items_[Text(key)];
  item.key = Text(key);
  item.mistakes.insert(mistake);
  item.box = kFirstBox;
  item.dueMs = runtime_->NowMs();
  Changed();
}

bool Notebook::IsQueued(TextView key) const { return items_.find(key) != items_.end(); }

// The pointer refers to the map's own item, so it shows later changes; std::map keeps it valid
// when other items are added.
const ReviewItem* Notebook::Item(TextView key) const {
  auto it = items_.find(key);
  return it == items_.end() ? nullptr : &it->second;
}

// An item due exactly at `nowMs` is included. The map yields items in key order and the stable
// sort preserves that among equal due times, which gives the tie-break by key.
std::vector<const ReviewItem*> Notebook::DueItems(int64_t nowMs) const {
  std::vector<const ReviewItem*> out;
  for (const auto& [key, item] : items_)
    if (item.dueMs <= nowMs) out.push_back(&item);
  std::stable_sort(out.begin(), out.end(), [](const ReviewItem* a, const ReviewItem* b) { return a->dueMs < b->dueMs; });
  return out;
}

// Uses the same test as DueItems, so the two agree for the same time, without building or sorting
// a list.
int Notebook::DueCount(int64_t nowMs) const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [&](const auto& kv) { return kv.second.dueMs <= nowMs; }));
}

bool Notebook::AnswerRight(TextView key) {
  auto it = items_.find(Text(key));
  if (it == items_.end()) return false;
  ReviewItem& item = it->second;
  // The box moves first, so the wait is that of the new box: from box 1 the item goes to box 2 and
  // is due 86,400,000 ms from now. In box 6 it stays there and waits another 30 days.
  item.box = std::min(item.box + 1, kLastBox);
  item.dueMs = runtime_->NowMs() + BoxIntervalMs(item.box);
  // Stops at the largest count Load accepts, so a saved value is not rejected at the next start.
  if (item.right < kMaxCount) ++item.right;
  Changed();
  return true;
}

bool Notebook::AnswerWrong(TextView key) {
  auto it = items_.find(Text(key));
  if (it == items_.end()) return false;
  ReviewItem& item = it->second;
  // Drops straight to the first box from any other, not one step down. The mistake kinds stay as
  // they are, since those come from the games.
  item.box = kFirstBox;
  item.dueMs = runtime_->NowMs();
  if (item.wrong < kMaxCount) ++item.wrong;
  Changed();
  return true;
}

}  // namespace Learner
