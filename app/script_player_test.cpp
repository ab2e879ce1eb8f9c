/*
 * Plays short scripts against a test app and checks the frames used, the failure text and what the
 * game saw. The fixture registers two scenes: Sample, with a counter and a panel, and Probe, whose
 * components write input and pointer events into the fixture's vectors. A test loads a scene,
 * usually calls Play, then inspects the player that Play leaves behind. A second Play makes a new
 * player but keeps the scene, so effects of earlier scripts carry over until a scene is loaded
 * again.
 */
#include "app/script_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/sample_scene.h"
#include "engine/testing/test_app.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/audio.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_rect.h"

namespace arcade {
namespace {
using engine::testing::TestApp;
using engine::SceneObject;

// What the game saw of the input in each frame.
struct FrameSeen {
  bool mouseHeld = false;
  engine::Vec2 mouse;
  std::vector<engine::KeyEvent> keys;
  bool submitDown = false, submitHeld = false, cancelDown = false;
};

class InputProbe : public engine::ComponentOf<InputProbe> {
 public:
  static constexpr const char* kTypeName = "InputProbe";
  std::vector<FrameSeen>* frames = nullptr;
  void OnFrame() override {
    const engine::Input& in = runtime().input();
    // Filled by position, so the order here must follow the fields of FrameSeen. `frames` has to
    // be set before the first frame runs, as it is not tested for null.
    frames->push_back({in.GetMouseButton(0), in.mousePosition(), in.keyEvents(), in.GetButtonDown("Submit"),
                       in.GetButton("Submit"), in.GetButtonDown("Cancel")});
  }
};

// Records the pointer events that reach its object, with the object under the pointer.
class DragProbe : public engine::ComponentOf<DragProbe>, public engine::PointerHandler {
 public:
  static constexpr const char* kTypeName = "DragProbe";
  std::vector<std::string>* events = nullptr;
  unsigned PointerEvents() const override { return engine::kPointerDown | engine::kPointerUp | engine::kPointerDrag; }
  void OnPointerDown(const engine::PointerEvent&) override { events->push_back("down"); }
  void OnDragBegin(const engine::PointerEvent&) override { events->push_back("drag-begin"); }
  void OnDragEnd(const engine::PointerEvent& e) override {
    events->push_back("drag-end over " + (e.hitObject ? e.hitObject->name() : std::string("nothing")));
  }
  void OnPointerUp(const engine::PointerEvent&) override { events->push_back("up"); }
};

class ScriptPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSampleScene(app.runtime());
    // The builder hands the probes pointers to the fixture's vectors. Nothing clears these on a
    // load, so records would add up if one test loaded Probe twice.
    app.runtime().scenes().Register("Probe", [this](engine::Runtime&, SceneObject& root) {
      SceneObject& canvas = root.AddChild("Canvas");
      canvas.AddComponent<engine::Canvas>();
      canvas.rect().Stretch();
      canvas.AddComponent<InputProbe>().frames = &seen;
      SceneObject& left = canvas.AddChild("Left");
      left.rect().Place({0.5f, 0.5f}, {-300, 0}, {200, 200});
      left.AddComponent<engine::Image>();
      left.AddComponent<DragProbe>().events = &pointerEvents;
      // Lies to the right of Left, which the drag test relies on when it expects x to grow with
      // each step.
      SceneObject& right = canvas.AddChild("Right");
      right.rect().Place({0.5f, 0.5f}, {300, 0}, {200, 200});
      right.AddComponent<engine::Image>();
      canvas.AddChild("Plain");
      SceneObject& off = canvas.AddChild("Off");
      // Child itself stays switched on and only its parent is off, the case that separates active
      // in itself from active in the hierarchy.
      off.AddChild("Child").AddComponent<engine::Label>().SetText("hidden");
      off.SetActive(false);
      canvas.AddChild("Twin").AddComponent<engine::Label>().SetText("first");
      canvas.AddChild("Twin").AddComponent<engine::Label>().SetText("second");
    });
  }

