/*
 * Records at the end of a frame whether an entry card is open. The key check combines that record
 * with the present state, so a card opened just now counts at once and one closed during this
 * frame still counts. The record lives in the runtime, not in the component.
 */
#include "games/tilefind/game/entry_card_watch.h"

#include "engine/core/runtime.h"
#include "games/learner/learner.h"
#include "games/tavolin/sound/sound_manager.h"

namespace Tavolin::Tilefind {
namespace {
struct CardState {
  bool openAtFrameEnd = false;
};
}  // namespace

void EntryCardWatch::OnCreated() { runtime().State<CardState>().openAtFrameEnd = false; }

void EntryCardWatch::OnStart() {
  // The card's spoken reading follows the scene's own sound-effects switch.
  Learner::SetSoundSwitch(runtime(), [rt = &runtime()] {
    // Without a sound manager the switch counts as on.
    return !SoundManager::Exists(*rt) || SoundManager::Instance(*rt)->IsSoundEffectsOn();
  });
}

void EntryCardWatch::OnAfterFrame() {
  runtime().State<CardState>().openAtFrameEnd = !Learner::OpenEntryCardText(runtime()).empty();
}

bool EntryCardTakesKeys(engine::Runtime& runtime) {
  return runtime.State<CardState>().openAtFrameEnd || !Learner::OpenEntryCardText(runtime).empty();
}

}  // namespace Tavolin::Tilefind
