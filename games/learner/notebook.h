#pragma once
// The learner's notebook: the glossary entries the player has met and the review queue, kept in
// their own save file learner.json in the data folder.
//
// The queue follows a Leitner schedule of six boxes. A mistake in a game puts the item in box 1,
// due at once. A right answer in the review moves it up one box and makes it due after that
// box's interval (box 2: 1 day, 3: 3 days, 4: 7 days, 5: 14 days, 6: 30 days; box 6 stays at 6).
// A wrong answer puts it back in box 1, due at once (the review takes its round's items when it
// starts, so it does not ask again in the same round). Times are milliseconds since the epoch
// from the runtime's wall clock.
//
// The file is read on first use and written atomically after changes (once a frame at most, and
// when the scene or the run ends). A file that is there but cannot be read is never replaced
// this run; one that does not parse is kept aside and play starts afresh; values out of range
// are mended on load, the earlier file kept aside.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/core/text.h"
#include "games/learner/learner.h"

namespace engine {
class Runtime;
}

namespace Learner {

inline constexpr const char* kNotebookFileName = "learner.json";
inline constexpr int kFirstBox = 1;
inline constexpr int kLastBox = 6;
// How long an item waits in `box` after a right answer moved it there.
int64_t BoxIntervalMs(int box);

// The save file's name of a mistake kind ("WrongPair"), and back.
const char* MistakeName(Mistake mistake);
bool MistakeFromName(std::string_view name, Mistake& out);

struct ReviewItem {
  engine::Text key;
  std::set<Mistake> mistakes;  // every kind seen on it
  int box = kFirstBox;
  int64_t dueMs = 0;
  int right = 0;
  int wrong = 0;
};

class Notebook {
 public:
  // This run's notebook, read from the data folder on first use. Main thread.
  static Notebook& Of(engine::Runtime& runtime);

  // Met marks and the queue, by glossary key (the text without spaces). These take keys as they
  // are; learner.h's calls check them against the glossary first.
  void MarkMet(engine::TextView key);
  bool IsMet(engine::TextView key) const;
  const std::set<engine::Text, std::less<>>& metKeys() const { return met_; }
  // Counts the changes made this run: what was worked out from the notebook holds while it stays.
  uint64_t changes() const { return changes_; }

  // A mistake on `key`: marked met, queued in box 1, due now.
  void AddMistake(engine::TextView key, Mistake mistake);
  bool IsQueued(engine::TextView key) const;
  const ReviewItem* Item(engine::TextView key) const;
  const std::map<engine::Text, ReviewItem, std::less<>>& items() const { return items_; }

  // Items due at `nowMs`, the longest waiting first (then by key).
  std::vector<const ReviewItem*> DueItems(int64_t nowMs) const;
  int DueCount(int64_t nowMs) const;
  // The review's answers on a queued item; false when `key` is not queued.
  bool AnswerRight(engine::TextView key);
  bool AnswerWrong(engine::TextView key);

  // Writes the file now when something changed (the frame's end and the scene's end call it).
  void Flush();
  // True when this run must not write the file (it is there but could not be read).
  bool saveBlocked() const { return saveBlocked_; }

 private:
  void Attach(engine::Runtime& runtime);
  void Load();
  void Changed() {
    dirty_ = true;
    ++changes_;
  }
  std::filesystem::path FilePath() const;
  void NoteMended(const std::string& what);

  engine::Runtime* runtime_ = nullptr;
  // Looked up by a text view without making a string (a glossary screen asks for every entry).
  std::set<engine::Text, std::less<>> met_;
  std::map<engine::Text, ReviewItem, std::less<>> items_;
  bool dirty_ = false;
  uint64_t changes_ = 0;
  bool saveBlocked_ = false;
  bool keepAsideBeforeSave_ = false;
};

}  // namespace Learner

namespace Learner {
// The review's items due at the runtime's wall clock now that the glossary has an entry for
// (what DueReviewCount counts), the longest waiting first.
std::vector<const ReviewItem*> DueReviewItems(engine::Runtime& runtime);
}  // namespace Learner
