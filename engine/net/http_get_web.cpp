// The web build's client: the browser's fetch, started on the main thread and answered between
// frames; the answer goes through the same hand-over to the main thread as on the desktop.
#ifdef __EMSCRIPTEN__

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/core/main_thread.h"
#include "engine/net/http_get.h"

namespace engine::net {
namespace {

// What a fetch callback needs, allocated on the heap and reached through userData. The cancel flag
// is shared and so can be read even after the client has gone. client may be used only while that
// flag is false.
struct Request {
  HttpClient* client = nullptr;
  HttpClient::Post post;
  std::function<void(const HttpResponse&)> done;
  size_t limit = 0;
  std::shared_ptr<std::atomic<bool>> cancel;
};

}  // namespace

HttpClient::~HttpClient() { Stop(); }

// Gives the caller an ordinary failed response, with status 0.
HttpResponse HttpClient::Fetch(const std::string&, const HttpOptions&, const std::atomic<bool>*) {
  HttpResponse r;
  r.error = "a blocking request is not available in the browser";
  return r;
}

void HttpClient::Get(std::string url, HttpOptions options, std::function<void(const HttpResponse&)> done) {
  if (cancel_->load()) return;
  // The browser would resolve an address without a scheme against the page, so it is refused here.
  // The comparison is case-sensitive.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    HttpResponse r;
    r.error = "only http and https addresses are fetched";
    // The refusal is posted too, so done does not run inside Get. It is not counted in running_.
    post_([done, r] { done(r); });
    return;
  }
  auto* request = new Request{this, post_, std::move(done), options.maxBodyBytes, cancel_};
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  // Needed for the whole body to be in fetch->data when the callback comes.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // 0 would mean no time limit, so at least 1 ms is set. 5 seconds gives 5000.
  attr.timeoutMSecs = static_cast<unsigned long>(std::clamp(options.timeoutSeconds, 0.001, 600.0) * 1000);
  attr.userData = request;
  // The fetch API takes plain function pointers, so the lambda captures nothing and finds its
  // state through userData. It serves success and failure alike and tells them apart by size and
  // status.
  auto finish = [](emscripten_fetch_t* fetch) {
    auto* req = static_cast<Request*>(fetch->userData);
    HttpResponse r;
    r.status = fetch->status;
    // The size is known here only after the body has been loaded. The limit decides what is passed
    // on, and a body that is too long is reported as such whatever its status.
    if (fetch->numBytes > req->limit) {
      r.error = "response body larger than " + std::to_string(req->limit) + " bytes";
    } else if (fetch->status == 0) {
      r.error = "no answer (offline, refused by the browser, or timed out)";
    } else {
      r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
      if (fetch->status >= 400) {
        r.error = "HTTP status " + std::to_string(fetch->status);
      } else {
        r.ok = true;
      }
    }
    // The fetch leaves the client's list before it is closed, so that Stop does not close it a
    // second time. After a cancel the client is not touched and the answer is dropped.
    if (!req->cancel->load()) {
      auto& list = req->client->fetches_;
      list.erase(std::remove(list.begin(), list.end(), fetch), list.end());
      --req->client->running_;
      req->post([done = req->done, r] { done(r); });
    }
    emscripten_fetch_close(fetch);
    // Comes last, since the lines above still read the limit, the flag and the post function from
    // it.
    delete req;
  };
  attr.onsuccess = finish;
  attr.onerror = finish;
  ++running_;
  if (emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str())) fetches_.push_back(fetch);
}

// There are no workers to join, and blocking would keep the browser from running the callbacks.
void HttpClient::WaitIdle() {}

void HttpClient::Stop() {
  cancel_->store(true);
  // Closing a fetch in flight aborts it; its callbacks never come.
  for (emscripten_fetch_t* fetch : fetches_) {
    delete static_cast<Request*>(fetch->userData);
    emscripten_fetch_close(fetch);
  }
  fetches_.clear();
  running_ = 0;
}

}  // namespace engine::net

#endif  // __EMSCRIPTEN__
