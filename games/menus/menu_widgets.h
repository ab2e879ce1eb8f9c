#pragma once
// Building blocks of the menu scenes: canvas, safe-area panel, titles, large rounded buttons,
// the click-sound and music objects, and the loader bound to a button.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "games/menus/scene_loader.h"

namespace engine {
class Label;
class Runtime;
struct SoundClip;
}  // namespace engine

namespace Menus {

// Warm paper background, deep red titles, calm button colours.
namespace palette {
inline constexpr engine::Color kBackground{0.98f, 0.95f, 0.88f, 1};
inline constexpr engine::Color kTitle{0.55f, 0.12f, 0.10f, 1};
inline constexpr engine::Color kInk{0.25f, 0.22f, 0.20f, 1};
inline constexpr engine::Color kScramble{0.80f, 0.30f, 0.20f, 1};
inline constexpr engine::Color kMatching{0.18f, 0.48f, 0.42f, 1};
inline constexpr engine::Color kMore{0.25f, 0.38f, 0.62f, 1};
inline constexpr engine::Color kSettings{0.85f, 0.62f, 0.18f, 1};
inline constexpr engine::Color kComingSoon{0.62f, 0.60f, 0.58f, 1};
inline constexpr engine::Color kLearn{0.55f, 0.27f, 0.45f, 1};
}  // namespace palette

// Shows a "Lock" picture over a stage button while the button is closed.
class LockBadge : public engine::ComponentOf<LockBadge> {
 public:
  static constexpr const char* kTypeName = "LockBadge";
  engine::Ref<engine::Button> button;
  engine::Ref<engine::SceneObject> badge;

  void OnStart() override { Sync(); }
  void OnAfterFrame() override { Sync(); }
  void RemapRefs(const engine::RefMap& m) override { m.Remap(button, badge); }

 private:
  void Sync();
};

// The review button's label: "複習", with the number of items due now ("複習 (3)").
class DueReviewLabel : public engine::ComponentOf<DueReviewLabel> {
 public:
  static constexpr const char* kTypeName = "DueReviewLabel";
  engine::Ref<engine::Label> label;

  void OnStart() override { Sync(); }
  void OnAfterFrame() override { Sync(); }
  void RemapRefs(const engine::RefMap& m) override { m.Remap(label); }

 private:
  void Sync();
};

// Keeps a button with nothing behind it (the "coming soon" stage button) closed: the series' stage
// menu opens every button up to the one after the best qualifying stage, this one too.
class StaysClosed : public engine::ComponentOf<StaysClosed> {
 public:
  static constexpr const char* kTypeName = "StaysClosed";
  engine::Ref<engine::Button> button;

  void OnStart() override { Close(); }
  void OnAfterFrame() override { Close(); }
  void RemapRefs(const engine::RefMap& m) override { m.Remap(button); }

 private:
  void Close() {
    if (button) button->interactable = false;
  }
};

// "Canvas" at the scene root, filling the screen, with its background image.
engine::SceneObject& AddCanvas(engine::SceneObject& root);
// "SafeArea": fills the canvas and moves its top edge below the reserved screen area once the
// scene starts. Everything a player touches goes inside it.
engine::SceneObject& AddSafeArea(engine::SceneObject& canvas);

engine::Label& AddLabel(engine::SceneObject& parent, const std::string& name, const std::string& utf8,
                        float fontSize, engine::Color color);
// A rounded button at `position` (from the parent's top centre, pivot at the button's top
// centre) with a label child "Label".
engine::Button& AddButton(engine::SceneObject& parent, const std::string& name, const std::string& utf8,
                          engine::Vec2 position, engine::Vec2 size, engine::Color color, float fontSize = 64);

// "Sound": tagged "Sound", the source of the click sounds, at the stored sound-effects volume.
engine::SceneObject& AddSoundObject(engine::SceneObject& root);
// "Music": tagged "Music", playing the background loop at `volume`; the caller adds its holder.
// Place it first in the scene, so that the holder's duplicate check runs before anything looks
// the music up by its tag.
engine::SceneObject& AddMusicObject(engine::SceneObject& root, float volume);

std::shared_ptr<engine::SoundClip> ClickSound();

// Puts a loader of type L on the button's object and binds the button to L::LoadLevel.
template <typename L>
L& BindSceneLoad(engine::Button& button, const std::string& scene) {
  auto& loader = button.object().AddComponent<L>();
  loader.levelName = scene;
  loader.soundLoad = ClickSound();
  button.onClick.AddPersistentListener<SceneLoader>(loader, &SceneLoader::LoadLevel);
  return loader;
}

}  // namespace Menus