  // Plays `text` to its end the way the headless run does; returns the frames it took.
  int Play(const std::string& text, ScreenshotFn screenshot = {}) {
    ParsedScript parsed = ParseScript(text);
    EXPECT_FALSE(parsed.error) << (parsed.error ? parsed.error->message : "");
    player = std::make_unique<ScriptPlayer>(parsed.commands, "t.script", std::move(screenshot));
    int frames = 0;
    // The last call returns false and adds no frame, so a script of checks alone gives 0. The
    // limit ends a script that would never finish; `wait 60` needs about 3600 frames, well below
    // it.
    while (player->BeforeFrame(app.runtime())) {
      app.Frame();
      if (++frames > 100000) break;
    }
    return frames;
  }

  engine::testing::TestApp app;
  std::vector<FrameSeen> seen;
  std::vector<std::string> pointerEvents;
  // Replaced by each Play and kept afterwards, so tests can read its failure and end state.
  std::unique_ptr<ScriptPlayer> player;
};

TEST_F(ScriptPlayerTest, PlaysTheSampleScene) {
  ASSERT_TRUE(app.runtime().LoadSceneNow("Sample"));
  Play(
      "expect-text Canvas/Counter 0\n"
      "tap Canvas/TapButton\n"
      "tap Canvas/TapButton\n"
      "tap Canvas/TapButton\n"
      "expect-text Canvas/Counter 3\n"
      "expect-active Canvas/Panel no\n"
      "tap Canvas/PanelButton\n"
      "expect-active Canvas/Panel yes\n"
      "expect-text Canvas/Panel/Message 這是第二個面板\n");
  EXPECT_FALSE(player->failed()) << player->failure();
  EXPECT_TRUE(player->finished());
}

TEST_F(ScriptPlayerTest, AQuickTapPressesAndReleasesInOneFrame) {
  ASSERT_TRUE(app.runtime().LoadSceneNow("Sample"));
  // Both taps must be counted although each gets a single frame, unlike `tap`, which spreads press
  // and release over two.
  const int frames = Play(
      "quick-tap Canvas/TapButton\n"
      "quick-tap Canvas/TapButton\n"
      "expect-text Canvas/Counter 2\n");
  EXPECT_FALSE(player->failed()) << player->failure();
  EXPECT_EQ(frames, 2) << "one frame a tap";
}

TEST_F(ScriptPlayerTest, FailuresSayWhatWasExpectedAndFound) {
  struct Case {
    std::string script;
    std::string failure;
  };
  const Case cases[] = {
      {"tap Canvas/TapButton\n# two lines on\n\nexpect-text Canvas/Counter 2",
       "t.script:4: expect-text Canvas/Counter: expected text \"2\", found \"1\""},
      {"expect-active Canvas/Panel yes", "t.script:1: expect-active Canvas/Panel: expected active yes, found no"},
      {"expect-active Canvas/Counter no", "t.script:1: expect-active Canvas/Counter: expected active no, found yes"},
      {"expect-text Canvas/Panel 0", "t.script:1: expect-text Canvas/Panel: expected a label with text \"0\", found an object without a label"},
      {"frames 1\ntap Canvas/NoSuchButton",
       "t.script:2: tap Canvas/NoSuchButton: expected an object at \"Canvas/NoSuchButton\", found none ('Canvas' holds: "
       "Background, Title, Counter, TapButton, PanelButton, Panel)"},
      {"expect-text Nowhere/At/All x",
       "t.script:1: expect-text Nowhere/At/All: expected an object at \"Nowhere/At/All\", found none (the scene root holds: Canvas)"},
      {"tap Canvas/Panel", "t.script:1: tap Canvas/Panel: expected an active object, found one that is switched off"},
      {"screenshot shot.png", "t.script:1: screenshot shot.png: screenshots need the window backend (this build has none)"},
  };
  for (const Case& c : cases) {
    // Loaded afresh for each case, since a tap in one script would change the counter seen by the
    // next.
    ASSERT_TRUE(app.runtime().LoadSceneNow("Sample"));
    Play(c.script);
    EXPECT_TRUE(player->failed()) << c.script;
    EXPECT_EQ(player->failure(), c.failure);
  }
}

