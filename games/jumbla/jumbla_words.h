#pragma once
// The two list components that hand a scene's entries to its scramble controller at creation.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/text.h"
#include "games/jumbla/types/word_with_hints.h"

namespace Jumbla {

class JumblaGameController;

// A plain list: the controller gets new entries without hints. The controller on this
// component's own object, when there is one, replaces the configured reference.
class JumblaWords : public engine::ComponentOf<JumblaWords> {
 public:
  static constexpr const char* kTypeName = "JumblaWords";
  engine::Ref<JumblaGameController> gameController;
  std::vector<engine::Text> words;

  void OnCreated() override;
  void RemapRefs(const engine::RefMap& m) override { m.Remap(gameController); }
};

// A hinted list, given (shared, not copied) to the controller on the same object together with
// the show-hints-at-once choice.
class JumblaWordsWithHints : public engine::ComponentOf<JumblaWordsWithHints> {
 public:
  static constexpr const char* kTypeName = "JumblaWordsWithHints";
  bool showHintAtStart = false;
  Types::WordList wordsWithHints = Types::MakeWordList();

  void OnCreated() override;
};

}  // namespace Jumbla
