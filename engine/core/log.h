#pragma once
// The engine's log: debug, information, warning and error lines. Thread-safe.
// Lines go to standard error by default; tests install a capture to read them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text.h"

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;  // UTF-8
};

class Log {
 public:
  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Info(TextView text) { Info(ToUtf8(text)); }
  static void Warning(TextView text) { Warning(ToUtf8(text)); }
  static void Error(TextView text) { Error(ToUtf8(text)); }
  static void Write(LogLevel level, std::string_view text);

  // Lowest level printed to standard error (captures see every line). Default Info.
  static void SetEchoLevel(LogLevel level);
  static void SetEcho(bool on);

  // A listener hears every line after it is written, on the thread that wrote it, outside the
  // log's lock. Lines written by a listener while it is being told are not told again to the
  // listeners (no feedback loops). Returns an id for RemoveListener.
  using Listener = std::function<void(LogLevel, std::string_view)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

// Records every log line while alive (nested captures all see the lines).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  // True when some line contains `needle` (at `level`, when given).
  bool Contains(std::string_view needle) const;
  bool Contains(LogLevel level, std::string_view needle) const;
  int Count(std::string_view needle) const;
  void Clear();

 private:
  friend class Log;
  void Add(LogLevel level, std::string_view text);
  mutable std::vector<LogLine> lines_;
};

}  // namespace engine
