/*
 * Switches a component on and off and runs its routines and delayed calls, handing the real work
 * to the runtime it reaches through its owner. runtime() and rect() dereference the owner
 * unchecked, so the other methods test for it first and a detached component mostly does nothing.
 * Named routines and methods must be registered before they are started or scheduled by name; an
 * unknown name is logged.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

// The tables are shared with the original, not duplicated, which works because each entry is given
// the component it runs on. A later registration into a shared table is seen by both.
Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), routines_(other.routines_), methods_(other.methods_) {}

Component::~Component() = default;

Runtime& Component::runtime() const { return owner_->runtime(); }
UiRect& Component::rect() const { return owner_->rect(); }

bool Component::IsLive() const { return owner_ && enabled_ && !destroying_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an owner only the flag is stored; there is no tree to notify.
  if (!owner_) return;
  runtime().NoteTreeChanged();
  runtime().OnActiveChanged(*owner_);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner_ || !owner_->ActiveInHierarchy() || destroying_) {
    Log::Warning(std::string("[Routine] Cannot start a routine on ") + std::string(TypeName()) +
                 (owner_ ? " of '" + owner_->name() + "'" : std::string()) + ": its object is not active");
    return {};
  }
  return RoutineHandle(runtime().routines().Start(std::move(routine), this));
}

RoutineHandle Component::StartRoutine(std::string_view name, std::any argument) {
  if (routines_) {
    auto it = routines_->find(std::string(name));
    if (it != routines_->end()) {
      // The registered wrapper unboxes the argument by its exact type: an int handed to a routine
      // taking a float throws, and so does the empty default argument.
      try {
        return StartRoutine(it->second(*this, argument));
      } catch (const std::bad_any_cast&) {
        Log::Error("[Routine] Wrong argument type for routine '" + std::string(name) + "' of " + std::string(TypeName()));
        return {};
      }
    }
  }
  Log::Error("[Routine] No routine named '" + std::string(name) + "' on " + std::string(TypeName()));
  return {};
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (owner_ && handle.valid()) runtime().routines().Stop(handle.state());
}

void Component::StopAllRoutines() {
  if (owner_) runtime().routines().StopOwnedBy(this);
}

void Component::CallLater(std::string_view name, float delaySeconds) {
  if (!owner_) return;
  // Checked when scheduling, so a wrong name is logged at the call that used it and not after the
  // delay.
  if (!methods_ || !methods_->count(std::string(name))) {
    Log::Error("[Component] No method named '" + std::string(name) + "' on " + std::string(TypeName()));
    return;
  }
  runtime().ScheduleCall(*this, std::string(name), delaySeconds);
}

void Component::CancelCalls(std::string_view name) {
  if (owner_) runtime().CancelCalls(*this, name);
}

bool Component::IsCallPending(std::string_view name) const { return owner_ && runtime().IsCallPending(*this, name); }

void Component::RegisterRoutineRaw(std::string name, NamedRoutine make) {
  // Made on first use, so a component without named routines carries no table. Registering a name
  // again replaces the earlier entry.
  if (!routines_) routines_ = std::make_shared<std::unordered_map<std::string, NamedRoutine>>();
  (*routines_)[std::move(name)] = std::move(make);
}

void Component::RegisterMethodRaw(std::string name, NamedMethod method) {
  if (!methods_) methods_ = std::make_shared<std::unordered_map<std::string, NamedMethod>>();
  (*methods_)[std::move(name)] = std::move(method);
}

}  // namespace engine
