#pragma once
// What the four games tell the learner's notebook, and how they open the glossary.
//
// Every game reports the items it teaches as the player meets them (a solved crossword word, a
// solved scramble entry, a matched pair, a found word-grid word) and the mistakes made on them;
// the notebook marks met entries in the glossary and feeds mistakes to the review queue. Items are
// named by their text exactly as the game's content writes it ("雪中送炭"); a text the glossary
// does not know is logged once and otherwise ignored.
//
// All calls are main-thread only and safe in any scene (tests without the glossary's content
// included): they never fail loudly.
#include <functional>

#include "engine/core/text.h"

namespace engine {
class Runtime;
}

namespace Learner {

// Scene names (registered by RegisterLearnerScenes).
inline constexpr const char* kGlossaryScene = "glossary";  // 成語辭典
inline constexpr const char* kReviewScene = "review";      // 複習

// Where an item was met or missed.
enum class Game { Crossword, Scramble, Matching, WordGrid };

// The kinds of mistake that put an item in the review queue.
enum class Mistake {
  RevealedByShowIncorrect,  // crossword: the word's wrong cells were shown by show-incorrect
  WrongCharacter,           // crossword: a wrong character was entered in the word
  ClockRanOut,              // scramble: the clock ran out on the entry
  BoughtHint,               // scramble: the entry needed the bought hint
  WrongPair,                // matching: the card was part of a wrong pair
  NeededHint,               // word-grid: the word needed a hint
};

// The player met `text` (solved, matched or found it): its glossary entry is marked as met.
void NoteMet(engine::Runtime& runtime, engine::TextView text, Game game);

// The player made `mistake` on `text`: the entry is marked as met and put in the review queue
// (due at once; an item already queued is moved back to its first step).
void NoteMistake(engine::Runtime& runtime, engine::TextView text, Game game, Mistake mistake);

// True when the glossary has an entry for `text` (a game shows its "open in the glossary"
// control only then).
bool HasEntry(engine::Runtime& runtime, engine::TextView text);

// What the notebook holds for `text`: met, and waiting in the review queue.
bool IsMet(engine::Runtime& runtime, engine::TextView text);
bool IsQueued(engine::Runtime& runtime, engine::TextView text);

// Shows the entry card for `text` over the current scene (its own canvas above everything the
// scene has, keyboard and gamepad usable, closed by its close button, Escape or the gamepad's B).
// The game's clock stands still while the card is open (the time scale is 0 and restored after).
// Returns false (and shows nothing) when the glossary has no entry for `text`.
bool ShowEntryCard(engine::Runtime& runtime, engine::TextView text);

// The text of the entry card that is open, empty when none is (games ignore their own input
// while one is).
engine::Text OpenEntryCardText(engine::Runtime& runtime);

// The entry card's spoken reading honours the sound switch: the shared "SoundVolume" setting
// (0 = off), unless the running scene keeps a switch of its own and says how to read it here
// (the word-grid game's sound manager). The function given is dropped at the next scene load.
void SetSoundSwitch(engine::Runtime& runtime, std::function<bool()> soundOn);

// Number of review items due now (the start menu's count).
int DueReviewCount(engine::Runtime& runtime);

// Registers the scenes "glossary" and "review".
void RegisterLearnerScenes(engine::Runtime& runtime);

}  // namespace Learner
