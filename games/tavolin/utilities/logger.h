#pragma once
// The word-grid scene's log: "[tag] message" lines to the engine's log, and, when the scene has
// a logger with a text label, to that label too (warnings and errors coloured when asked). The
// logger also shows the engine's own error lines for exceptions. The label keeps only its last
// kMaxLabelUnits text units, so a long session cannot grow it without bound.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/text.h"

namespace engine {
class Label;
class Runtime;
}  // namespace engine

namespace Tavolin {

class Logger : public engine::ComponentOf<Logger> {
 public:
  static constexpr const char* kTypeName = "Logger";
  static constexpr size_t kMaxLabelUnits = 8000;

  Logger() = default;
  Logger(const Logger& o)
      : ComponentOf(o), logText(o.logText), enableTextColor(o.enableTextColor), warningColor(o.warningColor),
        errorColor(o.errorColor) {}

  engine::Ref<engine::Label> logText;
  bool enableTextColor = true;
  engine::Color warningColor{1, 0.92f, 0.016f, 1};
  engine::Color errorColor{1, 0, 0, 1};

  static void Log(std::string_view tag, std::string_view message);
  static void LogWarning(std::string_view tag, std::string_view message);
  static void LogError(std::string_view tag, std::string_view message);

  // "RRGGBBAA".
  static std::string HexOf(engine::Color c);

  void RemapRefs(const engine::RefMap& map) override { map.Remap(logText); }
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void Append(int level, const std::string& line);
  // What the log listener (any thread) reaches the runtime through; cleared under its lock when
  // the logger goes, so a line written on another thread at that moment is simply dropped.
  struct Link;
  std::shared_ptr<Link> link_;
  int listener_ = 0;
  bool registered_ = false;
};

}  // namespace Tavolin
