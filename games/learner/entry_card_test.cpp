/*
 * Checks the entry card by driving it as a player would and reading back what the screen, the
 * clock and the game underneath show. The fixture loads a small scene whose full-screen button
 * counts its clicks in underClicks, and tests open a card over it with ShowEntryCard. They then
 * send taps, keys or a scene load through the test app and run frames, because labels, layout and
 * closing are read only once a frame has passed. Contents are found by object path, so the names
 * in the card's hierarchy are part of what is tested. The expected texts come from real glossary
 * entries, so changing those entries changes these results.
 */
#include "games/learner/entry_card.h"

#include <gtest/gtest.h>

#include "engine/core/ui_rect.h"
#include "engine/platform/audio.h"
#include "engine/platform/input.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_events.h"
#include "games/learner/learner.h"
#include "games/learner/learner_test_support.h"
#include "games/learner/speech.h"

namespace Learner {
namespace {
using engine::SceneObject;

// Object names from the card's root down. Renaming or re-nesting one of them in the card breaks
// the lookups made through these helpers.
constexpr const char* kPanel = "EntryCard/CardArea/Panel";
std::string InPanel(const std::string& path) { return std::string(kPanel) + "/" + path; }
std::string InBody(const std::string& name) { return InPanel("Body/Viewport/Content/" + name); }

// Remembers, in the frame "Cancel" went down, whether the game would still see a card open.
class CancelProbe : public engine::ComponentOf<CancelProbe> {
 public:
  static constexpr const char* kTypeName = "CancelProbe";
  // Differs from the empty text that OpenEntryCardText gives with no card open, so a probe that
  // missed the key can be told from one that saw it too late.
  engine::Text seenOnCancel = u"(none)";
  void OnFrame() override {
    if (runtime().input().GetButtonDown("Cancel")) seenOnCancel = OpenEntryCardText(runtime());
  }
};

// A game screen: a full-screen button on a canvas of its own (as the games' popups have), and a
// probe, both under the card.
class EntryCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The builder runs again when a test reloads "Game". The click count lives in the fixture, not
    // in the scene, so it survives such a reload.
    run.runtime().scenes().Register("Game", [this](engine::Runtime&, SceneObject& root) {
      // 1000 is below kEntryCardSortOrder (20000), so the card lies over this canvas.
      SceneObject& canvas = engine::build::Canvas(root, "GameCanvas", 1000);
      SceneObject& under = engine::build::Stretched(canvas, "Under");
      engine::Button& b = engine::build::LabelledButton(under, "遊戲", 40, engine::Color::White(), engine::Color::Black());
      b.onClick.AddListener([this] { ++underClicks; });
      root.AddChild("Probe").AddComponent<CancelProbe>();
    });
    run.runtime().LoadSceneNow("Game");
    app().Frame();
  }
  engine::testing::TestApp& app() { return *run.app; }
  engine::Runtime& runtime() { return run.runtime(); }
  // A wrong path gives "(no label)", which fails the comparison with a readable message.
  std::string Label(const std::string& path) { return app().LabelText(path).value_or("(no label)"); }
  bool CardShown() { return app().Find(kEntryCardObjectName) != nullptr; }

  testing::LearnerRun run;
  int underClicks = 0;
};

TEST_F(EntryCardTest, ShowsTheEntryAndMarksItMet) {
  // Asked before opening, so that the same question at the end shows that opening the card is what
  // marked the entry.
  EXPECT_FALSE(IsMet(runtime(), u"一馬當先"));
  ASSERT_TRUE(ShowEntryCard(runtime(), u"一馬當先"));
  app().Frame();
  EXPECT_EQ(Label(InPanel("Title")), "一馬當先");
  EXPECT_EQ(Label(InPanel("Kind/Text")), "成語");
  EXPECT_EQ(Label(InPanel("Pinyin")), "yī mǎ dāng xiān");
  EXPECT_EQ(Label(InPanel("Zhuyin")), "ㄧ ㄇㄚˇ ㄉㄤ ㄒㄧㄢ");
  EXPECT_EQ(Label(InBody("Explanation")), "騎馬走在最前面，比喻做事搶在別人前頭，帶頭向前。");
  EXPECT_EQ(Label(InBody("ExampleHeading")), "例句");
  EXPECT_EQ(Label(InBody("Example")), "比賽一開始，他就一馬當先，跑在所有人前面。");
  EXPECT_EQ(Label(InBody("Games")), "成語填字、排字遊戲");
  EXPECT_EQ(Label(InPanel("CloseButton/Text")), "關閉");
  // Compared with SpeechAvailable() and not with true, so the test holds in builds with and
  // without speech.
  EXPECT_EQ(app().ActiveInHierarchy(InPanel("SpeakerButton")), SpeechAvailable());
  EXPECT_EQ(engine::ToUtf8(OpenEntryCardText(runtime())), "一馬當先");
  EXPECT_TRUE(IsMet(runtime(), u"一馬當先"));
  EXPECT_FALSE(IsQueued(runtime(), u"一馬當先"));
}

