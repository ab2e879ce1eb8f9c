#include "engine/backends/headless/headless_app.h"

#include <atomic>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/resources.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/text_measurer.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

#ifndef IDIOM_CONTENT_DIR
#define IDIOM_CONTENT_DIR "content"
#endif

namespace engine {
namespace fs = std::filesystem;

fs::path DefaultContentDir() {
  if (const char* d = std::getenv("IDIOM_ARCADE_CONTENT_DIR"); d && *d) return d;
  return IDIOM_CONTENT_DIR;
}

namespace {
fs::path MakeTempDataDir() {
  static std::atomic<int> counter{0};
  fs::path p = fs::temp_directory_path() /
               ("idiom-arcade-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::error_code ec;
  fs::remove_all(p, ec);
  fs::create_directories(p, ec);
  return p;
}
}  // namespace

HeadlessApp::HeadlessApp(HeadlessOptions options) : options_(std::move(options)) {
  if (options_.dataDir.empty()) {
    dataDir_ = MakeTempDataDir();
    ownsDataDir_ = true;
  } else {
    dataDir_ = options_.dataDir;
  }
  fs::path content = options_.contentDir.empty() ? DefaultContentDir() : options_.contentDir;
  input_ = std::make_shared<Input>();
  audio_ = std::make_shared<NullAudioDevice>();
  system_ = std::make_shared<DesktopSystemServices>(dataDir_, true);
  RuntimeServices services;
  services.input = input_;
  services.settings = std::make_shared<SettingsStore>(dataDir_ / "settings.txt");
  services.resources = std::make_shared<Resources>(content);
  services.audio = audio_;
  services.system = system_;
  services.textMeasurer = std::make_shared<EstimateTextMeasurer>();
  runtime_ = std::make_unique<Runtime>(std::move(services));
  // Headless frames run faster than real time; the wall clock follows the frames so that
  // wall-clock animations take as many frames as they would on screen.
  const int64_t startMs = SystemWallClockMs();
  Runtime* rt = runtime_.get();
  runtime_->SetWallClock([rt, startMs] { return startMs + static_cast<int64_t>(rt->time().unscaledTime * 1000.0); });
  runtime_->screen().width = options_.screenWidth;
  runtime_->screen().height = options_.screenHeight;
  runtime_->screen().safeArea = {0, 0, static_cast<float>(options_.screenWidth), static_cast<float>(options_.screenHeight)};
}

HeadlessApp::~HeadlessApp() {
  runtime_.reset();
  if (ownsDataDir_) {
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }
}

void HeadlessApp::PumpFrame(float seconds) {
  runtime_->Step(seconds);
  input_->BeginFrame();
}

void HeadlessApp::Frame() { PumpFrame(options_.frameSeconds); }
void HeadlessApp::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}
void HeadlessApp::RunFor(float seconds) {
  int n = static_cast<int>(seconds / options_.frameSeconds + 0.5f);
  Frames(n);
}
void HeadlessApp::Step(float seconds) { PumpFrame(seconds); }

SceneObject* HeadlessApp::Find(const std::string& path) const {
  if (auto* o = runtime_->sceneRoot().FindPath(path)) return o;
  if (auto* o = runtime_->persistentRoot().FindPath(path)) return o;
  return nullptr;
}

Vec2 HeadlessApp::ScreenCenterOf(const std::string& path) const {
  SceneObject* o = Find(path);
  return o ? o->rect().ScreenRect().center() : Vec2{};
}

bool HeadlessApp::CenterOrLog(const std::string& path, Vec2& centre) const {
  SceneObject* o = Find(path);
  if (!o) {
    Log::Error("[Headless] No object at path '" + path + "'");
    return false;
  }
  centre = o->rect().ScreenRect().center();
  return true;
}

bool HeadlessApp::TapAt(Vec2 screen) {
  pointer_ = screen;
  input_->SetMousePosition(screen);
  input_->SetMouseButton(0, true);
  Frame();
  input_->SetMouseButton(0, false);
  Frame();
  pointerDown_ = false;
  return true;
}

bool HeadlessApp::Tap(const std::string& path) {
  Vec2 centre;
  return CenterOrLog(path, centre) && TapAt(centre);
}

bool HeadlessApp::Press(const std::string& path) {
  if (!CenterOrLog(path, pointer_)) return false;
  input_->SetMousePosition(pointer_);
  input_->SetMouseButton(0, true);
  pointerDown_ = true;
  Frame();
  return true;
}

bool HeadlessApp::DragBy(Vec2 delta, int frames) {
  if (frames < 1) frames = 1;
  Vec2 start = pointer_;
  for (int i = 1; i <= frames; ++i) {
    pointer_ = start + delta * (static_cast<float>(i) / frames);
    input_->SetMousePosition(pointer_);
    input_->SetMouseButton(0, pointerDown_);
    Frame();
  }
  return true;
}

bool HeadlessApp::DragTo(const std::string& path) {
  Vec2 centre;
  return CenterOrLog(path, centre) && DragBy(centre - pointer_, 5);
}

bool HeadlessApp::Release(const std::string& path) {
  if (!path.empty()) {
    if (!CenterOrLog(path, pointer_)) return false;
    input_->SetMousePosition(pointer_);
  }
  input_->SetMouseButton(0, false);
  pointerDown_ = false;
  Frame();
  return true;
}

void HeadlessApp::Key(engine::Key key, char16_t character) {
  input_->AddKeyEvent({true, key, character});
  input_->AddKeyEvent({false, key, 0});
  if (key == Key::Return) input_->SetButton("Submit", true);
  if (key == Key::Escape) input_->SetButton("Cancel", true);
  Frame();
  input_->SetButton("Submit", false);
  input_->SetButton("Cancel", false);
}

void HeadlessApp::Type(const std::string& utf8) {
  for (char16_t c : ToUtf16(utf8)) {
    input_->AddKeyEvent({true, Key::Character, c});
    input_->AddKeyEvent({false, Key::Character, 0});
  }
  Frame();
}

void HeadlessApp::Button(const std::string& name) {
  input_->SetButton(name, true);
  Frame();
  input_->SetButton(name, false);
  Frame();
}

std::optional<std::string> HeadlessApp::LabelText(const std::string& path) const {
  SceneObject* o = Find(path);
  if (!o) return std::nullopt;
  auto* l = o->GetComponent<Label>();
  if (!l) return std::nullopt;
  return l->TextUtf8();
}

std::optional<bool> HeadlessApp::ActiveInHierarchy(const std::string& path) const {
  SceneObject* o = Find(path);
  if (!o) return std::nullopt;
  return o->ActiveInHierarchy();
}

std::string HeadlessApp::DumpTree() const {
  std::ostringstream out;
  std::function<void(const SceneObject&, int)> walk = [&](const SceneObject& o, int depth) {
    RectF r = o.rect().ScreenRect();
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << o.name() << (o.activeSelf() ? "" : " [off]")
        << (o.tag().empty() ? "" : " #" + o.tag()) << " (" << static_cast<int>(r.x) << "," << static_cast<int>(r.y)
        << " " << static_cast<int>(r.width) << "x" << static_cast<int>(r.height) << ")";
    if (auto* l = o.GetComponent<Label>()) out << " \"" << l->TextUtf8() << "\"";
    out << "\n";
    for (auto& ch : o.children()) walk(*ch, depth + 1);
  };
  out << "scene " << runtime_->activeSceneName() << "\n";
  for (auto& ch : runtime_->sceneRoot().children()) walk(*ch, 1);
  if (!runtime_->persistentRoot().children().empty()) {
    out << "kept across loads\n";
    for (auto& ch : runtime_->persistentRoot().children()) walk(*ch, 1);
  }
  return out.str();
}

}  // namespace engine