// expect-volume reads every sound source on the objects of a tag.
TEST_F(ScriptPlayerTest, ExpectVolumeReadsEverySourceOfTheTag) {
  ASSERT_TRUE(app.runtime().LoadSceneNow("Sample"));
  for (float volume : {0.f, 0.f}) {
    SceneObject& o = app.runtime().CreateObject("Effects");
    o.SetTag("Sound");
    o.AddComponent<engine::SoundSource>().volume = volume;
  }
  Play("expect-volume Sound 0\n");
  EXPECT_FALSE(player->failed()) << player->failure();

  // Only one of the two sources is raised, so the failure shows that one matching source does not
  // settle the check for the whole tag.
  app.runtime().FindAllWithTag("Sound").back()->GetComponent<engine::SoundSource>()->volume = 1;
  Play("expect-volume Sound 0\n");
  EXPECT_EQ(player->failure(), "t.script:1: expect-volume Sound: expected volume 0, found 1 on \"Effects\"");
  // No object here carries this tag; the check has to fail, not pass for want of sources.
  Play("expect-volume Music 1\n");
  EXPECT_EQ(player->failure(),
            "t.script:1: expect-volume Music: expected a sound source on an object tagged \"Music\", found none");
}

TEST_F(ScriptPlayerTest, StopsAtTheFirstFailure) {
  ASSERT_TRUE(app.runtime().LoadSceneNow("Sample"));
  Play("expect-text Canvas/Counter 9\ntap Canvas/TapButton");
  EXPECT_TRUE(player->failed());
  // A failure leaves the index on the failed command, so the script is failed but not finished.
  // The counter still at 0 shows that the tap was not played.
  EXPECT_FALSE(player->finished());
  EXPECT_EQ(app.LabelText("Canvas/Counter"), "0");
}

TEST_F(ScriptPlayerTest, QuitEndsTheScript) {
  ASSERT_TRUE(app.runtime().LoadSceneNow("Sample"));
  Play("tap Canvas/TapButton\nquit\ntap Canvas/TapButton");
  EXPECT_TRUE(player->quitReached());
  // One command is left, so this holds through the quit flag and not through the index. The
  // counter at 1 confirms that the second tap was skipped.
  EXPECT_TRUE(player->finished());
  EXPECT_FALSE(player->failed());
  EXPECT_EQ(app.LabelText("Canvas/Counter"), "1");
}

TEST_F(ScriptPlayerTest, FramesAndWaitsTakeTheirTime) {
  ASSERT_TRUE(app.runtime().LoadSceneNow("Sample"));
  EXPECT_EQ(Play("frames 7"), 7);
  EXPECT_EQ(Play("frames 0"), 0);
  EXPECT_EQ(Play("wait 0.5"), 30);  // frames of 1/60 s
  // 60 frames and then 15: the second wait measures from the moment the first one ended, with no
  // extra frame between them.
  EXPECT_EQ(Play("wait 1\nwait 0.25"), 75);
  EXPECT_EQ(Play("wait 0"), 0);
  EXPECT_EQ(Play("tap Canvas/TapButton"), 2);  // press frame, release frame
  // The counter is 1 from the tap played just above, as the scene is not reloaded. A check and a
  // dump need no frame.
  EXPECT_EQ(Play("expect-text Canvas/Counter 1\ndump " + (app.dataDir() / "t.txt").string()), 0);
}

TEST_F(ScriptPlayerTest, ClockSetsTheWallClockWhichRunsOnWithTheFrames) {
  ASSERT_TRUE(app.runtime().LoadSceneNow("Sample"));
  Play("clock 2026-12-31 23:59");
  // Setting the clock takes no frame, so the time is exact: 60000 ms before 1798761600000, the
  // start of 2027 in UTC.
  EXPECT_EQ(app.runtime().NowMs(), 1798761540000);
  EXPECT_EQ(app.runtime().UtcToday(), (engine::CalendarDate{2026, 12, 31}));
  // A minute of frames later it is the next UTC day.
  Play("wait 60");
  EXPECT_EQ(app.runtime().UtcToday(), (engine::CalendarDate{2027, 1, 1}));
  // A wait ends on a whole frame of about 16.7 ms, so 20 ms leaves room for one frame of
  // difference. The clock set by the earlier script still runs although its player has been
  // replaced.
  EXPECT_NEAR(static_cast<double>(app.runtime().NowMs() - 1798761600000), 0, 20);
}