TEST_F(EntryCardTest, ASayingShowsItsDisplayTextAndNoExample) {
  // The text as the game writes it, spaces and all; the card answers with that text.
  ASSERT_TRUE(ShowEntryCard(runtime(), u"竹籃 打水 一場空"));
  app().Frame();
  EXPECT_EQ(Label(InPanel("Title")), "竹籃打水——一場空");
  EXPECT_EQ(Label(InPanel("Kind/Text")), "歇後語");
  EXPECT_EQ(app().Find(InBody("Example")), nullptr);
  EXPECT_EQ(engine::ToUtf8(OpenEntryCardText(runtime())), "竹籃 打水 一場空");
  // Asked without the spaces the card was opened with: KeyOf drops them, so both spellings name
  // one entry.
  EXPECT_TRUE(IsMet(runtime(), u"竹籃打水一場空"));
}

TEST_F(EntryCardTest, ALongSayingsReadingsTakeTwoLinesBrokenBetweenSyllables) {
  ASSERT_TRUE(ShowEntryCard(runtime(), u"三個臭皮匠勝過諸葛亮"));
  app().Frame();
  EXPECT_EQ(Label(InPanel("Title")), "三個臭皮匠，勝過諸葛亮");
  // Ten syllables break after the fifth, which is also where the title has its comma. The eight
  // syllables of the shorter saying below stay on one line.
  EXPECT_EQ(Label(InPanel("Pinyin")), "sān gè chòu pí jiàng\nshèng guò zhū gé liàng");
  EXPECT_EQ(Label(InPanel("Zhuyin")), "ㄙㄢ ㄍㄜˋ ㄔㄡˋ ㄆㄧˊ ㄐㄧㄤˋ\nㄕㄥˋ ㄍㄨㄛˋ ㄓㄨ ㄍㄜˊ ㄌㄧㄤˋ");
  // A short one keeps one line.
  ShowEntryCard(runtime(), u"一分耕耘一分收穫");
  app().Frame();
  EXPECT_EQ(Label(InPanel("Zhuyin")), "ㄧˋ ㄈㄣ ㄍㄥ ㄩㄣˊ ㄧˋ ㄈㄣ ㄕㄡ ㄏㄨㄛˋ");
}

TEST_F(EntryCardTest, AnUnknownTextShowsNothing) {
  // A value other than 1, so that a refused card which stopped the clock or reset it to normal
  // speed would be noticed.
  runtime().SetTimeScale(0.5f);
  EXPECT_FALSE(ShowEntryCard(runtime(), u"不在辭典裡"));
  EXPECT_FALSE(ShowEntryCard(runtime(), u""));
  app().Frame();
  EXPECT_FALSE(CardShown());
  EXPECT_TRUE(OpenEntryCardText(runtime()).empty());
  EXPECT_FLOAT_EQ(runtime().timeScale(), 0.5f);
}

