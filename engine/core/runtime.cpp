/*
 * Advances a tree of objects one frame at a time and keeps each component's callbacks in step with
 * its place in that tree. Step moves the clocks, then runs posted calls, starts, fixed steps,
 * updates, routines, delayed calls, layout and drawing, and leaves destruction and scene loads to
 * the end. Tree changes raise a version number, and the passes share a cached list of live
 * components that is gathered again only when the number has moved. While building_ is set
 * callbacks are held back, and one Awaken over the finished subtree then delivers them. Components
 * are held through references that can turn null, since a callback may destroy what a pass has yet
 * to reach.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/threads.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"

namespace engine {

int64_t SystemWallClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Runtime::Runtime(RuntimeServices services)
    : services_(std::move(services)), wallClock_(SystemWallClockMs) {
  // Made in the body, once all members are initialised, because each root is handed this runtime
  // while it is constructed.
  sceneRoot_ = std::make_unique<SceneObject>(*this, "");
  persistentRoot_ = std::make_unique<SceneObject>(*this, "");
}

Runtime::~Runtime() {
  RunTeardownListeners();
  routines_.StopAll();
  // Tear down with destroy callbacks, as a scene unload would.
  for (SceneObject* root : {sceneRoot_.get(), persistentRoot_.get()}) {
    while (!root->children_.empty()) DestroyNow(*root->children_.back());
  }
  // Reset by hand while the other members are whole: left to member destruction, which runs in
  // reverse order of declaration, the roots would go after routines_ and calls_.
  sceneRoot_.reset();
  persistentRoot_.reset();
}

// What a callback throws is logged and goes no further, so the rest of the pass still runs.
// Callers set created_, live_ or started_ before coming here, so a callback that threw is not
// tried again.
template <typename Fn>
void Runtime::Invoke(Component& c, const char* what, const Fn& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("[Runtime] ") + std::string(c.TypeName()) + "." + what + " on '" + c.object().name() +
               "' threw: " + e.what());
  } catch (...) {
    Log::Error(std::string("[Runtime] ") + std::string(c.TypeName()) + "." + what + " threw an unknown exception");
  }
}

// --- Lifecycle -------------------------------------------------------------------------

namespace {
// Whether a component taken into a phase's snapshot still gets the phase's call: an object
// marked for destruction earlier in the phase gets no more updates.
bool Updates(const Component* c) { return c && c->IsLive() && !c->object().IsDestroying(); }
}  // namespace

// A component on an inactive object gets nothing yet; UpdateLiveState calls its OnCreated once the
// object is active. OnCreated depends on the object's activity alone, so a component that is
// switched off gets it too.
void Runtime::OnComponentAttached(Component& c) {
  if (building_) return;
  if (!c.owner_->ActiveInHierarchy()) return;
  if (!c.created_) {
    c.created_ = true;
    Invoke(c, "OnCreated", [&] { c.OnCreated(); });
  }
  // Asked after OnCreated, which may have switched the component off or already made it live
  // through a nested activation.
  if (c.IsLive() && !c.live_) SetLive(c, true);
}

// The flag and the version change before the hook runs, so code called from the hook sees the new
// state and does not fire the same hook again.
void Runtime::SetLive(Component& c, bool live) {
  c.live_ = live;
  NoteTreeChanged();
  if (live) {
    Invoke(c, "OnEnabled", [&] { c.OnEnabled(); });
  } else {
    Invoke(c, "OnDisabled", [&] { c.OnDisabled(); });
  }
}

void Runtime::OnActiveChanged(SceneObject& object) {
  if (building_) return;
  UpdateLiveState(object);
}

// Brings created_ and live_ in line with the tree for the object and all beneath it, parents
// before children. Calls go out only where the recorded state differs from the wanted one, so a
// second run with nothing changed calls no hooks.
void Runtime::UpdateLiveState(SceneObject& object) {
  // Snapshot: hooks may add, move or switch objects while we walk.
  std::vector<Ref<Component>> comps;
  std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
    // The rectangle each object carries is left out, here and in DestroyNow, so these walks give
    // it no lifecycle calls.
    for (auto& c : o.components_)
      if (!dynamic_cast<UiRect*>(c.get())) comps.emplace_back(c.get());
    for (auto& ch : o.children_) collect(*ch);
  };
  collect(object);
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || c->destroying_) continue;
    bool activeInTree = c->owner_->ActiveInHierarchy();
    if (activeInTree && !c->created_) {
      c->created_ = true;
      Invoke(*c, "OnCreated", [&] { c->OnCreated(); });
      // OnCreated may have destroyed the component, so the reference is read again.
      c = ref.get();
      if (!c) continue;
    }
    bool live = c->IsLive();
    if (live != c->live_) SetLive(*c, live);
    // Routines stop when the object or one above it is inactive. Switching off only the component
    // leaves them running.
    if (!activeInTree) routines_.StopOwnedBy(c);
  }
}

void Runtime::Awaken(SceneObject& object) { UpdateLiveState(object); }

// An inactive or marked object cuts off its whole subtree. Testing live_ as well keeps out
// components that are enabled but have not yet been through SetLive.
void Runtime::CollectLive(const SceneObject& o, LiveList& out) {
  if (!o.activeSelf_ || o.destroying_) return;
  for (auto& c : o.components_)
    if (c->enabled_ && !c->destroying_ && c->live_) out.emplace_back(c.get());
  for (auto& ch : o.children_) CollectLive(*ch, out);
}

std::shared_ptr<const Runtime::LiveList> Runtime::LiveComponents() {
  // Both versions start at 0, so the null test is what forces the first gathering.
  if (!live_ || liveVersion_ != treeVersion_) {
    auto list = std::make_shared<LiveList>();
    list->reserve(live_ ? live_->size() + 16 : 256);
    CollectLive(*sceneRoot_, *list);
    CollectLive(*persistentRoot_, *list);
    live_ = std::move(list);
    liveVersion_ = treeVersion_;
  }
  return live_;
}

// Say A's OnStart enables B. The first pass starts A and the tree version moves; the second
// gathers a new list and starts B; the third starts nothing and records the version. Later frames
// skip the loop until the version moves again.
void Runtime::RunStarts() {
  // Components enabled by another's start also start in this frame: passes run until one
  // starts nothing. While the tree stays as it was when a pass found nothing to start, none
  // is waiting (a component that becomes live changes the tree version).
  for (bool startedAny = true; startedAny && allStartedVersion_ != treeVersion_;) {
    startedAny = false;
    const std::shared_ptr<const LiveList> live = LiveComponents();
    const uint64_t version = treeVersion_;
    for (const Ref<Component>& ref : *live) {
      Component* c = ref.get();
      if (!c || c->started_) continue;
      // Unless the tree changed since the list was gathered, everything on it is live.
      if (treeVersion_ != version && !Updates(c)) continue;
      // Set before the hook, so one that throws cannot keep the passes going. SetLive does not
      // clear it: a component switched off and on again gets OnEnabled but no second OnStart.
      c->started_ = true;
      startedAny = true;
      Invoke(*c, "OnStart", [&] { c->OnStart(); });
    }
    if (!startedAny && treeVersion_ == version) allStartedVersion_ = version;
  }
}

void Runtime::ForEachStartedLive(const char* what, void (Component::*hook)()) {
  // The list as the pass starts: hooks may create, switch off or destroy components meanwhile
  // (those created wait for the next pass; those switched off or marked get no more calls).
  const std::shared_ptr<const LiveList> live = LiveComponents();
  const uint64_t version = treeVersion_;
  for (const Ref<Component>& ref : *live) {
    Component* c = ref.get();
    // A component made after this frame's RunStarts is not started yet, so its OnStart comes
    // before its first OnFrame.
    if (!c || !c->started_) continue;
    // Comparing versions spares the Updates check for each component until a hook changes the
    // tree; from then on the remaining entries are checked one by one.
    if (treeVersion_ != version && !Updates(c)) continue;
    Invoke(*c, what, [&] { (c->*hook)(); });
  }
}

void Runtime::RunFixedSteps() {
  if (time_.timeScale <= 0) return;
  // Time too short for a whole step carries over. With steps of 0.02 s, a frame of 0.05 s runs two
  // and leaves 0.01 s for the next frame.
  fixedAccumulator_ += time_.deltaTime;
  int steps = 0;
  // The small tolerance lets a step run when rounding leaves the sum just under a full step.
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < 10) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = true;
    ForEachStartedLive("OnFixedStep", &Component::OnFixedStep);
    routines_.ResumeFixedPhase();
    time_.inFixedStep = false;
  }
  // With steps of 0.02 s, a frame of 0.5 s runs ten of them, 0.2 s in all, and the other 0.3 s is
  // never simulated.
  if (steps == 10) fixedAccumulator_ = 0;  // drop the backlog after a long stall
}

// The due time is in scaled game time, so a time scale of 0 holds the call back. A negative delay
// counts as 0. A call made with no delay in OnFrame still runs this frame; one made by a delayed
// call waits for the next.
void Runtime::ScheduleCall(Component& owner, std::string name, float delay) {
  calls_.push_back({&owner, owner.lifeToken(), std::move(name), time_.time + std::max(0.f, delay), callOrder_++});
}

void Runtime::CancelCalls(const Component& owner, std::string_view name) {
  std::erase_if(calls_, [&](const DelayedCall& c) { return c.owner == &owner && (name.empty() || c.name == name); });
}

// An empty name matches any call of the owner. The token is checked besides the address, since an
// entry can outlast its owner and the address may by then belong to another component.
bool Runtime::IsCallPending(const Component& owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
    return c.owner == &owner && c.ownerToken->alive && (name.empty() || c.name == name);
  });
}

void Runtime::RunDelayedCalls() {
  std::vector<DelayedCall> due;
  // Due calls leave calls_ before any of them runs, because the methods may schedule or cancel
  // calls and so change that vector.
  std::erase_if(calls_, [&](const DelayedCall& c) {
    if (!c.ownerToken->alive) return true;
    if (c.dueTime <= time_.time + 1e-9) {
      due.push_back(c);
      return true;
    }
    return false;
  });
  // Calls due at the same time run in the order they were scheduled: with due times 2.0, 1.9 and
  // 2.0, the second runs first, then the first, then the third.
  std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order; });
  for (auto& call : due) {
    // An earlier call in this round may have destroyed the owner. The token comes first, as the
    // owner pointer may be read only while it is alive. A disabled owner still gets its call.
    if (!call.ownerToken->alive || call.owner->destroying_) continue;
    Component* c = call.owner;
    if (!c->methods_) continue;
    auto it = c->methods_->find(call.name);
    // A name the component has no method for is dropped without a log entry.
    if (it == c->methods_->end()) continue;
    auto method = it->second;
    Invoke(*c, call.name.c_str(), [&] { method(*c); });
  }
}

std::shared_ptr<void> Runtime::HoldBackgroundWork() {
  std::shared_ptr<std::atomic<size_t>> count = backgroundWork_;
  ++*count;
  // A shared_ptr made with a deleter runs it when the last copy goes, even though it points to
  // nothing. The handle therefore tests as null while it still holds the count.
  return std::shared_ptr<void>(nullptr, [count](void*) { --*count; });
}

int Runtime::AddBusySource(std::function<bool()> busy) {
  // Ids start at 1 and the counter never steps back, so a removed source's id is not handed out
  // again. Due sources and teardown listeners are numbered the same way.
  busySources_.emplace_back(++nextBusySource_, std::move(busy));
  return nextBusySource_;
}

void Runtime::RemoveBusySource(int id) {
  std::erase_if(busySources_, [id](const auto& s) { return s.first == id; });
}

size_t Runtime::backgroundWorkInFlight() const {
  size_t n = backgroundWork_->load();
  for (const auto& [id, busy] : busySources_) n += busy() ? 1 : 0;
  return n;
}

bool Runtime::postedCallsPending() const {
  std::lock_guard lock(queueMutex_);
  return !mainQueue_.empty();
}

// Polls about once a millisecond on the steady clock, which changes to the system time do not
// move. It runs no posted calls: results sent to the main thread stay queued until the next Step.
bool Runtime::WaitForBackgroundWork(double seconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (backgroundWorkInFlight() > 0) {
    if constexpr (!kHaveThreads) return false;  // nothing else runs while this waits
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void Runtime::PostToMainThread(std::function<void()> fn) {
  std::lock_guard lock(queueMutex_);
  mainQueue_.push_back(std::move(fn));
  // The hook runs with queueMutex_ held, so it must not post a call or ask for SecondsUntilDue,
  // which lock the same mutex.
  if (wakeHook_) wakeHook_();
}

double Runtime::SecondsUntilDue(double cap) const {
  {
    std::lock_guard lock(queueMutex_);
    if (!mainQueue_.empty()) return 0;
  }
  // Also holds while the gate keeps a load waiting, so frames go on and the gate is asked again.
  if (!pendingScene_.empty()) return 0;
  const double scale = time_.timeScale;
  double due = routines_.SecondsUntilDue(scale, cap);
  // Game time is turned into real time: a call due in 1 s of game time is 2 s away at scale 0.5.
  // At scale 0 no delayed call can fall due, so they are left out.
  if (scale > 0)
    for (const DelayedCall& c : calls_)
      if (c.ownerToken->alive) due = std::min(due, (c.dueTime - time_.time) / scale);
  for (const auto& [id, source] : dueSources_) due = std::min(due, source());
  // Overdue calls give negative times, which become 0. The cap must not be negative, as std::clamp
  // needs its lower bound to be no greater than the upper.
  return std::clamp(due, 0.0, cap);
}

int Runtime::AddDueSource(std::function<double()> source) {
  dueSources_.emplace_back(++nextDueSource_, std::move(source));
  return nextDueSource_;
}

void Runtime::RemoveDueSource(int id) {
  std::erase_if(dueSources_, [id](const auto& s) { return s.first == id; });
}

void Runtime::RunMainThreadQueue() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(queueMutex_);
    // The lock covers only the swap, so the calls can post more without blocking on it. Those land
    // in the emptied queue and run next frame.
    work.swap(mainQueue_);
  }
  for (auto& fn : work) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("[Runtime] Main-thread call threw: ") + e.what());
    } catch (...) {
      Log::Error("[Runtime] Main-thread call threw an unknown exception");
    }
  }
}

void Runtime::AddPhaseHook(Phase phase, std::function<void()> hook) { phaseHooks_.emplace_back(phase, std::move(hook)); }

void Runtime::RunPhase(Phase phase) {
  // A hook may add hooks (a service made on first use hooks itself in): those run from the next
  // time round, and the deque keeps the running one where it is.
  const size_t count = phaseHooks_.size();
  for (size_t i = 0; i < count; ++i)
    if (phaseHooks_[i].first == phase) phaseHooks_[i].second();
}

void Runtime::Step(float realSeconds) {
  // A Step called from inside a frame does nothing, so phases never nest.
  if (inFrame_) return;
  inFrame_ = true;
  if (realSeconds < 0) realSeconds = 0;
  time_.unscaledDeltaTime = realSeconds;
  time_.deltaTime = realSeconds * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += realSeconds;
  ++time_.frameCount;
  routines_.SetClocks(time_.time, time_.unscaledTime, time_.frameCount);

  // Posted calls and starts come before the updates, so an object created by a posted call can get
  // OnStart and OnFrame in this same frame.
  RunMainThreadQueue();
  RunStarts();
  RunFixedSteps();
  RunPhase(Phase::BeforeUpdate);
  RunPhase(Phase::UiEvents);
  ForEachStartedLive("OnFrame", &Component::OnFrame);
  routines_.ResumeFramePhase();
  RunDelayedCalls();
  ForEachStartedLive("OnAfterFrame", &Component::OnAfterFrame);
  RunPhase(Phase::AfterUpdate);
  RunPhase(Phase::Layout);
  if (drawHook_) drawHook_();
  routines_.ResumeEndOfFramePhase();
  // Destroying comes before loading, so queued objects are gone before teardown listeners run for
  // a new scene. That scene's components get OnStart in the next frame.
  ProcessDestroyQueue();
  ProcessSceneLoad();
  inFrame_ = false;
}

void Runtime::RunFor(float seconds, float frameSeconds) {
  if (frameSeconds <= 0) frameSeconds = 1.f / 60.f;
  // Rounds to the nearest whole number of frames: 0.1 s in frames of 0.03 s is 3.33, so 3 frames
  // run.
  int frames = static_cast<int>(seconds / frameSeconds + 0.5f);
  for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

// Only tells the live components, started or not; Step does not look at paused_. Setting the same
// value again calls nothing.
void Runtime::SetApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  const std::shared_ptr<const LiveList> live = LiveComponents();
  for (const Ref<Component>& ref : *live)
    if (Component* c = ref.get()) Invoke(*c, "OnPauseChanged", [&] { c->OnPauseChanged(paused); });
}

// --- Objects ---------------------------------------------------------------------------

SceneObject& Runtime::CreateObject(std::string name) { return sceneRoot_->AddChild(std::move(name)); }

SceneObject& Runtime::Copy(const SceneObject& original, SceneObject* parent, bool keepName) {
  SceneObject& target = parent ? *parent : (original.parent_ ? *original.parent_ : *sceneRoot_);
  // Maps each original to its copy. References are remapped only after the whole subtree is
  // cloned, because one may point to an object copied later. No callback of the copy runs before
  // that.
  RefMap map;
  std::vector<Component*> made;
  bool wasBuilding = building_;
  building_ = true;
  std::function<SceneObject&(const SceneObject&, SceneObject&)> copyRec = [&](const SceneObject& src,
                                                                              SceneObject& dstParent) -> SceneObject& {
    SceneObject& dst = dstParent.AddChild(src.name_);
    dst.tag_ = src.tag_;
    dst.activeSelf_ = src.activeSelf_;
    map.Add(&src, &dst);
    // The rectangle: replace the fresh one with a copy of the original's.
    {
      // Slot 0 of components_ holds the rectangle and rect_ points to it, so both are replaced
      // together. This bypasses Attach, hence the owner is set by hand.
      auto r = src.rect_->Clone();
      r->owner_ = &dst;
      dst.rect_ = static_cast<UiRect*>(r.get());
      map.Add(src.rect_, r.get());
      dst.components_[0] = std::move(r);
    }
    for (size_t i = 1; i < src.components_.size(); ++i) {
      const Component& sc = *src.components_[i];
      if (sc.destroying_) continue;
      auto cc = sc.Clone();
      map.Add(&sc, cc.get());
      made.push_back(cc.get());
      dst.Attach(std::move(cc));
    }
    for (auto& ch : src.children_)
      if (!ch->destroying_) copyRec(*ch, dst);
    return dst;
  };
  SceneObject& copy = copyRec(original, target);
  if (!keepName) copy.name_ = original.name_ + "(Clone)";
  for (Component* c : made) c->RemapRefs(map);
  NoteTreeChanged();  // the copy's activity flags were set as it was built
  building_ = wasBuilding;
  // Inside a scene build or an outer copy, waking is left to whoever set the flag first.
  if (!building_) Awaken(copy);
  return copy;
}

// The whole subtree is marked at once, so searches and later updates pass over it, but it stays in
// memory until ProcessDestroyQueue. The two roots and anything already marked are ignored, so an
// object is queued at most once.
void Runtime::Destroy(SceneObject& object) {
  if (object.destroying_ || &object == sceneRoot_.get() || &object == persistentRoot_.get()) return;
  std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
    o.destroying_ = true;
    for (auto& ch : o.children_) mark(*ch);
  };
  mark(object);
  NoteTreeChanged();
  destroyObjects_.emplace_back(&object);
}

void Runtime::Destroy(Component& component) {
  // A rectangle cannot be destroyed on its own, as its object keeps a plain pointer to it.
  if (component.destroying_ || dynamic_cast<UiRect*>(&component)) return;
  component.destroying_ = true;
  NoteTreeChanged();
  destroyComponents_.emplace_back(&component);
}

void Runtime::Disconnect(Component& c) {
  // OnDisabled runs first, so routines or delayed calls it starts for this component are stopped
  // by the next two lines.
  if (c.live_) SetLive(c, false);
  routines_.StopOwnedBy(&c);
  CancelCalls(c, {});
}

void Runtime::DestroyNow(SceneObject& object) {
  // Callbacks first, for the whole subtree, then the objects go.
  std::vector<Ref<Component>> comps;
  std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
    // Scene loads and the destructor come here without Destroy, so the marks are set here too.
    o.destroying_ = true;
    for (auto& c : o.components_)
      if (!dynamic_cast<UiRect*>(c.get())) comps.emplace_back(c.get());
    for (auto& ch : o.children_) collect(*ch);
  };
  collect(object);
  NoteTreeChanged();
  // Everything in the subtree is switched off before the first OnDestroyed, so no component there
  // is still live when another's OnDestroyed runs.
  for (auto& ref : comps)
    if (Component* c = ref.get()) Disconnect(*c);
  for (auto& ref : comps)
    if (Component* c = ref.get(); c && c->created_) Invoke(*c, "OnDestroyed", [&] { c->OnDestroyed(); });
  // The parent's list owns the object: erasing the entry frees the subtree, and `object` must not
  // be used afterwards. It is looked up only now because the callbacks may have changed the list.
  if (SceneObject* p = object.parent_) {
    auto& s = p->children_;
    auto it = std::find_if(s.begin(), s.end(), [&](auto& u) { return u.get() == &object; });
    if (it != s.end()) s.erase(it);
  }
  NoteTreeChanged();
}

void Runtime::ProcessDestroyQueue() {
  // Destroy callbacks may queue more; run until the queues are empty.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    auto comps = std::move(destroyComponents_);
    // A moved-from vector has no guaranteed content, so it is cleared before callbacks queue more.
    destroyComponents_.clear();
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      Disconnect(*c);
      if (c->created_) Invoke(*c, "OnDestroyed", [&] { c->OnDestroyed(); });
      c->owner_->RemoveDestroyedComponents();
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& ref : objs)
      if (SceneObject* o = ref.get()) DestroyNow(*o);
  }
}

bool Runtime::LoadScene(const std::string& name) {
  if (!registry_.Find(name)) {
    Log::Error("[Runtime] No scene named '" + name + "' is registered; staying in '" + sceneName_ + "'");
    return false;
  }
  if (!inFrame_) return LoadSceneNow(name);
  // A later request in the same frame replaces this one. True means the request was accepted, not
  // that the scene is built.
  pendingScene_ = name;
  return true;
}

void Runtime::ProcessSceneLoad() {
  if (pendingScene_.empty()) return;
  if (sceneLoadGate_ && !sceneLoadGate_(pendingScene_)) return;
  // The request is taken out before loading, so a LoadScene called by the new scene's hooks is
  // kept for the end of a later frame.
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  LoadSceneNow(name);
}

bool Runtime::LoadSceneNow(const std::string& name) {
  const SceneBuilder* builder = registry_.Find(name);
  if (!builder) {
    Log::Error("[Runtime] No scene named '" + name + "' is registered; staying in '" + sceneName_ + "'");
    return false;
  }
  if (!sceneRoot_->children_.empty()) RunTeardownListeners();
  while (!sceneRoot_->children_.empty()) DestroyNow(*sceneRoot_->children_.back());
  // Calls owned by persistent objects survive the load; only those whose owner is gone are
  // dropped.
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](auto& c) { return !c.ownerToken->alive; }), calls_.end());
  sceneName_ = name;
  building_ = true;
  try {
    (*builder)(*this, *sceneRoot_);
  } catch (const std::exception& e) {
    Log::Error("[Runtime] Building scene '" + name + "' failed: " + e.what());
  }
  building_ = false;
  // Also reached when the builder threw a std::exception: what it had built by then is woken and
  // the result is still true.
  Awaken(*sceneRoot_);
  return true;
}

int Runtime::AddTeardownListener(std::function<void()> listener) {
  teardownListeners_.emplace_back(++nextTeardownListener_, std::move(listener));
  return nextTeardownListener_;
}

void Runtime::RemoveTeardownListener(int id) {
  std::erase_if(teardownListeners_, [id](const auto& l) { return l.first == id; });
}

void Runtime::RunTeardownListeners() {
  // A copy: a listener may remove itself or others.
  auto listeners = teardownListeners_;
  for (auto& [id, fn] : listeners) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("[Runtime] A teardown listener threw: ") + e.what());
    }
  }
}

void Runtime::KeepAcrossLoads(SceneObject& object) {
  // Climbs to the topmost object below a root, so asking for a nested object moves the whole tree
  // it belongs to.
  SceneObject* root = &object;
  while (root->parent_ && root->parent_ != sceneRoot_.get() && root->parent_ != persistentRoot_.get()) root = root->parent_;
  if (root->parent_ == persistentRoot_.get()) return;
  root->persistent_ = true;
  bool wasBuilding = building_;
  building_ = true;  // moving keeps its lifecycle state
  root->SetParent(*persistentRoot_);
  building_ = wasBuilding;
}

// --- Finding ---------------------------------------------------------------------------

namespace {
// Depth first, so a match deep under the first child wins over a later sibling. An inactive object
// hides everything below it.
SceneObject* FindActiveByName(SceneObject& o, std::string_view name) {
  for (auto& ch : o.children()) {
    if (!ch->activeSelf() || ch->IsDestroying()) continue;
    if (ch->name() == name) return ch.get();
    if (auto* f = FindActiveByName(*ch, name)) return f;
  }
  return nullptr;
}
void FindActiveByTag(SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out) {
  for (auto& ch : o.children()) {
    if (!ch->activeSelf() || ch->IsDestroying()) continue;
    if (ch->tag() == tag) out.push_back(ch.get());
    FindActiveByTag(*ch, tag, out);
  }
}
}  // namespace

SceneObject* Runtime::Find(std::string_view nameOrPath) const {
  for (SceneObject* root : {sceneRoot_.get(), persistentRoot_.get()}) {
    if (nameOrPath.find('/') != std::string_view::npos) {
      // The path lookup's result is checked for activity afterwards; if it fails, the persistent
      // root is tried next.
      if (auto* f = root->FindPath(nameOrPath); f && f->ActiveInHierarchy() && !f->IsDestroying()) return f;
    } else if (auto* f = FindActiveByName(*root, nameOrPath)) {
      return f;
    }
  }
  return nullptr;
}

SceneObject* Runtime::FindWithTag(std::string_view tag) const {
  // Walks both trees in full even though only the first match, in tree order, is returned.
  auto all = FindAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> Runtime::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  FindActiveByTag(*sceneRoot_, tag, out);
  FindActiveByTag(*persistentRoot_, tag, out);
  return out;
}

}  // namespace engine
