#pragma once
// The data folder as a place for saves: whether it can hold them, and the lock that keeps a
// second program on the same folder from overwriting the first one's progress.
#include <filesystem>
#include <string>

namespace engine {

// Creates the folder when missing and checks that a file can be made in it. Returns "" when it
// can hold saves, else the reason it cannot.
std::string CheckDataFolder(const std::filesystem::path& folder);

// An exclusive lock on the folder (a lock on its file ".lock"), held while the object lives.
class DataFolderLock {
 public:
  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  // False, with the reason, when another program holds the folder (or the lock cannot be made).
  bool Acquire(const std::filesystem::path& folder, std::string& why);
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
