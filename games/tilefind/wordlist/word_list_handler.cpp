/*
 * Lays out a level's words as rows of letter slots and reveals letters in them when words are
 * found or hinted. Setup takes rows, spacers, placements and slots from four pools, wraps words by
 * measured width, and records each word's cells in a map. The later calls look a word up in that
 * map and act on its slots, so they do nothing for a word that is not in the current list. Clear
 * returns the pooled objects and empties the map together, which keeps the map from pointing at
 * slots that are no longer in use.
 */
#include "games/tilefind/wordlist/word_list_handler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/layout.h"
#include "games/tilefind/data/level_data.h"
#include "games/tilefind/data/level_save_data.h"

namespace Tavolin::Tilefind {
using engine::SceneObject;

void WordListHandler::Initialize() {
  if (letterTilePool_) return;  // once
  SceneObject& self = object();
  if (WordLetterTile* slot = letterTileTemplate.get()) {
    letterTilePool_ = std::make_unique<ObjectPool>(
        slot->object(), 1, ObjectPool::CreatePoolContainer(self, "letter_tile_pool"), PoolBehaviour::Deactivate);
  } else {
    engine::Log::Error("[WordListHandler] " + self.name() + " has no letterTileTemplate: the word list stays empty");
  }
  wordLetterCells_.clear();

  // Rows one under the other, each as wide as the list, each as high as its slots.
  auto* rows = self.GetComponent<engine::VerticalLayout>();
  if (!rows) rows = &self.AddComponent<engine::VerticalLayout>();
  rows->spacing = spaceBetweenRows;
  rows->controlChildWidth = true;
  rows->childForceExpandWidth = true;
  rows->controlChildHeight = true;
  // Rows keep the height of their slots instead of sharing out the list's spare height.
  rows->childForceExpandHeight = false;

  // The templates are built in code and kept inactive; they serve only as the source for their
  // pools and do not show up as rows of the list.
  SceneObject& placement = self.AddChild("tile_placement_template");
  placement.SetActive(false);
  tilePlacementPool_ = std::make_unique<ObjectPool>(
      placement, 1, ObjectPool::CreatePoolContainer(self, "tile_placement_pool"), PoolBehaviour::Deactivate);

  SceneObject& row = self.AddChild("tile_row_template");
  row.SetActive(false);
  auto& letters = row.AddComponent<engine::HorizontalLayout>();
  letters.childAlignment = engine::TextAnchor::MiddleCenter;
  letters.spacing = spaceBetweenLetters;
  // Setup sizes the placements itself, so the row must only position its children and never resize
  // or stretch them.
  letters.controlChildWidth = letters.controlChildHeight = false;
  letters.childForceExpandWidth = letters.childForceExpandHeight = false;
  tileRowPool_ = std::make_unique<ObjectPool>(row, 1, ObjectPool::CreatePoolContainer(self, "tile_row_pool"),
                                              PoolBehaviour::Deactivate);

  SceneObject& spacer = self.AddChild("word_space_tempalte");
  spacer.SetActive(false);
  // The spacer has width only, so it parts two words without adding to the row's height.
  spacer.rect().SetSize({spaceBetweenWords, 0});
  tileSpacerPool_ = std::make_unique<ObjectPool>(
      spacer, 1, ObjectPool::CreatePoolContainer(self, "tile_spacer_pool"), PoolBehaviour::Deactivate);
}

// Picks the tile size configured for this many words, or for the nearest configured count. Counts
// below the smallest entry use the smallest entry, counts above the largest use the largest, and
// an empty table gives 50.
float WordListHandler::GetTileSize(int numWords) const {
  if (tileSizes.empty()) return 50;
  // Sorting a copy lets the settings come in any order and leaves the member untouched. The sort
  // is stable, so of two entries with the same count the one listed first wins an exact match.
  std::vector<TileSizeInfo> sorted = tileSizes;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TileSizeInfo& a, const TileSizeInfo& b) { return a.numWordsInLevel < b.numWordsInLevel; });
  for (size_t i = 0; i < sorted.size(); ++i) {
    const TileSizeInfo& entry = sorted[i];
    if (entry.numWordsInLevel == numWords) return static_cast<float>(entry.tileSizeToUse);
    if (entry.numWordsInLevel > numWords) {
      if (i == 0) return static_cast<float>(entry.tileSizeToUse);
      const TileSizeInfo& previous = sorted[i - 1];
      // Nearest count; a tie goes to the larger one.
      const int64_t d1 = static_cast<int64_t>(numWords) - previous.numWordsInLevel;
      // With entries for 5 and 10 words, 7 words give d1 = 2 and d2 = 3, so the entry for 5 is
      // used. With 5 and 9 both distances are 2, and the entry for 9 is used. The 64-bit values
      // keep the subtraction from overflowing.
      const int64_t d2 = static_cast<int64_t>(entry.numWordsInLevel) - numWords;
      return static_cast<float>(d1 < d2 ? previous.tileSizeToUse : entry.tileSizeToUse);
    }
  }
  return static_cast<float>(sorted.back().tileSizeToUse);
}

