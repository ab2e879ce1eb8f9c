#pragma once
// The crossword's on-screen keyboard: rows of character keys for the puzzle's own characters,
// with a close key and a backspace key framing the last row.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/text.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "games/crossword/framework/object_pool.h"

namespace CrosswordGame {

class KeyboardButton;

class Keyboard : public engine::ComponentOf<Keyboard> {
 public:
  static constexpr const char* kTypeName = "Keyboard";
  enum class KeyId : int32_t { Character = 0, Backspace = 1, CloseKeyboard = 2 };

  engine::Ref<engine::SceneObject> characterKeyboardButtonTemplate, closeKeyboardButtonTemplate,
      backspaceKeyboardButtonTemplate, keyboardRowTemplate, keyboardContainer;
  engine::Event<KeyId, char16_t> OnKeyPressed;

  void SetCharacters(engine::TextView characters);
  void OnButtonClicked(KeyboardButton& keyboardButton);
  static const char* KeyIdName(KeyId id);

  void OnCreated() override;
  void RemapRefs(const engine::RefMap& m) override {
    m.Remap(characterKeyboardButtonTemplate, closeKeyboardButtonTemplate, backspaceKeyboardButtonTemplate,
            keyboardRowTemplate, keyboardContainer, OnKeyPressed);
  }

  // The pools are made at creation; shared so a copied keyboard never shares them by accident.
  std::shared_ptr<ObjectPool> characterObjectPool, closeObjectPool, backspaceObjectPool, rowObjectPool;

 private:
  KeyboardButton* TakeKey(ObjectPool& pool, engine::SceneObject& row);
};

class KeyboardButton : public engine::ComponentOf<KeyboardButton> {
 public:
  static constexpr const char* kTypeName = "KeyboardButton";
  Keyboard::KeyId keyId = Keyboard::KeyId::Character;
  char16_t character = 0;
  engine::Ref<engine::Label> textUi;
  engine::Button* UIButton() const { return object().GetComponent<engine::Button>(); }
  void RemapRefs(const engine::RefMap& m) override { m.Remap(textUi); }
};

}  // namespace CrosswordGame
