#pragma once
// The runtime: owns the scene tree, time, routines, delayed calls and the platform services,
// and runs one frame at a time (Step). Backends (headless, SDL window) drive it; game code
// reaches it through its components (component.runtime()).
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

class SceneObject;
class Component;
class Input;
class SettingsStore;
class Resources;
class AudioDevice;
class SystemServices;
class UiEvents;
class TextMeasurer;

#ifdef IDIOM_DEVELOPMENT_BUILD
inline constexpr bool kDevelopmentBuild = true;
#else
inline constexpr bool kDevelopmentBuild = false;
#endif

// Screen facts the UI needs. Sizes in pixels; the safe area in pixels from the bottom-left.
struct ScreenInfo {
  int width = 1080;
  int height = 1920;
  RectF safeArea{0, 0, 1080, 1920};
  float dpi = 160;
  // The UI is laid out for this reference size and scaled to the screen.
  float referenceWidth = 1080;
  float referenceHeight = 1920;
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height, between: log average
  // Scale from reference units to screen pixels: as matchWidthOrHeight says, but at most the
  // width's own scale, so the reference width always fits on the screen.
  float CanvasScale() const;
  // The screen in reference units.
  Vec2 CanvasSize() const { return {width / CanvasScale(), height / CanvasScale()}; }
};

struct RuntimeServices {
  std::shared_ptr<Input> input;
  std::shared_ptr<SettingsStore> settings;
  std::shared_ptr<Resources> resources;
  std::shared_ptr<AudioDevice> audio;
  std::shared_ptr<SystemServices> system;
  std::shared_ptr<TextMeasurer> textMeasurer;
};

class Runtime {
 public:
  explicit Runtime(RuntimeServices services);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // --- Services ------------------------------------------------------------------------
  Input& input() const { return *services_.input; }
  SettingsStore& settings() const { return *services_.settings; }
  Resources& resources() const { return *services_.resources; }
  AudioDevice& audio() const { return *services_.audio; }
  SystemServices& system() const { return *services_.system; }
  TextMeasurer& textMeasurer() const { return *services_.textMeasurer; }
  // Pointer and selection routing; the UI module installs it (InstallUi) with its phases.
  UiEvents& uiEvents() const { return *uiEvents_; }
  bool hasUiEvents() const { return uiEvents_ != nullptr; }
  void SetUiEvents(std::shared_ptr<UiEvents> events) { uiEvents_ = std::move(events); }

  ScreenInfo& screen() { return screen_; }
  const ScreenInfo& screen() const { return screen_; }

  // --- Time ----------------------------------------------------------------------------
  const TimeState& time() const { return time_; }
  float deltaTime() const { return time_.deltaTime; }
  float timeScale() const { return time_.timeScale; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  void SetFixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds; }
  int64_t NowMs() const { return wallClock_(); }
  // Today's UTC date, read through the (replaceable) wall clock.
  CalendarDate UtcToday() const { return UtcDateOf(NowMs()); }

  // --- Build ----------------------------------------------------------------------------
  // True in development builds (IDIOM_DEVELOPMENT_BUILD): debug settings and tools are offered.
  // Tests switch it per runtime.
  bool developmentBuild() const { return developmentBuild_; }
  void SetDevelopmentBuild(bool on) { developmentBuild_ = on; }

  // --- Random ---------------------------------------------------------------------------
  // Seeds for the games' own generators. Drawn from the system's entropy unless a seed was
  // set (--seed, tests), in which case every run deals the same.
  uint32_t NextRandomSeed() { return random_.NextU32(); }
  void SetRandomSeed(uint32_t seed) { random_.Seed(seed); }
  // The seed of the services beside the games (the ads layer), apart from the games' stream so
  // that taking it never changes a deal: the one set (--seed sets both), else fresh each run.
  uint32_t SideSeed() const { return sideSeed_ ? *sideSeed_ : Random().NextU32(); }
  void SetSideSeed(uint32_t seed) { sideSeed_ = seed; }
  void SetWallClock(WallClock clock) { wallClock_ = std::move(clock); }

  // --- Scenes --------------------------------------------------------------------------
  SceneRegistry& scenes() { return registry_; }
  // Asks for the scene to replace the current one at the end of the frame. Returns false and
  // logs an error when no scene of that name is registered (the current scene stays).
  bool LoadScene(const std::string& name);
  // Builds and activates a scene now (start-up and tests; never from inside a frame).
  bool LoadSceneNow(const std::string& name);
  // Asked at the end of a frame before a scene asked for is loaded: false keeps the load waiting
  // (asked again after the next frame) while the scene's content is still on its way (the web
  // build fetches each game's content when it is first needed). Null: every load goes ahead.
  void SetSceneLoadGate(std::function<bool(const std::string& name)> gate) { sceneLoadGate_ = std::move(gate); }
  // The scene asked for and not loaded yet (empty when none).
  const std::string& pendingSceneName() const { return pendingScene_; }
  const std::string& activeSceneName() const { return sceneName_; }
  SceneObject& sceneRoot() const { return *sceneRoot_; }
  SceneObject& persistentRoot() const { return *persistentRoot_; }
  // Told once before a scene's objects start to go (a scene load replacing it, or the runtime's
  // end), while every object is still there: services collect state before any owner is gone.
  // Returns an id for RemoveTeardownListener.
  int AddTeardownListener(std::function<void()> listener);
  void RemoveTeardownListener(int id);
  // Moves a root object of the scene to the persistent root, so it survives scene loads.
  void KeepAcrossLoads(SceneObject& object);

