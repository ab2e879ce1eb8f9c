#pragma once
// A listener list that may be subscribed to on one thread and raised on another: the ads
// layer raises its events from its own thread. Listeners run outside the lock, in the order
// they were added, so a listener may add or remove listeners.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine::ads {

template <typename... Args>
class AdEvent {
 public:
  using Fn = std::function<void(Args...)>;

  AdEvent() = default;
  AdEvent(const AdEvent&) = delete;
  AdEvent& operator=(const AdEvent&) = delete;

  int Add(Fn fn) {
    std::lock_guard lock(mutex_);
    listeners_.emplace_back(++nextId_, std::move(fn));
    return nextId_;
  }
  void Remove(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    listeners_.clear();
  }
  size_t Count() const {
    std::lock_guard lock(mutex_);
    return listeners_.size();
  }
  void Invoke(Args... args) const {
    std::vector<std::pair<int, Fn>> copy;
    {
      std::lock_guard lock(mutex_);
      copy = listeners_;
    }
    for (auto& l : copy) l.second(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, Fn>> listeners_;
  int nextId_ = 0;
};

}  // namespace engine::ads
