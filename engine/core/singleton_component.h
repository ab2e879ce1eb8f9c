#pragma once
// A scene component of which one instance is used per scene (per runtime). The first instance
// created registers itself; later ones are reported and not registered. Instance() falls back
// to searching the scene when none is registered.
//
//   class ScreenController : public engine::ComponentOf<ScreenController,
//                                                       engine::SingletonComponent<ScreenController>> {...};
#include <string>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace engine {

template <typename T>
class SingletonComponent : public Component {
 public:
  static T* Instance(Runtime& runtime) {
    Ref<T>& slot = Slots()[&runtime];
    if (T* t = slot.get()) return t;
    if (T* found = runtime.FindComponent<T>()) {
      slot = found;
      return found;
    }
    Log::Warning(std::string("[SingletonComponent] Returning null instance for component of type ") + T::kTypeName + ".");
    return nullptr;
  }
  static bool Exists(Runtime& runtime) {
    auto it = Slots().find(&runtime);
    return it != Slots().end() && it->second.get() != nullptr;
  }

  void OnCreated() override {
    Ref<T>& slot = Slots()[&runtime()];
    if (slot.get() && slot.get() != this) {
      Log::Warning(std::string("[SingletonComponent] Instance already set for type ") + T::kTypeName);
    } else {
      slot = static_cast<T*>(this);
    }
    OnSingletonCreated();
  }

 protected:
  // Subclasses put their creation work here (OnCreated is taken by the registration).
  virtual void OnSingletonCreated() {}

 private:
  static std::unordered_map<const Runtime*, Ref<T>>& Slots() {
    static std::unordered_map<const Runtime*, Ref<T>> slots;
    return slots;
  }
};

}  // namespace engine
