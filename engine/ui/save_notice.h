#pragma once
// The one on-screen notice that progress cannot be saved this run (a save file that could not
// be read, a save that failed, a data folder another program holds). InstallUi puts the check
// into the frame; the notice is a strip at the top of the screen, above everything, that takes
// no input and goes after a few seconds.
#include "engine/core/component.h"

namespace engine {
class Runtime;

class SaveNotice : public ComponentOf<SaveNotice> {
 public:
  static constexpr const char* kTypeName = "SaveNotice";
  static constexpr const char* kObjectName = "SaveNotice";
  static constexpr int kSortOrder = 31000;  // above the ads overlay
  float secondsLeft = 8;  // real seconds, so a paused game does not hold it
  void OnFrame() override;
};

// Shows the notice when this run has one it has not shown yet. Called once per frame.
void ShowPendingSaveNotice(Runtime& runtime);

}  // namespace engine
