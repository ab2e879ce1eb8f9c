// What both clients (libcurl's on the desktop, the browser's fetch in the web build) share: how
// an answer reaches its owner on the main thread.
#include "engine/core/main_thread.h"
#include "engine/net/http_get.h"

namespace engine::net {

HttpClient::HttpClient(Component& owner) {
  Runtime* runtime = &owner.runtime();
  // Made here, read only on the main thread: a worker copies the pointer, never the handle.
  auto alive = std::make_shared<const Ref<Component>>(&owner);
  hold_ = [runtime] { return runtime->HoldBackgroundWork(); };
  post_ = [runtime, alive](std::function<void()> fn) {
    runtime->PostToMainThread([alive, fn = std::move(fn)] {
      if (*alive) fn();
    });
  };
}

HttpClient::HttpClient(Post post) : post_(std::move(post)) {}

}  // namespace engine::net
