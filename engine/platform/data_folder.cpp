/*
 * Tries out a folder by creating and deleting a file in it, and claims it with flock on a
 * descriptor that DataFolderLock keeps open. Acquire creates the lock file but not the folder, so
 * CheckDataFolder belongs before it.
 */
#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

std::string CheckDataFolder(const fs::path& folder) {
  if (folder.empty()) return "no data folder";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder" + (ec ? ": " + ec.message() : "");
  std::string probe = (folder / ".write-check-XXXXXX").string();
  int fd = ::mkstemp(probe.data());
  if (fd < 0) return "cannot write in " + folder.string() + ": " + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

bool DataFolderLock::Acquire(const fs::path& folder, std::string& why) {
  if (fd_ >= 0) return true;
  // The file stays behind after use. That blocks nobody, because the lock belongs to the open
  // descriptor and ends with the process.
  const fs::path file = folder / ".lock";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    why = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
  // program.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    why = err == EWOULDBLOCK ? "another copy of the program is using the data folder " + folder.string()
                             : "cannot lock the data folder " + folder.string() + ": " + std::strerror(err);
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace engine
