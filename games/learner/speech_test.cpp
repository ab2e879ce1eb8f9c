#include "games/learner/speech.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace Learner
