#pragma once
// A game including the window backend: the include check must refuse it.
#include "engine/backends/sdl/sdl_backend.h"
