/*
 * Builds the objects the learner's scenes have in common, plays their short sounds and works out
 * where back leads. The builders add children to the object they are given and return the part a
 * scene goes on to fill or place. Two pairs depend on each other: PlayEffect finds its source by
 * the tag AddEffectsSource sets, and CallerScene knows only what the listener from
 * TrackCallerScenes has stored. That record is kept per runtime.
 */
#include "games/learner/scenes/scene_widgets.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/audio.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/common/game_sounds.h"
#include "games/learner/learner.h"

namespace Learner::Scenes {
namespace {

constexpr const char* kStartMenu = "Tebo_StartMenu";

struct Callers {
  // Set once the listener is in place, so that a second call adds no other.
  bool tracking = false;
  std::string caller;  // the last scene left that is not one of ours
};

// These two never count as callers; otherwise going from one to the other would make back lead to
// a learner scene instead of the game.
bool IsLearnerScene(const std::string& name) { return name == kGlossaryScene || name == kReviewScene; }

}  // namespace

void SafeTop::Apply() {
  const engine::ScreenInfo& screen = runtime().screen();
  const float scale = screen.CanvasScale();
  // Guards the division below; written this way round it also turns away a NaN.
  if (!(scale > 0)) return;
  // The safe area is measured from the bottom, so what lies above its top edge is the band. With a
  // height of 2400 and a safe area ending at 2280 the band is 120 pixels, and at scale 2 the
  // panel's top moves down by 60 canvas units. A negative result counts as no band.
  const float inset = std::max(0.f, static_cast<float>(screen.height) - (screen.safeArea.y + screen.safeArea.height));
  engine::UiRect& r = rect();
  const engine::Vec2 want{r.offsetMax().x, -(inset / scale)};
  // Runs every frame, so the offset is written only when it differs.
  if (r.offsetMax().y != want.y) r.SetOffsetMax(want);
}

// Returns the safe panel, not the canvas. The background is the panel's sibling, so it also covers
// the band the panel keeps clear of.
engine::SceneObject& AddCanvasWithSafeArea(engine::SceneObject& root) {
  engine::SceneObject& canvas = root.AddChild("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.rect().Stretch();
  engine::SceneObject& background = canvas.AddChild("Background");
  background.rect().Stretch();
  auto& image = background.AddComponent<engine::Image>();
  image.color = palette::kBackground;
  // The background fills the canvas and must not take part in hit tests.
  image.raycastTarget = false;
  engine::SceneObject& panel = canvas.AddChild("SafeArea");
  panel.rect().Stretch();
  panel.AddComponent<SafeTop>();
  return panel;
}

engine::Label& AddText(engine::SceneObject& parent, const std::string& name, engine::TextView text, float fontSize,
                       engine::Color color) {
  engine::SceneObject& o = parent.AddChild(name);
  auto& label = o.AddComponent<engine::Label>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.color = color;
  label.bestFit = true;
  // Best fit may go down to half the asked size, such as 20 for 40.
  label.minFontSize = fontSize * 0.5f;
  return label;
}

engine::Button& AddRoundedButton(engine::SceneObject& parent, const std::string& name, engine::TextView text,
                                 engine::Vec2 position, engine::Vec2 size, engine::Color color, float fontSize,
                                 engine::Color textColor) {
  engine::SceneObject& o = parent.AddChild(name);
  o.rect().Place({0.5f, 1}, {0.5f, 1}, position, size);
  auto& image = o.AddComponent<engine::Image>();
  image.color = color;
  // Follows the shorter side: a 300 by 100 button gets a radius of 22.
  image.cornerRadius = std::min(size.x, size.y) * 0.22f;
  auto& button = o.AddComponent<engine::Button>();
  engine::Label& label = AddText(o, "Label", text, fontSize, textColor);
  label.bold = true;
  label.object().rect().Stretch(16, 8, 16, 8);
  return button;
}

engine::SceneObject& AddEffectsSource(engine::SceneObject& root) {
  engine::SceneObject& o = root.AddChild("Sound");
  // PlayEffect looks for this tag, not for the object's name.
  o.SetTag("Sound");
  o.AddComponent<engine::SoundSource>();
  return o;
}

void PlayEffect(engine::Runtime& runtime, Effect effect) {
  engine::SceneObject* o = runtime.FindWithTag("Sound");
  auto* source = o ? o->GetComponent<engine::SoundSource>() : nullptr;
  if (!source) return;
  // Read on every call, so a changed volume counts from the next sound.
  const float volume = runtime.settings().GetFloat("SoundVolume", 1);
  if (!(volume > 0)) return;
  const GameAssets::Sound sound = effect == Effect::Right   ? GameAssets::Sound::Correct
                                  : effect == Effect::Wrong ? GameAssets::Sound::Wrong
                                                            : GameAssets::Sound::ButtonClick;
  source->PlayOneShot(GameAssets::Shared(sound), volume);
}

void TrackCallerScenes(engine::Runtime& runtime) {
  Callers& c = runtime.State<Callers>();
  if (c.tracking) return;
  c.tracking = true;
  runtime.AddTeardownListener([&runtime] {
    // The listener reads the active scene's name as the scene being left. Going from Main to the
    // glossary and on to the review therefore keeps Main.
    const std::string& leaving = runtime.activeSceneName();
    if (!leaving.empty() && !IsLearnerScene(leaving)) runtime.State<Callers>().caller = leaving;
  });
}

std::string CallerScene(engine::Runtime& runtime) {
  const std::string& caller = runtime.State<Callers>().caller;
  // A remembered name that is not registered would fail to load, so it gives way to the start
  // menu.
  if (!caller.empty() && runtime.scenes().Find(caller)) return caller;
  return kStartMenu;
}

void GoBack(engine::Runtime& runtime) { runtime.LoadScene(CallerScene(runtime)); }

}  // namespace Learner::Scenes
