#pragma once
// The two list components that hand a scene's pairs to its matching controller at creation.
// Each gives its list (shared, not copied) to the controller on its own object, and does
// nothing on an object without one.
#include "engine/core/component.h"
#include "games/pairo/types/pair_text_text.h"

namespace Pairo {

// Picture-text pairs: each picture's name is the text of its partner card.
class PairoPairsImageText : public engine::ComponentOf<PairoPairsImageText> {
 public:
  static constexpr const char* kTypeName = "PairoPairsImageText";
  Types::PictureList pairs = Types::MakePictureList();

  void OnCreated() override;
};

// Text-text pairs.
class PairoPairsTextText : public engine::ComponentOf<PairoPairsTextText> {
 public:
  static constexpr const char* kTypeName = "PairoPairsTextText";
  Types::TextPairList pairsTextText = Types::MakeTextPairList();

  void OnCreated() override;
};

}  // namespace Pairo