TEST_F(EntryCardTest, TheClockStandsStillUntilTheCloseButtonIsTapped) {
  runtime().SetTimeScale(0.5f);
  ShowEntryCard(runtime(), u"馬到成功");
  // No frame has run yet: the clock must stop within the call that opens the card.
  EXPECT_FLOAT_EQ(runtime().timeScale(), 0.f);
  const double before = runtime().time().time;
  app().RunFor(1);
  EXPECT_DOUBLE_EQ(runtime().time().time, before);
  ASSERT_TRUE(app().Tap(InPanel("CloseButton")));
  // Close() takes effect at the end of a frame, so the card is looked for only after one more.
  app().Frame();
  EXPECT_FALSE(CardShown());
  EXPECT_TRUE(OpenEntryCardText(runtime()).empty());
  EXPECT_FLOAT_EQ(runtime().timeScale(), 0.5f);
  EXPECT_EQ(underClicks, 0);
}

TEST_F(EntryCardTest, EscapeClosesItAndTheGameDoesNotAlsoTakeTheKey) {
  ShowEntryCard(runtime(), u"馬到成功");
  // Parts of the game before and after the card in the frame's order.
  CancelProbe& after = runtime().CreateObject("ProbeAfterCard").AddComponent<CancelProbe>();
  app().Frame();
  app().Key(engine::Key::Escape);
  app().Frame();
  EXPECT_FALSE(CardShown());
  EXPECT_FLOAT_EQ(runtime().timeScale(), 1.f);
  // In the frame of the key the card was still open for the game, which so ignores it.
  EXPECT_EQ(engine::ToUtf8(app().Find("Probe")->GetComponent<CancelProbe>()->seenOnCancel), "馬到成功");
  // This probe was created after the card. If the card vanished as soon as it handled the key, a
  // probe running later in the frame would store an empty text here and the game would act on the
  // same key.
  EXPECT_EQ(engine::ToUtf8(after.seenOnCancel), "馬到成功");
}

TEST_F(EntryCardTest, TheGamepadsBClosesIt) {
  ShowEntryCard(runtime(), u"馬到成功");
  app().Frame();
  app().Button("Cancel");
  app().Frame();
  EXPECT_FALSE(CardShown());
}

TEST_F(EntryCardTest, TheKeysMoveBetweenItsButtonsAndReturnPressesThem) {
  ShowEntryCard(runtime(), u"一馬當先");
  app().Frame();
  engine::UiEvents& ui = runtime().uiEvents();
  ASSERT_NE(ui.selected(), nullptr);
  EXPECT_EQ(ui.selected()->object().name(), "CloseButton");
  // Without speech the close button is the only one to select, so the moves to the left and back
  // are tried only when the speaker button is there.
  if (SpeechAvailable()) {
    app().Key(engine::Key::Left);
    app().Frame();
    EXPECT_EQ(ui.selected()->object().name(), "SpeakerButton");
    app().Key(engine::Key::Return);
    app().Frame();
    EXPECT_EQ(app().audio().lastClip, "speech:一馬當先");
    EXPECT_TRUE(CardShown());
    app().Key(engine::Key::Right);
    app().Frame();
  }
  // Nothing of the game below is ever selected.
  app().Key(engine::Key::Up);
  app().Frame();
  app().Key(engine::Key::Down);
  app().Frame();
  EXPECT_EQ(ui.selected()->object().name(), "CloseButton");
  app().Key(engine::Key::Return);
  app().Frame();
  EXPECT_FALSE(CardShown());
  EXPECT_EQ(underClicks, 0);
}

TEST_F(EntryCardTest, TheSpeakerSaysTheEntryWhenTheSoundIsOn) {
  if (!SpeechAvailable()) GTEST_SKIP() << "built without libespeak-ng: the speaker button is hidden";
  ShowEntryCard(runtime(), u"雪中送炭");
  app().Frame();
  runtime().settings().SetFloat("SoundVolume", 0);
  ASSERT_TRUE(app().Tap(InPanel("SpeakerButton")));
  // The tap lands but plays nothing at volume 0. The count of exactly 1 after the second tap also
  // shows that the silent one was not kept back and played later.
  EXPECT_EQ(app().audio().played, 0);
  runtime().settings().SetFloat("SoundVolume", 1);
  ASSERT_TRUE(app().Tap(InPanel("SpeakerButton")));
  EXPECT_EQ(app().audio().played, 1);
  EXPECT_EQ(app().audio().lastClip, "speech:雪中送炭");
  EXPECT_TRUE(CardShown());
}

