#pragma once
// A fresh, empty data folder under the system's temporary folder, removed with the object.
#include <filesystem>
#include <string>

namespace engine::testing {

class TempDataDir {
 public:
  TempDataDir();
  ~TempDataDir();
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file's whole contents; empty when it cannot be read.
std::string FileText(const std::filesystem::path& file);

}  // namespace engine::testing
