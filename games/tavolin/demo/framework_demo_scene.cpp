/*
 * Builds a small demonstration scene entirely in code: two swiping screens, a settings popup with
 * sound switches, drifting decorations and an on-screen log. Button presses go to the controller,
 * which finds the screen or popup manager through the runtime and names its target by id, so the
 * ids given in Build must match those used in the controller's methods. The popup's switches read
 * their state from the sound manager when shown and write changes back to it. Registration only
 * stores the builder under the scene's name.
 */
#include "games/tavolin/demo/framework_demo_scene.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/sound_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builder.h"
#include "games/common/game_assets.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/save/save_manager.h"
#include "games/tavolin/screen/screen_manager.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tavolin/ui/toggle_slider.h"
#include "games/tavolin/ui/ui_animation.h"
#include "games/tavolin/utilities/logger.h"

namespace Tavolin::Demo {
namespace b = engine::build;
using engine::Color;
using engine::SceneObject;

namespace {
const Color kInk{0.16f, 0.2f, 0.28f, 1};
const Color kPaper{0.97f, 0.94f, 0.86f, 1};
const Color kJade{0.2f, 0.55f, 0.45f, 1};
const Color kVermilion{0.8f, 0.27f, 0.2f, 1};

// The click sound is looked up by id, so "btn-click" must stay among the sound manager's
// soundInfos filled in by Build.
template <typename Fn>
engine::Button& CallButton(SceneObject& parent, const char* name, const char* text, engine::Vec2 position,
                           DemoController& controller, Fn method, Color colour = kJade) {
  SceneObject& o = b::Placed(parent, name, {0.5f, 0.5f}, position, {560, 150});
  engine::Button& button = b::LabelledButton(o, text, 60, colour, engine::Color::White(), 40);
  button.onClick.AddPersistentListener(controller, method);
  o.AddComponent<ButtonSound>().soundId = "btn-click";
  return button;
}

Screen& AddScreen(SceneObject& canvas, const char* name, const char* id, Color background) {
  SceneObject& s = b::Stretched(canvas, name);
  b::Fill(s, background);
  auto& screen = s.AddComponent<Screen>();
  screen.id = id;
  // Show and hide share the same settings, so a screen leaves the way it arrives and both halves
  // of a change take 0.4 s.
  for (TransitionInfo* t : {&screen.showTransition, &screen.hideTransition}) {
    t->animate = true;
    t->animationType = TransitionInfo::Type::Swipe;
    t->animationDuration = 0.4f;
    t->animationStyle = UIAnimation::Style::EaseOut;
  }
  return screen;
}

ToggleSlider& AddSwitch(SceneObject& parent, const char* name, const char* caption, float y) {
  SceneObject& row = b::Placed(parent, name, {0.5f, 0.5f}, {0, y}, {640, 140});
  b::TextChild(row, "Caption", caption, 56, kInk, engine::TextAnchor::MiddleLeft);
  SceneObject& track = b::Placed(row, "Track", {1, 0.5f}, {-120, 0}, {220, 100});
  b::Fill(track, {0.85f, 0.85f, 0.85f, 1}, 50);
  // The inset of 50 at each end leaves 120 of the track's 220 for travel. A knob of radius 43
  // centred on either end of that area stays 7 units inside the track.
  SceneObject& area = b::Stretched(track, "SlideArea", 50, 0, 50, 0);
  SceneObject& handle = b::Placed(area, "Handle", {0.5f, 0.5f}, {0, 0}, {86, 86});
  engine::Image& knob = b::Fill(handle, Color::White(), 43);
  // The knob must not catch presses itself; they should land on the track, which carries the
  // ToggleSlider.
  knob.raycastTarget = false;
  auto& slider = track.AddComponent<ToggleSlider>();
  slider.handle = &handle;
  slider.handleSlideArea = &area;
  // This is the track's image, not the knob's, so the on and off colours tint the track while the
  // knob stays white.
  slider.handleColorGraphic = track.GetComponent<engine::Image>();
  slider.handleOnColor = kJade;
  slider.handleOffColor = {0.7f, 0.7f, 0.7f, 1};
  slider.defaultIsOn = true;
  return slider;
}

class SettingsPopup : public engine::ComponentOf<SettingsPopup, Popup> {
 public:
  static constexpr const char* kTypeName = "SettingsPopup";
  SettingsPopup() = default;
  // A copied popup first refers to the original's switches; RemapRefs then redirects them to the
  // copy's own. A new reference field has to be added in both places, or a copy would keep driving
  // the original's controls.
  SettingsPopup(const SettingsPopup& o) : ComponentOf(o), music(o.music), effects(o.effects) {}
  engine::Ref<ToggleSlider> music, effects;
  void RemapRefs(const engine::RefMap& map) override {
    Popup::RemapRefs(map);
    map.Remap(music, effects);
  }

