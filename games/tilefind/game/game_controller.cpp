// The level controller of the word-grid game.
#include "games/tilefind/game/game_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_pass.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tavolin/ui/object_pool.h"
#include "games/tavolin/ui/ui_animation.h"
#include "games/learner/learner.h"
#include "games/tilefind/game/board_creator.h"
#include "games/tilefind/game/selectable_words.h"
#include "games/tilefind/grid/grid_handler.h"
#include "games/tilefind/progress/game_manager.h"
#include "games/tilefind/screens/extra_words_button.h"
#include "games/tilefind/screens/level_complete_handler.h"
#include "games/tilefind/wordlist/selected_word_handler.h"
#include "games/tilefind/wordlist/word_list_handler.h"

namespace Tavolin::Tilefind {
using engine::Log;
using engine::SceneObject;
using engine::Vec2;

namespace {

// A board that cannot be made is asked for again this many times, each with a new seed.
constexpr int32_t kBoardRetries = 2;

// The pivot of `object` as a point of `space`'s rectangle, and the scale it has there.
Vec2 PlaceIn(const SceneObject& object, const SceneObject& space) {
  // Local (0, 0) is the pivot. Going through world coordinates lets the two objects sit under
  // different parents.
  return space.rect().WorldToLocalPoint(object.rect().LocalToWorldPoint({0, 0}));
}
// Compares horizontal scales only, so it suits objects scaled alike in both directions. An object
// at 0.6 in a space at 1.2 gives 0.5; a space without a positive scale gives 1 and avoids the
// division.
float ScaleIn(const SceneObject& object, const SceneObject& space) {
  const float spaceScale = space.rect().LocalToWorld().ScaleX();
  return spaceScale > 0 ? object.rect().LocalToWorld().ScaleX() / spaceScale : 1;
}
// A flying label keeps the source label's size, centred on its own pivot (the source may be
// stretched over its tile).
void ShapeLike(engine::UiRect& rect, const engine::UiRect& source) {
  const Vec2 size = source.size();
  // With both anchors on one point, sizeDelta is the whole size and no longer depends on the
  // parent's size.
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
  rect.sizeDelta = size;
}

// The anchored position that puts the pivot of `object` (a child of `space`) at `point`.
Vec2 AnchoredFor(engine::UiRect& rect, Vec2 point) {
  // With the anchored position at zero, localPosition is the point that anchored positions are
  // counted from. If that is (100, 50), the target (130, 20) needs (30, -30). The result depends
  // on the anchors and pivot, so these must be final before the call. The old position is put
  // back.
  const Vec2 saved = rect.anchoredPosition;
  rect.anchoredPosition = {0, 0};
  const Vec2 origin = rect.localPosition();
  rect.anchoredPosition = saved;
  return {point.x - origin.x, point.y - origin.y};
}

}  // namespace

std::string SelectableWord::ToString() const {
  return engine::ToUtf8(word) + " row:" + std::to_string(startRow) + " col" + std::to_string(startCol) +
         " isVert:" + (isVertical ? "True" : "False") + " isRev:" + (isReversed ? "True" : "False");
}

// Takes over the scene references and timings, but no play state. The level, the board request,
// the label pool and the `initialized` mark keep their declared defaults, so a copy has to go
// through Initialize and SetupGame itself.
GameController::GameController(const GameController& o)
    : ComponentOf(o),
      boardContainer(o.boardContainer),
      wordListHandler(o.wordListHandler),
      selectedWordHandler(o.selectedWordHandler),
      gridHandler(o.gridHandler),
      levelCompleteHandler(o.levelCompleteHandler),
      levelNumberText(o.levelNumberText),
      levelHintText(o.levelHintText),
      extraWordsMarker(o.extraWordsMarker),
      extraWordsButton(o.extraWordsButton),
      letterAnimDuration(o.letterAnimDuration),
      delayBetweenLetters(o.delayBetweenLetters),
      fadeDuration(o.fadeDuration) {}

void GameController::RemapRefs(const engine::RefMap& map) {
  map.Remap(boardContainer, wordListHandler, selectedWordHandler, gridHandler, levelCompleteHandler, levelNumberText,
            levelHintText, extraWordsMarker, extraWordsButton, animationContainer);
}

// A scene without a sound manager stays silent, so callers need no check of their own.
void GameController::PlaySound(const std::string& id) {
  if (SoundManager::Exists(runtime())) SoundManager::Instance(runtime())->Play(id);
}

// Runs once; a second pass would add the grid listeners and the animation container again. A part
// that is not set is logged and skipped, which is why the other methods test each reference before
// using it.
void GameController::Initialize() {
  if (initialized) return;
  initialized = true;
  // One value from the runtime starts the controller's own generator, from which the seeds of the
  // later board requests are drawn.
  boardSeeds.Seed(runtime().NextRandomSeed());
  selectableWords.clear();
  if (wordListHandler) wordListHandler->Initialize();
  else Log::Error("[GridController] Initialize: no word list is set");
  if (selectedWordHandler) selectedWordHandler->Initialize();
  else Log::Error("[GridController] Initialize: no traced-letters display is set");
  if (WordListHandler* list = wordListHandler.get()) {
    // The callback holds a Ref instead of `this`, so a tap that comes after the controller is gone
    // finds null and does nothing. The grid listeners below work the same way.
    engine::Ref<GameController> self(this);
    list->OnWordTapped = [self](const engine::Text& word) {
      if (GameController* c = self.get()) c->OnWordListWordTapped(word);
    };
  }
  if (gridHandler) {
    gridHandler->Initialize();
    engine::Ref<GameController> self(this);
    gridHandler->OnSelectedWordChanged.AddListener([self](const engine::Text& letters) {
      if (GameController* c = self.get()) c->OnGridHandlerSelectedWordChanged(letters);
    });
    gridHandler->OnWordSelected.AddListener([self](const engine::Text& word, const Cells& cells) {
      if (GameController* c = self.get()) c->OnGridHandlerWordSelected(word, cells);
    });
  } else {
    Log::Error("[GridController] Initialize: no grid is set");
  }
  if (SceneObject* board = boardContainer.get()) {
    // Flying letters live in this child, stretched over the board, so their start and end points
    // share one coordinate space. It is left out of the layout so that it does not take a place
    // among the board's children.
    SceneObject& container = board->AddChild("animation_container");
    container.rect().Stretch();
    container.AddComponent<engine::LayoutElement>().ignoreLayout = true;
    animationContainer = &container;
  } else {
    Log::Error("[GridController] Initialize: no board container is set");
  }
}

// Switches to another level. The new data and record are stored first, since the helpers called
// further down read them from the members. A saved board that still fits is used at once;
// otherwise one is requested and arrives later through OnBoardArrived. If either argument is null,
// the level in play is left as it was.
void GameController::SetupGame(std::shared_ptr<LevelData> levelData, std::shared_ptr<LevelSaveData> levelSaveData) {
  if (!levelData || !levelSaveData) {
    Log::Error("[GridController] SetupGame: no level to play");
    return;
  }
  activeLevelData = std::move(levelData);
  activeLevelSaveData = std::move(levelSaveData);
  activeLevelComplete = false;
  // While this is false, traced words, hints and shuffles are ignored, which covers the time until
  // a board is in place.
  boardReady = false;
  pendingRequest = BoardRequest::None;
  ++boardRequestSerial;  // a request of the previous level no longer fits

  if (levelNumberText) levelNumberText->SetText(u"關卡 " + engine::ToUtf16(std::to_string(activeLevelData->LevelNumber())));
  if (levelHintText) levelHintText->SetText(u"提示: " + activeLevelData->Hint());

  if (gridHandler) gridHandler->Clear();
  if (levelCompleteHandler) {
    levelCompleteHandler->Hide();
    levelCompleteHandler->PrepareFor(activeLevelData->LevelNumber(), activeLevelData->Words());
  }
  if (wordListHandler) wordListHandler->Setup(*activeLevelData, *activeLevelSaveData);
  UpdateWordListEntries();
  if (SceneObject* board = boardContainer.get()) engine::LayoutPass::Rebuild(*board);

  if (activeLevelSaveData->boardData) {
    std::string why;
    // The board is checked against the words still to be found, because a saved game may already
    // have some of its words taken off.
    if (BoardFitsWords(*activeLevelSaveData->boardData, RemainingWords(), &why)) {
      boardReady = true;
      UpdateSelectableWords();
      if (gridHandler) gridHandler->Setup(activeLevelSaveData);
      return;
    }
    Log::Warning("[GridController] The saved board of level " + std::to_string(activeLevelData->LevelNumber()) +
                 " is discarded because " + why + "; making a new one");
    activeLevelSaveData->boardData.reset();
  }
  // The list still describes the previous level. Clearing it here and in the grid keeps those
  // words from being used while the new board is being made.
  selectableWords.clear();
  if (gridHandler) gridHandler->SetSelectableWords(selectableWords);
  RequestBoard(BoardRequest::FirstBoard, kBoardRetries);
}

// Gives the level words not yet found, in level order, or an empty list when no level is set.
std::vector<engine::Text> GameController::RemainingWords() const {
  std::vector<engine::Text> words;
  if (!activeLevelData || !activeLevelSaveData) return words;
  for (const engine::Text& w : activeLevelData->Words())
    if (!activeLevelSaveData->foundLevelWords.count(w)) words.push_back(w);
  return words;
}

int32_t GameController::NextBoardSeed() {
  // Fresh boards for a player; the same boards on every run when the runtime was given a seed.
  return static_cast<int32_t>(boardSeeds.NextU32());
}

// Works out the words and size for the kind of board wanted, notes the request in the members and
// starts the creation in the background. A newer request makes an older one void, so only the
// latest result is taken.
void GameController::RequestBoard(BoardRequest kind, int32_t retriesLeft) {
  if (!activeLevelData || !activeLevelSaveData) return;
  std::vector<engine::Text> words;
  int32_t rows = 0, cols = 0;
  if (kind == BoardRequest::FirstBoard) {
    words = activeLevelData->Words();
    if (words.empty()) {
      Log::Error("[GridController] Level " + std::to_string(activeLevelData->LevelNumber()) +
                 " has no words; no board can be made for it");
      return;
    }
    cols = activeLevelData->MaxWordLength();
    // The longest word sets the width, so it fits along a row. Five words of at most four letters
    // give 4 columns and max(5, 6) = 6 rows; twelve such words give 12 rows.
    rows = std::max(static_cast<int32_t>(words.size()), cols + 2);
  } else {
    if (!activeLevelSaveData->boardData) return;
    words = RemainingWords();
    // A shuffle asks for the size of the board in play, but the creator may enlarge it if the
    // words do not fit.
    rows = activeLevelSaveData->boardData->rows;
    cols = activeLevelSaveData->boardData->cols;
  }
  pendingRequest = kind;
  // This class only adds to the found words, so a different count on arrival is enough to show
  // that the requested word list is out of date.
  foundWhenRequested = activeLevelSaveData->foundLevelWords.size();
  // The callback carries this number. OnBoardArrived compares it with the latest one to recognise
  // a result that has been overtaken.
  const uint64_t serial = ++boardRequestSerial;
  engine::Ref<GameController> self(this);
  BoardCreator::CreateBoardAsync(runtime(), words, rows, cols, NextBoardSeed(),
                                 [self, serial, retriesLeft](std::optional<BoardData> board) {
                                   if (GameController* c = self.get()) c->OnBoardArrived(serial, retriesLeft, std::move(board));
                                 });
}

void GameController::OnBoardArrived(uint64_t serial, int32_t retriesLeft, std::optional<BoardData> board) {
  // A later request (a new level, another shuffle) has taken this one's place.
  if (serial != boardRequestSerial || pendingRequest == BoardRequest::None || !activeLevelSaveData) return;
  // The request is closed before the branches below, because some of them call RequestBoard, which
  // sets pendingRequest again. Clearing it afterwards would wipe out the new request.
  const BoardRequest kind = pendingRequest;
  pendingRequest = BoardRequest::None;
  if (kind == BoardRequest::Shuffle) {
    if (activeLevelComplete) return;
    if (activeLevelSaveData->foundLevelWords.size() != foundWhenRequested) {
      // The new board still holds the letters of a word found meanwhile: ask again.
      Log::Info("[GridController] A word was found while the shuffled board was being made; making it again");
      // This is a fresh request for a shorter word list, not a failed attempt, so it gets the full
      // number of retries.
      RequestBoard(BoardRequest::Shuffle, kBoardRetries);
      return;
    }
  }
  if (!board) {
    // With two retries the calls arrive with 2, 1 and 0 left, which makes three tries in all
    // before the error. RequestBoard draws another seed each time.
    if (retriesLeft > 0) {
      Log::Warning("[GridController] No board could be made for level " +
                   std::to_string(activeLevelData->LevelNumber()) + "; trying again with a new seed");
      RequestBoard(kind, retriesLeft - 1);
    } else {
      // After a failed shuffle the old board is still in the record and play goes on. After a
      // failed first board boardReady stays false, so tracing and hints have no effect.
      Log::Error("[GridController] No board could be made for level " +
                 std::to_string(activeLevelData->LevelNumber()) +
                 (kind == BoardRequest::Shuffle ? "; keeping the board in play" : "; the level cannot be played"));
    }
    return;
  }
  if (kind == BoardRequest::FirstBoard) OnBoardCreated(std::move(*board));
  else OnNewBoardCreated(std::move(*board));
}

// The board goes into the record first, since UpdateSelectableWords reads it from there and the
// grid is set up from the same record.
void GameController::OnBoardCreated(BoardData board) {
  activeLevelSaveData->boardData = std::move(board);
  boardReady = true;
  UpdateSelectableWords();
  if (gridHandler) gridHandler->Setup(activeLevelSaveData);
}

// Takes in a shuffled board. The grid is already running, so it is notified instead of being set
// up anew, and it gets the new selectable words before that.
void GameController::OnNewBoardCreated(BoardData board) {
  activeLevelSaveData->boardData = std::move(board);
  UpdateSelectableWords();
  // The grid moves its tiles once the moves under way end (a board of another size is set up).
  if (gridHandler) gridHandler->NotifyNewBoardData();
}

void GameController::OnGridHandlerSelectedWordChanged(const engine::Text& letters) {
  if (selectedWordHandler) selectedWordHandler->SetSelectedLetters(letters);
}

// Sorts a traced word into level word, extra word or invalid, in that order, so a word in both
// lists counts for the level. Without a game manager there is no extra-word list, and whatever is
// not in the level is invalid.
void GameController::OnGridHandlerWordSelected(const engine::Text& word, const Cells& cells) {
  if (!activeLevelData || !activeLevelSaveData || !boardReady) return;
  if (activeLevelData->IsWordInLevel(word)) {
    HandleWordInLevelSelected(word, cells);
    return;
  }
  GameManager* manager = GameManager::Exists(runtime()) ? GameManager::Instance(runtime()) : nullptr;
  if (manager && manager->ExtraWords().count(word)) {
    HandleExtraWordSelected(word, cells);
    return;
  }
  if (selectedWordHandler) selectedWordHandler->ShakeAndFadeOut();
  if (gridHandler) gridHandler->NotifyWordNotValid(cells);
  PlaySound("word_invalid");
}

// Handles a traced level word. A repeat gets feedback and changes nothing. A new find is recorded,
// shown in the list and taken to the grid, after which the level ends, goes on, or has its board
// shuffled because no remaining word can be traced.
void GameController::HandleWordInLevelSelected(const engine::Text& word, const Cells& cells) {
  if (selectedWordHandler) selectedWordHandler->FadeOut();
  LevelSaveData& record = *activeLevelSaveData;
  if (record.foundLevelWords.count(word) || record.foundExtraWords.count(word)) {
    if (gridHandler) gridHandler->NotifyWordAlreadyFound(cells);
    PlaySound("word_already_found");
    return;
  }
  // Recorded before the calls below, because UpdateWordListEntries and the completeness check both
  // read the found set.
  record.foundLevelWords.insert(word);
  NoteLevelWordFound(word);
  // The flying letters are copied from the tiles in these cells, so this has to come before the
  // grid is told that the word was found.
  AnimateLettersToWordList(word, cells);
  if (wordListHandler) wordListHandler->NotifyWordFound(word);
  UpdateWordListEntries();
  if (gridHandler) gridHandler->NotifyWordFound(cells);
  PlaySound("word_correct");

  bool complete = true;
  // Looks up each level word instead of comparing counts, so an entry in the record that does not
  // belong to this level cannot complete it.
  for (const engine::Text& w : activeLevelData->Words())
    if (!record.foundLevelWords.count(w)) complete = false;
  if (complete) {
    activeLevelComplete = true;
    pendingRequest = BoardRequest::None;  // a shuffle under way has nothing left to show
    const int32_t level = activeLevelData->LevelNumber();
    if (GameManager::Exists(runtime())) GameManager::Instance(runtime())->LevelCompleted(level);
    if (levelCompleteHandler) {
      levelCompleteHandler->ShowLevelComplete(level);
      levelCompleteHandler->ShowWords(activeLevelData->Words());
    }
    return;
  }
  // This follows the grid's handling of the find, so the search works on the record's board as it
  // stands now. Words that no longer lie straight drop out of the list; an empty list with words
  // still to find leads to a shuffle.
  UpdateSelectableWords();
  if (!selectableWords.empty()) {
    if (gridHandler) gridHandler->UpdateTileHints(true);
  } else {
    ShuffleBoard();
  }
}

// An extra word earns its own feedback but leaves the level alone: no tiles are removed, no
// completeness check runs and no shuffle follows. The find itself is passed to the game manager,
// and this method does not write to the record.
void GameController::HandleExtraWordSelected(const engine::Text& word, const Cells& cells) {
  if (selectedWordHandler) selectedWordHandler->FadeOut();
  LevelSaveData& record = *activeLevelSaveData;
  if (record.foundLevelWords.count(word) || record.foundExtraWords.count(word)) {
    if (gridHandler) gridHandler->NotifyWordAlreadyFound(cells);
    if (extraWordsButton) extraWordsButton->Pulse();
    PlaySound("word_already_found");
    return;
  }
  if (GameManager::Exists(runtime())) GameManager::Instance(runtime())->ExtraWordFound(word);
  // The dictionary of extra words is far larger than the glossary: only the words it knows count.
  if (Learner::HasEntry(runtime(), word)) Learner::NoteMet(runtime(), word, Learner::Game::WordGrid);
  AnimateLettersToExtraWords(word, cells);
  PlaySound("word_extra");
}

// Lends a label from the pool, or null without an animation container. The pool is made on first
// use from the label given then; later calls ignore how `like` looks. Callers therefore set the
// text, shape, position, scale and alpha again for each flight.
engine::Label* GameController::FlyingLabel(engine::Label& like) {
  if (!tileLetterTextPool) {
    SceneObject& templ = runtime().Copy(like.object(), &object());
    templ.SetName("letter_tile_text_template");
    // The template serves only to be copied, so it is switched off and does not show on screen.
    templ.SetActive(false);
    SceneObject& container = ObjectPool::CreatePoolContainer(object(), "letter_tile_text_pool_container");
    tileLetterTextPool = std::make_shared<ObjectPool>(templ, 10, container, PoolBehaviour::Deactivate);
  }
  SceneObject* o = animationContainer ? tileLetterTextPool->GetObject(*animationContainer) : nullptr;
  return o ? o->GetComponent<engine::Label>() : nullptr;
}

// Sends a copy of each tile's letter to the place with the same index in the word list. The traced
// cells, the word and the list tiles must agree in length. If not, an error is logged and no
// letter flies, while the caller carries on with the find.
void GameController::AnimateLettersToWordList(const engine::Text& word, const Cells& cells) {
  if (!gridHandler || !wordListHandler || !animationContainer) return;
  std::vector<GridLetterTile*> from = gridHandler->GetLetterTiles(cells);
  std::vector<LetterTile*> to = wordListHandler->GetLetterTiles(word);
  if (word.empty() || from.size() != word.size() || to.size() != word.size() ||
      std::any_of(from.begin(), from.end(), [](auto* t) { return !t || !t->LetterText(); }) ||
      std::any_of(to.begin(), to.end(), [](auto* t) { return !t; })) {
    Log::Error("[GridController] AnimateLettersToWordList: The word length does not match!!");
    return;
  }
  SceneObject& space = *animationContainer;
  for (size_t i = 0; i < word.size(); ++i) {
    engine::Label& source = *from[i]->LetterText();
    engine::Label* label = FlyingLabel(source);
    if (!label) return;
    SceneObject& flying = label->object();
    label->SetText(source.text);
    engine::UiRect& rect = flying.rect();
    // The shape comes before the position, because AnchoredFor measures from the anchors and pivot
    // set here.
    ShapeLike(rect, source.object().rect());
    rect.anchoredPosition = AnchoredFor(rect, PlaceIn(source.object(), space));
    const float startScale = ScaleIn(source.object(), space);
    rect.localScale = {startScale, startScale, 1};

    SceneObject& target = to[i]->object();
    const Vec2 targetPosition = AnchoredFor(rect, PlaceIn(target, space));
    float targetScale = ScaleIn(target, space);
    const engine::Label* targetLabel = to[i]->LetterText();
    // The label keeps its font size and is scaled to look like the letter in the list. A list font
    // of 30 against a label font of 60 halves the target scale. The size check avoids a division
    // by zero.
    if (targetLabel && label->fontSize > 0) targetScale *= targetLabel->fontSize / label->fontSize;

    // A pooled label may still carry animations from an earlier flight, which would pull against
    // the new ones.
    UIAnimation::DestroyAllAnimations(flying);
    // A flight to the extra words ends faded out, so a label used again would be invisible without
    // this.
    if (auto* fader = flying.GetComponent<engine::GroupFader>()) fader->alpha = 1;
    // Letters leave one after another: with 0.1 seconds between them, the third starts after 0.2.
    const float delay = delayBetweenLetters * static_cast<float>(i);
    auto start = [&](UIAnimation& a) -> UIAnimation& {
      a.style = UIAnimation::Style::EaseOut;
      a.startDelay = delay;
      a.startOnFirstFrame = true;
      a.OnAnimationFinished.RemoveAllListeners();
      return a;
    };
    start(UIAnimation::PositionX(flying, targetPosition.x, letterAnimDuration)).Play();
    start(UIAnimation::PositionY(flying, targetPosition.y, letterAnimDuration)).Play();
    start(UIAnimation::ScaleX(flying, targetScale, letterAnimDuration)).Play();
    // The four animations share one delay and one duration, so they end together. Just this one
    // returns the label; a listener on each would hand it back four times.
    UIAnimation& last = start(UIAnimation::ScaleY(flying, targetScale, letterAnimDuration));
    // The listener must not keep the pool alive by itself. If the pool is gone when the flight
    // ends, the label is simply not returned.
    std::weak_ptr<ObjectPool> pool = tileLetterTextPool;
    last.OnAnimationFinished.AddListener([pool](SceneObject& o) {
      if (auto p = pool.lock()) p->ReturnObjectToPool(o);
    });
    last.Play();
  }
}

// Like the flight to the word list, but the letters share one target, the marker, and fade out on
// the way. The scale follows the marker's own, without a correction for font size.
void GameController::AnimateLettersToExtraWords(const engine::Text& word, const Cells& cells) {
  if (!gridHandler || !animationContainer) return;
  std::vector<GridLetterTile*> from = gridHandler->GetLetterTiles(cells);
  if (word.empty() || from.size() != word.size() ||
      std::any_of(from.begin(), from.end(), [](auto* t) { return !t || !t->LetterText(); })) {
    Log::Error("[GridController] AnimateLettersToExtraWords: The word length does not match!!");
    return;
  }
  if (!extraWordsMarker) {
    Log::Error("[GridController] AnimateLettersToExtraWords: no extra-words marker is set");
    return;
  }
  SceneObject& space = *animationContainer;
  const float fade = letterAnimDuration / 3;
  for (size_t i = 0; i < word.size(); ++i) {
    engine::Label& source = *from[i]->LetterText();
    engine::Label* label = FlyingLabel(source);
    if (!label) return;
    SceneObject& flying = label->object();
    label->SetText(source.text);
    engine::UiRect& rect = flying.rect();
    ShapeLike(rect, source.object().rect());
    rect.anchoredPosition = AnchoredFor(rect, PlaceIn(source.object(), space));
    const float startScale = ScaleIn(source.object(), space);
    rect.localScale = {startScale, startScale, 1};
    const Vec2 targetPosition = AnchoredFor(rect, PlaceIn(*extraWordsMarker, space));
    const float targetScale = ScaleIn(*extraWordsMarker, space);

    UIAnimation::DestroyAllAnimations(flying);
    if (auto* fader = flying.GetComponent<engine::GroupFader>()) fader->alpha = 1;
    const float delay = delayBetweenLetters * static_cast<float>(i);
    auto start = [&](UIAnimation& a, float startDelay) -> UIAnimation& {
      a.style = UIAnimation::Style::EaseOut;
      a.startDelay = startDelay;
      a.startOnFirstFrame = true;
      a.OnAnimationFinished.RemoveAllListeners();
      return a;
    };
    start(UIAnimation::PositionX(flying, targetPosition.x, letterAnimDuration), delay).Play();
    start(UIAnimation::PositionY(flying, targetPosition.y, letterAnimDuration), delay).Play();
    start(UIAnimation::ScaleX(flying, targetScale, letterAnimDuration), delay).Play();
    start(UIAnimation::ScaleY(flying, targetScale, letterAnimDuration), delay).Play();
    // The fade fills the last third of the flight and ends with it. With a duration of 0.6 it
    // lasts 0.2 and starts 0.4 after the letter's own delay. Being over at the same moment as the
    // movement, it can also return the label.
    UIAnimation& out = start(UIAnimation::Alpha(flying, 1, 0, fade), delay + letterAnimDuration - fade);
    std::weak_ptr<ObjectPool> pool = tileLetterTextPool;
    out.OnAnimationFinished.AddListener([pool](SceneObject& o) {
      if (auto p = pool.lock()) p->ReturnObjectToPool(o);
    });
    out.Play();
  }
}

void GameController::NoteLevelWordFound(const engine::Text& word) {
  const LevelSaveData& record = *activeLevelSaveData;
  // A word is noted once, as it is found: a letter or tile hint given on it before is a mistake.
  if (record.letterHints.count(word) || record.tileHints.count(word))
    Learner::NoteMistake(runtime(), word, Learner::Game::WordGrid, Learner::Mistake::NeededHint);
  else
    Learner::NoteMet(runtime(), word, Learner::Game::WordGrid);
}

// A list entry can be tapped once its word is found and the glossary has an entry for it. This
// runs at level setup too, so words found in an earlier session are tappable from the start.
void GameController::UpdateWordListEntries() {
  WordListHandler* list = wordListHandler.get();
  if (!list || !activeLevelData || !activeLevelSaveData) return;
  for (const engine::Text& w : activeLevelData->Words())
    list->SetWordTappable(w, activeLevelSaveData->foundLevelWords.count(w) && Learner::HasEntry(runtime(), w));
}

void GameController::OnWordListWordTapped(const engine::Text& word) {
  // Only a found word opens: the card would give away a word still to find.
  if (!activeLevelSaveData || !activeLevelSaveData->foundLevelWords.count(word)) return;
  // The click is heard only when a card was really shown.
  if (Learner::ShowEntryCard(runtime(), word)) PlaySound("btn-click");
}

// Rebuilds the list that hints and the grid work from, using the board, the level words and the
// found words. It has to run after a change to any of these. Without a board the list is empty,
// and the grid is given that empty list as well.
void GameController::UpdateSelectableWords() {
  selectableWords.clear();
  if (activeLevelData && activeLevelSaveData && activeLevelSaveData->boardData)
    selectableWords =
        FindSelectableWords(*activeLevelSaveData->boardData, activeLevelData->Words(), activeLevelSaveData->foundLevelWords);
  if (gridHandler) gridHandler->SetSelectableWords(selectableWords);
  std::string line = "Selectable words:";
  for (const SelectableWord& w : selectableWords) line += "\n" + w.ToString();
  Log::Info(line);
}

bool GameController::SelectHint(std::map<engine::Text, int32_t>& hints, SelectableWord& chosen, int32_t& letterIndex) {
  // The namespace is spelled out because this member hides the free function of the same name.
  return Tilefind::SelectHint(selectableWords, hints, chosen, letterIndex);
}

// True means that a board was requested, not that it is there. The present board stays in play
// meanwhile, and a word found during that time makes OnBoardArrived ask again.
bool GameController::ShuffleBoard() {
  if (activeLevelComplete || !boardReady || !activeLevelSaveData || !activeLevelSaveData->boardData) return false;
  RequestBoard(BoardRequest::Shuffle, kBoardRetries);
  return true;
}

// Picks a word from the selectable ones and shows one of its letters in the word list. False means
// no hint was given, either because play is not under way or because none could be chosen.
// NoteLevelWordFound later reads the same hint map to tell whether the word needed help.
bool GameController::ShowLetterHint() {
  if (activeLevelComplete || !boardReady || !activeLevelSaveData) return false;
  SelectableWord chosen;
  int32_t index = 0;
  if (!SelectHint(activeLevelSaveData->letterHints, chosen, index)) return false;
  if (wordListHandler) wordListHandler->ShowLetterAsHint(chosen.word, index);
  return true;
}

// Uses a hint map of its own, so tile hints and letter hints are counted separately. The hint
// appears on the grid instead of in the list.
bool GameController::ShowTileHint() {
  if (activeLevelComplete || !boardReady || !activeLevelSaveData) return false;
  SelectableWord chosen;
  int32_t index = 0;
  if (!SelectHint(activeLevelSaveData->tileHints, chosen, index)) return false;
  if (gridHandler) gridHandler->ShowHint(chosen, index, true);
  return true;
}

void GameController::NextLevel() {
  if (nextLevelRoutine.running()) return;  // the overlay's button pressed again during the fade
  bool shown = false;
  if (GameManager::Exists(runtime())) shown = GameManager::Instance(runtime())->TryShowInterstitialAd(nullptr);
  // The button's click is left out when an advertisement was shown.
  if (!shown) PlaySound("btn-click");
  nextLevelRoutine = StartRoutine(NextLevelAnimations());
}

engine::Routine GameController::NextLevelAnimations() {
  SceneObject* board = boardContainer.get();
  if (board) {
    UIAnimation& out = UIAnimation::Alpha(*board, 0, fadeDuration);
    out.style = UIAnimation::Style::EaseOut;
    out.Play();
  }
  // The wait is as long as the fade, so the levels are exchanged while the board is invisible.
  co_await engine::WaitSeconds(fadeDuration);
  // Held to compare with the level after StartNextLevel: the same pointer means that no new level
  // was set up. Keeping the old data alive also rules out that a new level lands at its address
  // and looks unchanged.
  const std::shared_ptr<LevelData> finished = activeLevelData;
  if (GameManager::Exists(runtime())) GameManager::Instance(runtime())->StartNextLevel();
  // After the last level nothing starts: the overlay goes, so the top bar can be reached again.
  if (activeLevelData == finished && levelCompleteHandler) levelCompleteHandler->Hide();
  // The container is looked up again, because it may have gone during the wait.
  if ((board = boardContainer.get())) {
    UIAnimation& in = UIAnimation::Alpha(*board, 1, fadeDuration);
    in.style = UIAnimation::Style::EaseIn;
    in.Play();
  }
}

}  // namespace Tavolin::Tilefind