TEST_F(EntryCardTest, TheBackdropTakesThePointer) {
  ShowEntryCard(runtime(), u"雪中送炭");
  app().Frame();
  // The button underneath fills the screen, so without the backdrop this tap would click it.
  ASSERT_TRUE(app().TapAt({10, 10}));  // outside the panel
  ASSERT_TRUE(app().Tap(InPanel("Title")));
  EXPECT_EQ(underClicks, 0);
  EXPECT_TRUE(CardShown());
  ASSERT_TRUE(app().Tap(InPanel("CloseButton")));
  app().Frame();
  // The same point now reaches the game, which proves that the earlier count of 0 came from the
  // backdrop and not from a tap that missed.
  ASSERT_TRUE(app().TapAt({10, 10}));
  EXPECT_EQ(underClicks, 1);
}

TEST_F(EntryCardTest, LongTextsWrapInsideThePanel) {
  ShowEntryCard(runtime(), u"雪中送炭");
  app().Frames(2);
  const engine::RectF panel = app().Find(kPanel)->rect().ScreenRect();
  const engine::RectF text = app().Find(InBody("Explanation"))->rect().ScreenRect();
  EXPECT_GE(text.x, panel.x);
  EXPECT_LE(text.x + text.width, panel.x + panel.width);
  // 26 characters at this size do not fit on one line.
  const float scale = runtime().screen().CanvasScale();
  // The rectangle is in screen pixels. Dividing by the canvas scale makes the limit of 92 canvas
  // units independent of the test screen's size.
  EXPECT_GT(text.height / scale, 2 * 46.f);
}

TEST_F(EntryCardTest, ThePanelStaysInsideTheSafeArea) {
  engine::ScreenInfo& screen = runtime().screen();
  const float h = static_cast<float>(screen.height);
  // Starts at 60 and is h - 200 high, so it ends at 60 + h - 200 = h - 140, the limit checked
  // below. The extra half pixel there allows for rounding.
  screen.safeArea = {0, 60, static_cast<float>(screen.width), h - 200};
  ShowEntryCard(runtime(), u"雪中送炭");
  app().Frames(2);
  engine::RectF panel = app().Find(kPanel)->rect().ScreenRect();
  EXPECT_GE(panel.y, 60.f);
  EXPECT_LE(panel.y + panel.height, h - 140.f + 0.5f);
  // The safe area changes while the card is open (the device turned, a notch appeared).
  screen.safeArea = {0, 0, static_cast<float>(screen.width), h - 300};
  app().Frames(2);
  panel = app().Find(kPanel)->rect().ScreenRect();
  EXPECT_LE(panel.y + panel.height, h - 300.f + 0.5f);
}

TEST_F(EntryCardTest, ASecondCardTakesThePlaceOfTheFirst) {
  // The second card opens while the scale is already 0. If it remembered that 0 as its own earlier
  // value, closing it would leave the game stopped, so the 0.75 has to pass from the first card to
  // the second.
  runtime().SetTimeScale(0.75f);
  ShowEntryCard(runtime(), u"馬到成功");
  app().Frame();
  ShowEntryCard(runtime(), u"銀行");
  app().Frame();
  EXPECT_EQ(runtime().FindComponents<EntryCard>().size(), 1u);
  EXPECT_EQ(Label(InPanel("Title")), "銀行");
  EXPECT_FLOAT_EQ(runtime().timeScale(), 0.f);
  app().Key(engine::Key::Escape);
  app().Frame();
  EXPECT_FALSE(CardShown());
  EXPECT_FLOAT_EQ(runtime().timeScale(), 0.75f);
}

TEST_F(EntryCardTest, ASceneLoadTakesTheCardAwayAndRestartsTheClock) {
  runtime().SetTimeScale(0.5f);
  ShowEntryCard(runtime(), u"馬到成功");
  app().Frame();
  // Nothing presses a close button here, so this covers the other way in which the time scale has
  // to be put back.
  runtime().LoadScene("Game");
  app().Frame();
  EXPECT_FALSE(CardShown());
  EXPECT_TRUE(OpenEntryCardText(runtime()).empty());
  EXPECT_FLOAT_EQ(runtime().timeScale(), 0.5f);
}

}  // namespace
}  // namespace Learner
