#pragma once
// Test fixture: the scene "Main" in the headless runtime, with the shipped content or with a
// small content folder of the test's own, and helpers that act as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/ads_settings.h"
#include "engine/testing/test_app.h"
#include "games/crossword/game/crossword_controller.h"
#include "games/crossword/scene/main_scene.h"

namespace CrosswordGame::testing {

// A 4 x 4 Latin puzzle: CAT across from (0,0), CAR down from (0,0).
std::string LatinPuzzleText();

class CrosswordSceneTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Starts "Main" on the shipped content.
  void StartShipped(MainSceneOptions options = {});
  // Starts "Main" on a content folder holding `puzzles` (one section "latin", Latin puzzles by
  // default) plus the shipped settings.
  void StartWithSection(const std::vector<std::string>& puzzles, MainSceneOptions options = {},
                        const std::string& sectionId = "latin");
  // Starts "Main" on several such sections, in order: (identifier, puzzles) each.
  void StartWithSections(const std::vector<std::pair<std::string, std::vector<std::string>>>& sections,
                         MainSceneOptions options = {});
  // Restarts the app on the same data folder (and content), as a player reopening it would;
  // `whileClosed` runs after the old app has shut down (and saved) and before the new one starts.
  void Restart(const std::function<void()>& whileClosed = {});

  // A file put into the content folder of StartWithSection(s), at `relative` (before starting).
  void UseContentFile(std::string relative, std::string text) {
    extraContent_.emplace_back(std::move(relative), std::move(text));
  }
  // Ads layer settings installed before the scene is built (the shipped ones otherwise).
  void UseAdsSettings(engine::ads::AdsSettings settings) { adsSettings_ = std::move(settings); }
  // Lets the ads layer answer and the main thread take the answers.
  void SettleAds();

  engine::testing::TestApp& app() { return *app_; }
  CrosswordController& controller();
  std::filesystem::path dataDir() const { return dataDir_; }
  std::string ReadSaveFile() const;

  // Paths of the scene's objects.
  static std::string MainScreen(const std::string& child);
  static std::string SectionsScreen(const std::string& child);
  static std::string GameScreen(const std::string& child);
  // The puzzle button `index` (0-based, on the current page) of section `section`.
  std::string PuzzleButton(int section, int index);

  // Opens a puzzle as the player does: sections screen, then its button.
  void OpenPuzzle(int section, int index);
  // Taps the grid cell at (row, col).
  void TapCell(int row, int col);
  // Taps the on-screen key for a character; false when the keyboard has no such key.
  bool TapKey(char16_t character);
  bool TapSpecialKey(Keyboard::KeyId id);
  // Enters every answer of the active puzzle through the on-screen keyboard.
  void SolveActivePuzzleWithKeyboard();
  void WaitForSlides() { app_->RunFor(0.6f); }

 private:
  void Start(MainSceneOptions options);
  std::unique_ptr<engine::testing::TestApp> app_;
  std::filesystem::path dataDir_;
  std::filesystem::path contentDir_;
  MainSceneOptions options_;
  std::optional<engine::ads::AdsSettings> adsSettings_;
  std::vector<std::pair<std::string, std::string>> extraContent_;
};

}  // namespace CrosswordGame::testing
