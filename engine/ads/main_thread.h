#pragma once
// The ads layer's callbacks reach game code through core's main-thread hand-over.
#include "engine/core/main_thread.h"

namespace engine::ads {
using engine::OnMainThread;
}  // namespace engine::ads
