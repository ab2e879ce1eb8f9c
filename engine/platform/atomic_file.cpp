/*
 * Loads a file into a result that carries a status, and replaces one through a temporary file that
 * is written, flushed and closed before it is renamed over the target, after which the folder is
 * flushed too. Reads call WaitForSaveWrites before they look at the disk. kTempMark ties the
 * writer to the clean-up: one builds names with it, the other recognizes them by it. Finished
 * writes and newly made damaged copies both end in TellWritten, which calls the one listener of
 * the process. The read fault for tests is a second such slot, guarded by a mutex.
 */
#include "engine/platform/atomic_file.h"
#include "engine/platform/save_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::mutex& FaultMutex() {
  static std::mutex m;
  return m;
}
std::function<int(const fs::path&)>& Fault() {
  static std::function<int(const fs::path&)> f;
  return f;
}

// Returns 0 when no fault is set. The fault runs with FaultMutex held, so it must not call
// SetReadFaultForTesting, which locks the same mutex.
int SimulatedReadError(const fs::path& path) {
  std::lock_guard lock(FaultMutex());
  return Fault() ? Fault()(path) : 0;
}

std::string Reason(int err) { return std::strerror(err); }

constexpr std::string_view kTempMark = ".tmp-";

// A name WriteFileAtomically gives its temporary files: "<name>.tmp-" and 6 to 12 letters or digits.
bool IsTempName(const std::string& name) {
  size_t at = name.rfind(kTempMark);
  if (at == std::string::npos || at == 0) return false;
  std::string_view tail(name);
  tail.remove_prefix(at + kTempMark.size());
  // One to twelve characters pass, so "settings.txt.tmp-4711" matches with its tail of four, while
  // "notes.tmp-file.txt" fails in the loop below on its dot.
  if (tail.empty() || tail.size() > 12) return false;
  for (char c : tail)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

bool SameContents(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  auto sa = fs::file_size(a, ec);
  if (ec) return false;
  auto sb = fs::file_size(b, ec);
  if (ec || sa != sb) return false;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  char ba[1 << 14], bb[1 << 14];
  while (fa && fb) {
    fa.read(ba, sizeof ba);
    fb.read(bb, sizeof bb);
    // The last block is usually short, so only the bytes really read are compared. A file of
    // exactly 16384 bytes needs a second read that gets 0 bytes and sets eof, which the final
    // check relies on.
    if (fa.gcount() != fb.gcount() || std::memcmp(ba, bb, static_cast<size_t>(fa.gcount())) != 0) return false;
  }
  return fa.eof() && fb.eof();
}

}  // namespace

void SetReadFaultForTesting(std::function<int(const fs::path&)> fault) {
  std::lock_guard lock(FaultMutex());
  Fault() = std::move(fault);
}

SaveFileRead ReadSaveFile(const fs::path& path, std::size_t maxBytes) {
  WaitForSaveWrites(path);  // a run reads back what it saved
  SaveFileRead r;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return r;  // Missing
    r.status = SaveFileRead::Status::Unreadable;
    r.reason = Reason(errno);
    return r;
  }
  if (int simulated = SimulatedReadError(path)) {
    r.status = SaveFileRead::Status::Unreadable;
    r.reason = Reason(simulated);
    return r;
  }
  if (S_ISDIR(st.st_mode)) {
    r.status = SaveFileRead::Status::Unreadable;
    r.reason = Reason(EISDIR);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {  // a device or a pipe: nothing a save could be
    r.status = SaveFileRead::Status::Unreadable;
    r.reason = "not a regular file";
    return r;
  }
  if (static_cast<std::size_t>(st.st_size) > maxBytes) {
    r.status = SaveFileRead::Status::TooLarge;
    r.reason = std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " a save may hold";
    return r;
  }
  // O_NONBLOCK matters if a pipe takes the file's place after the stat above: opening it for
  // reading would otherwise wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // The file can vanish between stat and open, and that still counts as Missing.
    r.status = errno == ENOENT ? SaveFileRead::Status::Missing : SaveFileRead::Status::Unreadable;
    r.reason = Reason(errno);
    return r;
  }
  std::string text;
  char buf[1 << 15];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.status = SaveFileRead::Status::Unreadable;
      r.reason = Reason(errno);
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    // The file may have grown since stat, so the cap is checked again before each append. A file
    // of exactly maxBytes still passes.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      r.status = SaveFileRead::Status::TooLarge;
      r.reason = "more than the " + std::to_string(maxBytes) + " bytes a save may hold";
      return r;
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  r.status = SaveFileRead::Status::Ok;
  r.text = std::move(text);
  return r;
}

