/*
 * Makes HTTP GETs with libcurl, each on its own worker thread. Get starts a worker, which runs the
 * blocking Fetch and passes the response to post_ unless the client was cancelled meanwhile. The
 * shared cancel_ flag is read by libcurl's progress callback, so setting it also ends a transfer
 * that is under way. Stop sets the flag first and then joins, and the destructor relies on this
 * because the workers use the client's members.
 */
#include "engine/net/http_get.h"

// The desktop client, on libcurl; the web build has its own (http_get_web.cpp).
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/core/main_thread.h"

namespace engine::net {
namespace {

// Several workers may make their first request at once. call_once lets one do the set-up while the
// others wait for it.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  std::string body;
  size_t limit = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

// Called for each piece of the body. The sum is checked before appending, so body never grows past
// limit: with a limit of 1000 and 900 bytes held, a piece of 101 is refused and one of 100 fits.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->limit) {
    t->tooLarge = true;
    return 0;  // stops the transfer
  }
  t->body.append(data, n);
  return n;
}

// A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK. A null cancel means the
// request can't be cancelled.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->cancel && t->cancel->load() ? 1 : 0;
}

}  // namespace

HttpClient::~HttpClient() { Stop(); }

HttpResponse HttpClient::Fetch(const std::string& url, const HttpOptions& options, const std::atomic<bool>* cancel) {
  GlobalInit();
  HttpResponse r;
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.error = "could not start the request";
    return r;
  }
  Transfer t;
  t.limit = options.maxBodyBytes;
  t.cancel = cancel;
  // libcurl takes a time-out of 0 as no limit, so the lower bound keeps at least 1 ms. 0.3 seconds
  // gives 300, and 600000 is the most.
  long timeoutMs = static_cast<long>(std::clamp(options.timeoutSeconds, 0.001, 600.0) * 1000);
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Without this libcurl may use signals for time-outs, which does not work with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Refuses a body whose announced length is already too large. OnBody covers answers that
  // announce none.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  // libcurl calls the progress function only when this is off, and cancelling depends on it.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  curl_easy_cleanup(curl);
  // Tested first because a stop from OnBody comes back as a general write error, which would hide
  // the real reason.
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "response body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    r.error = "timed out";
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    r.error = "cancelled";
  } else if (code != CURLE_OK) {
    r.error = errbuf[0] ? errbuf : curl_easy_strerror(code);
  } else if (r.status >= 400) {
    r.error = "HTTP status " + std::to_string(r.status);
    r.body = std::move(t.body);
  } else {
    // Redirects are not followed, so a 3xx status also ends here as ok, with its own body.
    r.ok = true;
    r.body = std::move(t.body);
  }
  return r;
}

void HttpClient::Get(std::string url, HttpOptions options, std::function<void(const HttpResponse&)> done) {
  std::lock_guard lock(mutex_);
  // Checked under the mutex that WaitIdle takes. A worker added before Stop's swap is joined, and
  // a later Get sees the flag and starts nothing.
  if (cancel_->load()) return;
  ++running_;
  std::shared_ptr<void> held = hold_ ? hold_() : nullptr;
  workers_.emplace_back([this, url = std::move(url), options, done = std::move(done), cancel = cancel_,
                         held = std::move(held)]() mutable {
    HttpResponse r = Fetch(url, options, cancel.get());
    if (!cancel->load()) post_([done, r] { done(r); });
    // Released only after the answer is posted, so the runtime counts the request as in flight
    // until its answer is queued.
    held.reset();
    --running_;
  });
}

void HttpClient::WaitIdle() {
  std::vector<std::thread> joining;
  {
    // The threads are moved out so that joining happens without the lock, and a Get on another
    // thread is not held up by it.
    std::lock_guard lock(mutex_);
    joining.swap(workers_);
  }
  for (auto& w : joining) w.join();
}

// Final for this client: nothing sets cancel_ back to false, so later calls to Get do nothing.
void HttpClient::Stop() {
  cancel_->store(true);
  WaitIdle();
}

}  // namespace engine::net

#endif  // __EMSCRIPTEN__
