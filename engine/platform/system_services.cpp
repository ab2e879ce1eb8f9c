#include "engine/platform/system_services.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace engine {
namespace fs = std::filesystem;

fs::path DefaultDataFolder() {
  if (const char* d = std::getenv("IDIOM_ARCADE_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "idiom-arcade";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "idiom-arcade";
  // No HOME: the home folder the system knows for this user.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir && std::string(pw->pw_dir) != "/")
    return fs::path(pw->pw_dir) / ".local" / "share" / "idiom-arcade";
  // Last resort: a folder of this user's own under the temporary folder, private (0700). One
  // that is there already must be a real folder of ours, not a link someone planted.
  fs::path dir = fs::temp_directory_path() / ("idiom-arcade-" + std::to_string(::getuid()));
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    Log::Error("[System] Cannot create the data folder " + dir.string() + ": " + std::strerror(errno));
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    Log::Error("[System] " + dir.string() + " is not a private folder of this user; saves go nowhere safe");
    return {};
  }
  if ((st.st_mode & 077) != 0) ::chmod(dir.c_str(), 0700);
  return dir;
}

bool IsSafeWebAddress(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

DesktopSystemServices::DesktopSystemServices(fs::path dataFolder, bool headless)
    : dataFolder_(std::move(dataFolder)), headless_(headless) {
  std::error_code ec;
  fs::create_directories(dataFolder_, ec);
  if (ec) Log::Error("[System] Cannot create the data folder " + dataFolder_.string() + ": " + ec.message());
}

bool DesktopSystemServices::OpenUrl(const std::string& url) {
  openedUrls.push_back(url);
  if (!IsSafeWebAddress(url)) {
    Log::Warning("[System] Refused to open an address that is not a plain web address: " + url);
    return false;
  }
  if (headless_) {
    Log::Info("[System] Open address: " + url);
    return true;
  }
  // xdg-open with the address as its only argument: no shell ever sees it.
  pid_t pid = 0;
  std::string arg0 = "xdg-open";
  std::string arg1 = url;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("[System] Could not start xdg-open for " + url);
    return false;
  }
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  Log::Info("[System] Open address: " + url);
  return true;
}

}  // namespace engine
