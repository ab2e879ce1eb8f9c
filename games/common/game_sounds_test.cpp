/*
 * Checks the games' sounds at two levels: the samples that Make renders, and the clips the
 * engine's library finds by name. The first tests measure length, loudness, repeatability and the
 * loop's join directly on 16-bit samples. The last one compares the library's answers with Shared,
 * for the sounds' own names and for the games' other ids.
 */
#include "games/common/game_sounds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/core/log.h"
#include "engine/platform/sound_library.h"
#include "engine/platform/sound_synth.h"
#include "games/common/game_assets.h"

using namespace engine;
using GameAssets::Sound;

namespace {
// The lookup test asks the library before it calls Shared, so the names must already be registered
// by then.
[[maybe_unused]] const bool kAssets = (GameAssets::Register(), true);

// Works in int, where -32768 becomes 32768; a clip that touches the lowest sample value therefore
// fails the clipping check.
int Peak(const SoundClip& c) {
  int peak = 0;
  for (int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}
}  // namespace

TEST(SoundLibrary, EveryClipIsAudibleAndAsLongAsItsKind) {
  struct Case {
    Sound sound;
    float minSeconds, maxSeconds;
  };
  const Case cases[] = {
      {Sound::ButtonClick, 0.02f, 0.1f},   {Sound::Select, 0.05f, 0.2f},        {Sound::Swap, 0.1f, 0.3f},
      {Sound::Correct, 0.3f, 0.8f},        {Sound::Wrong, 0.2f, 0.6f},          {Sound::TimeUp, 0.4f, 1.f},
      {Sound::LevelUp, 0.4f, 1.f},         {Sound::GameOver, 0.8f, 2.f},        {Sound::Victory, 1.f, 2.5f},
      {Sound::Coin, 0.15f, 0.5f},          {Sound::CoinsAwarded, 0.5f, 1.2f},   {Sound::Hint, 0.3f, 1.f},
      {Sound::TileSelected, 0.05f, 0.15f}, {Sound::TileDeselected, 0.05f, 0.15f}, {Sound::WordExtra, 0.3f, 1.f},
      {Sound::WordAlreadyFound, 0.2f, 0.5f}, {Sound::CellClick, 0.02f, 0.1f},   {Sound::LetterEntry, 0.03f, 0.15f},
      {Sound::WordComplete, 0.3f, 0.9f},   {Sound::PuzzleComplete, 1.f, 2.5f},  {Sound::BackgroundLoop, 8.f, 40.f},
  };
  // An equal count here and distinct names below together prove that no sound lacks a row, so a
  // new sound fails until its range is added.
  ASSERT_EQ(std::size(cases), GameAssets::All().size());
  std::set<std::string> names;
  for (const Case& c : cases) {
    auto clip = GameAssets::Make(c.sound);
    ASSERT_TRUE(clip);
    SCOPED_TRACE(clip->name);
    EXPECT_EQ(clip->name, GameAssets::NameOf(c.sound));
    EXPECT_TRUE(names.insert(clip->name).second);
    EXPECT_EQ(clip->sampleRate, synth::kSampleRate);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    // 8000 is about a quarter of the 16-bit full scale.
    EXPECT_GT(Peak(*clip), 8000) << "audible";
    EXPECT_LT(Peak(*clip), 32767) << "no clipping";
    // Starts and ends quietly, so it never pops.
    EXPECT_LT(std::abs(clip->samples.front()), 3000);
    // 3000 is about 9 percent of full scale.
    EXPECT_LT(std::abs(clip->samples.back()), 3000);
  }
}

TEST(SoundLibrary, ClipsAreTheSameEveryTime) {
  // ButtonClick contains noise, so this also requires the noise to repeat exactly; Victory is made
  // of chimes alone.
  for (Sound s : {Sound::ButtonClick, Sound::Victory})
    EXPECT_EQ(GameAssets::Make(s)->samples, GameAssets::Make(s)->samples) << GameAssets::NameOf(s);
}

TEST(SoundLibrary, BackgroundLoopJoinsSeamlessly) {
  auto loop = GameAssets::Make(Sound::BackgroundLoop);
  const auto& s = loop->samples;
  ASSERT_GT(s.size(), 2u);
  // The step from the last sample to the first is no bigger than steps inside the clip.
  int largestStep = 0;
  // The difference of two 16-bit samples is taken in int, so even a full swing of 65535 doesn't
  // overflow.
  for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
  // A bigger jump would be heard as a click each time the loop restarts.
  EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
  // Something sounds at the very start (tails wrapped round), as it does everywhere else.
  int startPeak = 0;
  for (size_t i = 0; i < 2000; ++i) startPeak = std::max(startPeak, std::abs(static_cast<int>(s[i])));
  EXPECT_GT(startPeak, 500);
}

TEST(SoundLibrary, FindsClipsByNameAndByTheGamesIds) {
  struct Case {
    const char* name;
    Sound sound;
  };
  for (const Case& c : {Case{"button_click", Sound::ButtonClick}, Case{"btn-click", Sound::ButtonClick},
                        Case{"tile-selected", Sound::TileSelected}, Case{"tile-deselected", Sound::TileDeselected},
                        Case{"coins-awarded", Sound::CoinsAwarded}, Case{"word_correct", Sound::Correct},
                        Case{"word_invalid", Sound::Wrong}, Case{"word_extra", Sound::WordExtra},
                        Case{"hint_used", Sound::Hint}, Case{"coin", Sound::Coin},
                        Case{"word_already_found", Sound::WordAlreadyFound},
                        Case{"cell_click", Sound::CellClick}, Case{"letter_entry", Sound::LetterEntry},
                        Case{"word_complete", Sound::WordComplete},
                        Case{"puzzle_complete", Sound::PuzzleComplete},
                        Case{"background_loop", Sound::BackgroundLoop}}) {
    auto clip = sounds::Find(c.name);
    ASSERT_TRUE(clip) << c.name;
    // Compares pointers, not samples: both routes must lead to the same clip object.
    EXPECT_EQ(clip, GameAssets::Shared(c.sound)) << c.name;
  }
  LogCapture log;
  // An unknown name gives null and a warning that quotes it.
  EXPECT_FALSE(sounds::Find("trumpet"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No sound named 'trumpet'"));
}
