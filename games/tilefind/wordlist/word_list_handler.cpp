#include "games/tilefind/wordlist/word_list_handler.h"

#include "games/tilefind/data/level_data.h"
#include "games/tilefind/data/level_save_data.h"

namespace Tavolin::Tilefind {

void WordListHandler::Initialize() {}
void WordListHandler::Setup(LevelData&, const LevelSaveData&) {}
void WordListHandler::Clear() { wordLetterCells_.clear(); }
std::vector<LetterTile*> WordListHandler::GetLetterTiles(engine::TextView) const { return {}; }
void WordListHandler::NotifyWordFound(engine::TextView) {}
void WordListHandler::ShowLetterAsHint(engine::TextView, int) {}
float WordListHandler::GetTileSize(int) const { return 50; }

}  // namespace Tavolin::Tilefind
