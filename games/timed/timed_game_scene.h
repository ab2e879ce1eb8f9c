#pragma once
// Scene parts the scramble and matching stage scenes share, laid out for a 1080 x 1920 portrait
// screen: the palette, labels, images and rounded buttons, the score and clock at the top, the
// navigation cursor, the pause button, and the pause, game-over and victory panels bound to a
// TimedGameController.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/scroll_view.h"
#include "games/menus/sound_toggle.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
}  // namespace engine

namespace TimedGame {

class TimedGameController;

namespace timed_scene {

inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kTop{0.5f, 1};
inline constexpr engine::Vec2 kBottom{0.5f, 0};
inline constexpr engine::Color kPaper = engine::Color::Hex(0xFBF3E4);
inline constexpr engine::Color kInk = engine::Color::Hex(0x3B2A20);
inline constexpr engine::Color kRed = engine::Color::Hex(0xB8322A);
inline constexpr engine::Color kJade = engine::Color::Hex(0x2E7D6B);
inline constexpr engine::Color kTile = engine::Color::Hex(0xF2D9A9);
inline constexpr engine::Color kDim{0, 0, 0, 0.6f};
inline constexpr engine::Color kGold = engine::Color::Hex(0xD89E2E);

engine::Label& AddLabel(engine::SceneObject& parent, const char* name, std::string_view utf8, float fontSize,
                        engine::Color color);
engine::Image& AddImage(engine::SceneObject& parent, const char* name, engine::Color color, float cornerRadius = 0);
// A rounded button with a bold label child "Text".
// The navigation group of a game's play controls (its tiles or cards and the hint button): the
// arrow keys move among them and never onto the back or pause button.
inline constexpr const char* kPlayArea = "play_area";

engine::Button& AddButton(engine::SceneObject& parent, const char* name, std::string_view utf8, engine::Vec2 anchor,
                          engine::Vec2 position, engine::Vec2 size, engine::Color color);
// A root object with a canvas filling the screen.
engine::SceneObject& AddCanvas(engine::SceneObject& root, const char* name, int sortOrder);
engine::AnimationClip Clip(const char* name, float length);

// "Sound", tagged "Sound": the source that plays the game's effects, at the stored
// sound-effects volume from the first frame.
engine::SceneObject& AddSoundSource(engine::SceneObject& root);
// The canvas with its paper background.
engine::SceneObject& AddGameCanvas(engine::SceneObject& root);
// "SafeArea": fills the canvas, and once the scene starts its top edge moves below the screen
// area the device reserves (notch, status bar). The content along the top edge goes inside it.
engine::SceneObject& AddSafeArea(engine::SceneObject& canvas);
// "ScoreCaption" and "ScoreText" at the top left, "TimerIcon" with "Bar" (fill) and "Text"
// at the top right; the timer shakes (its default clip) when the time is up. `top` is the
// canvas's safe area.
void AddScoreAndTimer(engine::SceneObject& top);
// "Cursor": a soft highlight the controller moves onto the selected control.
engine::SceneObject& AddCursor(engine::SceneObject& canvas, engine::Vec2 size);
// "ButtonBack" at the bottom left; the game binds its scene loader to it.
engine::Button& AddBackButton(engine::SceneObject& canvas);
// "ButtonPause" at the bottom right: touch screens have no pause key, so it pauses with the menu.
engine::Button& AddPauseButton(engine::SceneObject& canvas, TimedGameController& controller);

// A full-screen panel over a dimmed game: "TextTitle", and "ScoreTexts/TextScore" and
// "ScoreTexts/TextHighScore" when `withScores`.
engine::SceneObject& AddPanel(engine::SceneObject& root, const char* name, std::string_view title, bool withScores);
// The end panels' list of the entries met in the play ("Entries", see kEntryListName): a
// caption and a scrolled two-column grid of buttons made from its hidden template "Entry",
// filled by the controller when the panel opens; each button opens its entry card.
inline constexpr float kEntryButtonHeight = 92;
// The end panels' buttons (the list's, play again and main menu) form one navigation group:
// the arrow keys move among them and never onto the game beneath the panel.
inline constexpr const char* kEndPanelGroup = "end_panel";
engine::SceneObject& AddEntryList(engine::SceneObject& panel, engine::Vec2 position, engine::Vec2 size);

// Scrolls its scroll view so that the selected button, when it is one of this content's
// children, is shown whole (keyboard and gamepad move through a list longer than its view).
class KeepSelectionInView : public engine::ComponentOf<KeepSelectionInView> {
 public:
  static constexpr const char* kTypeName = "KeepSelectionInView";
  engine::Ref<engine::ScrollView> scrollView;
  void OnAfterFrame() override;
  void RemapRefs(const engine::RefMap& m) override { m.Remap(scrollView, lastSelected_); }

 private:
  // Only a change of selection scrolls, so a drag of the list is not pulled back.
  engine::Ref<engine::Component> lastSelected_;
};

// "PauseCanvas" (resume, main menu, the sound-effects switch "ButtonSound"), "GameOverCanvas"
// and "VictoryCanvas" (play again, main menu), hidden, bound to the controller and set as its
// panels. Each game puts its own toggle on "ButtonSound" (AddSoundToggle).
void AddPauseAndEndPanels(engine::SceneObject& root, TimedGameController& controller);
// The pause panel's "ButtonSound", with its click.
engine::Button& AddSoundButton(engine::SceneObject& pausePanel);

// Puts the game's sound toggle (Jumbla::Types::JumblaToggleSound, Pairo::Types::PairoToggleSound)
// on the pause panel's "ButtonSound": the start menu's switch, with the same stored state.
template <typename Toggle>
Toggle& AddSoundToggle(engine::SceneObject& pausePanel) {
  engine::SceneObject* object = pausePanel.FindChild("ButtonSound");
  auto& toggle = object->AddComponent<Toggle>();
  object->GetComponent<engine::Button>()->onClick.AddPersistentListener<Menus::SoundToggle>(
      toggle, &Menus::SoundToggle::ToggleSound);
  Menus::AddToggleState(toggle);
  return toggle;
}

}  // namespace timed_scene
}  // namespace TimedGame
