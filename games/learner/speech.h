#pragma once
// Spoken readings of glossary entries: Mandarin synthesised offline from the entry's numbered
// pinyin ("yi1 ma3 dang1 xian1", the voice reads the digits as tones) into a clip in memory on
// first use, kept in a small cache, and played through the engine's audio when the sound switch
// is on. Without the speech library (or its data) nothing is spoken and SpeechAvailable() is
// false, so the entry card hides its speaker button. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/text.h"

namespace engine {
class Runtime;
struct SoundClip;
class SoundSource;
}  // namespace engine

namespace Learner {

struct GlossaryEntry;

// The voice the readings are spoken with: pinyin read as Mandarin.
inline constexpr const char* kSpeechVoice = "cmn-latn-pinyin";
// The language the platform's voices are asked for where they read the entry.
inline constexpr const char* kReadAloudLanguage = "zh-TW";
// Clips kept per run; the least recently used goes first.
inline constexpr size_t kSpokenClipCacheSize = 32;

// True when readings can be synthesised here (the library was built in and found its data).
bool SpeechAvailable();
// True when an entry can be read aloud in this run: synthesised, or else by the platform's own
// voices (the web build's browser speech).
bool SpeechAvailable(engine::Runtime& runtime);

// The text the voice is given for a numbered pinyin reading: syllables separated by spaces, each
// with its tone digit (neutral tone 5), ü written v.
std::string SpeechTextOf(engine::TextView numberedPinyin);

// The entry's spoken reading, synthesised on first use (clip name "speech:<key>"); null without
// speech or when the synthesis gave nothing.
std::shared_ptr<engine::SoundClip> SpokenReading(engine::Runtime& runtime, const GlossaryEntry& entry);

// True when the sound switch is on: the running scene's own switch when it gave one
// (SetSoundSwitch), else the shared "SoundVolume" setting (0 = off; on when never set).
bool SoundSwitchOn(engine::Runtime& runtime);

// Plays the entry's reading on `source` when the sound switch is on (where nothing can be
// synthesised, the platform's voices read the entry's characters); false when nothing played.
bool SpeakEntry(engine::Runtime& runtime, const GlossaryEntry& entry, engine::SoundSource& source);

}  // namespace Learner
