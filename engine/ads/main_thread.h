#pragma once
// Hands the ads layer's callbacks to the main thread. The layer calls its handlers on its own
// thread; wrapping a handler with OnMainThread queues each call under the runtime's lock and
// runs it on the main thread at the start of the next frame, in arrival order, and only while
// `owner` (the component the handler belongs to) is still alive.
//
//   ad->OnAdFullScreenContentClosed.Add(ads::OnMainThread(*this, [this] { ... }));
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace engine::ads {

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

}  // namespace engine::ads
