#pragma once
// One tile of the board: a letter drawn in its normal, traced or hinted colours (taken from the
// active theme), and the small effects the board plays on it: pulse when traced, shake for a
// word that is not one, twist for a word already found, fade when removed, move to a new cell.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "games/tilefind/grid/letter_tile.h"
#include "games/tilefind/themes/theme_manager.h"

namespace engine {
class Graphic;
class SceneObject;
}  // namespace engine

namespace Tavolin::Tilefind {

class GridLetterTile : public engine::ComponentOf<GridLetterTile, LetterTile>, public IThemeBehaviour {
 public:
  static constexpr const char* kTypeName = "GridLetterTile";
  GridLetterTile() = default;
  // A copy has the configuration; it reads its colours and registers with the themes on its
  // own first set-up.
  GridLetterTile(const GridLetterTile& o);
  ~GridLetterTile() override;

  // Called with the tile's scene object when an effect ends.
  using Finished = std::function<void(engine::SceneObject&)>;

  // --- Configuration -------------------------------------------------------------------
  std::string normalBkgColorThemeId, normalLetterColorThemeId;
  std::string selectedBkgColorThemeId, selectedLetterColorThemeId;
  std::string hintBkgColorThemeId, hintLetterColorThemeId;
  int32_t shakeAmount = 0;
  float shakeForce = 0, shakeAnimDuration = 0;
  int32_t twistAmount = 0;
  float twistForce = 0, twistAnimDuration = 0;
  int32_t pulseAmount = 0;
  float pulseForce = 0, pulseAnimDuration = 0;
  float fadeAnimDuration = 0;  // seconds: fade-out when removed
  float moveAnimDuration = 0;  // seconds: move to a new cell
  float hintAnimDuration = 0;  // seconds: colour change when a hint shows or goes

  // --- Operations ----------------------------------------------------------------------
  // On first use registers with the themes and reads the colours; then shows the letter at
  // rest: fully opaque, upright, no hint, not traced. Remembers scale and position.
  void Setup(char16_t letter) override;
  // Traced, else hinted, else normal colours, at once; `justSelected` pulses the tile.
  void SetSelected(bool isSelected, bool justSelected);
  void ShowHint(bool animate);
  void HideHint(bool animate);
  void Shake();
  void Twist();
  // Hides the letter at once and fades the tile out; `finished` runs when the fade ends.
  void Remove(Finished finished);
  // Moves the anchored position to `to`; `finished` runs when the move ends.
  void Move(engine::Vec2 to, Finished finished);
  // Re-reads the six colours; they show at the tile's next change of state.
  void NotifyThemeChanged() override;

  // --- State ---------------------------------------------------------------------------
  bool IsHintDisplayed() const { return isHintDisplayed; }
  bool initialized() const { return initialized_; }
  bool IsSelected() const { return isSelected_; }
  // Scale after set-up and the anchored position of the cell the tile stands on (or moves to).
  engine::Vec2 scale() const { return scale_; }
  engine::Vec2 position() const { return position_; }
  engine::Color normalBkgColor{1, 1, 1, 1}, normalLetterColor{1, 1, 1, 1};
  engine::Color selectedBkgColor{1, 1, 1, 1}, selectedLetterColor{1, 1, 1, 1};
  engine::Color hintBkgColor{1, 1, 1, 1}, hintLetterColor{1, 1, 1, 1};

  // Stops every effect and move of the tile (its callbacks never run).
  void StopEffects();

  void OnDestroyed() override;

 private:
  bool isHintDisplayed = false;
  void ReadColours();
  // The colour of `themeId` from the active theme; white without themes; unchanged (with a
  // log line) when the id is unknown or not a colour.
  void ReadColour(const std::string& themeId, engine::Color& colour);
  void SetColours(engine::Color bkg, engine::Color letter, bool animate, float duration);
  engine::Ref<ThemeManager> registeredWith_;
  bool initialized_ = false;
  bool isSelected_ = false;
  engine::Vec2 scale_{1, 1};
  engine::Vec2 position_;
};

}  // namespace Tavolin::Tilefind
