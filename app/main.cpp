// idiom-arcade: the word puzzle games in a window, or headless for tests and scripts.
#include <iostream>
#include <string>
#include <vector>

#include "app/app_run.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  arcade::ParsedCommandLine parsed = arcade::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "idiom-arcade: " << parsed.error << "\nTry 'idiom-arcade --help'.\n";
    return arcade::kExitCannotRun;
  }
  return arcade::RunApp(parsed.options, std::cout, std::cerr);
}
