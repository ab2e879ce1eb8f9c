#pragma once
// Listener lists for buttons and other events.
//
// Persistent listeners are part of a scene's data: a target component and a call on it. They
// are copied with a template and re-pointed to the copy's own components. Runtime listeners
// (any function) are added by code and are not copied with a template, since they may capture
// anything.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

template <typename... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& other) : persistent_(other.persistent_) {}
  Event& operator=(const Event& other) {
    persistent_ = other.persistent_;
    runtime_.clear();
    return *this;
  }

  // Runtime listener; returns an id for RemoveListener.
  int AddListener(Fn fn) {
    runtime_.push_back({++nextId_, std::move(fn)});
    return nextId_;
  }
  void RemoveListener(int id) { std::erase_if(runtime_, [id](auto& l) { return l.id == id; }); }
  void RemoveAllListeners() { runtime_.clear(); }

  // Persistent listener: `target.*method(args...)`.
  template <typename C>
  void AddPersistentListener(C& target, void (C::*method)(Args...)) {
    persistent_.push_back({Ref<Component>(&target), [method](Component& c, Args... a) { (static_cast<C&>(c).*method)(a...); }});
  }
  // Persistent listener with a fixed argument (a button passing "left" or "right").
  template <typename C, typename A>
  void AddPersistentListener(C& target, void (C::*method)(A), std::decay_t<A> argument) {
    persistent_.push_back({Ref<Component>(&target), [method, argument](Component& c, Args...) {
                             (static_cast<C&>(c).*method)(argument);
                           }});
  }
  void RemoveAllPersistentListeners() { persistent_.clear(); }
  size_t ListenerCount() const { return runtime_.size() + persistent_.size(); }

  void Invoke(Args... args) {
    // Copies: a listener may add or remove listeners.
    auto persistent = persistent_;
    for (auto& p : persistent)
      if (Component* c = p.target.get()) p.call(*c, args...);
    auto runtime = runtime_;
    for (auto& r : runtime) r.fn(args...);
  }

  void Remap(const RefMap& map) {
    for (auto& p : persistent_) p.target.Remap(map);
  }

 private:
  struct Persistent {
    Ref<Component> target;
    std::function<void(Component&, Args...)> call;
  };
  struct Runtime {
    int id;
    Fn fn;
  };
  std::vector<Persistent> persistent_;
  std::vector<Runtime> runtime_;
  int nextId_ = 0;
};

}  // namespace engine
