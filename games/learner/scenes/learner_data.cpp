/*
 * Joins the glossary and the notebook for the scenes, fetching both from the runtime at each call
 * and keeping no state here. Keys given by a caller go through KeyOf before they reach the
 * notebook. Review items without a glossary entry are passed over both in the due list and in the
 * next due time, so the two agree.
 */
#include "games/learner/scenes/learner_data.h"

#include "engine/core/runtime.h"
#include "games/learner/notebook.h"

namespace Learner::SceneData {

std::vector<const Entry*> Entries(engine::Runtime& runtime) {
  std::vector<const Entry*> out;
  // The loop variable must stay a reference: pointers to a copy would dangle.
  for (const GlossaryEntry& e : Glossary::Of(runtime).entries()) out.push_back(&e);
  return out;
}

const Entry* Find(engine::Runtime& runtime, engine::TextView key) { return Glossary::Of(runtime).Find(key); }

std::vector<const Entry*> Search(engine::Runtime& runtime, engine::TextView query) {
  return Glossary::Of(runtime).Search(query);
}

engine::Text PinyinWithMarks(engine::TextView numbered) { return Learner::PinyinWithMarks(numbered); }

bool IsMet(engine::Runtime& runtime, engine::TextView key) { return Notebook::Of(runtime).IsMet(KeyOf(key)); }
uint64_t MetEntries(engine::Runtime& runtime, uint64_t changes, std::unordered_set<const Entry*>& met) {
  const Notebook& notebook = Notebook::Of(runtime);
  // On an equal count `met` is left untouched, so a caller must pass the same set together with
  // the count it last got back.
  if (notebook.changes() == changes) return changes;
  met.clear();
  // An entry's key is already without spaces: looked up as it is.
  for (const GlossaryEntry& e : Glossary::Of(runtime).entries())
    if (notebook.IsMet(e.key)) met.insert(&e);
  return notebook.changes();
}
bool IsQueued(engine::Runtime& runtime, engine::TextView key) { return Notebook::Of(runtime).IsQueued(KeyOf(key)); }

std::vector<engine::Text> DueKeys(engine::Runtime& runtime, int64_t nowMs) {
  const Glossary& glossary = Glossary::Of(runtime);
  std::vector<engine::Text> out;
  for (const ReviewItem* item : Notebook::Of(runtime).DueItems(nowMs))
    if (glossary.Find(item->key)) out.push_back(item->key);
  return out;
}

void AnswerRight(engine::Runtime& runtime, engine::TextView key) { Notebook::Of(runtime).AnswerRight(KeyOf(key)); }
void AnswerWrong(engine::Runtime& runtime, engine::TextView key) { Notebook::Of(runtime).AnswerWrong(KeyOf(key)); }

// The earliest time over the whole queue, which may already lie in the past.
std::optional<int64_t> NextDueMs(engine::Runtime& runtime) {
  const Glossary& glossary = Glossary::Of(runtime);
  std::optional<int64_t> next;
  for (const auto& [key, item] : Notebook::Of(runtime).items())
    if (glossary.Find(key) && (!next || item.dueMs < *next)) next = item.dueMs;
  return next;
}

}  // namespace Learner::SceneData