namespace {
std::function<void(const fs::path&)>& WriteListener() {
  static std::function<void(const fs::path&)> listener;
  return listener;
}
void TellWritten(const fs::path& path) {
  if (auto& l = WriteListener()) l(path);
}
}  // namespace

void SetFileWriteListener(std::function<void(const fs::path&)> listener) { WriteListener() = std::move(listener); }

bool WriteFileAtomically(const fs::path& path, std::string_view contents) {
  std::error_code ec;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (path.has_parent_path()) fs::create_directories(folder, ec);
  // mkostemp creates the file exclusively (a planted file or link at the name makes it pick
  // another), mode 0600, with a name nobody can guess beforehand.
  std::string tmp = path.string() + std::string(kTempMark) + "XXXXXX";
  // mkostemp writes the chosen name into tmp, which the rename and the clean-up then use. The file
  // sits in the target's folder because rename cannot cross file systems.
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    Log::Error("[Files] Cannot create a temporary file beside " + path.string() + ": " + Reason(errno));
    return false;
  }
  // Shared exit for failures up to the rename. The error number comes in as an argument because
  // close and unlink may change errno before it is logged.
  auto fail = [&](const std::string& what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    Log::Error("[Files] " + what + " " + path.string() + ": " + Reason(err));
    return false;
  };
  const char* p = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    // A write may take only part of the data. With 5000 bytes and a file size limit of 1000, the
    // first call returns 1000 and leaves 4000, and the next one fails with the reason that gets
    // logged.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("Could not write", errno);
    }
    // No progress and no errno: without this the loop could spin forever, so EIO stands in as the
    // reason.
    if (n == 0) return fail("Could not write", EIO);
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Flushed before the rename, or a power cut could leave the target's name on a file whose data
  // never reached the disk.
  if (::fsync(fd) != 0) return fail("Could not flush", errno);
  int closed = ::close(fd);
  // Marks the descriptor as gone so that fail does not close it a second time.
  fd = -1;
  if (closed != 0) return fail("Could not close the new", errno);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    Log::Warning("[Files] " + path.string() + " was a symbolic link; it is replaced by a regular file");
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("Cannot replace", errno);
  // The rename itself is on disk only once the folder is.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || ::fsync(dir) != 0) {
    int err = errno;
    if (dir >= 0) ::close(dir);
    Log::Error("[Files] Could not flush the folder of " + path.string() + ": " + Reason(err));
    return false;
  }
  ::close(dir);
  TellWritten(path);
  return true;
}

// A temporary file still being written matches the name test as well, so no write may be running
// in the folder during this call.
int RemoveStaleTempFiles(const fs::path& folder) {
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTempName(name)) continue;
    // symlink_status looks at the link itself, so a link with a matching name is removed and its
    // target stays.
    if (it->symlink_status(ec).type() == fs::file_type::directory) continue;
    if (fs::remove(it->path(), ec)) {
      ++removed;
      Log::Info("[Files] Removed the temporary file " + it->path().string() + " of an interrupted save");
    }
  }
  return removed;
}

// One pass looks for an identical copy and picks the slot to use: the first free number, else the
// copy with the oldest write time. An empty path means the copy could not be made.
fs::path KeepDamagedCopy(const fs::path& path) {
  std::error_code ec;
  fs::path oldest;
  fs::file_time_type oldestTime = fs::file_time_type::max();
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    fs::path aside = path;
    aside += ".damaged-" + std::to_string(n);
    if (!fs::exists(aside, ec)) {
      // The minimum time marks a free slot as chosen, since no later copy can be older. With
      // copies 1 and 3 present, slot 2 wins, yet copy 3 is still compared for identical contents.
      if (oldestTime != fs::file_time_type::min()) {
        oldest = aside;  // the first free number
        oldestTime = fs::file_time_type::min();
      }
      continue;
    }
    if (SameContents(path, aside)) return aside;
    auto t = fs::last_write_time(aside, ec);
    if (!ec && t < oldestTime) {
      oldestTime = t;
      oldest = aside;
    }
  }
  if (oldest.empty()) oldest = fs::path(path.string() + ".damaged-1");
  // copy_file without an overwrite option fails on an existing target, so the slot is emptied
  // first.
  fs::remove(oldest, ec);
  fs::copy_file(path, oldest, ec);
  if (ec) {
    Log::Error("[Files] Could not keep a copy of " + path.string() + ": " + ec.message());
    return {};
  }
  TellWritten(oldest);
  return oldest;
}

}  // namespace engine
