#pragma once
// Runs one matching scene: lays out a level of pairs as cards in two columns (picture and
// name, or two texts), lets the player press a card and then its partner, scores matched
// pairs, takes 3 seconds off the one clock for a wrong pair, and grows the levels until the
// list is used up (victory) or the clock runs out (game over). The clock, score display, pause
// and end panels are the shared timed-game behaviour.
#include <cstdint>
#include <functional>
#include <memory>
#include "engine/core/random.h"
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "games/pairo/types/pair_text_text.h"
#include "games/timed/timed_game_controller.h"

namespace Pairo {

// The app setting that holds the matching game's interstitial unit identifier.
inline constexpr const char* kInterstitialUnitSetting = "pairo_interstitial_unit";

class PairoGameController : public engine::ComponentOf<PairoGameController, TimedGame::TimedGameController> {
 public:
  static constexpr const char* kTypeName = "PairoGameController";
  PairoGameController();

  // --- Configuration -------------------------------------------------------------------
  Types::PictureList pairs = Types::MakePictureList();
  Types::TextPairList pairsTextText = Types::MakeTextPairList();
  // The card template: a button, an image, children "Text" and "Text2" with labels, and a
  // clip player with "PairSelect", "PairIdle", "PairCorrect" and "PairWrong".
  engine::Ref<engine::UiRect> defaultButton;
  engine::Ref<engine::SceneObject> firstGroup, secondGroup;  // the two columns
  bool randomizePairs = true;
  float bonusPerLevel = 0;  // score for one matched pair
  int pairsCount = 4;       // pairs in the current level
  int pairsIncrease = 2;
  int pairsMaximum = 8;
  engine::Text levelNamePrefix = u"Level";
  std::shared_ptr<engine::SoundClip> soundSelect, soundCorrect, soundWrong, soundLevelUp;
  // A wrong pair: both cards' plates flash in `wrongFlashColor` for `wrongFlashSeconds`, and the
  // penalty text (a label with a clip player, e.g. "−3") is shown while its "PenaltyFloat" clip runs.
  engine::Ref<engine::SceneObject> penaltyText;
  engine::Color wrongFlashColor = engine::Color::Hex(0xE0524A);
  float wrongFlashSeconds = 0.35f;

  // --- State ---------------------------------------------------------------------------
  std::string pairsType;  // "ImageText" or "TextText" once a list was found; empty before
  std::vector<engine::Ref<engine::SceneObject>> pairsArray;  // cards of the level; empty slots when the list ran out
  int currentPair = 0;  // pairs laid out so far, over all levels
  int pairsLeft = 0;    // pairs of the level not yet matched
  bool firstOfPair = true;
  engine::Ref<engine::SceneObject> firstObject;
  int currentLevel = 1;
  engine::Ref<engine::Label> levelText;

  // --- Operations ----------------------------------------------------------------------
  void UpdateLevel();
  void UpdateLevelTextText();
  Types::PictureList ShuffleSpritePairs(Types::PictureList list);
  Types::TextPairList ShuffleTextTextPairs(Types::TextPairList list);
  void SelectObject(engine::SceneObject* card);
  engine::Routine LevelUp(float delay);

  // Random numbers: a seedable generator; tests may replace the draws of an index in
  // [from, toExclusive).
  void SeedRandom(uint32_t seed) { rng_.Seed(seed); }
  std::function<int(int from, int toExclusive)> randomIndexOverride;

  void OnCreated() override;
  void OnStart() override;
  void RemapRefs(const engine::RefMap& m) override;

 private:
  int RandomIndex(int from, int toExclusive);
  // Pairs a level lays out: pairsCount, at least one.
  int LevelPairs() const;
  void ShowLevelText();
  // A fresh card from the template, in `group` when there is one, listening for presses.
  engine::SceneObject& NewCard(engine::SceneObject* group);
  // Mixes the display order of the level's cards inside their columns.
  void MixDisplayOrder();
  bool IsMatch(engine::SceneObject& first, engine::SceneObject& pressed) const;
  // The idiom a card stands for: its picture's name on a picture card, else its face.
  engine::Text CardText(engine::SceneObject& card) const;
  // A matched card whose idiom the glossary has shows its "EntryMark", a small button that
  // opens the entry card (the card itself stays dead).
  void OfferEntry(engine::SceneObject& card, const engine::Text& text);
  engine::Routine WrongPairFeedback(engine::Ref<engine::SceneObject> first, engine::Ref<engine::SceneObject> second);
  int wrongFeedbacks_ = 0;  // the latest wrong pair's number: only its routine hides the penalty
  engine::Random rng_;
};

}  // namespace Pairo
