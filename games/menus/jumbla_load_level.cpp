// JumblaLoadLevel is all in its header; this unit checks that the header stands on its own.
#include "games/menus/jumbla_load_level.h"
