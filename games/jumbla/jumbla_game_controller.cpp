/*
 * Deals word entries as scrambled tiles and moves the game from level to level. OnStart looks up
 * the scene's objects by name, scans the list for its unit counts and starts UpdateLevel, which
 * lays out one entry of the current count, scrambles it and enables its tiles. When no entry of
 * that count is left, UpdateLevel starts either Victory or LevelUp, and LevelUp raises the count
 * and starts UpdateLevel again. The word list doubles as the record of progress, because a dealt
 * entry's word is cleared in place. Routines wait across frames, so they test shared state again
 * after a wait.
 */
#include "games/jumbla/jumbla_game_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "games/jumbla/letter_grid_layout.h"
#include "games/jumbla/word_units.h"

namespace Jumbla {
namespace {
// The label spells out the value of kHintCost, so the two change together.
constexpr const char* kHintButtonText = "Hint (-15s)";
constexpr float kHintCost = 15;
constexpr float kNoClipWait = 0.5f;
constexpr float kVictoryDelay = 0.5f;
constexpr const char16_t* kEntryButtonPrefix = u"查看「";
constexpr const char16_t* kEntryButtonSuffix = u"」";

// Accepts null, so the result of a lookup that may fail can be passed straight in.
engine::Label* LabelOf(engine::SceneObject* o) { return o ? o->GetComponent<engine::Label>() : nullptr; }
}  // namespace

// UpdateLevel starts LevelUp by this name, which must stay the same in both places.
JumblaGameController::JumblaGameController() { RegisterRoutine("LevelUp", &JumblaGameController::LevelUp); }

void JumblaGameController::RemapRefs(const engine::RefMap& m) {
  TimedGame::TimedGameController::RemapRefs(m);
  m.Remap(startCanvas, lettersGrid, letterDefault, timeBonusText, textHintObject, imageHintObject, buttonHint,
          buttonHintText, buttonEntry, letterCurrent);
}

float JumblaGameController::Random01() {
  if (random01Override) return random01Override();
  return rng_.Value01f();
}

int JumblaGameController::RandomIndex(int from, int toExclusive) {
  // An empty or single-element range returns its start without using up a draw.
  if (toExclusive - from <= 1) return from;
  if (random01Override) {
    int r = from + static_cast<int>(random01Override() * static_cast<float>(toExclusive - from));
    // An override may return exactly 1: for the range 0 to 4 that gives 4, one past the end, and
    // the clamp brings it back to 3.
    return std::clamp(r, from, toExclusive - 1);
  }
  return rng_.Range(from, toExclusive);
}

float JumblaGameController::TemplateClipLength(const char* clip) const {
  auto* player = letterDefault ? letterDefault->GetComponent<engine::ClipPlayer>() : nullptr;
  if (!player) return kNoClipWait;
  if (auto length = player->ClipLength(clip)) return *length;
  // A missing clip is logged but still yields a wait, so the deal goes on.
  engine::Log::Error(std::string("[JumblaGameController] The letter template has no clip '") + clip + "'");
  return kNoClipWait;
}

void JumblaGameController::SetTileText(engine::SceneObject& tile, engine::TextView text) const {
  if (auto* label = LabelOf(tile.FindChild("Text"))) label->SetText(text);
}

// --- Creation and start-up -------------------------------------------------------------

void JumblaGameController::OnCreated() {
  rng_.Seed(runtime().NextRandomSeed());
  if (startCanvas) {
    startCanvas->SetActive(true);
    Pause(false);
  }
}

void JumblaGameController::OnStart() {
  RequestInterstitial();
  PrepareScene();
  FindScoreAndTimer();
  // An object found by name replaces a reference set beforehand; if the lookup fails, the earlier
  // reference stays.
  if (engine::SceneObject* grid = FindObject("LettersGrid")) lettersGrid = grid;
  if (engine::SceneObject* letter = FindObject("LettersGrid/Letter")) letterDefault = letter;
  ReadHighScore();
  if (timerIcon)
    if (engine::SceneObject* bonus = FindObject("TimeBonusText")) {
      timeBonusText = bonus;
      bonus->SetActive(false);
    }
  timeLeft = time;
  if (engine::SceneObject* c = FindObject("Cursor")) {
    cursor = &c->rect();
    c->SetActive(false);
  }
  if (engine::SceneObject* hint = FindObject("TextHint")) {
    textHintObject = hint;
    hint->SetActive(false);
  }
  if (engine::SceneObject* image = FindObject("ImageHint")) {
    imageHintObject = image;
    image->SetActive(false);
  }
  if (engine::SceneObject* hintButton = FindObject("ButtonHint")) {
    buttonHint = hintButton->GetComponent<engine::Button>();
    if (engine::SceneObject* text = FindObject("ButtonHint/Text")) {
      buttonHintText = text;
      if (auto* label = LabelOf(text)) label->SetText(kHintButtonText);
    }
    if (buttonHint && (textHintObject || imageHintObject)) buttonHint->onClick.AddListener([this] { ShowHint(); });
  }
  if (engine::SceneObject* entryButton = FindObject("ButtonEntry")) {
    buttonEntry = entryButton->GetComponent<engine::Button>();
    entryButton->SetActive(false);
    if (buttonEntry) buttonEntry->onClick.AddListener([this] { OpenLastSolvedEntry(); });
  }
  FindSoundSource();

  if (!lettersGrid || !letterDefault) {
    engine::Log::Error("[JumblaGameController] The scene has no LettersGrid with its Letter template; nothing to play");
    return;
  }
  // This hides the template as well; UpdateLevel activates each copy it makes of it.
  for (auto& child : lettersGrid->children()) child->SetActive(false);

  // With nothing to deal no routine starts and timeRunning stays false, so the clock waits.
  if (!wordsWithHints || wordsWithHints->empty()) return;
  // Entries of eight and four characters give a lettersCount of 4 and a longestWordLength of 8.
  const ListScan scan = ScanList(*wordsWithHints, lettersCount);
  lettersCount = scan.lettersCount;
  longestWordLength = scan.longestWordLength;
  if (randomizeList) wordsWithHints = ShuffleWords(wordsWithHints);
  StartRoutine(UpdateLevel());
}

Types::WordList JumblaGameController::ShuffleWords(Types::WordList words) {
  if (!words) return words;
  auto& list = *words;
  const int n = static_cast<int>(list.size());
  // Place i receives a random element from i to the end, itself included, so places already filled
  // are not touched again. The swaps change the caller's list, and the same handle is returned.
  for (int i = 0; i < n; ++i) std::swap(list[i], list[RandomIndex(i, n)]);
  return words;
}

// --- Dealing an entry ------------------------------------------------------------------

void JumblaGameController::ShowHintsOf(const Types::WordWithHints& entry) {
  if (textHintObject) {
    if (entry.textHint && !entry.textHint->empty()) {
      if (showHintAtStart)
        textHintObject->SetActive(true);
      else if (buttonHint)
        buttonHint->object().SetActive(true);
      if (auto* label = LabelOf(textHintObject.get())) label->SetText(*entry.textHint);
      PlayClip(textHintObject.get(), "HintIntro");
    } else {
      textHintObject->SetActive(false);
    }
  }
  if (imageHintObject) {
    if (entry.imageHint) {
      if (showHintAtStart)
        imageHintObject->SetActive(true);
      else if (buttonHint)
        buttonHint->object().SetActive(true);
      if (auto* image = imageHintObject->GetComponent<engine::Image>()) image->picture = entry.imageHint;
      PlayClip(imageHintObject.get(), "HintIntro");
    } else {
      imageHintObject->SetActive(false);
    }
  }
}

// Deals the next entry of exactly lettersCount units, or ends the level when there is none.
engine::Routine JumblaGameController::UpdateLevel() {
  if (!lettersGrid || !letterDefault || !wordsWithHints || isGameOver) co_return;
  // Step 0: choose the entry.
  if (imageHintObject) imageHintObject->SetActive(false);
  if (textHintObject) textHintObject->SetActive(false);
  bool found = false;
  // Sentence parts are appended to this below, so it has to start empty.
  currentWord.clear();
  // Points into the list itself, so clearing its word marks the stored entry as used. No wait
  // comes between the search and that last use.
  Types::WordWithHints* chosen = nullptr;
  // The first match in list order wins, so the shuffle at start-up is what varies the order of
  // play. A sentence counts its parts and a word its characters: a two-part sentence and a
  // two-character word belong to the same level.
  for (auto& entry : *wordsWithHints) {
    if (IsSentence(entry.word)) {
      wordsInSentence = SentenceUnitCount(entry.word);
      completeWord = entry.word;
      found = wordsInSentence == lettersCount;
    } else {
      wordsInSentence = 1;
      found = static_cast<int>(entry.word.size()) == lettersCount;
      if (found) completeWord = entry.word;
    }
    if (found) {
      chosen = &entry;
      break;
    }
  }

  if (chosen) {
    // Lay the entry out, one tile per character or per sentence part.
    const engine::Text entryText = chosen->word;
    const int length = static_cast<int>(entryText.size());
    for (int k = 0; k < length; ++k) {
      engine::SceneObject& tile = runtime().Copy(*letterDefault, lettersGrid.get());
      tile.rect().anchoredPosition = letterDefault->rect().anchoredPosition;
      tile.rect().localScale = letterDefault->rect().localScale;
      tile.SetActive(true);
      if (wordsInSentence >= 2) {
        // The inner loop stops on the space and the outer increment steps over it. For "甲乙 丙丁" the
        // first part ends at k = 2, the second starts at 3 and ends at 5, the length.
        engine::Text part;
        while (k < length && entryText[k] != u' ') part += entryText[k++];
        SetTileText(tile, part);
        currentWord += part;
      } else {
        SetTileText(tile, engine::Text(1, entryText[k]));
      }
    }
    auto* layout = lettersGrid->GetComponent<LetterGridLayout>();
    if (wordsInSentence < 2) {
      currentWord = entryText;
    } else if (layout) {
      // Fifty units per character of the average part. Multiplying first keeps the precision: 8
      // characters in 3 parts give 400 / 3 = 133, where dividing first would give 2 * 50 = 100.
      const int width = static_cast<int>(currentWord.size()) * 50 / wordsInSentence;
      layout->cellSize = {static_cast<float>(width), 100};
    }
    // Parts of two or three characters would read smaller than the rest of the screen in
    // their cells: the grid of parts is drawn larger to fill its area.
    if (layout) layout->growToFill = wordsInSentence >= 2;
    ShowHintsOf(*chosen);
    // An emptied word no longer matches the unit count, so the entry is not dealt twice.
    chosen->word.clear();

    // Scramble: each child in turn goes to the front or the back of the grid's order.
    auto liveChildren = [&] {
      std::vector<engine::SceneObject*> live;
      // Tiles still waiting to be destroyed would otherwise take up positions and draws.
      for (auto& child : lettersGrid->children())
        if (!child->IsDestroying()) live.push_back(child.get());
      return live;
    };
    const size_t count = liveChildren().size();
    for (size_t i = 0; i < count; ++i) {
      // The list is built anew on each pass because every move changes the order; index i means
      // the child standing there now.
      engine::SceneObject* child = liveChildren()[i];
      if (Random01() > 0.5f)
        child->MoveFirst();
      else
        child->MoveLast();
    }
    co_await engine::WaitEndOfFrame();
    // The grid may have gone during the wait.
    if (!lettersGrid) co_return;

    // Step 1: a scramble that left the answer in place is broken up.
    if (ReadGrid() == currentWord) {
      for (auto& child : lettersGrid->children())
        if (child->activeSelf() && !child->IsDestroying()) {
          // Only a shown tile counts, since moving the hidden template would not change what is
          // read: "人山人海" becomes "山人海人". The loop must end right after the move, which reorders
          // the children being walked.
          child->MoveLast();
          break;
        }
    }
    // The clock starts before the arrival wait below, so the spawn clip's length comes out of the
    // player's time.
    timeRunning = true;
    entryUnsolved = true;
  }

  // Step 1b: let the tiles arrive.
  co_await engine::WaitSeconds(TemplateClipLength("LetterSpawn"));
  // The wait above also runs when no entry was found, so it delays the level-up or victory too.
  if (!lettersGrid) co_return;

  // Step 2: hand the tiles over.
  engine::SceneObject* firstTile = nullptr;
  for (auto& child : lettersGrid->children()) {
    if (child->IsDestroying()) continue;
    if (auto* button = child->GetComponent<engine::Button>()) button->interactable = true;
    // The name check passes over the template, so the focus lands on the first dealt tile in grid
    // order.
    if (!firstTile && child->name() == "Letter(Clone)") firstTile = child.get();
  }
  if (eventSystem && firstTile)
    if (auto* button = firstTile->GetComponent<engine::Button>()) eventSystem->SetSelected(button);
  if (found || isGameOver) co_return;

  // A wordsCount still at 1 means nothing was solved at this unit count. After three solved
  // four-character entries, the empty search resets the count and levels up to 5 units; the next
  // empty search finds it at 1 and wins.
  if (static_cast<int>(currentWord.size()) >= longestWordLength || wordsCount == 1) {
    // Stopped first, so no time runs off during the delay before the victory.
    timeRunning = false;
    StartRoutine(Victory(kVictoryDelay));
  } else {
    wordsCount = 1;
    StartRoutine("LevelUp", 0.f);
  }
}

// --- Hint, level-up, time-up -----------------------------------------------------------

void JumblaGameController::ShowHint() {
  if (CardHoldsInput()) return;
  // The player needed the answer shown: the entry goes to the review queue.
  if (entryUnsolved) Learner::NoteMistake(runtime(), completeWord, Learner::Game::Scramble, Learner::Mistake::BoughtHint);
  if (auto* label = LabelOf(textHintObject.get())) label->SetText(completeWord);
  // This can take the clock below zero, 10 seconds becoming -5; the time-up then follows on the
  // next frame. The entry stays unsolved, so that time-up records a mistake of its own.
  timeLeft -= kHintCost;
  if (buttonHint) buttonHint->object().SetActive(false);
}

engine::Routine JumblaGameController::LevelUp(float delay) {
  // Uses the level that just ended, so it comes before the increment: at 5 seconds per level,
  // leaving level 3 adds 15.
  timeLeft += timeBonusPerLevel * static_cast<float>(currentLevel);
  co_await engine::WaitSeconds(delay);
  if (isGameOver) co_return;  // the clock ran out during the wait
  ++currentLevel;
  lettersCount += lettersIncrease;
  StartRoutine(UpdateLevel());
}

void JumblaGameController::OnTimeUp() {
  if (auto* label = LabelOf(textHintObject.get())) label->SetText(completeWord);
  if (entryUnsolved)
    Learner::NoteMistake(runtime(), completeWord, Learner::Game::Scramble, Learner::Mistake::ClockRanOut);
  // Cleared so that the same entry is not counted again.
  entryUnsolved = false;
}

void JumblaGameController::ShowEntryButton() {
  if (!buttonEntry) return;
  engine::SceneObject& button = buttonEntry->object();
  // The glossary is asked for the entry as written, spaces included; only the label drops them.
  if (!Learner::HasEntry(runtime(), completeWord)) {
    // Cleared so that OpenLastSolvedEntry has no earlier entry left to open.
    lastSolvedEntry.clear();
    button.SetActive(false);
    return;
  }
  // Kept apart from completeWord, which the next deal overwrites while the button still offers
  // this entry.
  lastSolvedEntry = completeWord;
  if (auto* label = LabelOf(button.FindChild("Text")))
    label->SetText(kEntryButtonPrefix + TimedGame::WithoutSpaces(completeWord) + kEntryButtonSuffix);
  button.SetActive(true);
}

void JumblaGameController::OpenLastSolvedEntry() {
  if (!lastSolvedEntry.empty()) OpenEntryCard(lastSolvedEntry);
}

void JumblaGameController::Unpause() {
  TimedGame::TimedGameController::Unpause();
  // The start panel waits for the first resume; whatever resumes the game closes it.
  if (startCanvas) startCanvas->SetActive(false);
}

}  // namespace Jumbla
