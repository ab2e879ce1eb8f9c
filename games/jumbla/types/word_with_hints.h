#pragma once
// One scramble entry and the list a scene plays through.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/text.h"
#include "engine/ui/picture.h"

namespace Jumbla::Types {

struct WordWithHints {
  // The entry to restore; a space makes it a sentence whose parts are the tiles. Blanked to
  // empty once played, so it is never chosen again in the scene.
  engine::Text word;
  // Shown with the entry; absent or empty means no text hint.
  std::optional<engine::Text> textHint;
  // Shown with the entry; null means no picture hint.
  std::shared_ptr<engine::Picture> imageHint;
};

// A list is shared between the list component that holds it and the controller that plays it,
// so the controller's blanking of played entries is seen by both.
using WordList = std::shared_ptr<std::vector<WordWithHints>>;

inline WordList MakeWordList(std::vector<WordWithHints> entries = {}) {
  return std::make_shared<std::vector<WordWithHints>>(std::move(entries));
}

}  // namespace Jumbla::Types
