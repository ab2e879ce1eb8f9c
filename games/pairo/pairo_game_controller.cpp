/*
 * Runs a matching game: start-up picks one list of pairs, pictures or texts, and deals its first
 * level as copies of a template card. Each press goes through SelectObject, which remembers a
 * first card and judges the second: a match scores and retires both cards, a wrong pair costs time
 * and flashes. When the last pair of a level is matched, LevelUp deals the next pairs or starts
 * the victory. currentPair walks the list across levels, pairsLeft counts the unmatched pairs on
 * the table, and firstOfPair serves both dealing and picking, so dealing must leave it true.
 */
#include "games/pairo/pairo_game_controller.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "games/pairo/card_plate.h"

namespace Pairo {
namespace {
// The two values of pairsType, set in OnStart. IsMatch and LevelUp test for pictures and treat
// anything else as text pairs.
constexpr const char* kImageText = "ImageText";
constexpr const char* kTextText = "TextText";
constexpr float kWrongPairCost = 3;
constexpr float kLevelUpDelay = 0.5f;
constexpr float kVictoryDelay = 1;
// The room a matched card's face leaves at its right for the entry mark.
constexpr float kEntryMarkRoom = 140;

// Null when the child is missing or has no Label; SetLabel then does nothing and LabelText gives
// an empty text.
engine::Label* LabelOf(engine::SceneObject& card, const char* child) {
  engine::SceneObject* o = card.FindChild(child);
  return o ? o->GetComponent<engine::Label>() : nullptr;
}

// Without `enabled` the label keeps its visibility, so writing the matching key into "Text2"
// neither shows nor hides it.
void SetLabel(engine::SceneObject& card, const char* child, engine::TextView text, std::optional<bool> enabled = {}) {
  if (auto* label = LabelOf(card, child)) {
    label->SetText(text);
    if (enabled) label->SetEnabled(*enabled);
  }
}

// A null picture leaves the image's current picture in place; it does not clear it.
void SetImage(engine::SceneObject& card, bool enabled, std::shared_ptr<engine::Picture> picture = nullptr) {
  if (auto* image = card.GetComponent<engine::Image>()) {
    image->SetEnabled(enabled);
    if (picture) image->picture = std::move(picture);
  }
}

// Name of the card's picture; empty when it shows none.
std::string PictureName(engine::SceneObject& card) {
  // Goes by the picture alone, whether or not the image is enabled.
  auto* image = card.GetComponent<engine::Image>();
  return image && image->picture ? image->picture->name() : std::string();
}

engine::Text LabelText(engine::SceneObject& card, const char* child) {
  auto* label = LabelOf(card, child);
  return label ? label->text : engine::Text();
}
}  // namespace

// The name must equal the one SelectObject passes to StartRoutine.
PairoGameController::PairoGameController() { RegisterRoutine("LevelUp", &PairoGameController::LevelUp); }

// The cards in pairsArray are remapped one by one, after the base class has handled its own
// references.
void PairoGameController::RemapRefs(const engine::RefMap& m) {
  TimedGame::TimedGameController::RemapRefs(m);
  m.Remap(defaultButton, firstGroup, secondGroup, firstObject, levelText, penaltyText);
  for (auto& card : pairsArray) card.Remap(m);
}

// A value in [from, toExclusive). A range of one or none gives `from` without asking the override
// or drawing a number; the override's answer is clamped, so for (2, 5) a 9 becomes 4 and stays a
// valid index.
int PairoGameController::RandomIndex(int from, int toExclusive) {
  if (toExclusive - from <= 1) return from;
  if (randomIndexOverride) return std::clamp(randomIndexOverride(from, toExclusive), from, toExclusive - 1);
  return rng_.Range(from, toExclusive);
}

// --- Start-up --------------------------------------------------------------------------

void PairoGameController::OnCreated() { rng_.Seed(runtime().NextRandomSeed()); }

void PairoGameController::OnStart() {
  RequestInterstitial();
  PrepareScene();
  FindScoreAndTimer();
  if (engine::SceneObject* level = FindObject("LevelText")) levelText = level->GetComponent<engine::Label>();
  // A penalty text already assigned is kept; the lookup by name only fills a gap. Either way it
  // starts hidden, until WrongPairFeedback shows it.
  if (!penaltyText)
    if (engine::SceneObject* penalty = FindObject("TimePenaltyText")) penaltyText = penalty;
  if (engine::SceneObject* penalty = penaltyText.get()) penalty->SetActive(false);
  ReadHighScore();
  if (engine::SceneObject* c = FindObject("Cursor")) {
    // Phones and tablets have no navigation to follow: their cursor stays hidden.
    if (runtime().input().deviceType != engine::DeviceType::Handheld) cursor = &c->rect();
    c->SetActive(false);
  }
  timeLeft = time;
  FindSoundSource();

  // Pictures win when the scene has both lists. The shuffle happens once, here, before the first
  // deal: later levels continue from currentPair, so reordering the list between levels could
  // repeat or skip pairs.
  if (pairs && !pairs->empty()) {
    pairsType = kImageText;
    if (randomizePairs) pairs = ShuffleSpritePairs(pairs);
    UpdateLevel();
  } else if (pairsTextText && !pairsTextText->empty()) {
    pairsType = kTextText;
    if (randomizePairs) pairsTextText = ShuffleTextTextPairs(pairsTextText);
    UpdateLevelTextText();
  } else {
    engine::Log::Error("[PairoGameController] The scene has no pairs to play");
  }
}

Types::PictureList PairoGameController::ShuffleSpritePairs(Types::PictureList list) {
  if (!list) return list;
  const int n = static_cast<int>(list->size());
  // Each place takes a random entry from those not yet fixed, itself included, so an entry may
  // stay where it is. The swaps change the list that was passed in.
  for (int i = 0; i < n; ++i) std::swap((*list)[i], (*list)[RandomIndex(i, n)]);
  return list;
}

Types::TextPairList PairoGameController::ShuffleTextTextPairs(Types::TextPairList list) {
  if (!list) return list;
  const int n = static_cast<int>(list->size());
  for (int i = 0; i < n; ++i) std::swap((*list)[i], (*list)[RandomIndex(i, n)]);
  return list;
}

// --- Laying out a level ----------------------------------------------------------------

int PairoGameController::LevelPairs() const {
  // The dealing loops need at least one pair: they check their limit only after placing a card, so
  // a count of 0 would leave pairsArray without a slot for it.
  if (pairsCount >= 1) return pairsCount;
  engine::Log::Warning("[PairoGameController] pairsCount is " + std::to_string(pairsCount) +
                       "; the level holds one pair");
  return 1;
}

void PairoGameController::ShowLevelText() {
  if (levelText) levelText->SetText(levelNamePrefix + u" " + engine::ToUtf16(std::to_string(currentLevel)));
}

engine::SceneObject& PairoGameController::NewCard(engine::SceneObject* group) {
  engine::SceneObject& card = runtime().Copy(defaultButton->object(), group);
  // The copy carries the template's children and components, so what the template has decides what
  // a card can show: labels, plate, clips, entry mark.
  if (group) {
    card.rect().localScale = defaultButton->localScale;
    card.rect().anchoredPosition = defaultButton->anchoredPosition;
  }
  if (auto* button = card.GetComponent<engine::Button>()) {
    // The listener holds a Ref and tests it on each press, so it does not depend on the card
    // outliving it.
    engine::Ref<engine::SceneObject> self(&card);
    button->onClick.AddListener([this, self] {
      if (self) SelectObject(self.get());
    });
  }
  return card;
}

void PairoGameController::UpdateLevel() {
  ShowLevelText();
  if (!defaultButton || !pairs || pairs->empty()) return;
  defaultButton->object().SetActive(false);
  const int levelPairs = LevelPairs();
  const int start = currentPair;
  // Two slots per pair. When the list runs out before the level is full, the remaining slots stay
  // null, which is why MixDisplayOrder and LevelUp test each one.
  pairsArray.assign(2 * static_cast<size_t>(levelPairs), nullptr);
  const int length = static_cast<int>(pairs->size());
  // Each pair takes two passes: the first deals the picture card and steps i back, the second
  // deals the name card and advances currentPair. With 2 pairs from the start, i runs 0, 0, 1, 1
  // while s runs 0 to 3. As currentPair moves only on the second card, the limit never splits a
  // pair.
  for (int i = currentPair, s = 0; i < length; ++s, ++i) {
    const std::shared_ptr<engine::Picture>& picture = (*pairs)[i];
    engine::SceneObject* card = nullptr;
    if (firstOfPair) {
      card = &NewCard(firstGroup.get());
      SetImage(*card, true, picture);
      if (auto* text = LabelOf(*card, "Text")) text->SetEnabled(false);
      SetLabel(*card, "Text2", u"Text1");
      firstOfPair = false;
      --i;  // the text card of the same pair comes next
    } else {
      card = &NewCard(secondGroup.get());
      SetImage(*card, false);
      SetLabel(*card, "Text", picture ? engine::ToUtf16(picture->name()) : engine::Text(), true);
      SetLabel(*card, "Text2", u"Text2");
      firstOfPair = true;
      ++currentPair;
      ++pairsLeft;
    }
    card->SetActive(true);
    // The selection moves on with each card dealt, so it ends on the last one that has a button.
    if (eventSystem)
      if (auto* button = card->GetComponent<engine::Button>()) eventSystem->SetSelected(button);
    pairsArray[s] = card;
    if (currentPair >= start + levelPairs) break;
  }
  firstOfPair = true;
  MixDisplayOrder();
}

void PairoGameController::UpdateLevelTextText() {
  ShowLevelText();
  if (!defaultButton || !pairsTextText || pairsTextText->empty()) return;
  defaultButton->object().SetActive(false);
  const int levelPairs = LevelPairs();
  const int start = currentPair;
  pairsArray.assign(2 * static_cast<size_t>(levelPairs), nullptr);
  const int length = static_cast<int>(pairsTextText->size());
  // The same two passes per pair as in UpdateLevel, here with a text on both cards.
  for (int i = currentPair, s = 0; i < length; ++s, ++i) {
    const Types::PairTextText& pair = (*pairsTextText)[i];
    engine::SceneObject* card = nullptr;
    if (firstOfPair) {
      card = &NewCard(firstGroup.get());
      SetImage(*card, false);
      SetLabel(*card, "Text", pair.firstText, true);
      // Both cards of a pair carry firstText in "Text2"; this is the key IsMatch compares, so
      // pairs that share a firstText are interchangeable.
      SetLabel(*card, "Text2", pair.firstText);
      firstOfPair = false;
      --i;
    } else {
      card = &NewCard(secondGroup.get());
      SetImage(*card, false);
      SetLabel(*card, "Text", pair.secondText, true);
      SetLabel(*card, "Text2", pair.firstText);
      firstOfPair = true;
      ++currentPair;
      ++pairsLeft;
    }
    card->SetActive(true);
    pairsArray[s] = card;
    if (currentPair >= start + levelPairs) break;
  }
  firstOfPair = true;
  MixDisplayOrder();
}

// Changes only the cards' order among their siblings; pairsArray keeps the order of dealing.
// Without it, partners would stand at corresponding places in their groups.
void PairoGameController::MixDisplayOrder() {
  const int n = static_cast<int>(pairsArray.size());
  for (int m = n - 1; m >= 1; --m) {
    if (engine::SceneObject* card = pairsArray[RandomIndex(0, m)].get()) card->MoveFirst();
    if (engine::SceneObject* card = pairsArray[RandomIndex(0, m)].get()) card->MoveLast();
  }
}

// --- Picks -----------------------------------------------------------------------------

bool PairoGameController::IsMatch(engine::SceneObject& first, engine::SceneObject& pressed) const {
  if (pairsType == kImageText) {
    // A picture matches the card that shows its name; a card without a picture has no name.
    const std::string firstPicture = PictureName(first), pressedPicture = PictureName(pressed);
    // Tested both ways round because either card may be picked first. The empty checks keep a
    // nameless picture from matching a card whose text is empty.
    return (!firstPicture.empty() && engine::ToUtf16(firstPicture) == LabelText(pressed, "Text")) ||
           (!pressedPicture.empty() && engine::ToUtf16(pressedPicture) == LabelText(first, "Text"));
  }
  // The template needs a "Text2" label in this mode: without one both sides read as empty and any
  // two cards would match.
  return LabelText(first, "Text2") == LabelText(pressed, "Text2");
}

// In a picture pair both cards give the same text, the picture's name, which lets SelectObject
// record the idiom once.
engine::Text PairoGameController::CardText(engine::SceneObject& card) const {
  const std::string picture = PictureName(card);
  return picture.empty() ? LabelText(card, "Text") : engine::ToUtf16(picture);
}

// The mark has a button of its own, so it still works after SelectObject has stripped the card's
// listeners. A text without an entry, or a card without a mark, is left unchanged.
void PairoGameController::OfferEntry(engine::SceneObject& card, const engine::Text& text) {
  if (text.empty() || !Learner::HasEntry(runtime(), text)) return;
  engine::SceneObject* mark = card.FindChild("EntryMark");
  auto* button = mark ? mark->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  button->onClick.AddListener([this, text] { OpenEntryCard(text); });
  mark->SetActive(true);
  // The face moves aside for the mark.
  if (engine::SceneObject* face = card.FindChild("Text")) face->rect().Stretch(16, 8, kEntryMarkRoom, 8);
}

void PairoGameController::SelectObject(engine::SceneObject* card) {
  // Once the game has ended (or while it is paused, or an entry card is open) the cards take
  // no more picks.
  if (!card || isGameOver || isPaused || CardHoldsInput()) return;
  // The second test covers a first card that no longer exists: the press then counts as a new
  // first pick.
  if (firstOfPair || !firstObject) {
    PlayClip(card, "PairSelect");
    firstObject = card;
    firstOfPair = false;
    PlaySound(soundSelect);
    return;
  }
  engine::SceneObject& first = *firstObject;
  const bool animated = card->GetComponent<engine::ClipPlayer>() != nullptr;
  // Pressing the first card again cancels the pick, with no score and no cost.
  if (&first == card) {
    if (animated) PlayClip(card, "PairIdle");
  } else if (IsMatch(first, *card)) {
    if (animated) {
      PlayClip(&first, "PairCorrect");
      PlayClip(card, "PairCorrect");
    }
    ChangeScore(bonusPerLevel);
    for (engine::SceneObject* matched : {&first, card})
      if (auto* button = matched->GetComponent<engine::Button>()) {
        // A matched card stays visible until the level ends, so both kinds of listener must go or
        // it could be picked and scored again.
        button->onClick.RemoveAllListeners();
        button->onClick.RemoveAllPersistentListeners();
      }
    // Both cards' idioms are met (a picture card and its name are one idiom).
    const engine::Text firstText = CardText(first), secondText = CardText(*card);
    NoteMet(firstText, Learner::Game::Matching);
    if (secondText != firstText) NoteMet(secondText, Learner::Game::Matching);
    OfferEntry(first, firstText);
    OfferEntry(*card, secondText);
    PlaySound(soundCorrect);
    // pairsLeft was counted up while dealing, so a short last level also reaches zero here.
    if (--pairsLeft <= 0) StartRoutine("LevelUp", kLevelUpDelay);
  } else {
    timeLeft -= kWrongPairCost;
    // Both cards' idioms go to the review queue (a picture card's: the idiom it shows).
    const engine::Text firstText = CardText(first), secondText = CardText(*card);
    auto queue = [this](const engine::Text& text) {
      if (!text.empty()) Learner::NoteMistake(runtime(), text, Learner::Game::Matching, Learner::Mistake::WrongPair);
    };
    queue(firstText);
    // Two different cards can show the same text without being a pair; the check queues it once.
    if (secondText != firstText) queue(secondText);
    if (animated) {
      PlayClip(&first, "PairWrong");
      PlayClip(card, "PairWrong");
    }
    PlaySound(soundWrong);
    // Refs are passed because the routine outlives this call and must cope with cards that
    // disappear while it waits.
    StartRoutine(WrongPairFeedback(engine::Ref<engine::SceneObject>(&first), engine::Ref<engine::SceneObject>(card)));
  }
  // Reached after a match, a wrong pair or a cancelled pick: the next press starts afresh and
  // overwrites firstObject.
  firstOfPair = true;
}

engine::Routine PairoGameController::WrongPairFeedback(engine::Ref<engine::SceneObject> first,
                                                       engine::Ref<engine::SceneObject> second) {
  // Numbers each run so that only the latest hides the penalty text. If a second wrong pair comes
  // while run 1 is waiting, run 1 finds the counter at 2 and leaves the text to run 2.
  const int number = ++wrongFeedbacks_;
  // The plates' own colour is the template's, so a flash over a flash still returns to it.
  engine::Color plain = wrongFlashColor;
  if (defaultButton)
    if (auto* plate = defaultButton->object().GetComponent<CardPlate>()) plain = plate->color;
  // The references captured here stay valid across the waits, since parameters and locals live in
  // the coroutine's frame. Both cards are looked up again on each call, so a vanished one is
  // skipped.
  auto paint = [&](engine::Color colour) {
    for (auto* card : {first.get(), second.get()})
      if (card)
        if (auto* plate = card->GetComponent<CardPlate>()) plate->color = colour;
  };
  paint(wrongFlashColor);
  float floatLength = 0;
  if (engine::SceneObject* text = penaltyText.get()) {
    text->SetActive(true);
    if (auto* player = text->GetComponent<engine::ClipPlayer>()) {
      player->Play("PenaltyFloat");
      floatLength = player->ClipLength("PenaltyFloat").value_or(0.f);
    }
  }
  co_await engine::WaitSeconds(wrongFlashSeconds);
  paint(plain);
  // The text stays for the longer of flash and clip: with a 0.4 s flash and a 1 s clip this waits
  // the other 0.6 s. Without a clip the length is 0 and the text goes when the flash ends.
  if (floatLength > wrongFlashSeconds) co_await engine::WaitSeconds(floatLength - wrongFlashSeconds);
  if (number == wrongFeedbacks_)
    if (engine::SceneObject* text = penaltyText.get()) text->SetActive(false);
}

// --- Levels and the end ----------------------------------------------------------------

engine::Routine PairoGameController::LevelUp(float delay) {
  co_await engine::WaitSeconds(delay);
  // The clock may have run out while the finished level was on show: the game is over then.
  if (isGameOver) co_return;
  // The finished cards are hidden, not destroyed; clearing the array only drops the references to
  // them.
  for (auto& card : pairsArray)
    if (card) card->SetActive(false);
  pairsArray.clear();
  // Only the list being played counts: a scene with both lists plays the pictures alone.
  const bool pictures = pairsType == kImageText;
  const size_t length = pictures ? (pairs ? pairs->size() : 0) : (pairsTextText ? pairsTextText->size() : 0);
  // currentPair is the index of the next pair to deal. With 10 pairs at 4 per level the levels
  // hold 4, 4 and 2, and then the victory follows.
  if (static_cast<size_t>(currentPair) < length) {
    ++currentLevel;
    // Must come before dealing, which reads pairsCount. With 4 pairs, an increase of 2 and a
    // maximum of 5, the next level holds 5. The inner max keeps the upper bound from falling below
    // the lower one, which std::clamp does not allow.
    pairsCount = std::clamp(pairsCount + pairsIncrease, 0, std::max(0, pairsMaximum));
    PlaySound(soundLevelUp);
    if (pictures)
      UpdateLevel();
    else
      UpdateLevelTextText();
  } else {
    StartRoutine(Victory(kVictoryDelay));
  }
}

}  // namespace Pairo
