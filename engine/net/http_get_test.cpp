/*
 * Runs the HTTP client against a local TestServer and checks what reaches a component on the main
 * thread. Most tests go through Ask, which starts a request, waits for its worker and then runs
 * one frame to deliver the answer. The others call Fetch directly or let the client or the
 * component go while a request is under way. Timed tests compare against a bound well below the
 * server's delay, so waiting the delay out would fail them.
 */
#include "engine/net/http_get.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "engine/core/scene_object.h"
#include "engine/net/http_test_server_fixture.h"
#include "engine/testing/test_app.h"

namespace engine::net {
namespace {

using testing::Route;
using testing::TestServer;

// Stands for the component that owns a request. It records the answer and the thread on which the
// callback ran.
class Asker : public ComponentOf<Asker> {
 public:
  static constexpr const char* kTypeName = "Asker";
  std::optional<HttpResponse> answer;
  std::thread::id answeredOn;
};

class HttpGetTest : public ::testing::Test {
 protected:
  // The last number of a route is its delay in seconds. "/slow" outlasts the time limits and
  // bounds used here, while "/late" leaves just enough time to destroy the component first.
  TestServer server{{
      {"/in", {200, R"({"is_request_in_eea_or_unknown":true})", 0}},
      {"/out", {200, R"({"is_request_in_eea_or_unknown":false})", 0}},
      {"/bad", {200, "{not json", 0}},
      {"/error", {503, "busy", 0}},
      {"/slow", {200, "{}", 5}},
      {"/late", {200, "{}", 0.3}},
      {"/big", {200, std::string(10000, 'x'), 0}},
  }};
  engine::testing::TestApp app;
  // Declared after app because its initialiser needs the runtime.
  Asker& asker = app.runtime().CreateObject("Asker").AddComponent<Asker>();

  // Asks for `path` and runs frames until the answer arrives (or a bounded number of frames).
  HttpResponse Ask(const std::string& path, HttpOptions options = {}) {
    HttpClient client(asker);
    client.Get(server.Url(path), options, [this](const HttpResponse& r) {
      asker.answer = r;
      asker.answeredOn = std::this_thread::get_id();
    });
    // Once this returns the answer is queued but not delivered. The check that follows proves that
    // the callback did not run on the worker.
    client.WaitIdle();
    EXPECT_FALSE(asker.answer) << "answered before a frame ran";
    app.Frame();
    EXPECT_TRUE(asker.answer);
    EXPECT_EQ(asker.answeredOn, std::this_thread::get_id());
    return asker.answer.value_or(HttpResponse{});
  }
};

TEST_F(HttpGetTest, AnswersArriveOnTheMainThreadAtTheNextFrame) {
  struct Case {
    std::string path;
    bool ok;
    long status;
    std::string body;
  };
  // "/bad" is ok because the client does not look inside the body. "/missing" is not in the
  // server's table and gets its 404, and both error answers keep their body.
  const Case cases[] = {
      {"/in", true, 200, R"({"is_request_in_eea_or_unknown":true})"},
      {"/out", true, 200, R"({"is_request_in_eea_or_unknown":false})"},
      {"/bad", true, 200, "{not json"},
      {"/error", false, 503, "busy"},
      {"/missing", false, 404, "not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Ask expects no answer before its frame, so the one from the previous case has to go.
    asker.answer.reset();
    HttpResponse r = Ask(c.path);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.error.empty(), c.ok) << r.error;
  }
}

TEST_F(HttpGetTest, ASlowAnswerFailsAtTheTimeLimit) {
  auto start = std::chrono::steady_clock::now();
  // The server holds its answer for 5 seconds and the limit is 0.3, so finishing within 4 shows
  // that the limit ended the request.
  HttpResponse r = Ask("/slow", {.timeoutSeconds = 0.3});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "timed out");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_F(HttpGetTest, ABodyOverTheLimitFails) {
  HttpResponse r = Ask("/big", {.maxBodyBytes = 1000});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "response body larger than 1000 bytes");
  EXPECT_TRUE(r.body.empty());
  asker.answer.reset();
  // A body of exactly the limit, 10000 bytes, is accepted. Only a longer one fails.
  EXPECT_TRUE(Ask("/big", {.maxBodyBytes = 10000}).ok);
}

TEST_F(HttpGetTest, NothingListeningIsANetworkError) {
  // A refused connection and a time-out both end without an answer, so status stays 0 and error is
  // filled in.
  HttpResponse r = HttpClient::Fetch("http://127.0.0.1:1/", {.timeoutSeconds = 2}, nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpGetTest, OnlyHttpAddressesAreFetched) {
  // Reading the file would have put its text in body, so the empty body shows that the scheme was
  // refused.
  HttpResponse r = HttpClient::Fetch("file:///etc/hostname", {}, nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpGetTest, AClientGoingCancelsItsRequestAndDropsTheAnswer) {
  auto start = std::chrono::steady_clock::now();
  {
    HttpClient client(asker);
    // The client is destroyed right after this call. Its destructor cancels and joins, and the
    // worker sees the flag and posts nothing.
    client.Get(server.Url("/slow"), {.timeoutSeconds = 30}, [this](const HttpResponse& r) { asker.answer = r; });
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  app.Frame();
  EXPECT_FALSE(asker.answer);
}

TEST_F(HttpGetTest, AnAnswerForAComponentThatHasGoneIsDropped) {
  bool called = false;
  HttpClient client(asker);
  client.Get(server.Url("/late"), {}, [&called](const HttpResponse&) { called = true; });
  // The component goes while the server still holds the answer. The client lives on and posts it,
  // and the check of the owner in the posted function drops it in the last frame.
  app.runtime().Destroy(asker.object());
  app.Frame();
  client.WaitIdle();
  app.Frame();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine::net
