#pragma once
// The review's questions: choose the meaning of an entry from four, fill its missing character
// from four, or choose the entry for a meaning from four. Wrong choices come from other entries
// of the same kind (met ones first) and are never a second right answer: no choice of meaning
// that reads the same as the answer's or names the entry asked about, no character that also
// makes an entry of the glossary, no entry whose meaning reads the same or that the meaning names.
// A meaning that names its own entry is not asked for.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/text.h"
#include "games/learner/scenes/learner_data.h"

namespace Learner::Scenes {

enum class QuestionKind { Meaning, MissingCharacter, EntryForMeaning };
inline constexpr int kQuestionKindCount = 3;

struct Question {
  QuestionKind kind = QuestionKind::Meaning;
  engine::Text key;                  // the entry asked about
  engine::Text prompt;               // what the player reads
  std::vector<engine::Text> choices; // two to four
  int answer = 0;                    // the right choice
  int blank = -1;                    // MissingCharacter: the key's unit replaced by ＿
};

struct QuestionPool {
  std::vector<const SceneData::Entry*> entries;  // the whole glossary
  std::function<bool(const SceneData::Entry&)> met;
};

// A question of `kind` on `entry`; none when the glossary gives it fewer than two choices (or
// the entry has no character to leave out).
std::optional<Question> MakeQuestion(const SceneData::Entry& entry, QuestionKind kind, const QuestionPool& pool,
                                     engine::Random& random);
// A question on `entry`, of `preferred` kind when possible, else of the next kind that works.
std::optional<Question> MakeAnyQuestion(const SceneData::Entry& entry, QuestionKind preferred,
                                        const QuestionPool& pool, engine::Random& random);

// True for a unit that is a Han character (what the missing-character question may leave out).
bool IsHanUnit(char16_t c);

}  // namespace Learner::Scenes
