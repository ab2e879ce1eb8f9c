/*
 * Builds the on-screen keys from a text and reports presses. OnCreated makes one pool per
 * template; SetCharacters then returns all objects to the pools and lays out rows anew, with
 * TakeKey wiring each button to OnButtonClicked, which raises OnKeyPressed.
 */
#include "games/crossword/game/keyboard.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace CrosswordGame {
using engine::SceneObject;

const char* Keyboard::KeyIdName(KeyId id) {
  switch (id) {
    case KeyId::Character: return "Character";
    case KeyId::Backspace: return "Backspace";
    case KeyId::CloseKeyboard: return "CloseKeyboard";
  }
  return "?";
}

void Keyboard::OnCreated() {
  SceneObject& container = object().AddChild("pool_container");
  container.SetActive(false);
  auto make = [&](engine::Ref<SceneObject>& tpl) -> std::shared_ptr<ObjectPool> {
    if (!tpl) {
      // A missing template leaves its pool null, and SetCharacters then builds no keys at all.
      engine::Log::Error("[Keyboard] A key or row template is missing");
      return nullptr;
    }
    return std::make_shared<ObjectPool>(*tpl, 1, container);
  };
  characterObjectPool = make(characterKeyboardButtonTemplate);
  closeObjectPool = make(closeKeyboardButtonTemplate);
  backspaceObjectPool = make(backspaceKeyboardButtonTemplate);
  rowObjectPool = make(keyboardRowTemplate);
}

KeyboardButton* Keyboard::TakeKey(ObjectPool& pool, SceneObject& row) {
  SceneObject* o = pool.GetObject(row);
  if (!o) return nullptr;
  auto* key = o->GetComponent<KeyboardButton>();
  if (!key) return nullptr;
  if (auto* b = key->UIButton()) {
    // Pooled keys come back with their earlier listener; without clearing, one press would be
    // reported several times.
    b->onClick.RemoveAllListeners();
    b->onClick.RemoveAllPersistentListeners();
    engine::Ref<KeyboardButton> keyRef(key);
    engine::Ref<Keyboard> self(this);
    // The references are tested at press time, as the key or keyboard may be gone by then.
    b->onClick.AddListener([keyRef, self] {
      if (keyRef && self) self->OnButtonClicked(*keyRef);
    });
  }
  return key;
}

void Keyboard::SetCharacters(engine::TextView characters) {
  for (auto* pool : {characterObjectPool.get(), closeObjectPool.get(), backspaceObjectPool.get(), rowObjectPool.get()})
    if (pool) pool->ReturnAllObjectsToPool();
  SceneObject* container = keyboardContainer.get();
  if (!container || !characterObjectPool || !closeObjectPool || !backspaceObjectPool || !rowObjectPool) return;
  // Each space starts a new row: "qwe as zx" gives q w e, then a s, then close z x backspace.
  auto parts = engine::Split(characters, u' ');
  for (size_t i = 0; i < parts.size(); ++i) {
    SceneObject* row = rowObjectPool->GetObject(*container);
    if (!row) continue;
    bool last = i + 1 == parts.size();
    const engine::Text& part = parts[i];
    for (size_t j = 0; j < part.size(); ++j) {
      // Close and backspace are placed from within the character loop, so an empty last part gets
      // neither. They are given no keyId here and report the one they already carry.
      if (last && j == 0) TakeKey(*closeObjectPool, *row);
      if (KeyboardButton* key = TakeKey(*characterObjectPool, *row)) {
        key->keyId = KeyId::Character;
        key->character = part[j];
        if (auto* l = key->textUi.get()) l->text = engine::Text(1, part[j]);
      }
      if (last && j + 1 == part.size()) TakeKey(*backspaceObjectPool, *row);
    }
  }
}

void Keyboard::OnButtonClicked(KeyboardButton& key) {
  engine::Log::Debug(std::string("[Keyboard] Key pressed: ") + KeyIdName(key.keyId) + ", " +
                    (key.character ? engine::ToUtf8(engine::Text(1, key.character)) : std::string()));
  OnKeyPressed.Invoke(key.keyId, key.character);
}

}  // namespace CrosswordGame
