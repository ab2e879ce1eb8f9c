#include "engine/platform/save_writer.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/save_status.h"
#include "engine/platform/settings_store.h"

namespace engine {
namespace {

// Every writer's files that wait or are being written, so that a read of one waits for them.
struct Pending {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::filesystem::path, int> files;
};
Pending& PendingFiles() {
  static Pending* pending = new Pending();  // outlives every writer, whatever the order of exit
  return *pending;
}

}  // namespace

// One run's writer: a thread and its queue. Lives as the run's state; its end writes what waits.
class SaveWriterThread {
 public:
  SaveWriterThread() = default;
  SaveWriterThread(const SaveWriterThread&) = delete;
  SaveWriterThread& operator=(const SaveWriterThread&) = delete;
  ~SaveWriterThread() {
    if (onEnd_) onEnd_();
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  bool started() const { return thread_.joinable(); }
  // Called first when the writer goes (with the run's state).
  void OnEnd(std::function<void()> onEnd) { onEnd_ = std::move(onEnd); }
  void Start() {
    if (!started()) thread_ = std::thread([this] { Run(); });
  }

  void Queue(std::filesystem::path path, std::string contents, std::string failure, std::shared_ptr<void> hold) {
    std::lock_guard lock(mutex_);
    for (Job& waiting : jobs_)
      if (waiting.path == path) {  // not started yet: the newer contents take its place
        waiting.contents = std::move(contents);
        waiting.failure = std::move(failure);
        return;
      }
    {
      Pending& pending = PendingFiles();
      std::lock_guard files(pending.mutex);
      ++pending.files[path];
    }
    jobs_.push_back(Job{std::move(path), std::move(contents), std::move(failure), std::move(hold)});
    wake_.notify_all();
  }

  // Waits until the queue is empty and nothing is being written.
  void Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !writing_; });
  }

  std::vector<std::string> TakeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
  }

 private:
  struct Job {
    std::filesystem::path path;
    std::string contents;
    std::string failure;
    std::shared_ptr<void> hold;  // the run's background work, while the write waits or runs
  };

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and all written
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      writing_ = true;
      lock.unlock();
      const bool ok = WriteFileAtomically(job.path, job.contents);
      {
        Pending& pending = PendingFiles();
        std::lock_guard files(pending.mutex);
        if (--pending.files[job.path] <= 0) pending.files.erase(job.path);
      }
      PendingFiles().changed.notify_all();
      lock.lock();
      if (!ok) failures_.push_back(std::move(job.failure));
      job.hold.reset();
      writing_ = false;
      if (jobs_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::vector<std::string> failures_;
  bool writing_ = false;
  bool stopping_ = false;
  std::function<void()> onEnd_;
  std::thread thread_;
};

namespace {
void TellFailures(Runtime& runtime, SaveWriterThread& writer) {
  for (const std::string& failure : writer.TakeFailures()) runtime.State<SaveStatus>().SaveFailed(failure);
}
}  // namespace

void StartSaveWriter(Runtime& runtime) {
#if !defined(__EMSCRIPTEN__)
  SaveWriterThread& writer = runtime.State<SaveWriterThread>();
  if (writer.started()) return;
  writer.Start();
  runtime.AddPhaseHook(Runtime::Phase::BeforeUpdate, [&runtime, &writer] { TellFailures(runtime, writer); });
  // A changed setting too (the word-grid game notes a replay the frame a level is completed).
  runtime.settings().WriteThrough([&runtime](const std::filesystem::path& file, std::string contents) {
    WriteSaveFile(runtime, file, std::move(contents), "[Settings] Could not save the settings to " + file.string());
  });
  // The settings store outlives the writer (the run's state goes first): from then on it writes
  // at once.
  writer.OnEnd([&settings = runtime.settings()] { settings.WriteThrough({}); });
#else
  (void)runtime;
#endif
}

void WriteSaveFile(Runtime& runtime, const std::filesystem::path& path, std::string contents, std::string failure) {
  SaveWriterThread* writer = runtime.FindState<SaveWriterThread>();
  if (writer && writer->started()) {
    writer->Queue(path, std::move(contents), std::move(failure), runtime.HoldBackgroundWork());
    return;
  }
  if (!WriteFileAtomically(path, contents)) runtime.State<SaveStatus>().SaveFailed(failure);
}

void FinishSaveWrites(Runtime& runtime) {
  SaveWriterThread* writer = runtime.FindState<SaveWriterThread>();
  if (!writer) return;
  writer->Drain();
  TellFailures(runtime, *writer);
}

void WaitForSaveWrites(const std::filesystem::path& path) {
  Pending& pending = PendingFiles();
  std::unique_lock lock(pending.mutex);
  pending.changed.wait(lock, [&] { return !pending.files.contains(path); });
}

}  // namespace engine
