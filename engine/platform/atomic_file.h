#pragma once
// Save files on disk: bounded, checked reads that tell a missing file from one that cannot be
// read, and whole-file writes that never leave a half-written file (a temporary file with a
// unique name beside the target, flushed to disk, renamed over the target, the folder flushed).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Far above any real save (they are a few kilobytes), low enough that a garbage file cannot
// freeze start-up or take the memory.
inline constexpr std::size_t kMaxSaveFileBytes = 8u << 20;

struct SaveFileRead {
  enum class Status {
    Ok,          // `text` holds the whole file
    Missing,     // there is no file: a first start
    Unreadable,  // the file is there but could not be read (`reason` says why): never replace it
    TooLarge,    // larger than the cap: not read, and never replaced
  };
  Status status = Status::Missing;
  std::string text;
  std::string reason;  // the system's reason for Unreadable, the size for TooLarge
  bool ok() const { return status == Status::Ok; }
  // Unreadable or too large: the file holds something we could not look at.
  bool blocked() const { return status == Status::Unreadable || status == Status::TooLarge; }
};

SaveFileRead ReadSaveFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxSaveFileBytes);

// Tests: make reads of chosen files fail with an errno of their choice (0 = read normally).
// Passing an empty function restores normal reads.
void SetReadFaultForTesting(std::function<int(const std::filesystem::path&)> fault);

// Writes `contents` to `path`. Every write, flush and rename is checked; a failure is logged
// with the system's reason and leaves the old file as it was. A target that is a symbolic link
// is replaced by a regular file (and logged), never written through.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// Told of every file WriteFileAtomically wrote and every copy KeepDamagedCopy kept, after it is
// complete (the web build copies the data folder into the browser's storage then). Set it before
// the run starts; empty: nobody is told.
void SetFileWriteListener(std::function<void(const std::filesystem::path&)> listener);

// The temporary files of WriteFileAtomically left in `folder` by a run that was killed
// mid-write; removes them (start-up, while holding the folder). Returns how many went.
int RemoveStaleTempFiles(const std::filesystem::path& folder);

// Keeps an unparsable file aside as "<name>.damaged-<n>" so nothing is lost; returns the new
// path. At most kMaxDamagedCopies are kept per file (the oldest goes); a file identical to a
// copy already kept is not copied again (that copy's path is returned).
inline constexpr int kMaxDamagedCopies = 3;
std::filesystem::path KeepDamagedCopy(const std::filesystem::path& path);

}  // namespace engine
