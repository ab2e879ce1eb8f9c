#pragma once
// Core reaching up into UI: the include check must refuse it.
#include "engine/ui/label.h"