void WordListHandler::Setup(LevelData& levelData, const LevelSaveData& levelSaveData) {
  Initialize();
  // Slots of the previous level go back first, so the pools can hand them out again below.
  Clear();
  const std::vector<engine::Text>& words = levelData.Words();
  tileSize_ = GetTileSize(static_cast<int>(words.size()));
  if (!letterTilePool_) return;
  SceneObject& self = object();
  const float listWidth = RectT().size().x;
  SceneObject* row = tileRowPool_->GetObject(self);
  float rowWidth = 0;
  for (size_t w = 0; w < words.size(); ++w) {
    const engine::Text& word = words[w];
    const bool first = w == 0;
    const float length = static_cast<float>(word.size());
    // Tiles plus the gaps between them: five letters at size 50 with a gap of 10 take 250 + 40 =
    // 290. The max keeps an empty word from getting a negative gap.
    float width = tileSize_ * length + spaceBetweenLetters * std::max(length - 1, 0.f);
    if (!first) width += spaceBetweenWords;
    // In a list 600 wide, a first word of 290 leaves too little for a second of 290 plus a word
    // gap of 40, as 620 exceeds 600, so the second starts a new row. A first word that is too wide
    // stays in the row it has, since a fresh one would be no wider.
    if (rowWidth + width > listWidth) {
      if (first) {
        engine::Log::Warning("The word \"" + engine::ToUtf8(word) +
                             "\" is to large to fit in the tileContainer using a size of " +
                             engine::FormatFloat(tileSize_));
      } else {
        row = tileRowPool_->GetObject(self);
        rowWidth = 0;
      }
    } else if (!first) {
      // Only a word that follows another in the same row gets a spacer; a wrapped word starts its
      // row without one.
      tileSpacerPool_->GetObject(*row);
    }

    const bool found = levelSaveData.foundLevelWords.count(word) > 0;
    // The saved value is the index of the last hinted letter, and the letters before it count as
    // hinted too: 2 reveals letters 0, 1 and 2. The -1 used for a word without hints reveals none.
    int32_t hinted = -1;
    if (auto it = levelSaveData.letterHints.find(word); it != levelSaveData.letterHints.end()) hinted = it->second;
    std::vector<LetterCell> cells;
    cells.reserve(word.size());
    for (size_t j = 0; j < word.size(); ++j) {
      SceneObject* placement = tilePlacementPool_->GetObject(*row);
      placement->rect().SetSize({tileSize_, tileSize_});
      SceneObject* slotObj = letterTilePool_->GetObject(*placement);
      auto* slot = slotObj->GetComponent<WordLetterTile>();
      if (slot) {
        // This comes before the face is chosen because it clears whatever state the pooled slot
        // had, including the hint flag.
        slot->Setup(word[j]);
        engine::Ref<WordListHandler> handler(this);
        // The closure owns a copy of the word and a Ref to the list, so it does not depend on this
        // loop's variables. Whether the word may be tapped is asked at the time of the tap.
        slot->OnTapped = [handler, word] {
          if (WordListHandler* list = handler.get(); list && list->OnWordTapped && list->WordTappable(word))
            list->OnWordTapped(word);
        };
        // A reused slot may still be tappable from its last word, so each starts off until
        // SetWordTappable turns it on.
        if (engine::Button* b = slot->button.get()) b->interactable = false;
        if (found) {
          slot->SetShown();
        } else {
          slot->SetBlank();
          // No pulse here: these letters were revealed earlier and are only being restored.
          if (hinted >= static_cast<int32_t>(j)) slot->ShowAsHint(false);
        }
      }
      const engine::Vec2 size = slotObj->rect().size();
      float s = 1;
      // The smaller ratio fits the slot into the square tile without distorting it: a slot of 100
      // by 80 with tile size 40 gives min(0.4, 0.5) = 0.4. A slot without a size keeps scale 1 and
      // avoids a division by zero.
      if (size.x > 0 && size.y > 0) s = std::min(tileSize_ / size.x, tileSize_ / size.y);
      slotObj->rect().localScale = {s, s, 1};
      cells.push_back(LetterCell{placement, slot});
    }
    wordLetterCells_[word] = std::move(cells);
    rowWidth += width;
  }
}

