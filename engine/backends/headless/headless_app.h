#pragma once
// The headless runtime: a Runtime with in-process services and no window, driven by tests,
// scripts and benchmarks. Acts as a player would: taps objects by path, types, presses keys,
// steps frames, reads labels and files.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/platform/audio.h"
#include "engine/platform/input.h"
#include "engine/platform/system_services.h"

namespace engine {

struct HeadlessOptions {
  std::filesystem::path contentDir;  // empty: the source tree's content/
  std::filesystem::path dataDir;     // empty: a fresh temporary folder, removed at the end
  int screenWidth = 1080;
  int screenHeight = 1920;
  float frameSeconds = 1.f / 60.f;
};

class HeadlessApp {
 public:
  explicit HeadlessApp(HeadlessOptions options = {});
  ~HeadlessApp();
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  Runtime& runtime() { return *runtime_; }
  Input& input() { return *input_; }
  DesktopSystemServices& system() { return *system_; }
  NullAudioDevice& audio() { return *audio_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // --- Frames --------------------------------------------------------------------------
  void Frame();                    // one frame of the default length
  void Frames(int n);
  void RunFor(float seconds);      // frames of the default length
  void Step(float seconds);        // one frame of exactly this length

  // --- Acting --------------------------------------------------------------------------
  // Finds an object by path from the scene root (or persistent root); logs when missing.
  SceneObject* Find(const std::string& path) const;
  // Press and release at the centre of the object, one frame each. False when not found.
  bool Tap(const std::string& path);
  bool TapAt(Vec2 screen);
  bool Press(const std::string& path);
  bool DragTo(const std::string& path);   // moves a held pointer to the object's centre
  bool DragBy(Vec2 screenDelta, int frames = 5);
  bool Release(const std::string& path = {});
  void Key(Key key, char16_t character = 0);  // key down and up within one frame
  void Type(const std::string& utf8);          // each character as a key event, one frame
  void Button(const std::string& name);        // a logical button down for one frame

  // --- Reading -------------------------------------------------------------------------
  std::optional<std::string> LabelText(const std::string& path) const;  // UTF-8
  std::optional<bool> ActiveInHierarchy(const std::string& path) const;
  Vec2 ScreenCenterOf(const std::string& path) const;

  // A text dump of the live tree: names, active flags, rectangles and label texts.
  std::string DumpTree() const;

 private:
  void PumpFrame(float seconds);
  // The object's screen centre; false, with a log line, when nothing is at the path.
  bool CenterOrLog(const std::string& path, Vec2& centre) const;
  HeadlessOptions options_;
  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
  std::shared_ptr<Input> input_;
  std::shared_ptr<NullAudioDevice> audio_;
  std::shared_ptr<DesktopSystemServices> system_;
  std::unique_ptr<Runtime> runtime_;
  Vec2 pointer_;
  bool pointerDown_ = false;
};

// The source tree's content folder (baked in at build time).
std::filesystem::path DefaultContentDir();

}  // namespace engine
