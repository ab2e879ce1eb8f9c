#pragma once
// What this run knows about its save files: files it must not write (they exist but could not
// be read, or another program holds the data folder) and saves that failed. Per run
// (Runtime::State<SaveStatus>()), main thread. The player is told once, on screen, that progress
// cannot be saved (the UI shows the notice); the headless program exits 1 when a save failed.
#include <string>

#include "engine/core/text.h"

namespace engine {

class SaveStatus {
 public:
  // The notice the player sees.
  static constexpr const char16_t* kCannotSaveNotice = u"無法讀取已儲存的進度，本次遊戲的進度將不會儲存。";
  static constexpr const char16_t* kFolderInUseNotice = u"另一個遊戲視窗正在使用存檔，本次遊戲的進度將不會儲存。";
  static constexpr const char16_t* kSaveFailedNotice = u"進度儲存失敗，請檢查裝置的儲存空間。";

  // A save file that is not written this run; `why` is logged as an error.
  void CannotSave(const std::string& why);
  // No save file is written this run (another program holds the data folder); logged as an error.
  void StopAllSaves(const std::string& why);
  bool savingStopped() const { return savingStopped_; }
  // A save that did not reach the disk; `why` is logged as an error.
  void SaveFailed(const std::string& why);

  int failedSaves() const { return failedSaves_; }
  bool cannotSave() const { return cannotSave_; }
  // The notice for the player, once per run; empty when there is none (or it was taken).
  Text TakeNotice();

 private:
  bool cannotSave_ = false;
  bool savingStopped_ = false;
  int failedSaves_ = 0;
  Text notice_;
  bool noticeTaken_ = false;
};

}  // namespace engine
