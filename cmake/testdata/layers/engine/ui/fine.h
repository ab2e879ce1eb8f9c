#pragma once
// UI on core and platform: allowed.
#include "engine/core/runtime.h"
#include "engine/platform/input.h"
