#pragma once
// What the board's tiles and the word list's slots share: a face that shows one letter, its
// label and its background. A tile with letter 0 is blank (its face hidden).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/text.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/tavolin/ui/ui_helper.h"

namespace Tavolin::Tilefind {

class LetterTile : public engine::ComponentOf<LetterTile, UIHelper> {
 public:
  static constexpr const char* kTypeName = "LetterTile";
  LetterTile() = default;
  LetterTile(const LetterTile& o)
      : ComponentOf(o), letterTileObj(o.letterTileObj), letterText(o.letterText), bkgImage(o.bkgImage) {}

  engine::Ref<engine::SceneObject> letterTileObj;  // the letter face
  engine::Ref<engine::Label> letterText;
  engine::Ref<engine::Image> bkgImage;

  engine::Label* LetterText() const { return letterText.get(); }
  // The letter shown; 0 when blank.
  char16_t Letter() const { return letter_; }

  // Puts the letter into the label, then SetBlank for 0, else SetShown.
  virtual void Setup(char16_t letter);
  virtual void SetBlank();
  virtual void SetShown();

  void RemapRefs(const engine::RefMap& map) override {
    map.Remap(letterTileObj);
    map.Remap(letterText);
    map.Remap(bkgImage);
  }

 private:
  char16_t letter_ = 0;
};

}  // namespace Tavolin::Tilefind
