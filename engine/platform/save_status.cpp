/*
 * Logs each save problem, records it in flags or a count, and keeps the first notice raised for
 * TakeNotice to hand out once.
 */
#include "engine/platform/save_status.h"

#include "engine/core/log.h"

namespace engine {

void SaveStatus::CannotSave(const std::string& why) {
  Log::Error(why);
  cannotSave_ = true;
  if (notice_.empty()) notice_ = kCannotSaveNotice;
}

void SaveStatus::StopAllSaves(const std::string& why) {
  Log::Error(why);
  savingStopped_ = true;
  cannotSave_ = true;
  if (notice_.empty()) notice_ = kFolderInUseNotice;
}

void SaveStatus::SaveFailed(const std::string& why) {
  Log::Error(why);
  ++failedSaves_;
  if (notice_.empty()) notice_ = kSaveFailedNotice;
}

Text SaveStatus::TakeNotice() {
  // An empty result leaves noticeTaken_ unset, so a later problem can still be told.
  if (noticeTaken_ || notice_.empty()) return {};
  noticeTaken_ = true;
  return notice_;
}

}  // namespace engine
