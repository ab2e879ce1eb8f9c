/*
 * Serves canned answers over a real loopback socket. The constructor opens the port and starts a
 * thread that accepts a connection, passes it to Serve and closes it before taking the next. stop_
 * is guarded by mutex_ and paired with wake_, so the destructor can end a held answer at once and
 * then join. The route table is filled before the thread starts and is not changed afterwards, so
 * it is read without a lock.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: answers each GET by its path from a table, one
// connection at a time, on its own thread. A route may hold its answer back (to pass a
// client's time limit). It stops when destroyed, waking any held answer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine::net::testing {

// delaySeconds is how long the server waits between reading the request and answering it.
struct Route {
  int status = 200;
  std::string body;
  double delaySeconds = 0;
};

class TestServer {
 public:
  explicit TestServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so tests running side by side don't collide.
    // getsockname then reads back the chosen port for Url.
    addr.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started after listen, and connections made before the first accept wait in the queue, so a
    // test can connect as soon as the constructor returns.
    thread_ = std::thread([this] { Run(); });
  }
  ~TestServer() {
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex so that Serve can't miss the wake-up between testing stop_ and going
      // to sleep.
      stop_ = true;
    }
    wake_.notify_all();
    // The thread uses fd_, so it has to end before the socket is closed.
    thread_.join();
    ::close(fd_);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int requests() const { return requests_.load(); }

 private:
  bool Stopping() {
    std::lock_guard lock(mutex_);
    return stop_;
  }
  void Run() {
    while (!Stopping()) {
      pollfd p{fd_, POLLIN, 0};
      // Waits 20 ms at most, so an idle server notices stop_ soon. A plain accept would block
      // until someone connected.
      if (::poll(&p, 1, 20) <= 0) continue;
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      Serve(c);
      ::close(c);
    }
  }
  void Serve(int c) {
    std::string request;
    char buf[1024];
    // Reads the request head, for at most a second.
    for (int i = 0; i < 50 && request.find("\r\n\r\n") == std::string::npos; ++i) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      request.append(buf, static_cast<size_t>(n));
    }
    ++requests_;
    std::string path;
    // For "GET /slow HTTP/1.1" the second space is at 9, so 5 characters from position 4 give
    // "/slow". Any other method leaves path empty. A query string stays part of the path.
    if (request.rfind("GET ", 0) == 0) path = request.substr(4, request.find(' ', 4) - 4);
    // The answer for a path that is not in the table.
    Route route{404, "not found", 0};
    if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
    if (route.delaySeconds > 0) {
      std::unique_lock lock(mutex_);
      // The wait releases the mutex, which lets the destructor set stop_. If it is already set,
      // the wait ends at once.
      wake_.wait_for(lock, std::chrono::duration<double>(route.delaySeconds), [this] { return stop_; });
      // Returning without an answer makes Run close the connection.
      if (stop_) return;
    }
    std::string answer = "HTTP/1.1 " + std::to_string(route.status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
                         std::to_string(route.body.size()) + "\r\nConnection: close\r\n\r\n" + route.body;
    size_t sent = 0;
    while (sent < answer.size()) {
      // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns writing to a
      // client that has given up into an error instead of a signal that would end the test
      // program.
      ssize_t n = ::send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  std::map<std::string, Route> routes_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine::net::testing