TEST_F(ScriptPlayerTest, KeysReachTheGameForOneFrame) {
  ASSERT_TRUE(app.runtime().LoadSceneNow("Probe"));
  Play("frames 1\nkey Return\nkey Left\nkey Escape\ntype 一石二鳥\nframes 1");
  // One frame for the leading `frames 1`, one for each of the three keys, one for the whole typed
  // text and one at the end: 1 + 3 + 1 + 1 = 6.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_TRUE(seen[0].keys.empty());
  ASSERT_EQ(seen[1].keys.size(), 2u);
  EXPECT_TRUE(seen[1].keys[0].down);
  EXPECT_EQ(seen[1].keys[0].key, engine::Key::Return);
  EXPECT_FALSE(seen[1].keys[1].down);
  EXPECT_TRUE(seen[1].submitDown);
  EXPECT_FALSE(seen[2].submitHeld) << "Submit stays down only for the frame of the key";
  ASSERT_EQ(seen[2].keys.size(), 2u);
  EXPECT_EQ(seen[2].keys[0].key, engine::Key::Left);
  EXPECT_TRUE(seen[3].cancelDown);
  // Only down events of character keys are joined, so other key events of that frame do not
  // disturb the text.
  std::u16string typed;
  for (const engine::KeyEvent& k : seen[4].keys)
    if (k.down && k.key == engine::Key::Character) typed += k.character;
  EXPECT_EQ(typed, u"一石二鳥");
  EXPECT_TRUE(seen[5].keys.empty());
  EXPECT_FALSE(seen[5].submitHeld);
}

TEST_F(ScriptPlayerTest, SubmitIsLetGoWhenTheScriptEndsOnAKey) {
  ASSERT_TRUE(app.runtime().LoadSceneNow("Probe"));
  Play("key Space");
  // The key took one frame, and the BeforeFrame call that ended Play has already let go of Submit.
  // This extra frame is stepped without the player and shows that the release reached the game.
  app.Frame();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].submitDown);
  EXPECT_FALSE(seen[1].submitHeld);
}

TEST_F(ScriptPlayerTest, PressDragReleaseMovesThePointerBetweenObjects) {
  ASSERT_TRUE(app.runtime().LoadSceneNow("Probe"));
  const engine::Vec2 left = app.ScreenCenterOf("Canvas/Left");
  const engine::Vec2 right = app.ScreenCenterOf("Canvas/Right");
  Play("press Canvas/Left\ndrag Canvas/Right\nrelease Canvas/Right");
  ASSERT_EQ(seen.size(), 1u + ScriptPlayer::kDragFrames + 1u);
  EXPECT_TRUE(seen[0].mouseHeld);
  EXPECT_EQ(seen[0].mouse, left);
  for (int i = 1; i <= ScriptPlayer::kDragFrames; ++i) {
    EXPECT_TRUE(seen[static_cast<size_t>(i)].mouseHeld);
    EXPECT_GT(seen[static_cast<size_t>(i)].mouse.x, seen[static_cast<size_t>(i) - 1].mouse.x);
  }
  // The last step has factor 1, so it lands on the target itself and the release finds the pointer
  // already there.
  EXPECT_EQ(seen[ScriptPlayer::kDragFrames].mouse, right);
  EXPECT_FALSE(seen.back().mouseHeld);
  // The drag begins from the press on Left and ends over Right (up and drag-end in the engine's order).
  ASSERT_EQ(pointerEvents.size(), 4u);
  EXPECT_EQ(pointerEvents[0], "down");
  EXPECT_EQ(pointerEvents[1], "drag-begin");
  EXPECT_THAT(pointerEvents, ::testing::UnorderedElementsAre("down", "drag-begin", "drag-end over Right", "up"));
}

