#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

bool WriteFileAtomically(const fs::path& path, std::string_view contents) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  tmp += ".tmp-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("[Files] Cannot write " + tmp.string());
    return false;
  }
  const char* p = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(tmp.c_str());
      Log::Error("[Files] Write failed for " + tmp.string());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    Log::Error("[Files] Cannot replace " + path.string());
    return false;
  }
  return true;
}

fs::path KeepDamagedCopy(const fs::path& path) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = path;
    aside += ".damaged-" + std::to_string(n);
    if (fs::exists(aside, ec)) continue;
    fs::copy_file(path, aside, ec);
    if (ec) {
      Log::Error("[Files] Could not keep a copy of " + path.string() + ": " + ec.message());
      return {};
    }
    return aside;
  }
  return {};
}

}  // namespace engine
