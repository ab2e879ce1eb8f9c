/*
 * Writes "[tag] message" lines to the engine's log and mirrors them to a text label. The static
 * calls go through Write, which sets a thread-local flag around the engine's log call; the
 * listener registered in OnCreated reads that flag on the writing thread, picks the lines to show
 * and posts them to the main thread, where Append edits the label. Logger and listener share the
 * Link, so OnDestroyed can cut the listener off from the runtime.
 */
#include "games/tavolin/utilities/logger.h"

#include <cstdio>
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"

namespace Tavolin {
namespace {
// Set while Logger itself writes, so its listener knows the line is one of the framework's.
thread_local bool t_fromLogger = false;

void Write(engine::LogLevel level, std::string_view tag, std::string_view message) {
  std::string line = "[" + std::string(tag) + "] " + std::string(message);
  t_fromLogger = true;
  engine::Log::Write(level, line);
  t_fromLogger = false;
}

// One logger per runtime shows lines.
struct Registered {
  engine::Ref<Logger> logger;
};
}  // namespace

struct Logger::Link {
  std::mutex mutex;
  engine::Runtime* runtime = nullptr;
};

void Logger::Log(std::string_view tag, std::string_view message) { Write(engine::LogLevel::Info, tag, message); }
void Logger::LogWarning(std::string_view tag, std::string_view message) { Write(engine::LogLevel::Warning, tag, message); }
void Logger::LogError(std::string_view tag, std::string_view message) { Write(engine::LogLevel::Error, tag, message); }

// Each channel is clamped to 0..1, scaled by 255 and rounded, so it fits two digits and the eight
// digits plus the ending null fill buf exactly. The default warning colour {1, 0.92, 0.016, 1}
// gives "FFEB04FF".
std::string Logger::HexOf(engine::Color c) {
  auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return buf;
}

void Logger::OnCreated() {
  Registered& reg = runtime().State<Registered>();
  // A second logger leaves before it sets registered_, link_ or listener_, so its OnDestroyed does
  // not clear the first one's registration.
  if (reg.logger && reg.logger.get() != this) {
    engine::Log::Warning("[Logger] There is more than one Logger in the scene.");
    return;
  }
  reg.logger = this;
  registered_ = true;
  link_ = std::make_shared<Link>();
  link_->runtime = &runtime();
  engine::Ref<Logger> self(this);
  listener_ = engine::Log::AddListener([link = link_, self](engine::LogLevel level, std::string_view text) {
    const bool exception = !t_fromLogger && level == engine::LogLevel::Error && text.find("threw") != std::string_view::npos;
    if (!t_fromLogger && !exception) return;
    // Lines may come from any thread; the label is the main thread's.
    std::lock_guard lock(link->mutex);
    // Checked and posted under one lock: OnDestroyed needs the same lock to clear the runtime, so
    // it cannot do so between the two steps.
    if (!link->runtime) return;
    link->runtime->PostToMainThread([self, level, line = std::string(text)] {
      // The logger may be destroyed before the queued call runs; the Ref then gives null and the
      // line is dropped.
      if (Logger* l = self.get()) l->Append(static_cast<int>(level), line);
    });
  });
}

void Logger::OnDestroyed() {
  if (link_) {
    std::lock_guard lock(link_->mutex);
    link_->runtime = nullptr;
  }
  if (listener_) engine::Log::RemoveListener(listener_);
  listener_ = 0;
  if (registered_) runtime().State<Registered>().logger.Reset();
}

void Logger::Append(int level, const std::string& line) {
  engine::Label* label = logText.get();
  if (!label) return;
  std::string shown = line;
  if (enableTextColor) label->richText = true;  // the tags are drawn as colours, not as text
  if (enableTextColor && level != static_cast<int>(engine::LogLevel::Info)) {
    const engine::Color c = level == static_cast<int>(engine::LogLevel::Warning) ? warningColor : errorColor;
    shown = "<color=#" + HexOf(c) + ">" + line + "</color>";
  }
  engine::Text text = label->text + engine::ToUtf16(shown + "\n");
  if (text.size() > kMaxLabelUnits) {
    // Drop whole lines from the front.
    size_t cut = text.size() - kMaxLabelUnits;
    // The search starts one unit before the cut, so a line ending exactly there costs no further
    // line. With 8010 units, cut is 10: a newline at index 9 removes just those 10 units.
    size_t nl = text.find(u'\n', cut == 0 ? 0 : cut - 1);
    text.erase(0, nl == engine::Text::npos ? cut : nl + 1);
  }
  label->text = std::move(text);
}

}  // namespace Tavolin
