#pragma once
// Findings of the content checker: one line each, "file:line: message".
#include <string>
#include <vector>

namespace ContentChecker {

struct Finding {
  std::string file;  // path as given to the checker
  int line = 0;      // 1-based; 0 when the finding is about the whole file
  std::string message;
};

class Report {
 public:
  void Error(const std::string& file, int line, const std::string& message) { findings_.push_back({file, line, message}); }
  const std::vector<Finding>& Findings() const { return findings_; }
  bool Empty() const { return findings_.empty(); }
  // True when some finding's message contains `needle`.
  bool Mentions(const std::string& needle) const;
  std::string Format() const;

 private:
  std::vector<Finding> findings_;
};

}  // namespace ContentChecker