void WordListHandler::Clear() {
  // Innermost objects go first: slots sit in placements, and placements and spacers sit in rows. A
  // pool may be null if Initialize has not created it.
  for (ObjectPool* pool : {letterTilePool_.get(), tilePlacementPool_.get(), tileSpacerPool_.get(), tileRowPool_.get()})
    if (pool) pool->ReturnAllObjectsToPool();
  wordLetterCells_.clear();
}

// The tiles come in letter order, so an index in the result is an index in the word. An entry can
// be null, so callers must check each one; an unknown word gives an empty list.
std::vector<LetterTile*> WordListHandler::GetLetterTiles(engine::TextView word) const {
  std::vector<LetterTile*> tiles;
  auto it = wordLetterCells_.find(engine::Text(word));
  if (it == wordLetterCells_.end()) return tiles;
  for (const LetterCell& cell : it->second) tiles.push_back(cell.letterTile.get());
  return tiles;
}

// Passing the letter's position to Show is what makes the word appear letter by letter.
void WordListHandler::NotifyWordFound(engine::TextView word) {
  auto it = wordLetterCells_.find(engine::Text(word));
  if (it == wordLetterCells_.end()) return;
  for (size_t i = 0; i < it->second.size(); ++i)
    if (WordLetterTile* slot = it->second[i].letterTile.get()) slot->Show(static_cast<int>(i));
}

void WordListHandler::SetWordTappable(engine::TextView word, bool tappable) {
  auto it = wordLetterCells_.find(engine::Text(word));
  if (it == wordLetterCells_.end()) return;
  for (const LetterCell& cell : it->second)
    if (WordLetterTile* slot = cell.letterTile.get())
      if (engine::Button* b = slot->button.get()) b->interactable = tappable;
}

// The first slot speaks for the whole word, because SetWordTappable sets every slot's button
// alike. A word whose first slot has no button is never tappable.
bool WordListHandler::WordTappable(engine::TextView word) const {
  auto it = wordLetterCells_.find(engine::Text(word));
  if (it == wordLetterCells_.end() || it->second.empty()) return false;
  WordLetterTile* slot = it->second.front().letterTile.get();
  engine::Button* b = slot ? slot->button.get() : nullptr;
  return b && b->interactable;
}

// Reveals just this one letter, with the pulse, and ignores an index outside the word. It changes
// only the display; the level's saved hints are not touched here.
void WordListHandler::ShowLetterAsHint(engine::TextView word, int letterIndex) {
  auto it = wordLetterCells_.find(engine::Text(word));
  if (it == wordLetterCells_.end() || letterIndex < 0 || static_cast<size_t>(letterIndex) >= it->second.size()) return;
  if (WordLetterTile* slot = it->second[static_cast<size_t>(letterIndex)].letterTile.get()) slot->ShowAsHint(true);
}

}  // namespace Tavolin::Tilefind
