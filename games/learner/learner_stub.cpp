// Stand-in bodies until the entry card and the scenes are built: the card is only remembered
// (and marks its entry met), so games can open cards already.
#include "engine/core/runtime.h"
#include "games/learner/glossary.h"
#include "games/learner/learner.h"
#include "games/learner/notebook.h"

namespace Learner {
namespace {
struct StubCard {
  engine::Text text;
};
}  // namespace

bool ShowEntryCard(engine::Runtime& runtime, engine::TextView text) {
  if (!HasEntry(runtime, text)) return false;
  NoteMet(runtime, text, Game::Crossword);
  runtime.State<StubCard>().text = engine::Text(text);
  return true;
}
engine::Text OpenEntryCardText(engine::Runtime& runtime) { return runtime.State<StubCard>().text; }
void RegisterLearnerScenes(engine::Runtime&) {}

}  // namespace Learner
