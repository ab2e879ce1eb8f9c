/*
 * Tests the sound toggles, the stored volume behind them, the press sounds and the reading-aid
 * switches. ToggleScene is a small scene with one toggle wired to one source, used where a test
 * needs to choose the starting volume. The remaining tests build their own scenes or open the real
 * menus, press buttons by path and compare the plate's opacity, the state text, the source volume
 * and the stored setting, which should all agree after each press.
 */
#include "games/menus/sound_toggle.h"
#include "engine/ui/accessibility.h"

#include <gtest/gtest.h>

#include "engine/platform/audio.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/menus/menu_test_support.h"
#include "games/menus/menu_widgets.h"
#include "games/menus/play_sound.h"

namespace Menus {
namespace {

// A toggle button controlling a "Sound" source that starts at `volume`.
template <typename T>
struct ToggleScene {
  engine::testing::TestApp app;
  explicit ToggleScene(float volume) {
    // Captures only the volume, by value, so the builder does not depend on the fixture's address.
    app.runtime().scenes().Register("Toggle", [volume](engine::Runtime&, engine::SceneObject& root) {
      AddSoundObject(root).GetComponent<engine::SoundSource>()->volume = volume;
      engine::SceneObject& canvas = AddCanvas(root);
      engine::Button& b = AddButton(canvas, "Toggle", "音效", {0, -200}, {200, 200}, palette::kSettings);
      auto& toggle = b.object().AddComponent<T>();
      b.onClick.AddPersistentListener<SoundToggle>(toggle, &SoundToggle::ToggleSound);
    });
  }
  // Separate from the constructor so that a test can write settings first; the toggle reads them
  // while it is being created.
  void Open() {
    app.runtime().LoadSceneNow("Toggle");
    app.Frame();
  }
  // The accessors look their objects up on each call, so they hold no pointer into the scene.
  T& toggle() { return *app.Find("Canvas/Toggle")->GetComponent<T>(); }
  float alpha() { return app.Find("Canvas/Toggle")->GetComponent<engine::Image>()->color.a; }
  float volume() { return app.Find("Sound")->GetComponent<engine::SoundSource>()->volume; }
  // The fallback of -1 is not a volume used here, so a missing key cannot be mistaken for a stored
  // 0.
  float stored() { return app.runtime().settings().GetFloat("SoundVolume", -1); }
};

TEST(SoundToggle, FirstLaunchTakesTheSourceVolumeAndOnePressTurnsItOn) {
  ToggleScene<Jumbla::Types::JumblaToggleSound> s(0.7f);
  s.Open();
  // With nothing stored, the toggle adopts the source's 0.7 and writes it back at once, so the key
  // exists after the first launch.
  EXPECT_FLOAT_EQ(s.toggle().currentState, 0.7f);
  EXPECT_FLOAT_EQ(s.stored(), 0.7f);
  EXPECT_FLOAT_EQ(s.alpha(), 0.5f) << "0.7 is not the on volume";
  // 0.7 differs from the on volume of 1, so the first press turns the sound fully on instead of
  // off.
  ASSERT_TRUE(s.app.Tap("Canvas/Toggle"));
  EXPECT_FLOAT_EQ(s.volume(), 1.f);
  EXPECT_FLOAT_EQ(s.alpha(), 1.f);
  EXPECT_FLOAT_EQ(s.stored(), 1.f);
}

TEST(SoundToggle, TwoPressesReturnOnlyFromOnOrOff) {
  struct Case {
    float start;
    float afterTwo;
  };
  // Traced over two presses: 1 goes to 0 and back to 1, 0 goes to 1 and back to 0, while 0.7 goes
  // to 1 and then 0, so the in-between value is lost.
  for (Case c : {Case{1, 1}, Case{0, 0}, Case{0.7f, 0}}) {
    // The source is built at 1, so the cases starting from 0 and 0.7 can pass only if the stored
    // value is applied to it.
    ToggleScene<Pairo::Types::PairoToggleSound> s(1);
    s.app.runtime().settings().SetFloat("SoundVolume", c.start);
    s.Open();
    EXPECT_FLOAT_EQ(s.volume(), c.start) << "the stored state wins over the source's volume";
    s.app.Tap("Canvas/Toggle");
    s.app.Tap("Canvas/Toggle");
    EXPECT_FLOAT_EQ(s.toggle().currentState, c.afterTwo) << "from " << c.start;
    EXPECT_FLOAT_EQ(s.stored(), c.afterTwo);
    EXPECT_FLOAT_EQ(s.volume(), c.afterTwo);
  }
}

TEST(SoundToggle, WithoutASourceKeepsItsOwnStateAndStillStores) {
  engine::testing::TestApp app;
  app.runtime().scenes().Register("Toggle", [](engine::Runtime&, engine::SceneObject& root) {
    // No object carries the "GameController" tag, so the toggle finds no source and starts from
    // its default state of 1.
    root.AddChild("Toggle").AddComponent<ToggleMusic>().playerPref = "Other";
  });
  app.runtime().LoadSceneNow("Toggle");
  auto& toggle = *app.Find("Toggle")->GetComponent<ToggleMusic>();
  EXPECT_EQ(toggle.soundObjectTag, "GameController");
  EXPECT_FLOAT_EQ(app.runtime().settings().GetFloat("Other", -1), 1.f);
  toggle.ToggleSound();
  EXPECT_FLOAT_EQ(app.runtime().settings().GetFloat("Other", -1), 0.f);
  // A toggle with its own key must leave the shared one untouched.
  EXPECT_FALSE(app.runtime().settings().HasKey("SoundVolume"));
}

// A ToggleMusic left at its defaults switches the source of the object tagged "GameController"
// and keeps its state under the shared "SoundVolume" key.
TEST(SoundToggle, TheMusicToggleDefaultsToTheGameControllerSource) {
  engine::testing::TestApp app;
  app.runtime().scenes().Register("Toggle", [](engine::Runtime&, engine::SceneObject& root) {
    engine::SceneObject& game = root.AddChild("Game");
    game.SetTag("GameController");
    game.AddComponent<engine::SoundSource>().volume = 0.7f;
    // A second source with a different volume: the stored 0.7 checked below shows that the toggle
    // took the tagged game object and not this one.
    AddSoundObject(root).GetComponent<engine::SoundSource>()->volume = 0.3f;
    engine::SceneObject& canvas = AddCanvas(root);
    engine::Button& b = AddButton(canvas, "Toggle", "音樂", {0, -200}, {200, 200}, palette::kSettings);
    auto& toggle = b.object().AddComponent<ToggleMusic>();
    b.onClick.AddPersistentListener<SoundToggle>(toggle, &SoundToggle::ToggleSound);
  });
  app.runtime().LoadSceneNow("Toggle");
  app.Frame();
  EXPECT_FLOAT_EQ(app.runtime().settings().GetFloat("SoundVolume", -1), 0.7f);
  ASSERT_TRUE(app.Tap("Canvas/Toggle"));
  EXPECT_FLOAT_EQ(app.Find("Game")->GetComponent<engine::SoundSource>()->volume, 1.f);
  EXPECT_FLOAT_EQ(app.runtime().settings().GetFloat("SoundVolume", -1), 1.f);
}

TEST(SoundToggle, StartSoundPlaysTheControlledSource) {
  ToggleScene<Jumbla::Types::JumblaToggleSound> s(1);
  s.Open();
  auto* source = s.app.Find("Sound")->GetComponent<engine::SoundSource>();
  // Gives the source something to play. It must still be idle after this, since creating the
  // toggle sets the volume but does not start playback.
  source->clip = engine::SoundClip::Silent("loop", 2);
  EXPECT_FALSE(source->IsPlaying());
  s.toggle().StartSound();
  EXPECT_TRUE(source->IsPlaying());
}

TEST(SoundToggle, StartMenuTogglesRememberTheirStateAcrossLoads) {
  testing::MenuApp m;
  m.Open(kStartMenuScene);
  const std::string music = "Canvas/SafeArea/Settings/ButtonMusic";
  const std::string sound = "Canvas/SafeArea/Settings/ButtonSound";
  // Both helpers search the scene on each call because it is opened a second time below, which
  // would leave saved pointers behind.
  auto alpha = [&](const std::string& path) { return m.app.Find(path)->GetComponent<engine::Image>()->color.a; };
  auto musicVolume = [&] { return m.rt().FindWithTag("Music")->GetComponent<engine::SoundSource>()->volume; };
  EXPECT_FLOAT_EQ(alpha(music), 1.f) << "the music starts on";
  EXPECT_FLOAT_EQ(alpha(sound), 1.f);

  ASSERT_TRUE(m.app.Tap(music));
  EXPECT_FLOAT_EQ(musicVolume(), 0.f);
  EXPECT_FLOAT_EQ(m.rt().settings().GetFloat("MusicVolume", -1), 0.f);
  EXPECT_FLOAT_EQ(alpha(music), 0.5f);
  // Music and effects are stored under different keys, "MusicVolume" and "SoundVolume", so each
  // button is checked against its own.
  ASSERT_TRUE(m.app.Tap(sound));
  EXPECT_FLOAT_EQ(m.rt().settings().GetFloat("SoundVolume", -1), 0.f);
  EXPECT_FLOAT_EQ(m.rt().FindWithTag("Sound")->GetComponent<engine::SoundSource>()->volume, 0.f);

  // The scene is built anew here, so the faded plates and zero volumes can only be right if the
  // stored choices were applied again.
  m.Open(kStartMenuScene);
  EXPECT_FLOAT_EQ(alpha(music), 0.5f);
  EXPECT_FLOAT_EQ(alpha(sound), 0.5f);
  EXPECT_FLOAT_EQ(musicVolume(), 0.f);
  EXPECT_FLOAT_EQ(m.rt().FindWithTag("Sound")->GetComponent<engine::SoundSource>()->volume, 0.f);
}

// Off reads as off, not as a disabled button: every switch names its state in full-strength
// text, "開" or "關", beside its half-transparent plate.
TEST(SoundToggle, EverySwitchSaysWhetherItIsOnOrOff) {
  struct Case {
    const char* scene;
    const char* path;
  };
  for (Case c : {Case{kStartMenuScene, "Canvas/SafeArea/Settings/ButtonMusic"},
                 Case{kStartMenuScene, "Canvas/SafeArea/Settings/ButtonSound"},
                 Case{"Tebo_MenuCY", "Canvas/SafeArea/ButtonSound"}}) {
    // A new app for each case, so a choice made in one menu does not carry over to the next.
    testing::MenuApp m;
    m.Open(c.scene);
    engine::SceneObject* button = m.app.Find(c.path);
    ASSERT_TRUE(button) << c.path;
    const std::string state = std::string(c.path) + "/State";
    ASSERT_TRUE(m.app.Find(state)) << state;
    // Kept across the presses below: a press changes the text of this label in place and does not
    // reload the scene.
    const engine::Label* label = m.app.Find(state)->GetComponent<engine::Label>();
    ASSERT_TRUE(label) << state;
    EXPECT_EQ(label->TextUtf8(), "開") << c.path;
    ASSERT_TRUE(m.app.Tap(c.path));
    EXPECT_EQ(label->TextUtf8(), "關") << c.path;
    // The plate fades when off, but the label's own alpha has to stay at 1 for the text to remain
    // readable.
    EXPECT_FLOAT_EQ(label->color.a, 1.f) << c.path;
    EXPECT_EQ(m.app.ActiveInHierarchy(state), true) << c.path;
    ASSERT_TRUE(m.app.Tap(c.path));
    EXPECT_EQ(label->TextUtf8(), "開") << c.path;
  }
}

TEST(PlaySound, ButtonPressPlaysTheClipOnTheTaggedSource) {
  engine::testing::TestApp app;
  app.runtime().scenes().Register("Click", [](engine::Runtime&, engine::SceneObject& root) {
    AddSoundObject(root);
    engine::SceneObject& canvas = AddCanvas(root);
    engine::Button& b = AddButton(canvas, "Button", "按", {0, -200}, {300, 150}, palette::kMore);
    b.object().AddComponent<Jumbla::JumblaPlaySound>().sound = ClickSound();
    auto& shown = canvas.AddChild("Shown").AddComponent<Jumbla::JumblaPlaySound>();
    shown.sound = engine::SoundClip::Silent("shown", 0.1f);
    // Plays when its object is first shown. The object is hidden while the scene is built, so the
    // clip must stay silent until the test activates it.
    shown.playOnStart = true;
    shown.object().SetActive(false);
  });
  app.runtime().LoadSceneNow("Click");
  app.Frame();
  // Counted after the scene has opened, so only the press and the later activation add to it.
  const int before = app.audio().played;
  ASSERT_TRUE(app.Tap("Canvas/Button"));
  EXPECT_EQ(app.audio().played, before + 1);
  EXPECT_EQ(app.audio().lastClip, "button_click");
  app.Find("Canvas/Shown")->SetActive(true);
  // Checked without running a frame, so activation itself has to trigger the sound.
  EXPECT_EQ(app.audio().played, before + 2);
  EXPECT_EQ(app.audio().lastClip, "shown");
}

// The reading aids sit beside the sound switches and apply to every game at once.
TEST(ReadingAidSwitches, StartMenuSwitchesTurnTheAidsOnForEveryScene) {
  // Pairs each switch with the settings key it writes, so one body covers both aids.
  for (auto [path, key] : {std::pair{"Canvas/SafeArea/Settings/ButtonHighContrast", engine::kHighContrastKey},
                           std::pair{"Canvas/SafeArea/Settings/ButtonLargeText", engine::kLargeTextKey}}) {
    testing::MenuApp m;
    m.Open(kStartMenuScene);
    const std::string state = std::string(path) + "/State";
    ASSERT_TRUE(m.app.Find(state)) << state;
    auto label = [&] { return m.app.Find(state)->GetComponent<engine::Label>()->TextUtf8(); };
    auto alpha = [&] { return m.app.Find(path)->GetComponent<engine::Image>()->color.a; };
    EXPECT_EQ(label(), "關") << path;
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
    ASSERT_TRUE(m.app.Tap(path));
    EXPECT_EQ(label(), "開") << path;
    // The choice is stored as the integer 1; the fallback of -1 would reveal a key that was never
    // written.
    EXPECT_EQ(m.rt().settings().GetInt(key, -1), 1) << path;
    const engine::AccessibilityOptions& aids = engine::Accessibility(m.rt());
    // Picks the flag that belongs to the key under test, since the loop covers two different
    // options.
    EXPECT_TRUE(std::string(key) == engine::kHighContrastKey ? aids.highContrast : aids.largeText);
    // Leaving for another scene and coming back builds the switch again, so its text and opacity
    // must be restored from the stored choice.
    m.Open("Tebo_MenuCY");
    m.Open(kStartMenuScene);
    EXPECT_EQ(label(), "開") << "the choice holds across scenes";
    EXPECT_FLOAT_EQ(alpha(), 1.f);
  }
}

}  // namespace
}  // namespace Menus
