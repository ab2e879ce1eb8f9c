/*
 * Builds the parts of a menu scene as object trees and holds the per-frame updates of the lock
 * badge and the review label. The helpers return what they add, so a caller nests them: the canvas
 * on the root, the safe area in the canvas, labels and buttons inside that. The two Sync methods
 * run at start and after each frame, and write only when the shown state differs.
 */
#include "games/menus/menu_widgets.h"

#include <algorithm>

#include "engine/platform/audio.h"
#include "games/common/game_sounds.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "games/learner/learner.h"
#include "games/menus/safe_area_script.h"
#include "games/menus/sound_toggle.h"
#include "games/menus/start_events.h"

namespace Menus {

void LockBadge::Sync() {
  // Either reference may be empty, and then the badge is left as it is.
  if (!button || !badge) return;
  const bool locked = !button->interactable;
  if (badge->activeSelf() != locked) badge->SetActive(locked);
}

void DueReviewLabel::Sync() {
  if (!label) return;
  // The count is read anew each time, so the label follows reviews that fall due while the menu is
  // open.
  const int due = Learner::DueReviewCount(runtime());
  const std::string text = due > 0 ? "複習 (" + std::to_string(due) + ")" : "複習";
  if (label->TextUtf8() != text) label->SetText(text);
}

engine::SceneObject& AddCanvas(engine::SceneObject& root) {
  engine::SceneObject& canvas = root.AddChild("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.rect().Stretch();
  engine::SceneObject& background = canvas.AddChild("Background");
  background.rect().Stretch();
  auto& image = background.AddComponent<engine::Image>();
  image.color = palette::kBackground;
  // The background covers the whole screen, so it must not take taps itself.
  image.raycastTarget = false;
  return canvas;
}

engine::SceneObject& AddSafeArea(engine::SceneObject& canvas) {
  engine::SceneObject& panel = canvas.AddChild("SafeArea");
  panel.rect().Stretch();
  auto& safeArea = panel.AddComponent<SafeAreaScript>();
  auto& atStart = panel.AddComponent<StartEvents>();
  // SafeAreaScript never adjusts on its own; without this binding the panel would keep the full
  // stretch set above.
  atStart.onStart.AddPersistentListener(safeArea, &SafeAreaScript::AdjustScreen);
  return panel;
}

engine::Label& AddLabel(engine::SceneObject& parent, const std::string& name, const std::string& utf8,
                        float fontSize, engine::Color color) {
  engine::SceneObject& o = parent.AddChild(name);
  auto& label = o.AddComponent<engine::Label>();
  label.SetText(utf8);
  label.fontSize = fontSize;
  label.color = color;
  label.bestFit = true;
  // Best fit may shrink long text to half the wanted size, so 64 goes down to 32 at the least.
  label.minFontSize = fontSize * 0.5f;
  return label;
}

engine::Button& AddButton(engine::SceneObject& parent, const std::string& name, const std::string& utf8,
                          engine::Vec2 position, engine::Vec2 size, engine::Color color, float fontSize) {
  engine::SceneObject& o = parent.AddChild(name);
  o.rect().Place({0.5f, 1}, {0.5f, 1}, position, size);
  auto& image = o.AddComponent<engine::Image>();
  image.color = color;
  // Taken from the shorter side, so wide buttons keep evenly rounded corners: 600 x 100 gives a
  // radius of 22.
  image.cornerRadius = std::min(size.x, size.y) * 0.22f;
  auto& button = o.AddComponent<engine::Button>();
  engine::Label& label = AddLabel(o, "Label", utf8, fontSize, engine::Color::White());
  label.bold = true;
  // Keeps the text off the button's edges, by 16 at the sides and 8 at the top and bottom.
  label.object().rect().Stretch(16, 8, 16, 8);
  return button;
}

engine::SceneObject& AddSoundObject(engine::SceneObject& root) {
  engine::SceneObject& o = root.AddChild("Sound");
  o.SetTag("Sound");
  o.AddComponent<engine::SoundSource>();
  o.AddComponent<StoredSoundVolume>();
  return o;
}

engine::SceneObject& AddMusicObject(engine::SceneObject& root, float volume) {
  engine::SceneObject& o = root.AddChild("Music");
  o.SetTag("Music");
  auto& source = o.AddComponent<engine::SoundSource>();
  source.clip = GameAssets::Shared(GameAssets::Sound::BackgroundLoop);
  source.loop = true;
  source.playOnStart = true;
  source.volume = volume;
  return o;
}

std::shared_ptr<engine::SoundClip> ClickSound() { return GameAssets::Shared(GameAssets::Sound::ButtonClick); }

}  // namespace Menus
