#pragma once
// The play check for crossword puzzles: each puzzle is opened in the scene "Main" in the
// headless runtime and solved by tapping its answers on the on-screen keyboard.
#include "tools/content_checker/crossword_check.h"

namespace ContentChecker {

CrosswordPlayCheck MakeCrosswordPlayCheck();

}  // namespace ContentChecker
