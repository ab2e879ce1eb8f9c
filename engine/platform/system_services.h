#pragma once
// Operating-system services: the data folder, opening a web address, quitting.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  // The per-application folder for saves and settings.
  virtual std::filesystem::path DataFolder() const = 0;
  // Opens an http(s) address in the user's browser, without a shell. Returns false when refused.
  virtual bool OpenUrl(const std::string& url) = 0;
  virtual void Quit() = 0;
  // Reads a text aloud with the platform's own voices (the browser's speech synthesis), where
  // the program has no synthesiser of its own there. `language` as "zh-TW". False when nothing
  // can be read aloud.
  virtual bool CanReadAloud() const { return false; }
  virtual bool ReadAloud(const std::string& utf8, const std::string& language) {
    (void)utf8;
    (void)language;
    return false;
  }
};

// Data folder and address opening for desktop runs; headless runs only log the addresses.
class DesktopSystemServices : public SystemServices {
 public:
  DesktopSystemServices(std::filesystem::path dataFolder, bool headless);
  std::filesystem::path DataFolder() const override { return dataFolder_; }
  bool OpenUrl(const std::string& url) override;
  void Quit() override { quitRequested = true; }
  // The desktop has no voices of its own to lend; a test may give one.
  bool CanReadAloud() const override { return static_cast<bool>(readAloud); }
  bool ReadAloud(const std::string& utf8, const std::string& language) override {
    return readAloud && readAloud(utf8, language);
  }
  std::function<bool(const std::string& utf8, const std::string& language)> readAloud;
  bool quitRequested = false;
  std::vector<std::string> openedUrls;  // every address asked for, in order

 private:
  std::filesystem::path dataFolder_;
  bool headless_;
};

// XDG data home of the app ($XDG_DATA_HOME/idiom-arcade or ~/.local/share/idiom-arcade),
// unless IDIOM_ARCADE_DATA_DIR is set.
std::filesystem::path DefaultDataFolder();

// True for an address we are willing to hand to the browser: http or https, no control
// characters or spaces.
bool IsSafeWebAddress(const std::string& url);

}  // namespace engine
