#pragma once
// Whether a glossary entry card over the word-grid scene has the keys: while one is open, and for
// the frame after it closed (the key that closed it, Escape or Return, is the card's). The scene
// keeps one EntryCardWatch, which also tells the card how to read the scene's sound switch.
#include "engine/core/component.h"

namespace engine {
class Runtime;
}

namespace Tavolin::Tilefind {

class EntryCardWatch : public engine::ComponentOf<EntryCardWatch> {
 public:
  static constexpr const char* kTypeName = "EntryCardWatch";
  void OnCreated() override;
  void OnStart() override;
  void OnAfterFrame() override;
};

bool EntryCardTakesKeys(engine::Runtime& runtime);

}  // namespace Tavolin::Tilefind
