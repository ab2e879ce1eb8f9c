// Launches idiom-arcade in a window (the dummy video driver when there is no display) with a
// fresh data folder, once per run, and times launch to the window's "First frame shown" line,
// and launch to exit (one frame). Reports the median and the worst of the runs; --timeline also
// shows when each of the last run's log lines arrived, to see where the time goes.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Times count from just before the fork; -1 means the moment was never reached, which main checks
// before using a run.
struct Run {
  double firstFrameMs = -1, exitMs = -1;
  std::vector<std::pair<double, std::string>> lines;  // what the program said, and when
};

// Runs the program in a child whose stderr is a pipe, and reads that pipe until end of file, so it
// returns only after the child has closed it and been reaped.
Run LaunchOnce(const char* exe, const std::filesystem::path& dataDir) {
  Run run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  const Clock::time_point start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDERR_FILENO);
    int devnull = open("/dev/null", O_WRONLY);
    // The child's stdout is dropped so that it can't mix with the tables printed here.
    if (devnull >= 0) dup2(devnull, STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    const std::string dir = dataDir.string();
    execl(exe, exe, "--frames", "1", "--verbose", "--data-dir", dir.c_str(),
          static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit leaves without flushing the stdio buffers copied from the
    // parent, which would print their text twice.
    _exit(127);
  }
  // The parent must give up its own write end, or read would never report end of file after the
  // child exits.
  close(pipeFds[1]);
  std::string seen;
  char buf[4096];
  ssize_t n;
  size_t lineStart = 0;
  while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) {
    seen.append(buf, static_cast<size_t>(n));
    // lineStart survives between reads, so a line cut in two waits for its newline: "ab\ncd" then
    // "ef\n" gives "ab" and "cdef". The time is when the text was read here, so lines arriving in
    // one read get almost the same time.
    for (size_t end; (end = seen.find('\n', lineStart)) != std::string::npos; lineStart = end + 1)
      run.lines.emplace_back(Ms(start, Clock::now()), seen.substr(lineStart, end - lineStart));
    // Searches all text so far, not just the new piece, so the phrase is found even when split
    // over two reads.
    if (run.firstFrameMs < 0 && seen.find("First frame shown") != std::string::npos) run.firstFrameMs = Ms(start, Clock::now());
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitMs = Ms(start, Clock::now());
  if (run.firstFrameMs < 0) std::fprintf(stderr, "no first frame seen; the program said:\n%s\n", seen.c_str());
  return run;
}

// Sorts its own copy, leaving the caller's order alone. An even count takes the upper middle
// value: of 10 runs, the sixth smallest.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 10;
  bool timeline = false;
  const char* exe = IDIOM_ARCADE_EXE;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      // At least one run, also when the argument isn't a number, so the worst-case lookups below
      // have an element to read.
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--timeline") == 0) {
      timeline = true;
    } else if (std::strcmp(argv[i], "--exe") == 0 && i + 1 < argc) {
      exe = argv[++i];
    } else {
      std::fprintf(stderr, "usage: startup_bench [--runs N] [--exe PROGRAM] [--timeline]\n");
      return 2;
    }
  }
  const char* display = std::getenv("DISPLAY");
  // The final 0 keeps a driver already set in the environment; the launched program inherits these
  // variables.
  if (!display || !*display) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The process id keeps the folders of two benchmarks running at once apart.
  const std::filesystem::path base = std::filesystem::temp_directory_path() / ("startup_bench_" + std::to_string(getpid()));
  std::vector<double> first, exits;
  for (int i = 0; i < runs; ++i) {
    const std::filesystem::path dir = base / std::to_string(i);
    std::filesystem::create_directories(dir);
    Run r = LaunchOnce(exe, dir);
    if (r.firstFrameMs < 0) return 1;
    first.push_back(r.firstFrameMs);
    if (timeline && i == runs - 1) {
      std::printf("when the last run's log lines arrived (ms after launch):\n");
      for (auto& [ms, line] : r.lines) std::printf("  %7.1f  %s\n", ms, line.c_str());
    }
    exits.push_back(r.exitMs);
  }
  std::filesystem::remove_all(base);
  std::printf("start-up of idiom-arcade in a window (%s), %d runs\n",
              std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "display", runs);
  std::printf("| measure | median ms | worst ms |\n|---|---|---|\n");
  std::printf("| launch to first frame | %.1f | %.1f |\n", Median(first), *std::max_element(first.begin(), first.end()));
  std::printf("| launch to exit after one frame | %.1f | %.1f |\n", Median(exits), *std::max_element(exits.begin(), exits.end()));
  return 0;
}
