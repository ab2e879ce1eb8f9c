/*
 * Drives one letter tile through its life: set up with a letter, recoloured as it is traced or
 * hinted, animated, moved and finally faded out. Theme ids are resolved into six stored colours,
 * and the state methods paint from those stored values instead of asking the themes each time.
 * Setup must come first, because it loads the colours and records the resting scale and position
 * that the later effects start from or return to.
 */
#include "games/tilefind/grid/grid_letter_tile.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/tavolin/ui/ui_animation.h"

namespace Tavolin::Tilefind {

// Only theme ids and effect settings are copied. The colours, flags, rest pose and theme
// registration keep their in-class defaults, so the copy is never taken for an already registered
// tile.
GridLetterTile::GridLetterTile(const GridLetterTile& o)
    : ComponentOf(o),
      normalBkgColorThemeId(o.normalBkgColorThemeId),
      normalLetterColorThemeId(o.normalLetterColorThemeId),
      selectedBkgColorThemeId(o.selectedBkgColorThemeId),
      selectedLetterColorThemeId(o.selectedLetterColorThemeId),
      hintBkgColorThemeId(o.hintBkgColorThemeId),
      hintLetterColorThemeId(o.hintLetterColorThemeId),
      shakeAmount(o.shakeAmount),
      shakeForce(o.shakeForce),
      shakeAnimDuration(o.shakeAnimDuration),
      twistAmount(o.twistAmount),
      twistForce(o.twistForce),
      twistAnimDuration(o.twistAnimDuration),
      pulseAmount(o.pulseAmount),
      pulseForce(o.pulseForce),
      pulseAnimDuration(o.pulseAnimDuration),
      fadeAnimDuration(o.fadeAnimDuration),
      moveAnimDuration(o.moveAnimDuration),
      hintAnimDuration(o.hintAnimDuration) {}

GridLetterTile::~GridLetterTile() {
  if (ThemeManager* themes = registeredWith_.get()) themes->Unregister(*this);
}

void GridLetterTile::OnDestroyed() {
  if (ThemeManager* themes = registeredWith_.get()) themes->Unregister(*this);
  // Clearing the reference keeps the destructor from unregistering the tile a second time.
  registeredWith_.Reset();
}

// --- Colours ------------------------------------------------------------------------------

namespace {
ThemeManager* ActiveThemes(engine::Runtime& runtime) {
  // Exists is asked before Instance, so Instance is called only when there is a manager. A
  // disabled manager counts as none.
  ThemeManager* themes = ThemeManager::Exists(runtime) ? ThemeManager::Instance(runtime) : nullptr;
  return themes && themes->Enabled() ? themes : nullptr;
}
}  // namespace

// A failed lookup returns before the assignment, so after a theme change the tile keeps the
// previous theme's colour for that id, or the initial white if none was ever read.
void GridLetterTile::ReadColour(const std::string& themeId, engine::Color& colour) {
  ThemeManager* themes = ActiveThemes(runtime());
  if (!themes) {
    colour = engine::Color{1, 1, 1, 1};
    return;
  }
  ThemeItem item;
  ItemId itemId;
  if (!themes->GetThemeItem(themeId, item, itemId)) {
    engine::Log::Error("[GridLettTile] Could not find theme id \"" + themeId + "\"");
    return;
  }
  if (itemId.type != Type::Color) {
    engine::Log::Error("[GridLettTile] The theme id \"" + themeId + "\" is set to type \"" + Tilefind::TypeName(itemId.type) +
                       "\" but we were expecting it to be \"" + Tilefind::TypeName(Type::Color) + "\"");
    return;
  }
  colour = item.color;
}

void GridLetterTile::ReadColours() {
  ReadColour(normalBkgColorThemeId, normalBkgColor);
  ReadColour(normalLetterColorThemeId, normalLetterColor);
  ReadColour(selectedBkgColorThemeId, selectedBkgColor);
  ReadColour(selectedLetterColorThemeId, selectedLetterColor);
  ReadColour(hintBkgColorThemeId, hintBkgColor);
  ReadColour(hintLetterColorThemeId, hintLetterColor);
}

void GridLetterTile::NotifyThemeChanged() { ReadColours(); }

// Both arrays share an index: 0 is the background, 1 the letter. A missing graphic is skipped and
// the other still painted. Animating with a duration of 0 takes the immediate branch.
void GridLetterTile::SetColours(engine::Color bkg, engine::Color letter, bool animate, float duration) {
  engine::Graphic* graphics[2] = {bkgImage.get(), letterText.get()};
  const engine::Color colours[2] = {bkg, letter};
  for (int i = 0; i < 2; ++i) {
    engine::Graphic* g = graphics[i];
    if (!g) continue;
    if (animate && duration > 0) {
      UIAnimation::Color(*g, colours[i], duration).Play();
    } else {
      // A colour change still running would paint over the one set now.
      if (UIAnimation* running = UIAnimation::GetAnimation(g->object(), UIAnimation::Type::Color)) running->Stop();
      g->color = colours[i];
    }
  }
}

// --- States -------------------------------------------------------------------------------

void GridLetterTile::Setup(char16_t letter) {
  if (!initialized_) {
    initialized_ = true;
    if (ThemeManager* themes = ActiveThemes(runtime())) {
      themes->Register(*this);
      registeredWith_ = themes;
    }
    ReadColours();
  }
  LetterTile::Setup(letter);
  const engine::UiRect& r = RectT();
  // The scale is taken as it stands now and becomes the rest scale, so a running pulse has to be
  // stopped before Setup.
  scale_ = {r.localScale.x, r.localScale.y};
  position_ = r.anchoredPosition;
  // Undoes the fade and the hidden label that Remove leaves behind, so a removed tile can be used
  // again.
  CG().alpha = 1;
  if (engine::Label* label = letterText.get()) label->SetEnabled(true);
  // Cleared before SetSelected, which would otherwise choose the hint colours.
  isHintDisplayed = false;
  SetSelected(false, false);
}

void GridLetterTile::SetSelected(bool isSelected, bool justSelected) {
  isSelected_ = isSelected;
  if (isSelected) SetColours(selectedBkgColor, selectedLetterColor, false, 0);
  else if (isHintDisplayed) SetColours(hintBkgColor, hintLetterColor, false, 0);
  else SetColours(normalBkgColor, normalLetterColor, false, 0);
  if (justSelected) Pulse(scale_.x, pulseAmount, pulseForce, pulseAnimDuration);
}

void GridLetterTile::ShowHint(bool animate) {
  // The flag outlasts tracing: a hinted tile that is traced and then released returns to its hint
  // colours.
  isHintDisplayed = true;
  SetColours(hintBkgColor, hintLetterColor, animate, hintAnimDuration);
}

void GridLetterTile::HideHint(bool animate) {
  isHintDisplayed = false;
  SetColours(normalBkgColor, normalLetterColor, animate, hintAnimDuration);
}

// --- Effects ------------------------------------------------------------------------------

void GridLetterTile::Shake() { UIHelper::Shake(position_.x, shakeAmount, shakeForce, shakeAnimDuration); }

void GridLetterTile::Twist() { UIHelper::Twist(twistAmount, twistForce, twistAnimDuration); }

void GridLetterTile::Remove(Finished finished) {
  if (engine::Label* label = letterText.get()) label->SetEnabled(false);
  CG();  // the fade runs on the tile's group fader
  UIAnimation& fade = UIAnimation::Alpha(object(), 0, fadeAnimDuration);
  fade.style = UIAnimation::Style::EaseOut;
  // An empty std::function throws when called, so it is never added as a listener.
  if (finished) fade.OnAnimationFinished.AddListener(std::move(finished));
  fade.Play();
}

void GridLetterTile::Move(engine::Vec2 to, Finished finished) {
  // A shake still running would pull the tile back towards its old place; a pulse or twist
  // ends with it, the tile upright at its own scale.
  StopAllRoutines();
  // These are stopped before rotation and scale are written below, or their next step could
  // overwrite the reset.
  for (UIAnimation::Type type : {UIAnimation::Type::ScaleX, UIAnimation::Type::ScaleY, UIAnimation::Type::RotationZ})
    if (UIAnimation* running = UIAnimation::GetAnimation(object(), type)) running->Stop();
  engine::UiRect& r = RectT();
  r.rotation = 0;
  r.localScale = {scale_.x, scale_.y, 1};
  // Updated before the animation starts, so position() and Shake already use the destination while
  // the tile travels.
  position_ = to;
  UIAnimation::PositionX(object(), to.x, moveAnimDuration).Play();
  UIAnimation& y = UIAnimation::PositionY(object(), to.y, moveAnimDuration);
  // Only the y animation carries the callback. Moving from (0, 0) to (100, 50) starts two
  // animations of equal duration, yet reports one finish.
  if (finished) y.OnAnimationFinished.AddListener(std::move(finished));
  y.Play();
}

// Rotation and scale return to rest, but the anchored position stays where the interruption left
// it, while position_ may already hold the destination.
void GridLetterTile::StopEffects() {
  StopAllRoutines();
  UIAnimation::DestroyAllAnimations(object());
  engine::UiRect& r = RectT();
  r.rotation = 0;
  r.localScale = {scale_.x, scale_.y, 1};
}

}  // namespace Tavolin::Tilefind
