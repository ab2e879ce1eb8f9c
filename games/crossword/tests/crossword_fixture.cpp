/*
 * Prepares temporary content and save folders, starts the scene over them in a headless app, and
 * turns player actions into taps on objects found by path. StartWithSection passes its puzzles to
 * StartWithSections, which writes them as files and lists them in the options; that route and
 * StartShipped both end in Start. Start keeps the options and the folders, so Restart can build a
 * second app on the same saved data. Ads settings and extra content files take effect at a start,
 * so tests set them first.
 */
#include "games/crossword/tests/crossword_fixture.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "engine/testing/ads_test_support.h"
#include "engine/ads/mobile_ads.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "games/crossword/game/grid_cell.h"
#include "games/crossword/game/keyboard.h"
#include "games/crossword/scene/crossword_autoplay.h"

namespace CrosswordGame::testing {
namespace fs = std::filesystem;

// The text is a title, the grid size, 16 cell lines in row order, then two clue lists, each a "1"
// line followed by one entry of number, length and clue.
std::string LatinPuzzleText() {
  // block, numbered, number, answer, across row, col, len, -, -, down row, col, len
  std::vector<std::string> cells;
  // The numbered flag is derived from the number, so 0 means no number. The C at (0,0) becomes the
  // tab-separated fields 0 1 1 C 0 0 3 0 0 0 0 3.
  auto cell = [&](bool block, int number, const char* answer, int ar, int ac, int al, int dr, int dc, int dl) {
    cells.push_back(std::string(block ? "1" : "0") + "\t" + (number ? "1" : "0") + "\t" + std::to_string(number) + "\t" +
                    answer + "\t" + std::to_string(ar) + "\t" + std::to_string(ac) + "\t" + std::to_string(al) +
                    "\t0\t0\t" + std::to_string(dr) + "\t" + std::to_string(dc) + "\t" + std::to_string(dl));
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // The corner must be tested first, because it also fits both later letter cases. A letter in
      // one word only gets a word of length 1 at its own position for the other direction: T at
      // (0,2) has across 0,0,3 and down 0,2,1.
      if (r == 0 && c == 0) cell(false, 1, "C", 0, 0, 3, 0, 0, 3);
      else if (r == 0 && c < 3) cell(false, 0, c == 1 ? "A" : "T", 0, 0, 3, r, c, 1);
      else if (c == 0 && r < 3) cell(false, 0, r == 1 ? "A" : "R", r, c, 1, 0, 0, 3);
      else cell(true, 0, "#", r, c, 1, r, c, 1);
    }
  std::string text = "Cat\n4\n";
  for (auto& l : cells) text += l + "\n";
  text += "1\n1\t3\tSmall pet that purrs\n1\n1\t3\tVehicle with four wheels\n";
  return text;
}

void CrosswordSceneTest::TearDown() {
  // The app goes before its folders because it saves while shutting down.
  app_.reset();
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the teardown.
  if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
  if (!contentDir_.empty()) fs::remove_all(contentDir_, ec);
}

// The process id separates test processes running side by side, and the counter separates calls
// within one process. Removing the path first clears what an earlier process with the same id may
// have left.
static fs::path FreshDir(const std::string& what) {
  static int counter = 0;
  fs::path p = fs::temp_directory_path() /
               ("crossword-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::error_code ec;
  fs::remove_all(p, ec);
  fs::create_directories(p);
  return p;
}

void CrosswordSceneTest::Start(MainSceneOptions options) {
  options_ = options;
  // A data folder that already exists is kept, which is how a restarted app finds its save file.
  if (dataDir_.empty()) dataDir_ = FreshDir("data");
  engine::HeadlessOptions ho;
  ho.dataDir = dataDir_;
  ho.contentDir = contentDir_;
  app_ = std::make_unique<engine::testing::TestApp>(ho);
  engine::Runtime& rt = app_->runtime();
  // Installed before the scene loads, so that whatever the scene builds already meets these
  // settings.
  if (adsSettings_) engine::ads::MobileAds::Install(rt, *adsSettings_);
  rt.scenes().Register(kMainSceneName, [options](engine::Runtime& r, engine::SceneObject& root) {
    BuildMainScene(r, root, options);
  });
  ASSERT_TRUE(rt.LoadSceneNow(kMainSceneName));
  app_->Frames(2);
}

void CrosswordSceneTest::SettleAds() { engine::ads::testing::Settle(*app_); }

void CrosswordSceneTest::StartShipped(MainSceneOptions options) { Start(std::move(options)); }

void CrosswordSceneTest::StartWithSection(const std::vector<std::string>& puzzles, MainSceneOptions options,
                                          const std::string& sectionId) {
  StartWithSections({{sectionId, puzzles}}, std::move(options));
}

void CrosswordSceneTest::StartWithSections(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& sections, MainSceneOptions options) {
  contentDir_ = FreshDir("content");
  // This folder replaces the shipped content folder, so the shipped settings have to be copied
  // into it.
  fs::copy(engine::DefaultContentDir() / "settings", contentDir_ / "settings", fs::copy_options::recursive);
  // Written after the settings are copied, so an extra file at a settings path replaces the
  // shipped one.
  for (const auto& [relative, text] : extraContent_) {
    fs::create_directories((contentDir_ / relative).parent_path());
    std::ofstream(contentDir_ / relative, std::ios::binary) << text;
  }
  options.sections.clear();
  for (const auto& [sectionId, puzzles] : sections) {
    fs::create_directories(contentDir_ / "crossword" / sectionId);
    SectionInfo section;
    section.uniqueId = engine::ToUtf16(sectionId);
    section.displayName = u"測試";
    for (size_t i = 0; i < puzzles.size(); ++i) {
      // The path stays relative to the content folder, for example crossword/latin/level_0.txt.
      std::string rel = "crossword/" + sectionId + "/level_" + std::to_string(i) + ".txt";
      std::ofstream(contentDir_ / rel) << puzzles[i];
      section.crosswordFiles.push_back(rel);
    }
    options.sections.push_back(section);
  }
  Start(std::move(options));
}

// The stored options already name the section files, so Start is called directly and edits made by
// whileClosed to the content or the save file survive.
void CrosswordSceneTest::Restart(const std::function<void()>& whileClosed) {
  app_.reset();
  if (whileClosed) whileClosed();
  Start(options_);
}

// Looked up on each call, since Restart replaces the runtime and its components.
CrosswordController& CrosswordSceneTest::controller() {
  auto* c = app_->runtime().FindComponent<CrosswordController>();
  EXPECT_NE(c, nullptr);
  return *c;
}

// A missing save file gives an empty string, the same as an empty one.
std::string CrosswordSceneTest::ReadSaveFile() const {
  std::ifstream in(dataDir_ / "save_data.json", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string CrosswordSceneTest::MainScreen(const std::string& child) {
  return "Canvas/Screens/Screen_main/screen_content/" + child;
}
std::string CrosswordSceneTest::SectionsScreen(const std::string& child) {
  return "Canvas/Screens/Screen_sections/screen_content/" + child;
}
std::string CrosswordSceneTest::GameScreen(const std::string& child) {
  return "Canvas/Screens/Screen_game/screen_content/" + child;
}

// The bracketed number picks one of several siblings with the same name.
std::string CrosswordSceneTest::PuzzleButton(int section, int index) {
  return SectionsScreen("SectionsScroll/Viewport/Content/SectionUI(Clone)[" + std::to_string(section) +
                        "]/Page/CrosswordPage(Clone)/CrosswordButton(Clone)[" + std::to_string(index) + "]");
}

// Starts from the main screen. Each wait lets a slide end, because the screen controller ignores a
// show during one.
void CrosswordSceneTest::OpenPuzzle(int section, int index) {
  app_->Tap(MainScreen("PlayButton"));
  WaitForSlides();
  ASSERT_TRUE(app_->Tap(PuzzleButton(section, index)));
  WaitForSlides();
}

void CrosswordSceneTest::TapCell(int row, int col) { ASSERT_TRUE(TapGridCell(*app_, controller(), Pos(row, col))); }

bool CrosswordSceneTest::TapKey(char16_t character) { return TapKeyboardKey(*app_, controller(), character); }

bool CrosswordSceneTest::TapSpecialKey(Keyboard::KeyId id) { return TapSpecialKeyboardKey(*app_, controller(), id); }

// On failure the test reports the text that PlayActivePuzzle left in problem.
void CrosswordSceneTest::SolveActivePuzzleWithKeyboard() {
  std::string problem;
  ASSERT_TRUE(PlayActivePuzzle(*app_, controller(), &problem)) << problem;
}

}  // namespace CrosswordGame::testing
