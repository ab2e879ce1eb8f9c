#pragma once
// Components carry all behaviour of a scene object. The runtime calls their lifecycle hooks in
// the order written in docs/ARCHITECTURE.md ("How a frame runs").
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Runtime;
class UiRect;

class Component : public Object {
 public:
  Component() = default;
  // Copies configuration only: the copy has no owner, has not been created or started, and
  // runs no routines. Runtime listeners are the business of each field's own copy rule.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  // The object this component sits on; never null while the component is attached.
  SceneObject& object() const { return *owner_; }
  SceneObject* objectPtr() const { return owner_; }
  Runtime& runtime() const;
  UiRect& rect() const;

  // Type name used in log lines and lookups (the class name without namespace).
  virtual std::string_view TypeName() const = 0;

  // Enabled flag of the component itself. A component is live when it is enabled and its
  // object is active in the hierarchy.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsLive() const;
  // True once Destroy was called on it (it goes at the end of the frame).
  bool IsDestroying() const { return destroying_; }

  // --- Lifecycle hooks -----------------------------------------------------------------
  // Once, the first time the object is active in the hierarchy (after its scene or copy was built).
  virtual void OnCreated() {}
  // Each time the component becomes live.
  virtual void OnEnabled() {}
  // Each time the component stops being live (also before destruction).
  virtual void OnDisabled() {}
  // Once, before the component's first frame update.
  virtual void OnStart() {}
  // Every frame while live.
  virtual void OnFrame() {}
  // Every frame after all frame updates and routines.
  virtual void OnAfterFrame() {}
  // Every fixed-rate step while live.
  virtual void OnFixedStep() {}
  // When the application is paused (true) or resumed (false).
  virtual void OnPauseChanged(bool /*paused*/) {}
  // When the component or its object is destroyed.
  virtual void OnDestroyed() {}

  // --- Copying -------------------------------------------------------------------------
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Re-points references held by this component after its subtree was copied.
  virtual void RemapRefs(const RefMap& /*map*/) {}

  // --- Routines ------------------------------------------------------------------------
  // Starts a routine owned by this component; it runs at once up to its first wait. A routine
  // stops when the component stops being live or is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  // Starts a routine registered under `name` with one boxed argument; logs and returns an
  // empty handle when there is no such routine.
  RoutineHandle StartRoutine(std::string_view name, std::any argument = {});
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Calls the method registered under `name` after `delaySeconds` of scaled time.
  void CallLater(std::string_view name, float delaySeconds);
  void CancelCalls(std::string_view name = {});
  bool IsCallPending(std::string_view name) const;

 protected:
  // Named routines and methods are called with the component they run on, so a registration
  // made by a template also serves its copies.
  using NamedRoutine = std::function<Routine(Component& self, const std::any& argument)>;
  using NamedMethod = std::function<void(Component& self)>;
  void RegisterRoutineRaw(std::string name, NamedRoutine make);
  void RegisterMethodRaw(std::string name, NamedMethod method);

  // RegisterRoutine("LevelUp", &Controller::LevelUp) for a routine taking one argument.
  template <typename C, typename A>
  void RegisterRoutine(std::string name, Routine (C::*fn)(A)) {
    using Arg = std::decay_t<A>;
    RegisterRoutineRaw(std::move(name), [fn](Component& self, const std::any& argument) {
      return (static_cast<C&>(self).*fn)(std::any_cast<Arg>(argument));
    });
  }
  template <typename C>
  void RegisterRoutine(std::string name, Routine (C::*fn)()) {
    RegisterRoutineRaw(std::move(name), [fn](Component& self, const std::any&) { return (static_cast<C&>(self).*fn)(); });
  }
  template <typename C>
  void RegisterMethod(std::string name, void (C::*fn)()) {
    RegisterMethodRaw(std::move(name), [fn](Component& self) { (static_cast<C&>(self).*fn)(); });
  }

 private:
  friend class SceneObject;
  friend class Runtime;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;        // last live state the lifecycle reported (OnEnabled/OnDisabled)
  bool destroying_ = false;  // destruction queued for the end of the frame
  std::shared_ptr<std::unordered_map<std::string, NamedRoutine>> routines_;
  std::shared_ptr<std::unordered_map<std::string, NamedMethod>> methods_;
};

// Supplies TypeName and Clone for a component class: class Foo : public ComponentOf<Foo> {...}.
// Derived classes of a component use ComponentOf<Derived, Base>.
template <typename Derived, typename Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  std::string_view TypeName() const override { return Derived::kTypeName; }
};

}  // namespace engine