TEST_F(ScriptPlayerTest, PathsPickRepeatedNamesAndKeptObjects) {
  ASSERT_TRUE(app.runtime().LoadSceneNow("Probe"));
  SceneObject& keeper = app.runtime().CreateObject("Keeper");
  keeper.AddChild("Note").AddComponent<engine::Label>().SetText("kept");
  app.runtime().KeepAcrossLoads(keeper);
  // A name without an index means the first match, the same as [0]. The label under Off can be
  // read while hidden, because expect-text does not ask for an active object.
  Play(
      "expect-text Canvas/Twin first\n"
      "expect-text Canvas/Twin[0] first\n"
      "expect-text Canvas/Twin[1] second\n"
      "expect-active Canvas/Off/Child no\n"
      "expect-text Canvas/Off/Child hidden\n"
      "expect-text Keeper/Note kept\n");
  EXPECT_FALSE(player->failed()) << player->failure();
  Play("expect-active Canvas/Off/Child yes");
  EXPECT_EQ(player->failure(), "t.script:1: expect-active Canvas/Off/Child: expected active yes, found no (a parent is switched off)");
}

TEST_F(ScriptPlayerTest, DumpWritesTheLiveTreeAndScreenshotsGoThroughTheBackend) {
  ASSERT_TRUE(app.runtime().LoadSceneNow("Sample"));
  // The test does not create the folder `out`; the dump command has to make it.
  const auto file = app.dataDir() / "out" / "tree.txt";
  std::vector<std::string> shots;
  Play("tap Canvas/TapButton\ndump " + file.string() + "\nscreenshot a b.png", [&](const std::filesystem::path& f, std::string&) {
    shots.push_back(f.string());
    return true;
  });
  EXPECT_FALSE(player->failed()) << player->failure();
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("scene Sample"), std::string::npos);
  EXPECT_NE(text.str().find("Counter ("), std::string::npos);
  EXPECT_NE(text.str().find("\"1\""), std::string::npos);
  EXPECT_NE(text.str().find("Panel [off]"), std::string::npos);
  EXPECT_EQ(shots, std::vector<std::string>{"a b.png"});

  Play("screenshot x.png", [](const std::filesystem::path&, std::string& why) {
    why = "disk full";
    return false;
  });
  EXPECT_EQ(player->failure(), "t.script:1: screenshot x.png: disk full");
}

TEST_F(ScriptPlayerTest, EndingEarlyIsAFailureNamingTheCommandLeft) {
  ASSERT_TRUE(app.runtime().LoadSceneNow("Sample"));
  ParsedScript parsed = ParseScript("frames 2\nexpect-text Canvas/Counter 0");
  ScriptPlayer p(parsed.commands, "t.script");
  ASSERT_TRUE(p.BeforeFrame(app.runtime()));
  p.StoppedEarly();
  EXPECT_EQ(p.failure(), "t.script:1: frames: the program ended before this command could finish");

  // A script that ended by `quit` is finished, so a later StoppedEarly must not turn it into a
  // failure.
  ScriptPlayer done(ParseScript("quit").commands, "t.script");
  EXPECT_FALSE(done.BeforeFrame(app.runtime()));
  done.StoppedEarly();
  EXPECT_FALSE(done.failed());
}

}  // namespace
}  // namespace arcade

namespace arcade {
namespace {
// A request on another thread answers after 100 ms of wall-clock time, however few frames that
// is: the next command starts once it has answered and its answer has reached the game, so the
// script reads the same on a fast machine and a loaded one.
TEST_F(ScriptPlayerTest, CommandsStartAfterBackgroundWorkHasAnswered) {
  ASSERT_TRUE(app.runtime().LoadSceneNow("Probe"));
  engine::Runtime& rt = app.runtime();
  SceneObject* off = app.Find("Canvas/Off");
  ASSERT_TRUE(off);
  // The answer is posted before the hold is dropped: the other way round there could be a moment
  // with no work in flight and no call pending, in which the script would go on too early. The
  // lambda is mutable so that it can reset its captured hold.
  std::thread request([&rt, off, held = rt.HoldBackgroundWork()]() mutable {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    rt.PostToMainThread([off] { off->SetActive(true); });
    held.reset();
  });
  Play("frames 1\nexpect-active Canvas/Off/Child yes\nexpect-text Canvas/Off/Child hidden");
  // Joined before the count is read, so the hold has been dropped by then; destroying a
  // std::thread that is still joinable would end the program.
  request.join();
  EXPECT_FALSE(player->failed()) << player->failure();
  EXPECT_EQ(rt.backgroundWorkInFlight(), 0u);
}
}  // namespace
}  // namespace arcade
