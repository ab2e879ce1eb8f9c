#pragma once
// A scene component of which one instance is used per scene (per runtime). The first instance
// created registers itself; later ones are reported and not registered. Instance() falls back
// to searching the scene when none is registered. The registry is the runtime's own state, so
// two runtimes never see each other's instance. Subclasses put their creation work in
// OnSingletonCreated: OnCreated is final, so the registration cannot be skipped.
//
//   class ScreenController : public engine::ComponentOf<ScreenController,
//                                                       engine::SingletonComponent<ScreenController>> {...};
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace engine {

template <typename T>
class SingletonComponent : public Component {
 public:
  static T* Instance(Runtime& runtime) {
    Ref<T>& slot = runtime.State<Slot>().instance;
    if (T* t = slot.get()) return t;
    if (T* found = runtime.FindComponent<T>()) {
      slot = found;
      return found;
    }
    Log::Warning(std::string("[SingletonComponent] Returning null instance for component of type ") + T::kTypeName + ".");
    return nullptr;
  }
  static bool Exists(const Runtime& runtime) {
    const Slot* slot = runtime.FindState<Slot>();
    return slot && slot->instance.get() != nullptr;
  }

  void OnCreated() final {
    Ref<T>& slot = runtime().template State<Slot>().instance;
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
  // The runtime's registered instance of T.
  struct Slot {
    Ref<T> instance;
  };
};

}  // namespace engine
