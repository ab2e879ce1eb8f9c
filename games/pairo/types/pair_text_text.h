#pragma once
// One text-text pair and the lists a matching scene plays through.
#include <memory>
#include <vector>

#include "engine/core/text.h"
#include "engine/ui/picture.h"

namespace Pairo::Types {

// Two texts that belong together: the first goes to the first column, the second to the
// second; the first text is the pair's matching key.
struct PairTextText {
  engine::Text firstText;
  engine::Text secondText;
};

// A list is shared between the list component that holds it and the controller that plays it
// (handed over, not copied), so the controller's shuffle is seen by both.
using TextPairList = std::shared_ptr<std::vector<PairTextText>>;
// Picture-text pairs: each picture's name is the text of its partner card.
using PictureList = std::shared_ptr<std::vector<std::shared_ptr<engine::Picture>>>;

inline TextPairList MakeTextPairList(std::vector<PairTextText> pairs = {}) {
  return std::make_shared<std::vector<PairTextText>>(std::move(pairs));
}
inline PictureList MakePictureList(std::vector<std::shared_ptr<engine::Picture>> pictures = {}) {
  return std::make_shared<std::vector<std::shared_ptr<engine::Picture>>>(std::move(pictures));
}

}  // namespace Pairo::Types
