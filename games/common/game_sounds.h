#pragma once
// The games' named sounds: short tones and chimes for their effects and a calm pentatonic
// background loop, recipes for the engine's synthesiser. Register (game_assets.h) makes them
// known by name to the engine's sound library; Shared registers first.
#include <memory>
#include <vector>

#include "engine/platform/audio.h"

namespace GameAssets {

enum class Sound {
  ButtonClick, Select, Swap, Correct, Wrong, TimeUp, LevelUp, GameOver, Victory, Coin, CoinsAwarded, Hint,
  TileSelected, TileDeselected, WordExtra, WordAlreadyFound, CellClick, LetterEntry, WordComplete,
  PuzzleComplete, BackgroundLoop
};

// The clip's name: "button_click", "select", "swap", "correct", "wrong", "time_up", "level_up",
// "game_over", "victory", "coin", "coins_awarded", "hint", "tile_selected", "tile_deselected",
// "word_extra", "word_already_found", "cell_click", "letter_entry", "word_complete",
// "puzzle_complete", "background_loop".
const char* NameOf(Sound sound);
const std::vector<Sound>& All();

// A freshly synthesised clip (the same samples every time).
std::shared_ptr<engine::SoundClip> Make(Sound sound);
// The one shared clip of the sound (engine::sounds::Find by its name gives the same). Main thread only.
std::shared_ptr<engine::SoundClip> Shared(Sound sound);

// Adds every named sound, with the ids the games use for some ("btn-click", "tile-selected",
// "tile-deselected", "coins-awarded", "word_correct", "word_invalid"), to the engine's library.
void RegisterSounds();

}  // namespace GameAssets
