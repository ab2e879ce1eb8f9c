#pragma once
// Sounds synthesised by our own code: short tones and chimes for the games' effects and a calm
// pentatonic background loop. Backend-neutral: it only fills engine::SoundClip, so clip lengths
// hold also where nothing is heard.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/audio.h"

namespace engine::sounds {

enum class Sound {
  ButtonClick, Select, Swap, Correct, Wrong, TimeUp, LevelUp, GameOver, Victory, Coin, CoinsAwarded, Hint,
  TileSelected, TileDeselected, WordExtra, WordAlreadyFound, BackgroundLoop
};

inline constexpr int kSampleRate = 22050;

// The clip's name: "button_click", "select", "swap", "correct", "wrong", "time_up", "level_up",
// "game_over", "victory", "coin", "coins_awarded", "hint", "tile_selected", "tile_deselected",
// "word_extra", "word_already_found", "background_loop".
const char* NameOf(Sound sound);
const std::vector<Sound>& All();

// A freshly synthesised clip (the same samples every time).
std::shared_ptr<SoundClip> Make(Sound sound);

// One shared clip per sound, synthesised on first use, looked up by its name or by the ids the
// games use for it ("btn-click", "tile-selected", "tile-deselected", "coins-awarded",
// "word_correct", "word_invalid"). Null, with a logged warning, for an unknown name.
// Main thread only.
std::shared_ptr<SoundClip> Find(std::string_view name);
std::shared_ptr<SoundClip> Shared(Sound sound);

}  // namespace engine::sounds
