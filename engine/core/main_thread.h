#pragma once
// Hands callbacks made on other threads (the ads layer's, workers') to the main thread.
// Wrapping a handler with OnMainThread queues each call under the runtime's lock and runs it on
// the main thread at the start of the next frame, in arrival order, and only while `owner` (the
// component the handler belongs to) is still alive.
//
//   ad->OnAdFullScreenContentClosed.Add(OnMainThread(*this, [this] { ... }));
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace engine {

template <typename... Args, typename Fn>
std::function<void(Args...)> OnMainThread(Component& owner, Fn fn) {
  Runtime* runtime = &owner.runtime();
  Ref<Component> alive(&owner);
  return [runtime, alive, fn = std::move(fn)](Args... args) {
    // Arguments are copied: the layer's values may not outlive its call.
    runtime->PostToMainThread([alive, fn, values = std::make_tuple(std::decay_t<Args>(args)...)]() mutable {
      if (alive) std::apply(fn, values);
    });
  };
}

}  // namespace engine
