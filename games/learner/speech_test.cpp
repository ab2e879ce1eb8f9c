#include "games/learner/speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/audio.h"
#include "engine/platform/settings_store.h"
#include "games/learner/glossary.h"
#include "games/learner/learner_test_support.h"

namespace Learner {
namespace {
using testing::LearnerRun;

// Skips where the speech library is not built in; where it is, it must work.
#define REQUIRE_SPEECH()                                                             \
  do {                                                                               \
    if (!SpeechAvailable()) {                                                        \
      if (kSpeechBuiltIn) FAIL() << "built with the speech library, but it does not start"; \
      GTEST_SKIP() << "built without libespeak-ng: nothing is spoken";               \
    }                                                                                \
  } while (0)
#ifdef IDIOM_HAVE_ESPEAK
constexpr bool kSpeechBuiltIn = true;
#else
constexpr bool kSpeechBuiltIn = false;
#endif

GlossaryEntry MadeEntry(const char16_t* key, const char16_t* pinyin) {
  GlossaryEntry e;
  e.key = key;
  e.pinyin = pinyin;
  return e;
}

// The fundamental frequency around a point of a clip (0 = start, 1 = end), by normalised
// autocorrelation over a window of 40 ms, searched between 60 and 400 Hz.
float PitchAt(const engine::SoundClip& clip, float where) {
  const int rate = clip.sampleRate;
  const size_t window = static_cast<size_t>(rate / 25);
  const size_t centre = static_cast<size_t>(where * static_cast<float>(clip.samples.size()));
  if (clip.samples.size() < 2 * window || centre < window / 2) return 0;
  const size_t start = std::min(centre - window / 2, clip.samples.size() - 2 * window);
  double best = -2;
  int bestLag = 0;
  for (int lag = rate / 400; lag <= rate / 60; ++lag) {
    double sum = 0, e1 = 0, e2 = 0;
    for (size_t i = 0; i < window; ++i) {
      const double a = clip.samples[start + i], b = clip.samples[start + i + static_cast<size_t>(lag)];
      sum += a * b;
      e1 += a * a;
      e2 += b * b;
    }
    const double n = sum / std::sqrt(e1 * e2 + 1);
    if (n > best) {
      best = n;
      bestLag = lag;
    }
  }
  return bestLag > 0 ? static_cast<float>(rate) / static_cast<float>(bestLag) : 0.f;
}
// The median pitch over the first part of the clip's voice, where the tone's shape shows.
float VoicePitch(const engine::SoundClip& clip) {
  std::vector<float> p;
  for (float w : {0.2f, 0.3f, 0.4f, 0.5f, 0.6f}) p.push_back(PitchAt(clip, w));
  std::sort(p.begin(), p.end());
  return p[p.size() / 2];
}

TEST(Speech, TheVoiceGetsNumberedSyllables) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"yi1 ma3 dang1 xian1", "yi1 ma3 dang1 xian1"},
      {u"lü4  shui3", "lv4 shui3"},
      {u"dong1 xi", "dong1 xi5"},
      {u" Ma3 ", "ma3"},
      {u"", ""},
  };
  for (auto [pinyin, text] : cases) EXPECT_EQ(SpeechTextOf(pinyin), text);
}

TEST(Speech, AnEntrysClipHasSamplesOfASaneLength) {
  REQUIRE_SPEECH();
  LearnerRun run;
  const GlossaryEntry* horse = Glossary::Of(run.runtime()).Find(u"一馬當先");
  ASSERT_NE(horse, nullptr);
  std::shared_ptr<engine::SoundClip> clip = SpokenReading(run.runtime(), *horse);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "speech:一馬當先");
  EXPECT_FALSE(clip->samples.empty());
  EXPECT_GT(clip->sampleRate, 8000);
  EXPECT_GE(clip->length(), 0.5f);
  EXPECT_LE(clip->length(), 5.f);
  EXPECT_TRUE(std::any_of(clip->samples.begin(), clip->samples.end(), [](int16_t s) { return s > 1000 || s < -1000; }));
  // Made once: the second use is the same clip.
  EXPECT_EQ(SpokenReading(run.runtime(), *horse), clip);
}

TEST(Speech, ToneDigitsAreReadAsTonesNotSpokenAsNumbers) {
  REQUIRE_SPEECH();
  LearnerRun run;
  GlossaryEntry toned = MadeEntry(u"一馬當先", u"yi1 ma3 dang1 xian1");
  GlossaryEntry plain = MadeEntry(u"一馬當先(plain)", u"yi ma dang xian");
  auto a = SpokenReading(run.runtime(), toned);
  auto b = SpokenReading(run.runtime(), plain);
  ASSERT_TRUE(a && b);
  // Digits spoken as words would add a syllable each.
  EXPECT_NEAR(a->length(), b->length(), 0.3f);
  // The digit changes how the syllable sounds: the first and the third tone are not one sound.
  auto first = SpokenReading(run.runtime(), MadeEntry(u"媽", u"ma1"));
  auto third = SpokenReading(run.runtime(), MadeEntry(u"馬", u"ma3"));
  ASSERT_TRUE(first && third);
  // The first tone is high and level; the third is low.
  const float high = VoicePitch(*first), low = VoicePitch(*third);
  EXPECT_GT(high, low * 1.08f) << "voice pitch: ma1 " << high << " Hz, ma3 " << low << " Hz";
  // A seven-syllable saying takes longer than a two-syllable word.
  const Glossary& g = Glossary::Of(run.runtime());
  auto saying = SpokenReading(run.runtime(), *g.Find(u"竹籃打水一場空"));
  auto word = SpokenReading(run.runtime(), *g.Find(u"銀行"));
  ASSERT_TRUE(saying && word);
  EXPECT_GT(saying->length(), word->length() * 2);
}

