#pragma once
// The rectangle is the scene object's transform and lives in core; UI code includes it here.
#include "engine/core/ui_rect.h"
