// What the learner's notebook hears from the crossword (words solved, wrong characters, words
// whose wrong cells show-incorrect marked) and the controls that open a word's glossary entry.
#include <algorithm>

#include "engine/core/runtime.h"
#include "games/crossword/game/crossword_controller.h"
#include "games/crossword/ui/clue_list_item_ui.h"
#include "games/learner/learner.h"

namespace CrosswordGame {

engine::Text CrosswordController::WordAnswer(int32_t number, bool across) const {
  engine::Text out;
  ForEachWordCell(number, across, [&](Pos p) {
    if (const CrosswordCell* cell = CellAt(p)) out.push_back(engine::ToUpperUnit(cell->correctCharacter));
  });
  return out;
}

std::vector<std::pair<int32_t, bool>> CrosswordController::WordsThrough(Pos p) const {
  std::vector<std::pair<int32_t, bool>> out;
  const CrosswordCell* cell = CellAt(p);
  if (!activeCrossword || !cell || cell->isBlock) return out;
  for (bool across : {true, false}) {
    const CrosswordCell* start = CellAt(across ? cell->acrossStartPos : cell->downStartPos);
    if (!start || !start->isNumbered) continue;
    // A cell in no word of a direction is a run of one cell; it is a word only when it has a clue.
    const auto& clues = across ? activeCrossword->acrossClues : activeCrossword->downClues;
    if (std::any_of(clues.begin(), clues.end(), [&](const CrosswordClue& c) { return c.number == start->number; }))
      out.emplace_back(start->number, across);
  }
  return out;
}

void CrosswordController::NoteWordsMet(const std::vector<std::pair<int32_t, bool>>& words) {
  for (const auto& [number, across] : words)
    if (engine::Text answer = WordAnswer(number, across); !answer.empty())
      Learner::NoteMet(runtime(), answer, Learner::Game::Crossword);
}

void CrosswordController::NoteWrongCharacter(Pos p) {
  if (!activeCrossword) return;
  auto& noted = wrongCharacterNoted_[SaveKey(*activeCrossword)];
  for (const auto& word : WordsThrough(p)) {
    if (!noted.insert(word).second) continue;
    if (engine::Text answer = WordAnswer(word.first, word.second); !answer.empty())
      Learner::NoteMistake(runtime(), answer, Learner::Game::Crossword, Learner::Mistake::WrongCharacter);
  }
}

void CrosswordController::NoteWordsRevealedByShowIncorrect() {
  if (!activeCrossword) return;
  auto& noted = revealedNoted_[SaveKey(*activeCrossword)];
  for (const auto& row : activeCrossword->cells)
    for (const CrosswordCell& cell : row) {
      // Only an entered wrong character is shown; an empty cell reveals nothing.
      if (cell.isBlock || cell.setCharacter == 0 || cell.setCharacter == cell.correctCharacter) continue;
      for (const auto& word : WordsThrough(cell.thisPos)) {
        if (!noted.insert(word).second) continue;
        if (engine::Text answer = WordAnswer(word.first, word.second); !answer.empty())
          Learner::NoteMistake(runtime(), answer, Learner::Game::Crossword, Learner::Mistake::RevealedByShowIncorrect);
      }
    }
}

bool CrosswordController::EntryCardTakesKeys() const {
  return entryCardOpenAtFrameEnd_ || !Learner::OpenEntryCardText(runtime()).empty();
}

void CrosswordController::OnAfterFrame() { entryCardOpenAtFrameEnd_ = !Learner::OpenEntryCardText(runtime()).empty(); }

void CrosswordController::UpdateClueRowEntryButtons() {
  const auto solved = CompletedWords();
  for (auto& ref : clueListItemUIs) {
    ClueListItemUI* row = ref.get();
    if (!row) continue;
    const std::pair<int32_t, bool> word{row->ClueNumber, row->IsAcrossClue};
    bool shown = std::find(solved.begin(), solved.end(), word) != solved.end();
    if (shown) shown = Learner::HasEntry(runtime(), WordAnswer(word.first, word.second));
    row->SetEntryShown(shown);
  }
}

void CrosswordController::OnClueEntryClicked(int32_t clueNumber, bool isAcrossClue) {
  const auto solved = CompletedWords();
  // Only a solved word's entry opens: the card would tell an unsolved answer.
  if (std::find(solved.begin(), solved.end(), std::pair{clueNumber, isAcrossClue}) == solved.end()) return;
  PlayEffect(cellClickSound);
  Learner::ShowEntryCard(runtime(), WordAnswer(clueNumber, isAcrossClue));
}

void CrosswordController::OnGlossaryButtonClicked() { runtime().LoadScene(Learner::kGlossaryScene); }

}  // namespace CrosswordGame
