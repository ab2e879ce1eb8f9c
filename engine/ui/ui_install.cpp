#include "engine/ui/ui_install.h"

#include <memory>

#include "engine/core/runtime.h"
#include "engine/ui/layout_pass.h"
#include "engine/ui/save_notice.h"
#include "engine/ui/ui_events.h"

namespace engine {

void InstallUi(Runtime& runtime) {
  auto events = std::make_shared<UiEvents>(runtime);
  runtime.SetUiEvents(events);
  UiEvents* e = events.get();
  runtime.AddPhaseHook(Runtime::Phase::UiEvents, [e] { e->ProcessFrame(); });
  InstallLayoutPass(runtime);
  Runtime* r = &runtime;
  runtime.AddPhaseHook(Runtime::Phase::AfterUpdate, [r] { ShowPendingSaveNotice(*r); });
}

}  // namespace engine
