#pragma once
// One HTTP GET at a time per request, made on a worker thread so the frame never waits on the
// network (in the web build: the browser's own fetch, answered between frames). The answer (or the error) is handed to the main thread through the runtime's queue
// and delivered only while the owning component is alive. Every request has a time limit and a
// body size limit; a request still running when the client goes is cancelled and joined, so no
// worker outlives its client.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class Component;
}

namespace engine::net {

struct HttpOptions {
  double timeoutSeconds = 5;           // the whole request, connection included
  size_t maxBodyBytes = 64 * 1024;     // a longer body fails the request
};

struct HttpResponse {
  // False on a network error, a time-out, a body over the limit, or a status of 400 or more.
  bool ok = false;
  long status = 0;  // 0 when no answer came
  std::string body;
  std::string error;  // empty when ok
};

class HttpClient {
 public:
  using Post = std::function<void(std::function<void()>)>;
  // Answers go to the main thread of `owner`'s runtime while `owner` lives.
  explicit HttpClient(Component& owner);
  // Answers are passed to `post`, which must hand them to the thread that wants them.
  explicit HttpClient(Post post);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a GET of `url` (http or https only; redirects are not followed).
  void Get(std::string url, HttpOptions options, std::function<void(const HttpResponse&)> done);
  // Blocks until every started request has finished and posted its answer (tests).
  void WaitIdle();
  // Cancels the running requests and joins their workers; their answers are dropped.
  void Stop();
  size_t RunningCount() const { return running_.load(); }

  // The request itself, on the calling thread (the workers use it; tests may too).
  static HttpResponse Fetch(const std::string& url, const HttpOptions& options, const std::atomic<bool>* cancel);

 private:
  Post post_;
  // Marks a request in flight with the owner's runtime until its answer is posted.
  std::function<std::shared_ptr<void>()> hold_;
  std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
  std::atomic<size_t> running_{0};
  std::mutex mutex_;
  std::vector<std::thread> workers_;
#ifdef __EMSCRIPTEN__
  // The browser's fetches in flight (the web build has no worker threads).
  std::vector<struct emscripten_fetch_t*> fetches_;
#endif
};

}  // namespace engine::net
