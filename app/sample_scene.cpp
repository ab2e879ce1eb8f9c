/*
 * Builds a small demonstration scene, with a button that counts taps and another that shows or
 * hides a panel, and registers its builder with the runtime. BuildSampleScene creates the object
 * tree and gives SampleController pointers to the parts it changes later. After that the two
 * buttons' click events drive the controller. Increment and TogglePanel test those pointers before
 * use, so a controller that has not been wired up does no harm.
 */
#include "app/sample_scene.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

namespace arcade {
namespace {
using engine::Color;
using engine::SceneObject;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
// The caption names what the next press will do, not the panel's present state.
constexpr const char* kShowPanel = "顯示面板";
constexpr const char* kHidePanel = "隱藏面板";

// Leaves the new object's rectangle untouched; the caller places or stretches it through the
// returned label.
engine::Label& AddLabel(SceneObject& parent, const char* name, const char* text, float fontSize, Color color) {
  SceneObject& o = parent.AddChild(name);
  auto& label = o.AddComponent<engine::Label>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

// A rounded plain-colour button with a centred label child named "Label".
engine::Button& AddButton(SceneObject& parent, const char* name, const char* text, Vec2 position, Color color) {
  SceneObject& o = parent.AddChild(name);
  o.rect().Place(kCentre, position, {640, 180});
  auto& image = o.AddComponent<engine::Image>();
  image.color = color;
  image.cornerRadius = 36;
  auto& button = o.AddComponent<engine::Button>();
  engine::Label& label = AddLabel(o, "Label", text, 64, Color::White());
  // Filling the whole button is what lets the text sit in its middle.
  label.object().rect().Stretch();
  return button;
}
}  // namespace

void SampleController::Increment() {
  // The count goes up even when there is no label to show it.
  ++count;
  if (counterLabel) counterLabel->SetText(std::to_string(count));
}

// Lists the pointers the methods here work through; a new pointer to a scene object needs adding
// to this list as well.
void SampleController::RemapRefs(const engine::RefMap& m) { m.Remap(counterLabel, panel, panelButtonLabel); }

void SampleController::TogglePanel() {
  if (!panel) return;
  // Reads the panel's own flag. The panel starts hidden, so the first press gives true, shows it
  // and changes the caption to kHidePanel.
  const bool show = !panel->activeSelf();
  panel->SetActive(show);
  if (panelButtonLabel) panelButtonLabel->SetText(show ? kHidePanel : kShowPanel);
}

void BuildSampleScene(engine::Runtime&, SceneObject& root) {
  SceneObject& canvas = root.AddChild("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.rect().Stretch();
  // Created ahead of the widgets because the listeners and pointers below are attached to it.
  auto& controller = canvas.AddComponent<SampleController>();

  SceneObject& background = canvas.AddChild("Background");
  background.rect().Stretch();
  auto& backgroundImage = background.AddComponent<engine::Image>();
  backgroundImage.color = {0.98f, 0.95f, 0.88f, 1};
  // Keeps the full-screen backdrop from being a target for presses.
  backgroundImage.raycastTarget = false;

  engine::Label& title = AddLabel(canvas, "Title", "成語遊戲", 110, {0.55f, 0.12f, 0.10f, 1});
  title.bold = true;
  title.object().rect().Place({0.5f, 1}, {0, -260}, {960, 200});

  engine::Label& counter = AddLabel(canvas, "Counter", "0", 200, {0.20f, 0.20f, 0.25f, 1});
  counter.object().rect().Place(kCentre, {0, 420}, {640, 260});
  controller.counterLabel = &counter;

  engine::Button& tap = AddButton(canvas, "TapButton", "點一下", {0, 120}, {0.80f, 0.25f, 0.18f, 1});
  tap.onClick.AddPersistentListener(controller, &SampleController::Increment);

  engine::Button& panelButton = AddButton(canvas, "PanelButton", kShowPanel, {0, -140}, {0.20f, 0.45f, 0.40f, 1});
  panelButton.onClick.AddPersistentListener(controller, &SampleController::TogglePanel);
  // Relies on AddButton naming its text child "Label"; the result is dereferenced unchecked, so
  // the two names must change together.
  controller.panelButtonLabel = panelButton.object().FindChild("Label")->GetComponent<engine::Label>();

  SceneObject& panel = canvas.AddChild("Panel");
  panel.rect().Place(kCentre, {0, -560}, {900, 420});
  auto& panelImage = panel.AddComponent<engine::Image>();
  panelImage.color = {1, 1, 1, 1};
  panelImage.cornerRadius = 40;
  engine::Label& message = AddLabel(panel, "Message", "這是第二個面板", 72, {0.20f, 0.20f, 0.25f, 1});
  message.object().rect().Stretch(40, 40, 40, 40);
  // Has to agree with the button's first caption, kShowPanel, or the text would be the wrong way
  // round.
  panel.SetActive(false);
  controller.panel = &panel;
}

// Hands over the builder function itself; the objects are made when it is called.
void RegisterSampleScene(engine::Runtime& runtime) { runtime.scenes().Register(kSampleSceneName, BuildSampleScene); }

}  // namespace arcade
