#pragma once
// Builds a matching stage scene, laid out for a 1080 x 1920 portrait screen: score, stage
// title, level label, clock, the two columns of cards with their template and clips, the
// cursor, the pause, game-over and victory panels, and the sound source.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/pairo/types/pair_text_text.h"
#include "games/timed/interstitial_slot.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine


namespace Pairo {

class PairoGameController;

struct PairoSceneSetup {
  std::string title;  // the stage's display title, over the level label
  // Copied into fresh lists for every build; a scene with pictures plays the pictures.
  std::vector<std::shared_ptr<engine::Picture>> pictures;
  std::vector<Types::PairTextText> textPairs;
  // Sets the controller's other fields (time, bonusPerLevel, ...) after the defaults.
  std::function<void(PairoGameController&)> configure;
  // The scene's interstitial; none: the game shows no advertisement.
  std::function<std::unique_ptr<TimedGame::InterstitialSlot>(engine::Runtime&)> makeInterstitial;
};

// Fills `root` and returns the scene's controller.
PairoGameController& BuildPairoScene(engine::Runtime& runtime, engine::SceneObject& root, const PairoSceneSetup& setup);

// Card height in the columns (eight cards and their gaps fill a column).
inline constexpr float kCardHeight = 130;

}  // namespace Pairo
