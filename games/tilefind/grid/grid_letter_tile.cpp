#include "games/tilefind/grid/grid_letter_tile.h"

namespace Tavolin::Tilefind {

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

GridLetterTile::~GridLetterTile() = default;

void GridLetterTile::Setup(char16_t letter) { LetterTile::Setup(letter); }
void GridLetterTile::SetSelected(bool isSelected, bool /*justSelected*/) { isSelected_ = isSelected; }
void GridLetterTile::ShowHint(bool /*animate*/) { isHintDisplayed = true; }
void GridLetterTile::HideHint(bool /*animate*/) { isHintDisplayed = false; }
void GridLetterTile::Shake() {}
void GridLetterTile::Twist() {}
void GridLetterTile::Remove(Finished /*finished*/) {}
void GridLetterTile::Move(engine::Vec2 to, Finished /*finished*/) { position_ = to; }
void GridLetterTile::NotifyThemeChanged() {}
void GridLetterTile::StopEffects() {}
void GridLetterTile::OnDestroyed() {}
void GridLetterTile::ReadColours() {}
void GridLetterTile::ReadColour(const std::string& /*themeId*/, engine::Color& /*colour*/) {}
void GridLetterTile::SetColours(engine::Color, engine::Color, bool, float) {}

}  // namespace Tavolin::Tilefind