 protected:
  // Refreshes the switches on every showing, since the sound settings may differ from the
  // switches' default of on. Without a sound manager they are left as they are.
  void OnShowing(const std::vector<std::any>&) override {
    SoundManager* sounds = SoundManager::Exists(runtime()) ? SoundManager::Instance(runtime()) : nullptr;
    if (!sounds) return;
    if (music) music->SetToggle(sounds->IsMusicOn(), false);
    if (effects) effects->SetToggle(sounds->IsSoundEffectsOn(), false);
  }
};

void Build(engine::Runtime& runtime, SceneObject& root) {
  GameAssets::Register();
  SceneObject& services = root.AddChild("Services");
  services.AddComponent<SaveManager>();
  auto& sounds = services.AddComponent<SoundManager>();
  sounds.soundInfos = {NamedSound("btn-click"), NamedSound("tile-selected"),
                       NamedSound("background_loop", SoundType::Music, true, 0.4f)};

  SceneObject& canvas = b::Canvas(root);
  auto& controller = canvas.AddComponent<DemoController>();
  auto& screens = canvas.AddComponent<ScreenManager>();
  screens.homeScreenId = "home";
  auto& popups = canvas.AddComponent<PopupManager>();

  Screen& home = AddScreen(canvas, "HomeScreen", "home", kPaper);
  SceneObject& sky = b::Stretched(home.object(), "Drift", 0, 600, 0, 400);
  SceneObject& pieceTemplate = b::Placed(sky, "Piece", {0.5f, 0}, {0, 0}, {60, 60});
  b::Fill(pieceTemplate, {0.95f, 0.7f, 0.3f, 1}, 30).raycastTarget = false;
  auto& piece = pieceTemplate.AddComponent<DriftingPiece>();
  // Kept inactive because it is only the pattern the spawner works from and should not appear as a
  // piece itself.
  pieceTemplate.SetActive(false);
  auto& spawner = sky.AddComponent<ObjectSpawner>();
  spawner.spawnObjectTemplate = &piece;
  spawner.spawnRate = 0.6f;
  b::TextChild(b::Placed(home.object(), "Title", {0.5f, 1}, {0, -220}, {1000, 160}), "Text", "字格框架示範", 88, kInk);
  CallButton(home.object(), "NextButton", "下一頁", {0, 100}, controller, &DemoController::ShowSecond);
  CallButton(home.object(), "SettingsButton", "設定", {0, -120}, controller, &DemoController::OpenSettings);

  Screen& second = AddScreen(canvas, "SecondScreen", "second", {0.88f, 0.93f, 0.9f, 1});
  b::TextChild(b::Placed(second.object(), "Title", {0.5f, 1}, {0, -220}, {1000, 160}), "Text", "第二頁", 88, kInk);
  SceneObject& badge = b::Placed(second.object(), "Badge", {0.5f, 0.5f}, {0, 250}, {260, 260});
  b::Fill(badge, kVermilion, 130);
  b::TextChild(badge, "Text", "福", 140, Color::White());
  // PulseBadge reaches the badge through this reference; if it is left unset, the button does
  // nothing.
  controller.badge = &badge;
  CallButton(second.object(), "PulseButton", "跳動", {0, -60}, controller, &DemoController::PulseBadge);
  CallButton(second.object(), "BackButton", "返回", {0, -280}, controller, &DemoController::GoBack, kVermilion);
  screens.screens = {&home, &second};

  SceneObject& popupObject = b::Stretched(canvas, "SettingsPopup");
  b::Fill(popupObject, {0, 0, 0, 0.55f});
  SceneObject& box = b::Placed(popupObject, "Box", {0.5f, 0.5f}, {0, 0}, {820, 760});
  b::Fill(box, Color::White(), 48);
  b::TextChild(b::Placed(box, "Title", {0.5f, 1}, {0, -100}, {700, 120}), "Text", "設定", 72, kInk);
  auto& settings = popupObject.AddComponent<SettingsPopup>();
  settings.animContainer = &box;
  settings.music = &AddSwitch(box, "MusicRow", "音樂", 90);
  settings.effects = &AddSwitch(box, "SoundRow", "音效", -70);
  // Captures the runtime, not the sound manager, and looks the manager up on each change, so no
  // pointer to it can go stale inside the listener.
  settings.music->OnValueChanged.AddListener([rt = &runtime](bool on) {
    if (SoundManager::Exists(*rt)) SoundManager::Instance(*rt)->SetSoundTypeOnOff(SoundType::Music, on);
  });
  settings.effects->OnValueChanged.AddListener([rt = &runtime](bool on) {
    if (SoundManager::Exists(*rt)) SoundManager::Instance(*rt)->SetSoundTypeOnOff(SoundType::SoundEffect, on);
  });
  CallButton(box, "CloseButton", "關閉", {0, -260}, controller, &DemoController::CloseSettings, kVermilion);
  // Hidden until the popup manager shows it. The "settings" key registered next is the id that
  // OpenSettings and CloseSettings ask for.
  popupObject.SetActive(false);
  popups.popupInfos = {{"settings", &settings}};

  SceneObject& logPanel = b::Placed(canvas, "Log", {0.5f, 0}, {0, 170}, {1000, 300});
  engine::Label& logLabel = b::Text(logPanel, "", 30, kInk, engine::TextAnchor::LowerLeft);
  auto& logger = logPanel.AddComponent<Logger>();
  logger.logText = &logLabel;
}
}  // namespace

void DemoController::ShowSecond() {
  Logger::Log("Demo", "下一頁");
  if (auto* m = ScreenManager::Instance(runtime())) m->Show("second");
}
void DemoController::GoBack() {
  if (auto* m = ScreenManager::Instance(runtime())) m->Back();
}
void DemoController::OpenSettings() {
  Logger::Log("Demo", "設定");
  // The callback captures nothing, so it does not depend on this controller still existing when
  // the popup goes away.
  if (auto* m = PopupManager::Instance(runtime())) m->Show("settings", {}, [](bool cancelled, const std::vector<std::any>&) {
    Logger::Log("Demo", cancelled ? "設定已取消" : "設定已關閉");
  });
}
void DemoController::CloseSettings() {
  if (auto* m = PopupManager::Instance(runtime()))
    if (Popup* p = m->GetPopupById("settings")) p->Hide(false);
}
void DemoController::PulseBadge() {
  if (SceneObject* o = badge.get()) {
    UIHelper* helper = o->GetComponent<UIHelper>();
    // The helper is added on the first press and reused afterwards, so repeated presses do not
    // pile up components on the badge.
    if (!helper) helper = &o->AddComponent<UIHelper>();
    helper->Pulse(1, 2, 1.25f, 0.3f);
  }
}

// Prepares a piece for one trip up the screen and is written to be run again on the same object:
// the generator is seeded only once, and the old finish listener is dropped before a new one is
// added.
void DriftingPiece::Spawned() {
  if (!seeded_) {
    random_.Seed(runtime().NextRandomSeed());
    seeded_ = true;
  }
  engine::UiRect* parent = ParentRectT();
  const float width = parent ? parent->size().x : 1000;
  const float height = parent ? parent->size().y : 800;
  // Subtracting 80 keeps the 60-wide piece inside its parent. With a width of 1080 the centre
  // falls between -500 and 500, so the piece's edge reaches at most 530 of the 540 available.
  RectT().anchoredPosition = {(random_.Value01f() - 0.5f) * (width - 80), 0};
  FadeIn(0.4f);
  // Travel takes 3 s plus a random part of up to one more, so pieces spawned close together drift
  // apart.
  UIAnimation& rise = UIAnimation::PositionY(object(), 0, height, 3.0f + random_.Value01f());
  engine::Ref<DriftingPiece> self(this);
  // Without this, an animation handed back from an earlier trip would keep its old listener and
  // start the fade more than once.
  rise.OnAnimationFinished.RemoveAllListeners();
  // Holds a Ref, not a raw pointer, so a piece destroyed during its climb is skipped when the
  // animation finishes.
  rise.OnAnimationFinished.AddListener([self](SceneObject&) {
    if (DriftingPiece* p = self.get()) p->FadeOut(0.3f);
  });
  rise.Play();
}

void RegisterFrameworkDemoScene(engine::Runtime& runtime) { runtime.scenes().Register(kSceneName, Build); }

}  // namespace Tavolin::Demo