  // --- Objects -------------------------------------------------------------------------
  // Creates an object at the root of the current scene.
  SceneObject& CreateObject(std::string name);
  // Deep copy of `original` under `parent` (the original's parent when null), named with
  // "(Clone)" appended; references inside the copied subtree point into the copy.
  SceneObject& Copy(const SceneObject& original, SceneObject* parent = nullptr, bool keepName = false);
  // Destroys at the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);

  // Search the current scene and the persistent objects (active objects only, like a player
  // would see them) by name, path from a root ("Canvas/Panel/Button") or tag.
  SceneObject* Find(std::string_view nameOrPath) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  template <typename T>
  T* FindComponent(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;

  // --- Frames --------------------------------------------------------------------------
  // Runs one frame of `realSeconds` (see docs/ARCHITECTURE.md for the phases).
  void Step(float realSeconds);
  // Runs frames of `frameSeconds` until `seconds` of real time have passed.
  void RunFor(float seconds, float frameSeconds = 1.f / 60.f);
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }
  // Runs `fn` on the main thread at the start of the next frame. Safe from any thread;
  // calls run in arrival order.
  void PostToMainThread(std::function<void()> fn);
  // Real seconds until a frame has something to run, at most `cap`: a routine's wait, a delayed
  // call or a due source falling due; 0 when a routine waits for the next frame, a fixed step or
  // a condition, or calls wait for the main thread. A window whose screen stays still sleeps
  // that long (the cap lets what follows the wall clock, such as a new day, still show).
  double SecondsUntilDue(double cap) const;
  // Work on another thread whose outcome a game waits for (a request, a board being made): the
  // work is in flight while the returned handle lives. Scripted runs let it end before each
  // step, so that a script plays alike on a fast machine and a loaded one. Safe from any thread.
  std::shared_ptr<void> HoldBackgroundWork();
  // Something else that works on another thread (the ads layer's due tasks): `busy` says whether
  // it is working now; asked on the main thread. Returns an id for RemoveBusySource.
  int AddBusySource(std::function<bool()> busy);
  void RemoveBusySource(int id);
  // Handles held and busy sources working.
  size_t backgroundWorkInFlight() const;
  // Calls posted to the main thread that the next frame runs.
  bool postedCallsPending() const;
  // Blocks until no background work is in flight, at most `seconds`; false when some still is.
  bool WaitForBackgroundWork(double seconds) const;
  // Something with times of its own (the ads layer's next event): `source` returns real seconds
  // until then. Returns an id for RemoveDueSource.
  int AddDueSource(std::function<double()> source);
  void RemoveDueSource(int id);
  // Called from the posting thread after PostToMainThread queues a call, so that a sleeping
  // window wakes for it. Set it while no other thread posts (before and after the loop).
  void SetWakeHook(std::function<void()> hook) {
    std::lock_guard lock(queueMutex_);
    wakeHook_ = std::move(hook);
  }
  // Called by the frame after updates and layout: backends draw here.
  void SetDrawHook(std::function<void()> hook) { drawHook_ = std::move(hook); }
  // True when the program was asked to quit.
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  RoutineScheduler& routines() { return routines_; }
  size_t objectsCreated() const { return objectsCreated_; }
  // Changes whenever the tree's shape or what is live in it may have changed: an object added,
  // moved, reordered, activated, deactivated, marked for destruction or gone, a component
  // added, switched on or off, marked or gone. Equal numbers mean none of that happened, so
  // passes over the tree (the frame's hooks, layout, drawing) may keep what they found.
  uint64_t treeVersion() const { return treeVersion_; }

  // --- Used by SceneObject and Component ----------------------------------------------
  void OnComponentAttached(Component& c);
  void OnActiveChanged(SceneObject& object);
  void ScheduleCall(Component& owner, std::string name, float delay);
  void CancelCalls(const Component& owner, std::string_view name);
  bool IsCallPending(const Component& owner, std::string_view name) const;
  void NoteObjectCreated() { ++objectsCreated_; }
  void NoteTreeChanged() { ++treeVersion_; }

