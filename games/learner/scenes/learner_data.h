#pragma once
// What the scenes 成語辭典 and 複習 read from the glossary and the notebook, in one place, so the
// scenes stand on a handful of calls: the entries, the search, the met marks and the review
// queue with its answers. Keys are glossary keys (texts without spaces).
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/core/text.h"
#include "games/learner/glossary.h"

namespace engine {
class Runtime;
}

namespace Learner::SceneData {

using Entry = GlossaryEntry;

// Every entry of the glossary, in the file's order (empty without a glossary). The pointers
// stay valid for the run.
std::vector<const Entry*> Entries(engine::Runtime& runtime);
const Entry* Find(engine::Runtime& runtime, engine::TextView key);
// Entries matching `query` (characters, zhuyin, or pinyin without tones), best first; every
// entry for an empty query.
std::vector<const Entry*> Search(engine::Runtime& runtime, engine::TextView query);
// "yi1 ma3 dang1 xian1" -> "yī mǎ dāng xiān".
engine::Text PinyinWithMarks(engine::TextView numbered);

bool IsMet(engine::Runtime& runtime, engine::TextView key);
// The entries met, worked out again only when the notebook's change count is not `changes` (a
// glossary screen asks for every entry at each search; start from kNeverWorkedOut). Returns the
// notebook's change count now.
inline constexpr uint64_t kNeverWorkedOut = ~uint64_t{0};
uint64_t MetEntries(engine::Runtime& runtime, uint64_t changes, std::unordered_set<const Entry*>& met);
bool IsQueued(engine::Runtime& runtime, engine::TextView key);

// Keys of the review items due at `nowMs`, the longest waiting first.
std::vector<engine::Text> DueKeys(engine::Runtime& runtime, int64_t nowMs);
void AnswerRight(engine::Runtime& runtime, engine::TextView key);
void AnswerWrong(engine::Runtime& runtime, engine::TextView key);
// When the next review item falls due; none when the queue is empty.
std::optional<int64_t> NextDueMs(engine::Runtime& runtime);

}  // namespace Learner::SceneData