TEST(Speech, TheCacheKeepsTheMostRecentlyUsedClips) {
  REQUIRE_SPEECH();
  LearnerRun run;
  std::vector<GlossaryEntry> entries;
  for (size_t i = 0; i <= kSpokenClipCacheSize; ++i)
    entries.push_back(MadeEntry(engine::ToUtf16("entry" + std::to_string(i)).c_str(), u"ma1"));
  auto first = SpokenReading(run.runtime(), entries[0]);
  auto second = SpokenReading(run.runtime(), entries[1]);
  for (size_t i = 2; i < kSpokenClipCacheSize; ++i) SpokenReading(run.runtime(), entries[i]);
  EXPECT_EQ(SpokenReading(run.runtime(), entries[0]), first);  // used again: now the most recent
  SpokenReading(run.runtime(), entries[kSpokenClipCacheSize]);    // one too many: the oldest goes
  EXPECT_EQ(SpokenReading(run.runtime(), entries[0]), first);
  EXPECT_NE(SpokenReading(run.runtime(), entries[1]), second);
}

TEST(Speech, TheSoundSwitchDecidesWhetherAnythingPlays) {
  REQUIRE_SPEECH();
  LearnerRun run;
  run.runtime().scenes().Register("Plain", [](engine::Runtime&, engine::SceneObject&) {});
  run.runtime().LoadSceneNow("Plain");
  auto& source = run.runtime().CreateObject("Speaker").AddComponent<engine::SoundSource>();
  const GlossaryEntry& horse = *Glossary::Of(run.runtime()).Find(u"一馬當先");
  engine::NullAudioDevice& audio = run.app->audio();

  run.runtime().settings().SetFloat("SoundVolume", 0);
  EXPECT_FALSE(SpeakEntry(run.runtime(), horse, source));
  EXPECT_EQ(audio.played, 0);

  run.runtime().settings().SetFloat("SoundVolume", 1);
  EXPECT_TRUE(SpeakEntry(run.runtime(), horse, source));
  EXPECT_EQ(audio.played, 1);
  EXPECT_EQ(audio.lastClip, "speech:一馬當先");

  // A scene with a switch of its own says so; its switch goes with the scene.
  SetSoundSwitch(run.runtime(), [] { return false; });
  EXPECT_FALSE(SpeakEntry(run.runtime(), horse, source));
  EXPECT_EQ(audio.played, 1);
  run.runtime().LoadScene("Plain");
  run.app->Frame();
  auto& newSource = run.runtime().CreateObject("Speaker").AddComponent<engine::SoundSource>();
  EXPECT_TRUE(SpeakEntry(run.runtime(), horse, newSource));
  EXPECT_EQ(audio.played, 2);
}

// Where nothing can be synthesised for an entry (the web build has no synthesiser; here: an
// entry with no reading), the platform's own voices read its characters, under the same sound
// switch; the entry card offers its speaker button then.
TEST(Speech, ThePlatformsVoicesReadWhatCannotBeSynthesised) {
  LearnerRun run;
  run.runtime().scenes().Register("Plain", [](engine::Runtime&, engine::SceneObject&) {});
  run.runtime().LoadSceneNow("Plain");
  auto& source = run.runtime().CreateObject("Speaker").AddComponent<engine::SoundSource>();
  const GlossaryEntry unread = MadeEntry(u"一馬當先", u"");
  EXPECT_FALSE(SpeakEntry(run.runtime(), unread, source)) << "no voice of the platform's: nothing is read";
  EXPECT_EQ(SpeechAvailable(run.runtime()), SpeechAvailable());

  std::vector<std::pair<std::string, std::string>> read;
  run.app->system().readAloud = [&](const std::string& text, const std::string& language) {
    read.emplace_back(text, language);
    return true;
  };
  EXPECT_TRUE(SpeechAvailable(run.runtime()));
  run.runtime().settings().SetFloat("SoundVolume", 0);
  EXPECT_FALSE(SpeakEntry(run.runtime(), unread, source));
  EXPECT_TRUE(read.empty());
  run.runtime().settings().SetFloat("SoundVolume", 1);
  EXPECT_TRUE(SpeakEntry(run.runtime(), unread, source));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].first, "一馬當先");
  EXPECT_EQ(read[0].second, "zh-TW");
  EXPECT_EQ(run.app->audio().played, 0);
}

}  // namespace
}  // namespace Learner
