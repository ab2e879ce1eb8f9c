// Stand-in bodies until the notebook, the card and the scenes are built: the notebook is kept in
// memory for the run, every text counts as an entry and the card is only remembered, so games can
// report to the notebook and open cards already.
#include <set>

#include "engine/core/runtime.h"
#include "games/learner/learner.h"

namespace Learner {
namespace {
struct StubNotebook {
  std::set<engine::Text> met, queued;
  engine::Text card;
};
StubNotebook& Book(engine::Runtime& runtime) { return runtime.State<StubNotebook>(); }
}  // namespace

void NoteMet(engine::Runtime& runtime, engine::TextView text, Game) { Book(runtime).met.emplace(text); }
void NoteMistake(engine::Runtime& runtime, engine::TextView text, Game, Mistake) {
  Book(runtime).met.emplace(text);
  Book(runtime).queued.emplace(text);
}
bool HasEntry(engine::Runtime&, engine::TextView text) { return !text.empty(); }
bool IsMet(engine::Runtime& runtime, engine::TextView text) { return Book(runtime).met.count(engine::Text(text)) > 0; }
bool IsQueued(engine::Runtime& runtime, engine::TextView text) {
  return Book(runtime).queued.count(engine::Text(text)) > 0;
}
bool ShowEntryCard(engine::Runtime& runtime, engine::TextView text) {
  if (text.empty()) return false;
  Book(runtime).card = engine::Text(text);
  return true;
}
engine::Text OpenEntryCardText(engine::Runtime& runtime) { return Book(runtime).card; }
int DueReviewCount(engine::Runtime& runtime) { return static_cast<int>(Book(runtime).queued.size()); }
void SetSoundSwitch(engine::Runtime&, std::function<bool()>) {}

}  // namespace Learner
