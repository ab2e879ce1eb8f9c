/*
 * Searches the collected findings by message text and prints them one per line in the order they
 * were added, omitting line number 0.
 */
#include "tools/content_checker/report.h"

namespace ContentChecker {

bool Report::Mentions(const std::string& needle) const {
  for (const Finding& f : findings_) {
    if (f.message.find(needle) != std::string::npos) return true;
  }
  return false;
}

std::string Report::Format() const {
  std::string out;
  for (const Finding& f : findings_) {
    out += f.file;
    if (f.line > 0) out += ":" + std::to_string(f.line);
    out += ": " + f.message + "\n";
  }
  return out;
}

}  // namespace ContentChecker
