/*
 * Speaks a glossary entry. SpeakEntry asks the sound switch first, then SpokenReading for a clip
 * made from the entry's pinyin, and hands the entry's key to the platform's read-aloud when there
 * is no clip. The speech library's state is one per process, while the clip cache and the switch
 * belong to a runtime. Without IDIOM_HAVE_ESPEAK only the platform's voice is left.
 */
#include "games/learner/speech.h"

#include <algorithm>
#include <list>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/audio.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/system_services.h"
#include "games/learner/glossary.h"
#include "games/learner/learner.h"

#ifdef IDIOM_HAVE_ESPEAK
#include <espeak-ng/speak_lib.h>
#endif

namespace Learner {
using engine::Log;
using engine::SoundClip;
using engine::Text;
using engine::TextView;

namespace {

#ifdef IDIOM_HAVE_ESPEAK
// The speech library keeps one global state for the process (not per run, not thread-safe):
// it is set up once, on the main thread, and used only there.
struct Synthesiser {
  // Set before the first start is attempted, so a failed start is not repeated and its warning is
  // logged once.
  bool tried = false;
  bool ready = false;
  int sampleRate = 0;
  // Borrowed from the clip being made and null between calls; samples that arrive then are
  // dropped.
  std::vector<int16_t>* collecting = nullptr;
};
Synthesiser& TheSynthesiser() {
  static Synthesiser s;
  return s;
}

// The library calls this with one piece of sound after another, and with a null `wave` at the end,
// so pieces are appended.
int CollectSamples(short* wave, int count, espeak_EVENT*) {
  Synthesiser& s = TheSynthesiser();
  if (wave && count > 0 && s.collecting) s.collecting->insert(s.collecting->end(), wave, wave + count);
  return 0;  // go on
}

Synthesiser& ReadySynthesiser() {
  Synthesiser& s = TheSynthesiser();
  if (s.tried) return s;
  s.tried = true;
  // Returns the sample rate in Hz, or a negative error. Synchronous output passes the samples to
  // the callback instead of playing them, and the last flag keeps missing data from ending the
  // process.
  const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) {
    Log::Warning("[Speech] The speech library could not start (its data may be missing); entries are not spoken");
    return s;
  }
  espeak_SetSynthCallback(CollectSamples);
  if (espeak_SetVoiceByName(kSpeechVoice) != EE_OK) {
    Log::Warning(std::string("[Speech] The voice ") + kSpeechVoice + " is missing; entries are not spoken");
    return s;
  }
  s.sampleRate = rate;
  // Reached only with both the library and the voice in place, so callers need to test nothing
  // else.
  s.ready = true;
  return s;
}

// Null when the library is not ready, the text is empty or no samples came out.
std::shared_ptr<SoundClip> Synthesise(const std::string& text, const std::string& clipName) {
  Synthesiser& s = ReadySynthesiser();
  if (!s.ready || text.empty()) return nullptr;
  auto clip = std::make_shared<SoundClip>();
  clip->name = clipName;
  clip->sampleRate = s.sampleRate;
  s.collecting = &clip->samples;
  // The size includes the closing zero.
  const espeak_ERROR result =
      espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  // Waits for the synthesis to finish, so the buffer is complete before it is let go.
  espeak_Synchronize();
  s.collecting = nullptr;
  if (result != EE_OK || clip->samples.empty()) {
    Log::Warning("[Speech] Nothing was synthesised for \"" + text + "\"");
    return nullptr;
  }
  return clip;
}
#endif

// The clips of this run, the most recently used first.
struct SpeechCache {
  // A list, so that a clip can move to the front without copying; the search is linear.
  std::list<std::pair<Text, std::shared_ptr<SoundClip>>> clips;
};

struct SoundSwitchState {
  // When empty, the stored volume decides.
  std::function<bool()> soundOn;
  bool listening = false;
};

}  // namespace

bool SpeechAvailable() {
#ifdef IDIOM_HAVE_ESPEAK
  return ReadySynthesiser().ready;
#else
  return false;
#endif
}

// Brings pinyin into the form the voice reads: "Nü3 er" becomes "nv3 er5". Other characters, such
// as commas, are dropped.
std::string SpeechTextOf(TextView numberedPinyin) {
  std::string out;
  for (const Text& syllable : engine::Split(numberedPinyin, u' ')) {
    if (syllable.empty()) continue;
    std::string s;
    for (char16_t c : syllable) {
      c = engine::ToLowerUnit(c);
      if (c == u'ü') c = u'v';
      if ((c >= u'a' && c <= u'z') || (c >= u'1' && c <= u'5')) s.push_back(static_cast<char>(c));
    }
    // A syllable of punctuation alone leaves nothing, and the look at its last character below
    // needs at least one.
    if (s.empty()) continue;
    if (s.back() < '1' || s.back() > '5') s.push_back('5');  // no digit: the neutral tone
    if (!out.empty()) out.push_back(' ');
    out += s;
  }
  return out;
}

std::shared_ptr<SoundClip> SpokenReading(engine::Runtime& runtime, const GlossaryEntry& entry) {
  if (!SpeechAvailable()) return nullptr;
  SpeechCache& cache = runtime.State<SpeechCache>();
  auto it = std::find_if(cache.clips.begin(), cache.clips.end(), [&](const auto& c) { return c.first == entry.key; });
  if (it != cache.clips.end()) {
    // Moves the found clip to the front, which keeps the end of the list the least recently used.
    cache.clips.splice(cache.clips.begin(), cache.clips, it);
    return cache.clips.front().second;
  }
#ifdef IDIOM_HAVE_ESPEAK
  std::shared_ptr<SoundClip> clip = Synthesise(SpeechTextOf(entry.pinyin), "speech:" + engine::ToUtf8(entry.key));
#else
  std::shared_ptr<SoundClip> clip;
#endif
  // A failure is not cached, so the next request tries again.
  if (!clip) return nullptr;
  cache.clips.emplace_front(entry.key, clip);
  // The dropped clip lives on while someone else still shares it.
  if (cache.clips.size() > kSpokenClipCacheSize) cache.clips.pop_back();
  return clip;
}

void SetSoundSwitch(engine::Runtime& runtime, std::function<bool()> soundOn) {
  SoundSwitchState& state = runtime.State<SoundSwitchState>();
  state.soundOn = std::move(soundOn);
  // The listener is added once per runtime, however often the switch is replaced.
  if (!state.listening) {
    state.listening = true;
    // A scene's own switch goes with the scene.
    runtime.AddTeardownListener([&runtime] { runtime.State<SoundSwitchState>().soundOn = nullptr; });
  }
}

bool SoundSwitchOn(engine::Runtime& runtime) {
  // A switch set by the scene overrides the stored volume.
  if (const SoundSwitchState* state = runtime.FindState<SoundSwitchState>(); state && state->soundOn)
    return state->soundOn();
  return runtime.settings().GetFloat("SoundVolume", 1) > 0;
}

bool SpeechAvailable(engine::Runtime& runtime) { return SpeechAvailable() || runtime.system().CanReadAloud(); }

bool SpeakEntry(engine::Runtime& runtime, const GlossaryEntry& entry, engine::SoundSource& source) {
  if (!SoundSwitchOn(runtime)) return false;
  if (std::shared_ptr<SoundClip> clip = SpokenReading(runtime, entry)) {
    source.PlayOneShot(clip);
    return true;
  }
  // Also reached when the library works but made nothing of this entry. The result is false when
  // nothing could be spoken.
  return runtime.system().CanReadAloud() && runtime.system().ReadAloud(engine::ToUtf8(entry.key), kReadAloudLanguage);
}

}  // namespace Learner
