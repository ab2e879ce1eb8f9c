// The calls the games make: met marks and mistakes go to the notebook, for texts the glossary
// knows; any other text is logged once and ignored.
#include <set>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "games/learner/glossary.h"
#include "games/learner/learner.h"
#include "games/learner/notebook.h"

namespace Learner {
using engine::Text;
using engine::TextView;

namespace {
struct UnknownTexts {
  std::set<Text> logged;
};

// The glossary entry for a game's text; null (logged the first time) when there is none.
const GlossaryEntry* EntryFor(engine::Runtime& runtime, TextView text) {
  const GlossaryEntry* entry = Glossary::Of(runtime).Find(text);
  if (!entry && runtime.State<UnknownTexts>().logged.emplace(text).second)
    engine::Log::Warning("[Learner] The glossary has no entry for \"" + engine::ToUtf8(text) +
                         "\"; the notebook ignores it");
  return entry;
}
}  // namespace

void NoteMet(engine::Runtime& runtime, TextView text, Game) {
  if (const GlossaryEntry* entry = EntryFor(runtime, text)) Notebook::Of(runtime).MarkMet(entry->key);
}

void NoteMistake(engine::Runtime& runtime, TextView text, Game, Mistake mistake) {
  if (const GlossaryEntry* entry = EntryFor(runtime, text)) Notebook::Of(runtime).AddMistake(entry->key, mistake);
}

bool HasEntry(engine::Runtime& runtime, TextView text) { return EntryFor(runtime, text) != nullptr; }

bool IsMet(engine::Runtime& runtime, TextView text) {
  const GlossaryEntry* entry = EntryFor(runtime, text);
  return entry && Notebook::Of(runtime).IsMet(entry->key);
}

bool IsQueued(engine::Runtime& runtime, TextView text) {
  const GlossaryEntry* entry = EntryFor(runtime, text);
  return entry && Notebook::Of(runtime).IsQueued(entry->key);
}

std::vector<const ReviewItem*> DueReviewItems(engine::Runtime& runtime) {
  const Glossary& glossary = Glossary::Of(runtime);
  std::vector<const ReviewItem*> due = Notebook::Of(runtime).DueItems(runtime.NowMs());
  std::erase_if(due, [&](const ReviewItem* item) { return glossary.Find(item->key) == nullptr; });
  return due;
}

int DueReviewCount(engine::Runtime& runtime) { return static_cast<int>(DueReviewItems(runtime).size()); }

}  // namespace Learner
