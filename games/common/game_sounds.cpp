/*
 * Synthesises the games' sounds from short recipes and makes them known to the engine's sound
 * library. Synthesize lays tones, chimes and noise on a Synth of fixed length, and Finish turns
 * that into a clip named by NameOf. RegisterSounds gives the library one function per sound plus
 * its other ids; Make skips the library and renders anew, while Shared looks the clip up there. A
 * new sound needs an enum value before BackgroundLoop, a name in NameOf and a case in Synthesize.
 */
#include "games/common/game_sounds.h"

#include <array>
#include <string>

#include "engine/platform/sound_library.h"
#include "engine/platform/sound_synth.h"
#include "games/common/game_assets.h"

namespace GameAssets {
namespace {
using namespace engine::synth;
using engine::SoundClip;

std::shared_ptr<SoundClip> BackgroundLoop() {
  // Sixteen seconds at 90 beats a minute: a C major pentatonic melody over a soft drone that
  // changes every four beats. Notes past the end wrap to the start, so the loop is seamless.
  constexpr float beat = 60.f / 90.f;
  constexpr int beats = 24;
  // 24 beats of 2/3 second make the 16 seconds.
  Synth s(beats * beat, true);
  // Pitches count in semitones, so subtracting 12 drops an octave. Six bars run over four roots
  // (0, 1, 2, 3, 0, 1), so the loop ends on the low A and returns to C.
  const std::array<int, 4> roots = {C3, A3 - 12, G3 - 12, C3};
  for (int bar = 0; bar < beats / 4; ++bar) {
    int root = roots[static_cast<size_t>(bar) % roots.size()];
    float t = bar * 4 * beat;
    // Lasts 0.6 s longer than its bar, so neighbouring drones overlap instead of leaving a gap.
    // The last bar starts at 13.33 s and its drone ends at 16.6 s, so 0.6 s of it wraps to the
    // start.
    s.Tone(t, 4 * beat + 0.6f, Note(root), Note(root), 0.16f, Wave::Soft, 3.f, 0.3f);
    // The fifth above the root, quieter than the root itself.
    s.Tone(t, 4 * beat + 0.6f, Note(root + 7), Note(root + 7), 0.1f, Wave::Sine, 3.f, 0.3f);
  }
  // Melody: pentatonic degrees, one per beat or half beat; -1 is a rest.
  const std::array<int, 5> scale = {C5, D5, E5, G5, A5};
  const std::array<int, 32> steps = {0, 2, 4, 3, -1, 2, 1, -1, 2, 3, 4, -1, 3, 1, 0, -1,
                                     1, 2, 0, -1, 4, 3, 2, -1, 0, 1, 2, 1, 0, -1, -1, -1};
  for (size_t i = 0; i < steps.size(); ++i) {
    // Rests must be skipped before the lookup below: -1 cast to size_t would index far outside the
    // scale.
    if (steps[i] < 0) continue;
    // The 32 steps are spread evenly over 16 s, one each 0.5 s, whatever their number. The last
    // sounding step, 28, starts at 14 s and its chime ends at 15.6 s, so only the drone crosses
    // the join.
    float t = static_cast<float>(i) * beat * beats / steps.size();
    s.Chime(t, 1.6f, Note(scale[static_cast<size_t>(steps[i])]), 0.22f, 0.45f);
  }
  return s.Finish("background_loop", 0.5f);
}

// The Synth's length is fixed before anything is laid on it, so a longer or later note in a recipe
// needs a longer Synth too.
std::shared_ptr<SoundClip> Synthesize(Sound sound) {
  const char* name = NameOf(sound);
  switch (sound) {
    case Sound::ButtonClick: {
      Synth s(0.05f);
      s.Noise(0, 0.02f, 0.4f, 0.004f);
      s.Tone(0, 0.05f, 1800, 1500, 0.6f, Wave::Sine, 0.012f, 0.001f);
      return s.Finish(name, 0.7f);
    }
    case Sound::Select: {
      Synth s(0.09f);
      s.Tone(0, 0.09f, Note(A5), Note(E6), 0.6f, Wave::Triangle, 0.05f);
      return s.Finish(name, 0.7f);
    }
    case Sound::Swap: {
      Synth s(0.16f);
      s.Tone(0, 0.16f, 380, 760, 0.6f, Wave::Triangle, 0.1f);
      // Retraces the first glide downwards, more quietly; it starts 0.02 s later and both end at
      // 0.16 s.
      s.Tone(0.02f, 0.14f, 760, 380, 0.25f, Wave::Sine, 0.08f);
      return s.Finish(name, 0.7f);
    }
    case Sound::Correct: {
      Synth s(0.5f);
      s.Chime(0, 0.3f, Note(C6), 0.5f, 0.15f);
      s.Chime(0.08f, 0.3f, Note(E6), 0.5f, 0.15f);
      // Starts at 0.16 s and lasts 0.34 s, which fills the clip exactly.
      s.Chime(0.16f, 0.34f, Note(G6), 0.5f, 0.18f);
      return s.Finish(name);
    }
    case Sound::Wrong: {
      Synth s(0.34f);
      s.Tone(0, 0.15f, 233, 220, 0.6f, Wave::Soft, 0.12f);
      s.Tone(0.16f, 0.18f, 196, 180, 0.6f, Wave::Soft, 0.12f);
      return s.Finish(name, 0.75f);
    }
    case Sound::TimeUp: {
      Synth s(0.62f);
      // Beeps start at 0, 0.2 and 0.4 s; the last ends at 0.52 s, ahead of the clip's end.
      for (int i = 0; i < 3; ++i) s.Tone(i * 0.2f, 0.12f, Note(A5), Note(A5), 0.6f, Wave::Triangle);
      return s.Finish(name, 0.75f);
    }
    case Sound::LevelUp: {
      Synth s(0.7f);
      const std::array<int, 4> notes = {C5, E5, G5, C6};
      // Each chime is shortened by its own delay, so all end together at 0.7 s: the fourth starts
      // at 0.27 s and lasts 0.43 s.
      for (size_t i = 0; i < notes.size(); ++i) s.Chime(0.09f * i, 0.7f - 0.09f * i, Note(notes[i]), 0.4f, 0.2f);
      return s.Finish(name);
    }
    case Sound::GameOver: {
      Synth s(1.3f);
      s.Tone(0, 0.35f, Note(G4), Note(G4), 0.5f, Wave::Soft, 0.3f, 0.01f);
      s.Tone(0.3f, 0.35f, Note(E4), Note(E4), 0.5f, Wave::Soft, 0.3f, 0.01f);
      // The last note sags by 3 percent, about half a semitone.
      s.Tone(0.6f, 0.7f, Note(C4), Note(C4) * 0.97f, 0.55f, Wave::Soft, 0.45f, 0.01f);
      return s.Finish(name, 0.75f);
    }
    case Sound::Victory: {
      Synth s(1.6f);
      const std::array<int, 4> notes = {C5, E5, G5, C6};
      for (size_t i = 0; i < notes.size(); ++i) s.Chime(0.12f * i, 0.4f, Note(notes[i]), 0.4f, 0.2f);
      // The full chord enters at 0.55 s, while the last note of the run (0.36 to 0.76 s) still
      // sounds, and rings to the end at 1.6 s.
      for (int n : {C5, E5, G5, C6}) s.Chime(0.55f, 1.05f, Note(n), 0.25f, 0.5f);
      return s.Finish(name);
    }
    case Sound::Coin: {
      Synth s(0.3f);
      s.Tone(0, 0.07f, Note(B5), Note(B5), 0.45f, Wave::Triangle);
      s.Tone(0.07f, 0.23f, Note(E6), Note(E6), 0.45f, Wave::Triangle, 0.1f);
      return s.Finish(name, 0.7f);
    }
    case Sound::CoinsAwarded: {
      Synth s(0.8f);
      for (int i = 0; i < 6; ++i) {
        float t = i * 0.09f;
        // Even passes play B5 then E6, odd ones E6 then G6. A pass starts 0.09 s after the one
        // before, whose second note is still sounding; the last ends at 0.7 s.
        s.Tone(t, 0.05f, Note(B5 + (i % 2) * 5), Note(B5 + (i % 2) * 5), 0.4f, Wave::Triangle);
        s.Tone(t + 0.05f, 0.2f, Note(E6 + (i % 2) * 3), Note(E6 + (i % 2) * 3), 0.35f, Wave::Triangle, 0.06f);
      }
      return s.Finish(name, 0.7f);
    }
    case Sound::Hint: {
      Synth s(0.6f);
      const std::array<int, 5> notes = {G5, A5, C6, D6, E6};
      for (size_t i = 0; i < notes.size(); ++i) s.Chime(0.06f * i, 0.6f - 0.06f * i, Note(notes[i]), 0.3f, 0.12f);
      return s.Finish(name, 0.7f);
    }
    case Sound::TileSelected: {
      Synth s(0.09f);
      // Glides up 2 percent from E5, where TileDeselected glides down 2 percent from the lower C5,
      // so the two can be told apart by ear.
      s.Tone(0, 0.09f, Note(E5), Note(E5) * 1.02f, 0.6f, Wave::Triangle, 0.04f);
      return s.Finish(name, 0.6f);
    }
    case Sound::TileDeselected: {
      Synth s(0.09f);
      s.Tone(0, 0.09f, Note(C5), Note(C5) * 0.98f, 0.6f, Wave::Triangle, 0.04f);
      return s.Finish(name, 0.55f);
    }
    case Sound::WordExtra: {
      Synth s(0.55f);
      s.Chime(0, 0.35f, Note(G5), 0.4f, 0.15f);
      s.Chime(0.1f, 0.45f, Note(D6), 0.4f, 0.2f);
      // Sounds together with the D6 at half its strength.
      s.Chime(0.1f, 0.45f, Note(G6), 0.2f, 0.2f);
      return s.Finish(name);
    }
    case Sound::WordAlreadyFound: {
      Synth s(0.3f);
      s.Tone(0, 0.1f, Note(A4), Note(A4), 0.5f, Wave::Sine, 0.06f);
      s.Tone(0.14f, 0.14f, Note(A4), Note(A4), 0.5f, Wave::Sine, 0.06f);
      return s.Finish(name, 0.6f);
    }
    case Sound::CellClick: {
      // A soft wooden tick for tapping a crossword cell.
      Synth s(0.05f);
      s.Noise(0, 0.015f, 0.3f, 0.003f);
      s.Tone(0, 0.05f, 1200, 1000, 0.55f, Wave::Triangle, 0.012f, 0.001f);
      return s.Finish(name, 0.6f);
    }
    case Sound::LetterEntry: {
      // A short bright pluck for a character placed in a cell.
      Synth s(0.1f);
      s.Tone(0, 0.1f, Note(G5), Note(G5) * 1.01f, 0.6f, Wave::Triangle, 0.06f);
      return s.Finish(name, 0.6f);
    }
    case Sound::WordComplete: {
      Synth s(0.6f);
      s.Chime(0, 0.35f, Note(E5), 0.45f, 0.15f);
      s.Chime(0.09f, 0.4f, Note(A5), 0.45f, 0.18f);
      s.Chime(0.18f, 0.42f, Note(E6), 0.4f, 0.2f);
      return s.Finish(name);
    }
    case Sound::PuzzleComplete: {
      Synth s(1.8f);
      const std::array<int, 5> notes = {C5, D5, E5, G5, C6};
      for (size_t i = 0; i < notes.size(); ++i) s.Chime(0.1f * i, 0.5f, Note(notes[i]), 0.35f, 0.2f);
      // Overlaps the run, whose last note lasts from 0.4 to 0.9 s, and ends with the clip at 1.8
      // s.
      for (int n : {C5, G5, C6, E6}) s.Chime(0.6f, 1.2f, Note(n), 0.22f, 0.55f);
      return s.Finish(name);
    }
    case Sound::BackgroundLoop: return BackgroundLoop();
  }
  // Reached only by a value outside the enum. With no default case, a compiler that checks enum
  // switches can report a sound without a recipe.
  return nullptr;
}

struct Alias {
  const char* name;
  Sound sound;
};
// Further ids under which the library finds the same clips; a sound may have several rows.
constexpr Alias kAliases[] = {
    {"btn-click", Sound::ButtonClick},         {"tile-selected", Sound::TileSelected},
    {"tile-deselected", Sound::TileDeselected}, {"coins-awarded", Sound::CoinsAwarded},
    {"word_correct", Sound::Correct},           {"word_invalid", Sound::Wrong},
    {"hint_used", Sound::Hint},
};

}  // namespace

// Returns string literals, so the pointers stay valid for the whole run. These names are also the
// library's keys, so changing one changes what lookups must ask for.
const char* NameOf(Sound sound) {
  switch (sound) {
    case Sound::ButtonClick: return "button_click";
    case Sound::Select: return "select";
    case Sound::Swap: return "swap";
    case Sound::Correct: return "correct";
    case Sound::Wrong: return "wrong";
    case Sound::TimeUp: return "time_up";
    case Sound::LevelUp: return "level_up";
    case Sound::GameOver: return "game_over";
    case Sound::Victory: return "victory";
    case Sound::Coin: return "coin";
    case Sound::CoinsAwarded: return "coins_awarded";
    case Sound::Hint: return "hint";
    case Sound::TileSelected: return "tile_selected";
    case Sound::TileDeselected: return "tile_deselected";
    case Sound::WordExtra: return "word_extra";
    case Sound::WordAlreadyFound: return "word_already_found";
    case Sound::CellClick: return "cell_click";
    case Sound::LetterEntry: return "letter_entry";
    case Sound::WordComplete: return "word_complete";
    case Sound::PuzzleComplete: return "puzzle_complete";
    case Sound::BackgroundLoop: return "background_loop";
  }
  return "";
}

// Built once, on the first call, by counting from 0 to BackgroundLoop. This relies on the enum
// having no gaps and on BackgroundLoop staying last: a sound placed after it would be neither
// listed nor registered.
const std::vector<Sound>& All() {
  static const std::vector<Sound> all = [] {
    std::vector<Sound> v;
    for (int i = 0; i <= static_cast<int>(Sound::BackgroundLoop); ++i) v.push_back(static_cast<Sound>(i));
    return v;
  }();
  return all;
}

std::shared_ptr<SoundClip> Make(Sound sound) { return Synthesize(sound); }

std::shared_ptr<SoundClip> Shared(Sound sound) {
  // Without this, a call made before start-up registration would look for a name the library
  // doesn't know yet.
  Register();
  return engine::sounds::Find(NameOf(sound));
}

void RegisterSounds() {
  for (Sound s : All()) {
    std::vector<std::string> ids;
    for (const Alias& a : kAliases)
      if (a.sound == s) ids.emplace_back(a.name);
    // The sound is captured by value because the function can be called after the loop variable is
    // gone.
    engine::sounds::Register(NameOf(s), [s] { return Synthesize(s); }, std::move(ids));
  }
}

}  // namespace GameAssets
