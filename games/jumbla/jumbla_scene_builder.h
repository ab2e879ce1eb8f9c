#pragma once
// Builds a scramble stage scene, laid out for a 1080 x 1920 portrait screen: score, clock,
// hints, the letter grid with its tile template and clips, the hint button, the cursor, the
// start, pause, game-over and victory panels, and the sound source.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/jumbla/types/word_with_hints.h"
#include "games/timed/interstitial_slot.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace Jumbla {

class JumblaGameController;

struct JumblaSceneSetup {
  std::string title;                          // shown on the start panel (empty: no start panel)
  std::vector<Types::WordWithHints> entries;  // copied into a fresh list for every build
  bool showHintAtStart = false;
  // Sets the controller's other fields (time, wordsPerLevel, ...) after the defaults.
  std::function<void(JumblaGameController&)> configure;
  // The scene's interstitial; none: the game shows no advertisement.
  std::function<std::unique_ptr<TimedGame::InterstitialSlot>(engine::Runtime&)> makeInterstitial;
};

// Fills `root` and returns the scene's controller.
JumblaGameController& BuildJumblaScene(engine::Runtime& runtime, engine::SceneObject& root, const JumblaSceneSetup& setup);

// Lengths of the tile clips (the deal and solve waits follow them).
inline constexpr float kLetterSpawnSeconds = 0.45f;
inline constexpr float kLetterCorrectSeconds = 0.6f;

}  // namespace Jumbla
