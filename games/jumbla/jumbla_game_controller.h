#pragma once
// Runs one scramble scene: deals each entry of the current unit count as scrambled tiles, lets
// the player restore it by swapping tiles two at a time, scores it, and moves level by level
// against the clock to a victory or a game over.
#include <cstdint>
#include <functional>
#include <memory>
#include "engine/core/random.h"
#include <string>

#include "engine/core/text.h"
#include "games/jumbla/types/word_with_hints.h"
#include "games/timed/timed_game_controller.h"
#include "games/jumbla/types/word_with_hints.h"

namespace engine {
class Button;
}

namespace Jumbla {

// The app setting that holds the scramble game's interstitial unit identifier.
inline constexpr const char* kInterstitialUnitSetting = "jumbla_interstitial_unit";

class JumblaGameController : public engine::ComponentOf<JumblaGameController, TimedGame::TimedGameController> {
 public:
  static constexpr const char* kTypeName = "JumblaGameController";
  JumblaGameController();

  // --- Configuration -------------------------------------------------------------------
  Types::WordList wordsWithHints = Types::MakeWordList();
  bool randomizeList = true;
  int lettersCount = 10000;  // unit count the current level plays; lowered by the start-up scan
  int lettersIncrease = 1;
  int wordsPerLevel = 5;
  float bonusPerLevel = 100;
  float timeBonusPerLevel = 5;
  bool showHintAtStart = false;
  engine::Ref<engine::SceneObject> startCanvas;
  std::shared_ptr<engine::SoundClip> soundSelect, soundCorrect, soundSwap;

  // --- State ---------------------------------------------------------------------------
  engine::Ref<engine::SceneObject> lettersGrid;
  engine::Ref<engine::SceneObject> letterDefault;  // the tile template
  engine::Ref<engine::SceneObject> timeBonusText;
  engine::Ref<engine::SceneObject> textHintObject;
  engine::Ref<engine::SceneObject> imageHintObject;
  engine::Ref<engine::Button> buttonHint;
  engine::Ref<engine::SceneObject> buttonHintText;
  // "ButtonEntry": opens the entry card of the entry solved last ("查看「雪中送炭」"); shown
  // from a solve until the next one replaces it, only for entries the glossary has.
  engine::Ref<engine::Button> buttonEntry;
  engine::Text lastSolvedEntry;
  engine::Text currentWord;   // what the tiles must read (a sentence's parts without spaces)
  engine::Text completeWord;  // the entry as written
  int wordsInSentence = 1;
  int longestWordLength = 0;
  int wordsCount = 1;
  int currentLevel = 1;
  bool timeRunning = false;
  engine::Ref<engine::SceneObject> letterCurrent;
  bool isSwapping = false;
  // An entry is dealt and not yet solved (a time-up then counts against it).
  bool entryUnsolved = false;

  // --- Operations ----------------------------------------------------------------------
  Types::WordList ShuffleWords(Types::WordList words);
  engine::Routine UpdateLevel();
  void SelectLetter(engine::SceneObject* tile);
  engine::Routine SwapLetters(engine::Ref<engine::SceneObject> first, engine::Vec3 firstTarget,
                              engine::Ref<engine::SceneObject> second, engine::Vec3 secondTarget);
  engine::Routine CheckWord();
  void ShowHint();
  // Opens the entry card of `lastSolvedEntry` (ButtonEntry's click).
  void OpenLastSolvedEntry();
  engine::Routine LevelUp(float delay);
  void Unpause() override;
  // The grid read in order: the texts of its shown tiles, an empty text counting as a space.
  engine::Text ReadGrid() const;

  // Random numbers: a seedable generator; tests may replace the [0, 1] draws.
  void SeedRandom(uint32_t seed) { rng_.Seed(seed); }
  std::function<float()> random01Override;

  void OnCreated() override;
  void OnStart() override;
  void RemapRefs(const engine::RefMap& m) override;

 protected:
  bool ClockRuns() const override { return timeRunning; }
  float TimeUpDelay() const override { return 2.f; }
  void OnTimeUp() override;

 private:
  float Random01();
  int RandomIndex(int from, int toExclusive);
  // Length of the template's clip, or half a second when the template has no clip player.
  float TemplateClipLength(const char* clip) const;
  void SetTileText(engine::SceneObject& tile, engine::TextView text) const;
  void ShowHintsOf(const Types::WordWithHints& entry);
  // After a solve: ButtonEntry names the entry just solved, or hides when the glossary has none.
  void ShowEntryButton();
  engine::Random rng_;
};

}  // namespace Jumbla
