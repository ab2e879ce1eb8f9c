#include "games/learner/scenes/review_questions.h"

#include <algorithm>
#include <set>

namespace Learner::Scenes {
namespace {

template <typename T>
void Shuffle(std::vector<T>& v, engine::Random& random) {
  for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
    std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(random.Range(0, i + 1))]);
}

// Other entries in the order wrong choices are taken from: met ones of the same kind, then the
// rest of the kind, then other kinds; shuffled within each tier.
std::vector<const SceneData::Entry*> Candidates(const SceneData::Entry& entry, const QuestionPool& pool,
                                                engine::Random& random) {
  std::vector<const SceneData::Entry*> tiers[3];
  for (const SceneData::Entry* e : pool.entries) {
    if (!e || e->key == entry.key) continue;
    const bool sameKind = e->kind == entry.kind;
    const bool met = pool.met && pool.met(*e);
    tiers[sameKind ? (met ? 0 : 1) : 2].push_back(e);
  }
  std::vector<const SceneData::Entry*> out;
  for (auto& tier : tiers) {
    Shuffle(tier, random);
    out.insert(out.end(), tier.begin(), tier.end());
  }
  return out;
}

bool Contains(engine::TextView text, engine::TextView part) {
  return !part.empty() && text.find(part) != engine::TextView::npos;
}

engine::Text Shown(const SceneData::Entry& e) { return e.display.empty() ? e.key : e.display; }

// The answer first, then the wrong choices; shuffled into the question.
std::optional<Question> Finish(Question q, std::vector<engine::Text> choices, engine::Random& random) {
  if (choices.size() < 2) return std::nullopt;
  const engine::Text right = choices.front();
  Shuffle(choices, random);
  q.choices = std::move(choices);
  q.answer = static_cast<int>(std::find(q.choices.begin(), q.choices.end(), right) - q.choices.begin());
  return q;
}

}  // namespace

bool IsHanUnit(char16_t c) { return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF); }

std::optional<Question> MakeQuestion(const SceneData::Entry& entry, QuestionKind kind, const QuestionPool& pool,
                                     engine::Random& random) {
  Question q;
  q.kind = kind;
  q.key = entry.key;
  std::vector<engine::Text> choices;
  switch (kind) {
    case QuestionKind::Meaning: {
      if (entry.explanation.empty()) return std::nullopt;
      q.prompt = Shown(entry);
      choices.push_back(entry.explanation);
      for (const SceneData::Entry* e : Candidates(entry, pool, random)) {
        if (choices.size() == 4) break;
        if (e->explanation.empty() || std::find(choices.begin(), choices.end(), e->explanation) != choices.end()) continue;
        // A meaning that names the entry asked about ("同「一心一意」") would read as right too.
        if (Contains(e->explanation, entry.key)) continue;
        choices.push_back(e->explanation);
      }
      break;
    }
    case QuestionKind::EntryForMeaning: {
      // A meaning that names its own entry gives the answer away.
      if (entry.explanation.empty() || Contains(entry.explanation, entry.key)) return std::nullopt;
      q.prompt = entry.explanation;
      choices.push_back(Shown(entry));
      for (const SceneData::Entry* e : Candidates(entry, pool, random)) {
        if (choices.size() == 4) break;
        // An entry that means the same would be a second right answer.
        if (e->explanation == entry.explanation) continue;
        // So would one the meaning names ("同「三心二意」").
        if (Contains(entry.explanation, e->key)) continue;
        if (std::find(choices.begin(), choices.end(), Shown(*e)) != choices.end()) continue;
        choices.push_back(Shown(*e));
      }
      break;
    }
    case QuestionKind::MissingCharacter: {
      std::vector<int> han;
      for (int i = 0; i < static_cast<int>(entry.key.size()); ++i)
        if (IsHanUnit(entry.key[static_cast<size_t>(i)])) han.push_back(i);
      if (han.size() < 2) return std::nullopt;
      const int pick = random.Range(0, static_cast<int>(han.size()));
      q.blank = han[static_cast<size_t>(pick)];
      const char16_t right = entry.key[static_cast<size_t>(q.blank)];
      std::set<engine::Text> keys;
      for (const SceneData::Entry* e : pool.entries)
        if (e) keys.insert(e->key);
      choices.push_back(engine::Text(1, right));
      for (const SceneData::Entry* e : Candidates(entry, pool, random)) {
        for (char16_t c : e->key) {
          if (choices.size() == 4) break;
          if (!IsHanUnit(c) || c == right) continue;
          const engine::Text choice(1, c);
          if (std::find(choices.begin(), choices.end(), choice) != choices.end()) continue;
          engine::Text other = entry.key;
          other[static_cast<size_t>(q.blank)] = c;
          if (keys.count(other)) continue;  // that character makes an entry too
          choices.push_back(choice);
        }
        if (choices.size() == 4) break;
      }
      // The blank in the shown text: the same Han character by count when the display has as many.
      const engine::Text shown = Shown(entry);
      std::vector<size_t> shownHan;
      for (size_t i = 0; i < shown.size(); ++i)
        if (IsHanUnit(shown[i])) shownHan.push_back(i);
      q.prompt = shownHan.size() == han.size() ? shown : entry.key;
      q.prompt[shownHan.size() == han.size() ? shownHan[static_cast<size_t>(pick)] : static_cast<size_t>(q.blank)] = u'＿';
      break;
    }
  }
  return Finish(std::move(q), std::move(choices), random);
}

std::optional<Question> MakeAnyQuestion(const SceneData::Entry& entry, QuestionKind preferred, const QuestionPool& pool,
                                        engine::Random& random) {
  for (int i = 0; i < kQuestionKindCount; ++i) {
    const auto kind = static_cast<QuestionKind>((static_cast<int>(preferred) + i) % kQuestionKindCount);
    if (auto q = MakeQuestion(entry, kind, pool, random)) return q;
  }
  return std::nullopt;
}

}  // namespace Learner::Scenes