 private:
  struct DelayedCall {
    Component* owner;
    std::shared_ptr<struct LifeToken> ownerToken;
    std::string name;
    double dueTime;
    uint64_t order;
  };

  // Every live component in tree order (scene, then kept objects), as of the tree version it
  // was gathered at; gathered again only when the version moved on. A pass holds on to the
  // list it started with, so components added, switched or destroyed meanwhile change the
  // next pass's list and not its own.
  using LiveList = std::vector<Ref<Component>>;
  std::shared_ptr<const LiveList> LiveComponents();
  static void CollectLive(const SceneObject& o, LiveList& out);
  void RunStarts();
  // Calls `hook` on every started, live component, in tree order.
  void ForEachStartedLive(const char* what, void (Component::*hook)());
  // Before destruction: switched off, its routines stopped, its delayed calls cancelled.
  void Disconnect(Component& c);
  void RunFixedSteps();
  void RunDelayedCalls();
  void RunMainThreadQueue();
  void ProcessDestroyQueue();
  void ProcessSceneLoad();
  void Awaken(SceneObject& object);
  void UpdateLiveState(SceneObject& object);
  void SetLive(Component& c, bool live);
  void DestroyNow(SceneObject& object);
  // Runs a hook, logging what it throws (defined in runtime.cpp, its only user).
  template <typename Fn>
  void Invoke(Component& c, const char* what, const Fn& fn);

  RuntimeServices services_;
  std::shared_ptr<UiEvents> uiEvents_;
  ScreenInfo screen_;
  TimeState time_;
  WallClock wallClock_;
  SceneRegistry registry_;
  std::string sceneName_;
  std::unique_ptr<SceneObject> sceneRoot_;
  std::unique_ptr<SceneObject> persistentRoot_;
  std::string pendingScene_;
  std::function<bool(const std::string&)> sceneLoadGate_;
  bool building_ = false;
  std::vector<Ref<SceneObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<DelayedCall> calls_;
  uint64_t callOrder_ = 0;
  RoutineScheduler routines_;
  double fixedAccumulator_ = 0;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  std::function<void()> drawHook_;
  mutable std::mutex queueMutex_;
  std::vector<std::function<void()>> mainQueue_;
  // Shared with the handles, which may outlive the runtime.
  std::shared_ptr<std::atomic<size_t>> backgroundWork_ = std::make_shared<std::atomic<size_t>>(0);
  std::vector<std::pair<int, std::function<bool()>>> busySources_;
  int nextBusySource_ = 0;
  std::function<void()> wakeHook_;
  std::vector<std::pair<int, std::function<double()>>> dueSources_;
  int nextDueSource_ = 0;
  size_t objectsCreated_ = 0;
  uint64_t treeVersion_ = 0;
  std::shared_ptr<const LiveList> live_;
  uint64_t liveVersion_ = 0;
  // The tree version at which a pass of starts found every live component started.
  uint64_t allStartedVersion_ = ~uint64_t{0};
  Random random_;
  bool developmentBuild_ = kDevelopmentBuild;
  std::optional<uint32_t> sideSeed_;

 public:
  // Phases of a frame other modules hook into (the UI's event and layout passes among them).
  // Hooks of one phase run in registration order.
  enum class Phase { BeforeUpdate, UiEvents, AfterUpdate, Layout };
  void AddPhaseHook(Phase phase, std::function<void()> hook);

  // --- Per-run state ---------------------------------------------------------------------
  // One object of each type that lives exactly as long as this runtime (registries and
  // caches of other modules), made on first use. Two runtimes never share it. Main thread.
  template <typename T>
  T& State();
  template <typename T>
  T* FindState() const;

 private:
  std::deque<std::pair<Phase, std::function<void()>>> phaseHooks_;
  void RunPhase(Phase phase);
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
  void RunTeardownListeners();
  std::vector<std::pair<int, std::function<void()>>> teardownListeners_;
  int nextTeardownListener_ = 0;
};

}  // namespace engine

#include "engine/core/scene_object.h"

namespace engine {
template <typename T>
T& Runtime::State() {
  auto& slot = states_[std::type_index(typeid(T))];
  if (!slot) slot = std::make_shared<T>();
  return *static_cast<T*>(slot.get());
}
template <typename T>
T* Runtime::FindState() const {
  auto it = states_.find(std::type_index(typeid(T)));
  return it == states_.end() ? nullptr : static_cast<T*>(it->second.get());
}
template <typename T>
T* Runtime::FindComponent(bool includeInactive) const {
  if (auto* t = sceneRoot_->GetComponentInChildren<T>(includeInactive)) return t;
  return persistentRoot_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Runtime::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  sceneRoot_->GetComponentsInChildren(out, includeInactive);
  persistentRoot_->GetComponentsInChildren(out, includeInactive);
  return out;
}
}  // namespace engine
