#pragma once
// Building blocks of the learner's scenes, in the games' look: the warm paper canvas, a panel
// that keeps below the screen's reserved top band, labels, rounded buttons, the click and
// answer sounds, and the scene the player came from.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/text.h"

namespace engine {
class Button;
class Label;
class Runtime;
class SceneObject;
}  // namespace engine

namespace Learner::Scenes {

namespace palette {
inline constexpr engine::Color kBackground{0.98f, 0.95f, 0.88f, 1};
inline constexpr engine::Color kTitle{0.55f, 0.12f, 0.10f, 1};
inline constexpr engine::Color kInk{0.25f, 0.22f, 0.20f, 1};
inline constexpr engine::Color kMuted{0.50f, 0.46f, 0.42f, 1};
inline constexpr engine::Color kPaper{1.00f, 0.99f, 0.96f, 1};
inline constexpr engine::Color kLine{0.86f, 0.80f, 0.70f, 1};
inline constexpr engine::Color kAccent{0.25f, 0.38f, 0.62f, 1};
inline constexpr engine::Color kAccentPale{0.86f, 0.89f, 0.95f, 1};
inline constexpr engine::Color kBack{0.85f, 0.62f, 0.18f, 1};
inline constexpr engine::Color kRight{0.16f, 0.52f, 0.30f, 1};
inline constexpr engine::Color kRightPale{0.86f, 0.95f, 0.88f, 1};
inline constexpr engine::Color kWrong{0.72f, 0.18f, 0.16f, 1};
inline constexpr engine::Color kWrongPale{0.98f, 0.88f, 0.86f, 1};
}  // namespace palette

// Keeps the object's top edge below the screen's reserved band (a notch), every frame.
class SafeTop : public engine::ComponentOf<SafeTop> {
 public:
  static constexpr const char* kTypeName = "LearnerSafeTop";
  void OnStart() override { Apply(); }
  void OnFrame() override { Apply(); }

 private:
  void Apply();
};

// "Canvas" with its background at the scene root, and "SafeArea" filling it below the notch.
engine::SceneObject& AddCanvasWithSafeArea(engine::SceneObject& root);

engine::Label& AddText(engine::SceneObject& parent, const std::string& name, engine::TextView text, float fontSize,
                       engine::Color color);
// A rounded button placed from the parent's top centre (pivot at its own top centre), with a
// label child "Label".
engine::Button& AddRoundedButton(engine::SceneObject& parent, const std::string& name, engine::TextView text,
                                 engine::Vec2 position, engine::Vec2 size, engine::Color color, float fontSize,
                                 engine::Color textColor);

// The "Sound" source at the stored sound-effects volume ("SoundVolume"; 0 = off).
engine::SceneObject& AddEffectsSource(engine::SceneObject& root);
enum class Effect { Click, Right, Wrong };
void PlayEffect(engine::Runtime& runtime, Effect effect);

// Where the back buttons of the glossary and the review go: the scene the player came from
// (the start menu when the program started on one of them).
std::string CallerScene(engine::Runtime& runtime);
// Remembers each scene the player leaves; RegisterLearnerScenes calls it once per runtime.
void TrackCallerScenes(engine::Runtime& runtime);
// Leaves for the caller's scene at the end of the frame.
void GoBack(engine::Runtime& runtime);

}  // namespace Learner::Scenes
