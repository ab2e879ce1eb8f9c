/*
 * Carries a save failure from the runtime's shared SaveStatus to a strip on the screen that
 * removes itself when its time runs out. The per-frame check stops early unless a notice is
 * waiting.
 */
#include "engine/ui/save_notice.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/save_status.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void SaveNotice::OnFrame() {
  secondsLeft -= runtime().time().unscaledDeltaTime;
  if (secondsLeft <= 0) runtime().Destroy(object());
}

void ShowPendingSaveNotice(Runtime& runtime) {
  SaveStatus& status = runtime.State<SaveStatus>();
  // The settings store knows nothing of runtimes: its refusal is reported here.
  if (const std::string& why = runtime.settings().cannotSaveReason(); !why.empty() && !status.cannotSave())
    status.CannotSave(why);
  // Taken after the report above, so a refusal found in this call can be shown by it.
  Text notice = status.TakeNotice();
  if (notice.empty()) return;
  SceneObject& root = runtime.CreateObject(SaveNotice::kObjectName);
  runtime.KeepAcrossLoads(root);
  root.AddComponent<Canvas>().sortOrder = SaveNotice::kSortOrder;
  root.rect().Stretch();
  SceneObject& strip = root.AddChild("Strip");
  strip.rect().Place({0.5f, 1}, {0, -120}, {1000, 150});
  auto& back = strip.AddComponent<Image>();
  back.color = Color::Hex(0x5A1E1B, 0.92f);
  back.cornerRadius = 30;
  // Off here and on the label, so that presses go to the controls underneath.
  back.raycastTarget = false;
  SceneObject& text = strip.AddChild("Text");
  text.rect().Stretch();
  auto& label = text.AddComponent<Label>();
  label.SetText(notice);
  label.fontSize = 40;
  label.color = Color::Hex(0xFFF6E0);
  label.raycastTarget = false;
  // Sits on the root, not the strip, because OnFrame destroys the object that holds it.
  root.AddComponent<SaveNotice>();
}

}  // namespace engine
