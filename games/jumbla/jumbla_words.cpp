/*
 * Passes a scene's entries to its scramble controller when a list component is created; with both
 * kinds on one object, the one that runs last sets the list.
 */
#include "games/jumbla/jumbla_words.h"

#include "engine/core/scene_object.h"
#include "games/jumbla/jumbla_game_controller.h"

namespace Jumbla {

void JumblaWords::OnCreated() {
  if (auto* own = object().GetComponent<JumblaGameController>()) gameController = own;
  if (!gameController || words.empty()) return;
  std::vector<Types::WordWithHints> list(words.size());
  // The new entries carry no hints; showHintAtStart stays as it was.
  for (size_t i = 0; i < words.size(); ++i) list[i].word = words[i];
  gameController->wordsWithHints = Types::MakeWordList(std::move(list));
}

void JumblaWordsWithHints::OnCreated() {
  auto* controller = object().GetComponent<JumblaGameController>();
  if (!controller) return;
  controller->wordsWithHints = wordsWithHints;
  controller->showHintAtStart = showHintAtStart;
}

}  // namespace Jumbla
