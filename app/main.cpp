// idiom-arcade: the word puzzle games in a window, or headless for tests and scripts.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/app_run.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  // A file-size limit makes a too-long write fail with an error the saves report, instead of
  // killing the program in the middle of a save.
  ::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  arcade::ParsedCommandLine parsed = arcade::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "idiom-arcade: " << parsed.error << "\nTry 'idiom-arcade --help'.\n";
    return arcade::kExitCannotRun;
  }
  return arcade::RunApp(parsed.options, std::cout, std::cerr);
}
