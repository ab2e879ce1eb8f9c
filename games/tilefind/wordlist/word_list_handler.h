#pragma once
// The level's words above the grid, each a row of letter slots: blank for words still to find,
// letters for found words, single letters revealed by the letter hint. Words are laid out in
// centred rows that wrap to the handler's width, with a slot size chosen by the word count.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/text.h"
#include "games/tavolin/ui/object_pool.h"
#include "games/tavolin/ui/ui_helper.h"
#include "games/tilefind/wordlist/word_letter_tile.h"

namespace Tavolin::Tilefind {

class LevelData;
struct LevelSaveData;

// The slot side to use for levels of a given number of words.
struct TileSizeInfo {
  int32_t numWordsInLevel = 0;
  int32_t tileSizeToUse = 0;  // layout units
};

// One letter of a word in the list: the rectangle that holds its place in the row, and the slot.
struct LetterCell {
  engine::Ref<engine::SceneObject> placementTile;
  engine::Ref<WordLetterTile> letterTile;
};

class WordListHandler : public engine::ComponentOf<WordListHandler, UIHelper> {
 public:
  static constexpr const char* kTypeName = "WordListHandler";
  WordListHandler() = default;
  // Copies the configuration; a copy makes its own pools when initialised.
  WordListHandler(const WordListHandler& o)
      : ComponentOf(o),
        letterTileTemplate(o.letterTileTemplate),
        spaceBetweenLetters(o.spaceBetweenLetters),
        spaceBetweenWords(o.spaceBetweenWords),
        spaceBetweenRows(o.spaceBetweenRows),
        tileSizes(o.tileSizes) {}

  engine::Ref<WordLetterTile> letterTileTemplate;
  float spaceBetweenLetters = 2;
  float spaceBetweenWords = 15;
  float spaceBetweenRows = 15;
  std::vector<TileSizeInfo> tileSizes;

  // Once: the pools and the row layout.
  void Initialize();
  // Lays out the level's words (found words shown, hinted letters revealed).
  void Setup(LevelData& levelData, const LevelSaveData& levelSaveData);
  // Every pooled object back to its pool; forgets the words.
  void Clear();
  // The word's slots in letter order (empty for a word not in the list).
  std::vector<LetterTile*> GetLetterTiles(engine::TextView word) const;
  // Shows the word's letters, one after the other.
  void NotifyWordFound(engine::TextView word);
  // Whether a tap on the word's slots calls OnWordTapped (a found word with a glossary entry).
  void SetWordTappable(engine::TextView word, bool tappable);
  bool WordTappable(engine::TextView word) const;
  // A tap on a slot of a tappable word.
  std::function<void(const engine::Text&)> OnWordTapped;
  // Reveals the word's letter at `letterIndex` with animation.
  void ShowLetterAsHint(engine::TextView word, int letterIndex);
  // The slot size for a level of `numWords` words (50 without any entries).
  float GetTileSize(int numWords) const;

  float tileSize() const { return tileSize_; }
  const std::map<engine::Text, std::vector<LetterCell>>& wordLetterCells() const { return wordLetterCells_; }

  void RemapRefs(const engine::RefMap& map) override { map.Remap(letterTileTemplate); }

 private:
  std::unique_ptr<ObjectPool> letterTilePool_, tilePlacementPool_, tileRowPool_, tileSpacerPool_;
  std::map<engine::Text, std::vector<LetterCell>> wordLetterCells_;
  float tileSize_ = 0;
};

}  // namespace Tavolin::Tilefind
