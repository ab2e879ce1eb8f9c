/*
 * Sends each line to up to three places: every living LogCapture, standard error, and the
 * registered listeners. Write does the first two under one mutex, copies the listener list under
 * it too, then calls the listeners after releasing it, so a listener may log or change
 * registrations itself. The same mutex guards the echo settings, both lists and the lines held by
 * captures.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

namespace engine {
namespace {
// Built on first use, as are the two lists below, so logging works even from another file's static
// initialiser.
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> c;
  return c;
}
struct ListenerEntry {
  int id;
  // Shared so that a Write which has copied the list keeps the callable alive if it is removed
  // meanwhile.
  std::shared_ptr<Log::Listener> fn;
};
std::vector<ListenerEntry>& Listeners() {
  static std::vector<ListenerEntry> l;
  return l;
}
int g_nextListener = 0;
// Per thread: a listener at work on one thread does not silence the lines of another.
thread_local bool t_telling = false;
LogLevel g_echoLevel = LogLevel::Info;
bool g_echo = true;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  std::vector<std::shared_ptr<Listener>> listeners;
  {
    std::lock_guard lock(LogMutex());
    for (LogCapture* c : Captures()) c->Add(level, text);
    if (g_echo && level >= g_echoLevel) {
      // A string_view need not end in a null, so the length is passed with the pointer.
      std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
    // Comes after captures and echo, so a listener's own lines are still recorded and printed.
    if (t_telling) return;
    for (const ListenerEntry& e : Listeners()) listeners.push_back(e.fn);
  }
  t_telling = true;
  for (const auto& fn : listeners) (*fn)(level, text);
  t_telling = false;
}

int Log::AddListener(Listener listener) {
  std::lock_guard lock(LogMutex());
  // Ids start at 1, so 0 is never handed out.
  Listeners().push_back({++g_nextListener, std::make_shared<Listener>(std::move(listener))});
  return g_nextListener;
}

void Log::RemoveListener(int id) {
  std::lock_guard lock(LogMutex());
  std::erase_if(Listeners(), [id](const ListenerEntry& e) { return e.id == id; });
}

void Log::SetEchoLevel(LogLevel level) {
  std::lock_guard lock(LogMutex());
  g_echoLevel = level;
}

void Log::SetEcho(bool on) {
  std::lock_guard lock(LogMutex());
  g_echo = on;
}

LogCapture::LogCapture() {
  std::lock_guard lock(LogMutex());
  Captures().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(LogMutex());
  auto& c = Captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

// Takes no lock: Write already holds the mutex, which is not recursive.
void LogCapture::Add(LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); }

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(LogMutex());
  return lines_;
}

// Count does the locking; locking here as well would deadlock.
bool LogCapture::Contains(std::string_view needle) const { return Count(needle) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view needle) const {
  std::lock_guard lock(LogMutex());
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(needle) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view needle) const {
  std::lock_guard lock(LogMutex());
  int n = 0;
  // Counts lines, not occurrences: "a a" adds one for the needle "a".
  for (const auto& l : lines_)
    if (l.text.find(needle) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(LogMutex());
  lines_.clear();
}

}  // namespace engine
