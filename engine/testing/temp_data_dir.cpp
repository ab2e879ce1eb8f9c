/*
 * Gives a test its own folder on disk and reads files back as raw bytes for comparison.
 */
#include "engine/testing/temp_data_dir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace engine::testing {
namespace fs = std::filesystem;

TempDataDir::TempDataDir() {
  static std::atomic<int> counter{0};
  // The process id keeps test processes apart and the counter keeps objects within one apart:
  // process 71 gets names ending in -71-0, then -71-1.
  path_ = fs::temp_directory_path() /
          ("idiom-arcade-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::error_code ec;
  // Process ids get reused, so a folder left by an earlier run may still be here.
  fs::remove_all(path_, ec);
  fs::create_directories(path_, ec);
}

TempDataDir::~TempDataDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace engine::testing
