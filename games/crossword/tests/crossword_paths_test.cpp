// Paths of play that are easy to miss: the rewarded ad loading again after each showing, the
// interstitial pacing over many openings, a faster repeat's best time, a banner strip at the
// top, and the grid's edge cases (a one-cell word both ways, a down row tapped, repeated
// numbers, a second puzzle's clue rows, deselecting while the clue bar slides in).
#include <string>
#include <vector>

#include "engine/testing/ads_test_support.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/mobile_ads.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "games/ads/ads_controller.h"
#include "games/crossword/framework/ui_screen.h"
#include "games/crossword/framework/ui_screen_controller.h"
#include "games/crossword/game/grid_cell.h"
#include "games/crossword/tests/crossword_fixture.h"
#include "games/crossword/game/crossword_utilities.h"
#include "games/crossword/ui/clue_list_item_ui.h"

namespace CrosswordGame::testing {
namespace {
namespace ads = engine::ads;
using engine::LogCapture;
using engine::LogLevel;
using engine::SceneObject;

// The Latin puzzle with its cell lines changed: `cells` maps (row, col) to a new cell line.
std::string LatinPuzzleWith(const std::vector<std::pair<std::pair<int, int>, std::string>>& cells,
                            const std::string& clues = {}) {
  std::vector<std::string> lines = engine::Split(LatinPuzzleText(), '\n');
  for (const auto& [pos, line] : cells) lines[static_cast<size_t>(2 + pos.first * 4 + pos.second)] = line;
  // Split leaves an empty piece after the final line feed.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string text;
  size_t end = clues.empty() ? lines.size() : 2 + 16;
  for (size_t i = 0; i < end; ++i) text += lines[i] + "\n";
  return text + clues;
}

class PathsTest : public CrosswordSceneTest {
 protected:
  void StartLatinWithAds(std::vector<std::string> puzzles = {}) {
    UseAdsSettings(ads::testing::InstantSettings());
    if (puzzles.empty()) puzzles = {LatinPuzzleText(), LatinPuzzleText()};
    StartWithSection(puzzles);
    app().RunFor(1.1f);  // the rewarded ad is asked for one second after the start
    SettleAds();
  }
  ads::MobileAds& layer() { return ads::MobileAds::For(app().runtime()); }
  void LeaveToMain() {
    app().Tap(GameScreen("TopBar/BackButton"));
    WaitForSlides();
    app().Tap(SectionsScreen("TopBar/BackButton"));
    WaitForSlides();
  }
};

TEST_F(PathsTest, RewardedAdLoadsAgainAfterItClosedAndAfterItFailedToOpen) {
  StartLatinWithAds();
  auto& c = controller();
  const std::string unit = c.rewardedAdUnitId;
  ASSERT_EQ(layer().LoadRequests(unit), 1);
  OpenPuzzle(0, 0);
  LogCapture log;
  ASSERT_TRUE(c.rewardedAd.IsReady());
  auto first = c.rewardedAd.held();
  ASSERT_TRUE(app().Tap(GameScreen("TopBar/ShowIncorrectButton")));
  app().RunFor(1.2f);  // watched to the end and closed
  SettleAds();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Rewarded Ad full screen content closed."));
  EXPECT_EQ(layer().LoadRequests(unit), 2);
  ASSERT_TRUE(c.rewardedAd.IsReady());
  EXPECT_NE(c.rewardedAd.held(), first);
  // Next visit: the fresh ad fails to open; another is loaded all the same.
  app().Tap(GameScreen("TopBar/BackButton"));
  WaitForSlides();
  ASSERT_TRUE(app().Tap(PuzzleButton(0, 1)));
  WaitForSlides();
  layer().ForceNextShow(unit, ads::ShowOutcome::FailToOpen);
  ASSERT_TRUE(app().Tap(GameScreen("TopBar/ShowIncorrectButton")));
  SettleAds();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Rewarded ad failed to open full screen content with error : "));
  EXPECT_EQ(layer().LoadRequests(unit), 3);
  EXPECT_TRUE(c.rewardedAd.IsReady());
  EXPECT_FALSE(c.activeCrossword->showIncorrect);  // no reward without a showing
}

TEST_F(PathsTest, InterstitialComesAtTheThirdSixthAndNinthOpenings) {
  StartLatinWithAds();
  LogCapture log;
  std::vector<int> shownAt;
  for (int opening = 1; opening <= 9; ++opening) {
    int before = log.Count("Showing interstitial ad.");
    OpenPuzzle(0, opening % 2);
    if (log.Count("Showing interstitial ad.") > before) shownAt.push_back(opening);
    app().RunFor(1.2f);  // an ad that came up closes; the next one loads
    SettleAds();
    LeaveToMain();
  }
  EXPECT_EQ(shownAt, (std::vector<int>{3, 6, 9}));
}

TEST_F(PathsTest, AFasterRepeatReplacesTheBestTime) {
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  app().RunFor(6);
  SolveActivePuzzleWithKeyboard();
  auto& c = controller();
  float slow = c.savedCompletedTimes[u"latin_0"];
  ASSERT_GE(slow, 6);
  app().Tap("Canvas/CompletedPopup/Box/BackButton");
  WaitForSlides();
  ASSERT_TRUE(app().Tap(PuzzleButton(0, 0)));
  WaitForSlides();
  c.activeCrossword->timer = 0;  // a fresh attempt
  c.activeCrossword->completed = false;
  app().RunFor(2);
  SolveActivePuzzleWithKeyboard();
  float fast = c.savedCompletedTimes[u"latin_0"];
  EXPECT_LT(fast, slow);
  EXPECT_NEAR(fast, c.activeCrossword->timer, 1e-4f);
  EXPECT_EQ(c.savedCompletedCount[u"latin"], 1);  // still one solved puzzle
  EXPECT_EQ(app().LabelText(PuzzleButton(0, 0) + "/Time/Text"),
            engine::ToUtf8(CrosswordUtilities::FormateCompleteTime(fast)));
  EXPECT_NE(ReadSaveFile().find("\"time\":" + engine::FormatFloat(fast)), std::string::npos) << ReadSaveFile();
}

TEST_F(PathsTest, ATopStripSitsAboveTheContentAndShowingTheScreenAsksForATopBanner) {
  StartShipped();
  // A screen made for a top strip, as scene content may have it.
  SceneObject& canvas = *app().Find("Canvas");
  SceneObject& holder = canvas.AddChild("TopScreen");
  holder.rect().Stretch();
  holder.AddChild("Title");
  auto& screen = holder.AddComponent<UIScreen>();
  screen.bannerPosition = BannerPosition::Top;
  screen.showBannerAd = true;
  screen.Initialize();
  app().Frame();
  ASSERT_TRUE(screen.adPlacement);
  EXPECT_EQ(holder.Child(0), screen.adPlacement.get());
  SceneObject* content = holder.FindChild("screen_content");
  ASSERT_NE(content, nullptr);
  EXPECT_GT(screen.adPlacement->rect().WorldRect().y, content->rect().WorldRect().y);
  EXPECT_NEAR(content->rect().size().y, 1790, 0.5f);
  // Showing it asks the advertising controller for the top banner.
  AdsController* ads = AdsController::Instance(app().runtime());
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(ads->IsBannerAdsEnabled());
  screen.OnShowing("");
  EXPECT_TRUE(ads->TopBanner());
  EXPECT_EQ(ads->TopBanner()->position(), ads::AdPosition::Top);
}

// --- The grid's edge cases --------------------------------------------------------------------

// A cell line: block, numbered, number, answer, across start and length, down start and length.
std::string Cell(int number, const char* answer, int ar, int ac, int al, int dr, int dc, int dl) {
  return std::string("0\t") + (number ? "1" : "0") + "\t" + std::to_string(number) + "\t" + answer + "\t" +
         std::to_string(ar) + "\t" + std::to_string(ac) + "\t" + std::to_string(al) + "\t0\t0\t" + std::to_string(dr) +
         "\t" + std::to_string(dc) + "\t" + std::to_string(dl);
}

TEST_F(PathsTest, ACellThatIsAOneCellWordBothWaysStaysSelected) {
  // (3,3) stands alone: a word of one cell across and down.
  StartWithSection({LatinPuzzleWith({{{3, 3}, Cell(0, "X", 3, 3, 1, 3, 3, 1)}})});
  OpenPuzzle(0, 0);
  auto& c = controller();
  TapCell(3, 3);
  ASSERT_TRUE(c.selectedCellPos);
  EXPECT_EQ(*c.selectedCellPos, Pos(3, 3));
  EXPECT_EQ(c.selectedDirection, Direction::Down);  // flipped once, and no further
  app().Tap(GameScreen("Lower/SelectedClue/SwitchDirection"));
  EXPECT_EQ(*c.selectedCellPos, Pos(3, 3));
  EXPECT_EQ(c.selectedDirection, Direction::Down);  // across is one cell too: back to down, once
  EXPECT_TRUE(c.gridCells[3][3]->IsSelected);
  EXPECT_TRUE(c.gridCells[3][3]->IsHighlighted);
}

TEST_F(PathsTest, TappingADownRowSelectsItsStartDownAndColoursOnlyThatRow) {
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  auto& c = controller();
  ClueListItemUI* downRow = nullptr;
  for (auto& r : c.clueListItemUIs)
    if (r && !r->IsAcrossClue) downRow = r.get();
  ASSERT_NE(downRow, nullptr);
  // The puzzle opens with a cell selected, its clue bar over the list's end: close it first.
  ASSERT_TRUE(TapSpecialKey(Keyboard::KeyId::CloseKeyboard));
  WaitForSlides();
  ASSERT_TRUE(app().TapAt(downRow->object().rect().ScreenRect().center()));
  ASSERT_TRUE(c.selectedCellPos);
  EXPECT_EQ(*c.selectedCellPos, Pos(0, 0));
  EXPECT_EQ(c.selectedDirection, Direction::Down);
  for (auto& r : c.clueListItemUIs) {
    bool selected = r.get() == downRow;
    EXPECT_EQ(r->backgroundImage->color, selected ? r->selectedBkgColor : r->normalBkgColor) << r->IsAcrossClue;
  }
  EXPECT_NE(downRow->selectedBkgColor, downRow->normalBkgColor);
}

TEST_F(PathsTest, RepeatedNumbersLeadToTheFirstCellInReadingOrder) {
  // Cells (1,0) and (2,0) both carry number 2; a down clue 2 names them.
  StartWithSection({LatinPuzzleWith({{{1, 0}, Cell(2, "A", 1, 0, 1, 0, 0, 3)}, {{2, 0}, Cell(2, "R", 2, 0, 1, 0, 0, 3)}},
                                    "1\n1\t3\tSmall pet that purrs\n2\n1\t3\tVehicle with four wheels\n2\t1\tTwice\n")});
  OpenPuzzle(0, 0);
  auto& c = controller();
  c.OnClueSelected(2, false);
  ASSERT_TRUE(c.selectedCellPos);
  EXPECT_EQ(*c.selectedCellPos, Pos(1, 0));
  EXPECT_EQ(c.selectedDirection, Direction::Down);
}

TEST_F(PathsTest, ASecondPuzzleLeavesOnlyItsOwnClueRows) {
  StartWithSection({LatinPuzzleText(),
                    LatinPuzzleWith({{{1, 0}, Cell(2, "A", 1, 0, 1, 0, 0, 3)}},
                                    "1\n1\t3\tSmall pet\n2\n1\t3\tVehicle\n2\t1\tA letter\n")});
  OpenPuzzle(0, 0);
  auto& c = controller();
  ASSERT_EQ(c.clueListItemUIs.size(), 2u);
  app().Tap(GameScreen("TopBar/BackButton"));
  WaitForSlides();
  ASSERT_TRUE(app().Tap(PuzzleButton(0, 1)));
  WaitForSlides();
  ASSERT_EQ(c.clueListItemUIs.size(), 3u);
  EXPECT_EQ(c.acrossClueListParent->ChildCount(), 1u);
  EXPECT_EQ(c.downClueListParent->ChildCount(), 2u);
  std::vector<std::string> texts;
  for (auto& r : c.clueListItemUIs) texts.push_back(engine::ToUtf8(r->clueText->text));
  EXPECT_EQ(texts, (std::vector<std::string>{"Small pet", "Vehicle", "A letter"}));
}

TEST_F(PathsTest, DeselectingWhileTheBarSlidesInSlidesOutOverTheFullDuration) {
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  auto& c = controller();
  c.DeselectSelectedCell();  // the puzzle opens with a cell selected and its bar shown
  WaitForSlides();
  TapCell(0, 1);
  EXPECT_TRUE(c.isSelectedClueAnimatingIn);
  app().RunFor(0.2f);
  ASSERT_TRUE(c.isSelectedClueAnimating);
  c.DeselectSelectedCell();
  EXPECT_FALSE(c.isSelectedClueAnimatingIn);
  EXPECT_FLOAT_EQ(c.selectedClueAnimTime, 0.5f);  // the slide out starts over
  app().RunFor(0.4f);
  EXPECT_TRUE(c.isSelectedClueAnimating);  // not finished early from the slide in's progress
  app().RunFor(0.2f);
  EXPECT_FALSE(c.isSelectedClueAnimating);
  EXPECT_FALSE(c.isSelectedClueShown);
}

}  // namespace
}  // namespace CrosswordGame::testing
