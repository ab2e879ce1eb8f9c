// The board of letter tiles, driven as a player would: a real grid handler on a small board,
// pressed, dragged and released at tile positions, with the sound service and the themes in
// the scene; the record's board, the tiles, the events and the sounds are read back.
#include "games/tilefind/grid/grid_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/audio.h"
#include "engine/platform/input.h"
#include "engine/testing/test_app.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_events.h"
#include "games/tavolin/popup/popup.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tavolin/ui/object_pool.h"
#include "games/tavolin/ui/ui_animation.h"
#include "games/tilefind/themes/theme_manager.h"

namespace Tavolin::Tilefind {
namespace {
using engine::SceneObject;
using engine::Vec2;

// Rows from the bottom (row 0) up; '.' is an empty cell.
BoardData Board(const std::vector<std::string>& rowsFromBottom) {
  BoardData b;
  b.rows = static_cast<int32_t>(rowsFromBottom.size());
  b.cols = b.rows ? static_cast<int32_t>(rowsFromBottom[0].size()) : 0;
  for (const std::string& row : rowsFromBottom) {
    std::vector<char16_t> letters;
    for (char ch : row) letters.push_back(ch == '.' ? 0 : static_cast<char16_t>(ch));
    b.board.push_back(letters);
  }
  return b;
}

std::vector<std::string> Rows(const BoardData& b) {
  std::vector<std::string> out;
  for (const auto& row : b.board) {
    std::string s;
    for (char16_t ch : row) s.push_back(ch == 0 ? '.' : static_cast<char>(ch));
    out.push_back(s);
  }
  return out;
}

std::string Ascii(const engine::Text& t) { return engine::ToUtf8(t); }

// Colours reached by an animation may differ from the target in the last bit.
::testing::AssertionResult Near(engine::Color a, engine::Color b) {
  const float d = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a);
  if (d < 1e-4f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.r << "," << a.g << "," << a.b << "," << a.a << ") is not (" << b.r << ","
                                       << b.g << "," << b.b << "," << b.a << ")";
}

constexpr float kTileSize = 100;
constexpr float kMove = 0.25f;  // seconds of a tile's move in the fixture

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime& rt = app.runtime();
    SceneObject& sounds = rt.CreateObject("SoundManager");
    soundManager = &sounds.AddComponent<SoundManager>();
    for (const char* id : {"tile-selected", "tile-deselected"}) {
      SoundInfo info;
      info.id = id;
      info.audioClip = engine::SoundClip::Silent(id, 100);
      soundManager->soundInfos.push_back(info);
    }
    canvas = &rt.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->rect().Stretch();
    SceneObject& templates = canvas->AddChild("Templates");
    SceneObject& tileObj = templates.AddChild("Tile");
    tileObj.rect().Place({0.5f, 0.5f}, {0, 0}, {kTileSize, kTileSize});
    auto& bkg = tileObj.AddComponent<engine::Image>();
    SceneObject& face = tileObj.AddChild("Face");
    face.rect().Stretch();
    SceneObject& letter = face.AddChild("Letter");
    letter.rect().Stretch();
    auto& label = letter.AddComponent<engine::Label>();
    auto& tile = tileObj.AddComponent<GridLetterTile>();
    tile.letterTileObj = &face;
    tile.letterText = &label;
    tile.bkgImage = &bkg;
    tile.normalBkgColorThemeId = "tile";
    tile.normalLetterColorThemeId = "tile_letter";
    tile.selectedBkgColorThemeId = "tile_selected";
    tile.selectedLetterColorThemeId = "tile_selected_letter";
    tile.hintBkgColorThemeId = "tile_hint";
    tile.hintLetterColorThemeId = "tile_hint_letter";
    tile.shakeAmount = 3;
    tile.shakeForce = 10;
    tile.shakeAnimDuration = 0.05f;
    tile.twistAmount = 2;
    tile.twistForce = 15;
    tile.twistAnimDuration = 0.05f;
    tile.pulseAmount = 1;
    tile.pulseForce = 1.2f;
    tile.pulseAnimDuration = 0.2f;
    tile.fadeAnimDuration = 0.2f;
    tile.moveAnimDuration = kMove;
    tile.hintAnimDuration = 0.1f;
    templates.SetActive(false);
    tileTemplate = &tile;

    SceneObject& gridObj = canvas->AddChild("Grid");
    gridObj.rect().Place({0.5f, 0.5f}, {0, 0}, {600, 800});
    grid = &gridObj.AddComponent<GridHandler>();
    grid->letterTileTemplate = &tile;
    grid->OnSelectedWordChanged.AddListener([this](const engine::Text& w) { changes.push_back(Ascii(w)); });
    grid->OnWordSelected.AddListener([this](const engine::Text& w, const CellList& cells) {
      words.push_back(Ascii(w));
      wordCells.push_back(cells);
    });
    app.Frame();
    grid->Initialize();
  }

  // Themes with the six tile colours (or only some of them).
  ThemeManager& AddThemes(bool enabled = true) {
    SceneObject& o = app.runtime().CreateObject("ThemeManager");
    auto& themes = o.AddComponent<ThemeManager>();
    themes.themesEnabled = enabled;
    themes.ids = {{"tile", Type::Color},          {"tile_letter", Type::Color},      {"tile_selected", Type::Color},
                  {"tile_selected_letter", Type::Color}, {"tile_hint", Type::Color}, {"tile_hint_letter", Type::Color}};
    Theme theme;
    theme.name = "plain";
    for (engine::Color c : {kNormal, kNormalLetter, kSelected, kSelectedLetter, kHint, kHintLetter}) {
      ThemeItem item;
      item.color = c;
      theme.themeItems.push_back(item);
    }
    themes.themes.push_back(theme);
    app.Frame();
    return themes;
  }

  void Show(const std::vector<std::string>& rowsFromBottom) {
    record = std::make_shared<LevelSaveData>();
    record->boardData = Board(rowsFromBottom);
    grid->Setup(record);
    app.Frame();
  }

  GridLetterTile* TileAt(int r, int c) const {
    if (r < 0 || r >= static_cast<int>(grid->grid().size())) return nullptr;
    return grid->grid()[r][c].letterTile.get();
  }

  Vec2 ScreenOf(int r, int c) const {
    const engine::UiRect& container = grid->gridContainer()->rect();
    Vec2 local = grid->GetCellPosition(r, c);
    const engine::RectF screen = container.ScreenRect();
    const float scale = screen.width / container.size().x;
    return screen.center() + local * scale;
  }

  void PointerTo(Vec2 p, bool down) {
    engine::testing::PointerAt(app.input(), p, down);
    app.Frame();
  }
  void PressAt(int r, int c) { PointerTo(ScreenOf(r, c), true); }
  // One step of the pointer straight to the cell (no cells passed on the way).
  void DragToCell(int r, int c) { PointerTo(ScreenOf(r, c), true); }
  void ReleaseAt(int r, int c) { PointerTo(ScreenOf(r, c), false); }
  // Press on the first cell, step through the others, release on the last.
  void Trace(const std::vector<CellPos>& path) {
    PressAt(path.front()[0], path.front()[1]);
    for (size_t i = 1; i < path.size(); ++i) DragToCell(path[i][0], path[i][1]);
    ReleaseAt(path.back()[0], path.back()[1]);
  }

  void Settle() { app.RunFor(1.5f); }

  // What the tiles show at rest, read from where each tile in use stands and its letter.
  std::vector<std::string> ShownRows() const {
    const int rows = static_cast<int>(grid->grid().size());
    const int cols = rows ? static_cast<int>(grid->grid()[0].size()) : 0;
    std::vector<std::string> out(rows, std::string(cols, '.'));
    for (SceneObject* o : grid->letterTilePool()->poolObjects()) {
      if (o->GetComponent<PoolObject>()->isInPool) continue;
      auto* tile = o->GetComponent<GridLetterTile>();
      bool placed = false;
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          if ((grid->GetCellPosition(r, c) - o->rect().anchoredPosition).Length() > 0.5f) continue;
          EXPECT_EQ(out[r][c], '.') << "two tiles on cell " << r << "," << c;
          out[r][c] = static_cast<char>(tile->Letter());
          EXPECT_EQ(grid->grid()[r][c].letterTile.get(), tile) << "cell " << r << "," << c << " does not hold its tile";
          placed = true;
        }
      EXPECT_TRUE(placed) << "a tile in use stands on no cell";
    }
    return out;
  }
  void ExpectBoardShown() {
    ASSERT_TRUE(record->boardData);
    EXPECT_EQ(Rows(*record->boardData), ShownRows());
  }

  int Plays(const std::string& id) const {
    int n = 0;
    for (const PlayingSound& p : soundManager->playingSounds())
      if (p.soundInfo.id == id) ++n;
    return n;
  }
  bool Pulsing(const GridLetterTile* tile) const {
    return UIAnimation::GetAnimation(tile->object(), UIAnimation::Type::ScaleX) != nullptr;
  }
  size_t TilesInUse() const {
    size_t n = 0;
    for (SceneObject* o : grid->letterTilePool()->poolObjects())
      if (!o->GetComponent<PoolObject>()->isInPool) ++n;
    return n;
  }

  static constexpr engine::Color kNormal{0.9f, 0.9f, 0.8f, 1}, kNormalLetter{0.1f, 0.1f, 0.1f, 1};
  static constexpr engine::Color kSelected{0.2f, 0.6f, 0.9f, 1}, kSelectedLetter{1, 1, 1, 1};
  static constexpr engine::Color kHint{0.9f, 0.7f, 0.2f, 1}, kHintLetter{0.3f, 0.2f, 0.1f, 1};

  // Declared before the app, so they outlive the scene whose listeners write to them.
  std::vector<std::string> changes;
  std::vector<std::string> words;
  std::vector<CellList> wordCells;
  engine::testing::TestApp app;
  SoundManager* soundManager = nullptr;
  SceneObject* canvas = nullptr;
  GridLetterTile* tileTemplate = nullptr;
  GridHandler* grid = nullptr;
  std::shared_ptr<LevelSaveData> record;
};

// --- Layout -------------------------------------------------------------------------------

TEST_F(GridTest, InitializeMakesTheContainerAndAPoolOfFifteenTiles) {
  SceneObject* container = grid->gridContainer();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->name(), "grid_container");
  EXPECT_EQ(container->parent(), &grid->object());
  EXPECT_EQ(container->rect().anchorMin, (Vec2{0, 0}));
  EXPECT_EQ(container->rect().anchorMax, (Vec2{1, 1}));
  EXPECT_EQ(container->rect().size(), (Vec2{600, 800}));
  ASSERT_NE(grid->letterTilePool(), nullptr);
  EXPECT_EQ(grid->letterTilePool()->poolObjects().size(), 15u);
  EXPECT_EQ(grid->letterTilePool()->poolBehaviour(), PoolBehaviour::FadeGroup);
  for (SceneObject* o : grid->letterTilePool()->poolObjects()) EXPECT_EQ(o->parent(), container);
  EXPECT_EQ(grid->canvasCamera(), canvas);
}

TEST_F(GridTest, TheBoardStandsCentredOnTheContainersBottomEdgeAtTheSmallestFittingSize) {
  // 600 x 800 area, 100 x 100 template: 4 columns of 100 (the template is the limit).
  Show({"ABCD", "EF..", "G..."});
  EXPECT_FLOAT_EQ(grid->activeTileSize(), 100);
  EXPECT_EQ(grid->GetCellPosition(0, 0), (Vec2{-150, -350}));
  EXPECT_EQ(grid->GetCellPosition(2, 3), (Vec2{150, -150}));
  EXPECT_EQ(TileAt(0, 0)->object().rect().anchoredPosition, (Vec2{-150, -350}));
  EXPECT_FLOAT_EQ(TileAt(0, 0)->object().rect().localScale.x, 1);
  EXPECT_EQ(TilesInUse(), 7u);
  EXPECT_TRUE(grid->grid()[1][2].isBlank);
  EXPECT_EQ(grid->grid()[1][2].letterTile.get(), nullptr);
  ExpectBoardShown();

  // Ten columns: the area's width limits the cell to 60 and the tiles scale down to fit.
  Show({"ABCDEFGHIJ", "KLMNOPQRST"});
  EXPECT_FLOAT_EQ(grid->activeTileSize(), 60);
  EXPECT_FLOAT_EQ(TileAt(0, 0)->object().rect().localScale.x, 0.6f);
  EXPECT_FLOAT_EQ(TileAt(0, 0)->object().rect().localScale.y, 0.6f);
  EXPECT_EQ(TilesInUse(), 20u);  // more than the pool held at first: made on demand
  ExpectBoardShown();

  // A tall board: the height limits it (800 / 16 = 50).
  std::vector<std::string> tall(16, "AB");
  Show(tall);
  EXPECT_FLOAT_EQ(grid->activeTileSize(), 50);
  EXPECT_EQ(TilesInUse(), 32u);
  grid->Clear();
  EXPECT_EQ(TilesInUse(), 0u);
  EXPECT_TRUE(grid->grid().empty());
}

// --- Tracing ------------------------------------------------------------------------------

struct SnapCase {
  const char* name;
  CellPos start, pointer;
  const char* expected;  // the traced letters
};

TEST_F(GridTest, ADiagonalDragSnapsToTheStartsColumnWhenMoreRowsAwayElseToItsRow) {
  // Rows from the bottom: the letters name their cells (row letter, then column digit order).
  Show({"ABCDE", "FGHIJ", "KLMNO", "PQRST", "UVWXY"});
  const SnapCase cases[] = {
      {"same row", {0, 0}, {0, 3}, "ABCD"},
      {"same column", {0, 0}, {3, 0}, "AFKP"},
      {"two rows, one column: the column", {0, 0}, {2, 1}, "AFK"},
      {"one row, two columns: the row", {0, 0}, {1, 2}, "ABC"},
      {"exact diagonal: the row", {0, 0}, {2, 2}, "ABC"},
      {"exact diagonal downwards and left: the row", {3, 3}, {1, 1}, "SRQ"},
      {"three rows down, one column right: the column", {4, 1}, {1, 2}, "VQLG"},
  };
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(c.name);
    words.clear();
    PressAt(c.start[0], c.start[1]);
    DragToCell(c.pointer[0], c.pointer[1]);
    ReleaseAt(c.pointer[0], c.pointer[1]);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0], c.expected);
  }
}

TEST_F(GridTest, AReleaseReportsTheLettersAndCellsInTraceOrderAndResetsTheTrace) {
  Show({"ABCD", "EFGH"});
  // Right to left along row 1.
  Trace({{1, 3}, {1, 1}});
  ASSERT_EQ(words, std::vector<std::string>{"HGF"});
  EXPECT_EQ(wordCells[0], (CellList{{1, 3}, {1, 2}, {1, 1}}));
  EXPECT_EQ(grid->selectState(), SelectState::None);
  EXPECT_TRUE(grid->selectedWord().empty());
  EXPECT_TRUE(grid->selectedGridCells().empty());
  EXPECT_EQ(grid->selectStart(), nullptr);
  for (int c = 0; c < 4; ++c) EXPECT_FALSE(TileAt(1, c)->IsSelected());
  // A tap on one tile is a trace of one letter.
  Trace({{0, 2}});
  EXPECT_EQ(words.back(), "C");
  EXPECT_EQ(wordCells.back(), (CellList{{0, 2}}));
}

TEST_F(GridTest, DraggingBackShortensTheTraceWithTheDeselectSoundAndOnlyNewTilesPulse) {
  Show({"ABCD", "EFGH"});
  PressAt(0, 0);
  EXPECT_EQ(changes, std::vector<std::string>{"A"});
  EXPECT_EQ(Plays("tile-selected"), 1);
  EXPECT_TRUE(TileAt(0, 0)->IsSelected());
  EXPECT_TRUE(Pulsing(TileAt(0, 0)));
  app.RunFor(0.5f);  // the first pulse is over
  ASSERT_FALSE(Pulsing(TileAt(0, 0)));

  DragToCell(0, 2);
  EXPECT_EQ(changes.back(), "ABC");
  EXPECT_EQ(Plays("tile-selected"), 2);
  EXPECT_FALSE(Pulsing(TileAt(0, 0))) << "a tile already traced does not pulse again";
  EXPECT_TRUE(Pulsing(TileAt(0, 1)));
  EXPECT_TRUE(Pulsing(TileAt(0, 2)));
  // The newly traced tiles are drawn on top of their siblings.
  const SceneObject& container = *grid->gridContainer();
  EXPECT_EQ(TileAt(0, 2)->object().SiblingIndex(), static_cast<int>(container.ChildCount()) - 1);

  const size_t rebuilds = changes.size();
  DragToCell(0, 1);
  EXPECT_EQ(changes.back(), "AB");
  EXPECT_EQ(Plays("tile-deselected"), 1);
  EXPECT_EQ(Plays("tile-selected"), 2);
  EXPECT_FALSE(TileAt(0, 2)->IsSelected());
  EXPECT_TRUE(TileAt(0, 1)->IsSelected());

  // A move that keeps the same trace rebuilds it (the event is raised) with no sound.
  PointerTo(ScreenOf(0, 1) + Vec2{20, 5}, true);
  EXPECT_EQ(changes.size(), rebuilds + 2);
  EXPECT_EQ(changes.back(), "AB");
  EXPECT_EQ(Plays("tile-selected") + Plays("tile-deselected"), 3);
  ReleaseAt(0, 1);
  EXPECT_EQ(words, std::vector<std::string>{"AB"});
}

TEST_F(GridTest, AGapStopsTheTraceAndAStartOnABlankCellNeverStarts) {
  Show({"AB.D", "E...", "F..."});
  Trace({{0, 0}, {0, 3}});
  ASSERT_EQ(words, std::vector<std::string>{"AB"});
  EXPECT_EQ(wordCells[0], (CellList{{0, 0}, {0, 1}}));

  // Pressed on a blank cell and dragged over blank cells only: nothing starts.
  changes.clear();
  PressAt(2, 2);
  DragToCell(2, 3);
  DragToCell(1, 3);
  EXPECT_EQ(grid->selectState(), SelectState::None);
  EXPECT_TRUE(changes.empty());
  // Moving on onto a tile starts the trace there.
  DragToCell(1, 0);
  EXPECT_EQ(grid->selectState(), SelectState::Selecting);
  EXPECT_EQ(changes, std::vector<std::string>{"E"});
  ReleaseAt(1, 0);
  EXPECT_EQ(words.back(), "E");
}

TEST_F(GridTest, APressOutsideTheTilesStartsOnlyOnceThePointerReachesATile) {
  Show({"AB", "CD"});
  const Vec2 below = ScreenOf(0, 1) - Vec2{0, 300};
  PointerTo(ScreenOf(1, 1) + Vec2{0, 250}, true);  // above the board, inside the area
  EXPECT_EQ(grid->selectState(), SelectState::None);
  DragToCell(1, 1);
  EXPECT_EQ(changes, std::vector<std::string>{"D"});
  DragToCell(0, 1);
  PointerTo(below, false);  // released below the board: the nearest cell is under it, in row 0
  EXPECT_EQ(words, std::vector<std::string>{"DB"});
}

TEST_F(GridTest, ASecondFingerDoesNotDisturbTheTraceOfTheFirst) {
  Show({"ABC", "DEF"});
  engine::Input& in = app.input();
  using Phase = engine::Touch::Phase;
  auto touches = [&](std::vector<engine::Touch> t) {
    in.SetTouches(std::move(t));
    app.Frame();
  };
  in.AddTouchEvent(1, true, ScreenOf(0, 0));
  touches({{1, ScreenOf(0, 0), Phase::Began}});
  touches({{1, ScreenOf(0, 2), Phase::Moved}});
  ASSERT_EQ(changes.back(), "ABC");
  in.AddTouchEvent(2, true, ScreenOf(1, 1));
  touches({{1, ScreenOf(0, 2), Phase::Stationary}, {2, ScreenOf(1, 1), Phase::Began}});
  touches({{1, ScreenOf(0, 2), Phase::Stationary}, {2, ScreenOf(1, 0), Phase::Moved}});
  in.AddTouchEvent(2, false, ScreenOf(1, 0));
  touches({{1, ScreenOf(0, 2), Phase::Stationary}, {2, ScreenOf(1, 0), Phase::Ended}});
  EXPECT_EQ(changes.back(), "ABC");
  EXPECT_TRUE(words.empty());
  in.AddTouchEvent(1, false, ScreenOf(0, 2));
  touches({{1, ScreenOf(0, 2), Phase::Ended}});
  touches({});
  EXPECT_EQ(words, std::vector<std::string>{"ABC"});
  // The next trace may come from any finger.
  in.AddTouchEvent(2, true, ScreenOf(1, 2));
  touches({{2, ScreenOf(1, 2), Phase::Began}});
  in.AddTouchEvent(2, false, ScreenOf(1, 2));
  touches({{2, ScreenOf(1, 2), Phase::Ended}});
  touches({});
  EXPECT_EQ(words.back(), "F");
}

TEST_F(GridTest, WithoutABoardNothingCanBeTraced) {
  grid->Setup(std::make_shared<LevelSaveData>());  // a record whose board has not arrived
  app.Frame();
  Trace({{0, 0}});
  const engine::RectF area = grid->object().rect().ScreenRect();
  PointerTo(area.center(), true);
  PointerTo(area.center() + Vec2{100, 0}, true);
  PointerTo(area.center() + Vec2{100, 0}, false);
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(words.empty());
  EXPECT_EQ(grid->selectState(), SelectState::None);
}

// --- Judged words -------------------------------------------------------------------------

TEST_F(GridTest, AWordNotValidShakesItsTilesAndOneAlreadyFoundTwistsThem) {
  Show({"ABC", "DEF"});
  const float x = TileAt(0, 1)->object().rect().anchoredPosition.x;
  grid->NotifyWordNotValid({{0, 0}, {0, 1}});
  app.RunFor(0.06f);
  EXPECT_NE(TileAt(0, 1)->object().rect().anchoredPosition.x, x);
  EXPECT_EQ(TileAt(0, 2)->object().rect().anchoredPosition.x, TileAt(0, 2)->position().x);
  app.RunFor(1);
  EXPECT_FLOAT_EQ(TileAt(0, 1)->object().rect().anchoredPosition.x, x);

  grid->NotifyWordAlreadyFound({{1, 2}});
  app.RunFor(0.04f);
  EXPECT_NE(TileAt(1, 2)->object().rect().rotation, 0);
  app.RunFor(1);
  EXPECT_FLOAT_EQ(TileAt(1, 2)->object().rect().rotation, 0);
  ExpectBoardShown();
}

TEST_F(GridTest, AVerticalWordAtRowsTwoToFourDropsTheTilesAboveByThree) {
  Show({"AB", "CD", "EF", "GH", "IJ", "KL", "M.", "N."});
  GridLetterTile* e = TileAt(2, 0);
  GridLetterTile* k = TileAt(5, 0);
  GridLetterTile* n = TileAt(7, 0);
  const size_t inUse = TilesInUse();
  grid->NotifyWordFound({{2, 0}, {3, 0}, {4, 0}});
  // The board data changes at once; the removed tiles fade and the others fall.
  EXPECT_EQ(Rows(*record->boardData), (std::vector<std::string>{"AB", "CD", "KF", "MH", "NJ", ".L", "..", ".."}));
  EXPECT_EQ(TileAt(2, 0), k);
  EXPECT_EQ(TileAt(4, 0), n);
  EXPECT_EQ(TileAt(7, 0), nullptr);
  EXPECT_EQ(grid->numTilesMoving(), 3);
  EXPECT_TRUE(grid->grid()[7][0].isBlank);
  EXPECT_FALSE(e->LetterText()->enabled()) << "a removed tile's letter hides at once";
  Settle();
  EXPECT_EQ(grid->numTilesMoving(), 0);
  EXPECT_EQ(TilesInUse(), inUse - 3);
  EXPECT_TRUE(e->object().GetComponent<PoolObject>()->isInPool);
  EXPECT_EQ(k->object().rect().anchoredPosition, grid->GetCellPosition(2, 0));
  ExpectBoardShown();
}

struct ShiftCase {
  const char* name;
  std::vector<std::string> board;
  CellList word;
  std::vector<std::string> after;
};

TEST_F(GridTest, AWordOnTheBottomRowThatEmptiesAColumnClosesTheGapTowardsTheEmptierSide) {
  const ShiftCase cases[] = {
      {"more empty columns on the right: the left part moves right",
       {"ABC..", "D...."},
       {{0, 1}},
       {".AC..", ".D..."}},
      {"more empty columns on the left: the right part moves left",
       {"..ABC", "..D.E"},
       {{0, 3}},
       {"..AC.", "..DE."}},
      {"as many on each side: towards the left",
       {".ABC.", ".DEF."},
       {{0, 2}, {1, 2}},
       {".AC..", ".DF.."}},
      {"no empty columns: towards the left",
       {"ABCD", "E..F"},
       {{0, 1}, {0, 2}},
       {"AD..", "EF.."}},
      {"a word whose middle column refills: two gaps closed in one go",
       {"ABCDE", "F.G.H"},
       {{0, 1}, {0, 2}, {0, 3}},
       {"AGE..", "F.H.."}},
      {"a horizontal word with tiles above: nothing empties, nothing shifts",
       {"ABC", "DEF"},
       {{0, 0}, {0, 1}},
       {"DEC", "..F"}},
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.board);
    grid->NotifyWordFound(c.word);
    // The board data is closed up at once, before the tiles move.
    EXPECT_EQ(Rows(*record->boardData), c.after);
    Settle();
    EXPECT_EQ(grid->numTilesMoving(), 0);
    ExpectBoardShown();
  }
}

TEST_F(GridTest, AWordAboveTheBottomRowNeverShiftsColumnsEvenWithAGap) {
  // Column 1 is already empty at the bottom (a board saved that way).
  Show({"A.B", "C.D", "E.F"});
  grid->NotifyWordFound({{1, 2}, {2, 2}});
  EXPECT_EQ(Rows(*record->boardData), (std::vector<std::string>{"A.B", "C..", "E.."}));
  Settle();
  ExpectBoardShown();
  EXPECT_EQ(TileAt(0, 2)->object().rect().anchoredPosition, grid->GetCellPosition(0, 2));
}

TEST_F(GridTest, TheShiftWaitsForTheFallThenMovesTheTilesAndTheBoardMatchesAtRest) {
  Show({"ABC", "D.E", "..F"});
  grid->NotifyWordFound({{0, 0}, {0, 1}});  // column 0 falls, column 1 empties
  EXPECT_EQ(Rows(*record->boardData), (std::vector<std::string>{"DC.", ".E.", ".F."}));
  // First the fall: D drops; the columns have not moved yet.
  EXPECT_EQ(grid->numTilesMoving(), 1);
  GridLetterTile* d = TileAt(0, 0);
  GridLetterTile* c = TileAt(0, 2);
  ASSERT_NE(d, nullptr);
  ASSERT_NE(c, nullptr);
  app.RunFor(kMove + 0.1f);
  // Then the closing: the right column moves left.
  EXPECT_EQ(TileAt(0, 1), c);
  EXPECT_EQ(TileAt(0, 2), nullptr);
  EXPECT_GT(grid->numTilesMoving(), 0);
  Settle();
  ExpectBoardShown();
}

TEST_F(GridTest, ATileStillShakingWhenItsColumnClosesUpEndsOnItsNewCell) {
  for (SceneObject* o : grid->letterTilePool()->poolObjects()) o->GetComponent<GridLetterTile>()->shakeAnimDuration = 0.2f;
  Show({"ABC"});
  GridLetterTile* c = TileAt(0, 2);
  grid->NotifyWordNotValid({{0, 2}});  // C shakes for most of a second
  grid->NotifyWordFound({{0, 1}});     // B goes: C's column moves left at once (nothing falls)
  Settle();
  EXPECT_EQ(TileAt(0, 1), c);
  EXPECT_EQ(c->object().rect().anchoredPosition, grid->GetCellPosition(0, 1));
  ExpectBoardShown();
}

// Boards of random shapes cleared one straight run at a time, traced by the pointer as a player
// would: at rest after every removal the tiles show the record's board, every column stands on
// the bottom row without holes, the columns in use stand side by side, and exactly the traced
// letters have gone.
TEST_F(GridTest, RandomBoardsClearedByTracingStayInStepWithTheirRecord) {
  engine::Random random(20261223);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int rows = random.Range(2, 6), cols = random.Range(2, 6);
    std::vector<std::string> shape(rows, std::string(cols, '.'));
    for (int c = 0; c < cols; ++c) {
      const int height = random.Range(1, rows + 1);
      for (int r = 0; r < height; ++r) shape[r][c] = static_cast<char>('A' + random.Range(0, 4));
    }
    Show(shape);
    std::multiset<char> letters;
    for (const std::string& row : shape)
      for (char ch : row)
        if (ch != '.') letters.insert(ch);
    for (int step = 0; step < 8 && !letters.empty(); ++step) {
      // A straight run of letters from a random letter, across or up.
      const std::vector<std::string> now = Rows(*record->boardData);
      std::vector<CellPos> filled;
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
          if (now[r][c] != '.') filled.push_back({r, c});
      const CellPos start = filled[random.Range(0, static_cast<int>(filled.size()))];
      const bool across = random.Range(0, 2) == 0;
      CellPos end = start;
      const int length = random.Range(1, 4);
      for (int i = 1; i < length; ++i) {
        const CellPos next = across ? CellPos{end[0], end[1] + 1} : CellPos{end[0] + 1, end[1]};
        if (next[0] >= rows || next[1] >= cols || now[next[0]][next[1]] == '.') break;
        end = next;
      }
      words.clear();
      wordCells.clear();
      Trace({start, end});
      ASSERT_EQ(wordCells.size(), 1u);
      for (const CellPos& cell : wordCells[0]) letters.erase(letters.find(now[cell[0]][cell[1]]));
      grid->NotifyWordFound(wordCells[0]);
      Settle();
      ASSERT_EQ(grid->numTilesMoving(), 0);
      ExpectBoardShown();
      const std::vector<std::string> after = Rows(*record->boardData);
      std::multiset<char> left;
      int firstUsed = -1, lastUsed = -1, usedColumns = 0;
      for (int c = 0; c < cols; ++c) {
        bool hole = false;
        for (int r = 0; r < rows; ++r) {
          if (after[r][c] == '.') {
            hole = true;
            continue;
          }
          EXPECT_FALSE(hole) << "a letter above an empty cell in column " << c;
          left.insert(after[r][c]);
        }
        if (after[0][c] != '.') {
          if (firstUsed < 0) firstUsed = c;
          lastUsed = c;
          ++usedColumns;
        }
      }
      if (usedColumns > 0) {
        EXPECT_EQ(lastUsed - firstUsed + 1, usedColumns) << "an empty column between columns in use";
      }
      EXPECT_EQ(left, letters);
    }
  }
}

// --- Input while tiles move ---------------------------------------------------------------

TEST_F(GridTest, APressWhileTilesFallIsIgnoredUntilANewEventArrives) {
  Show({"AB", "CD", "EF"});
  grid->NotifyWordFound({{0, 0}});
  ASSERT_GT(grid->numTilesMoving(), 0);
  PressAt(1, 1);  // during the fall
  EXPECT_EQ(grid->selectState(), SelectState::None);
  app.RunFor(kMove + 0.2f);  // the fall ends; the pointer is still held where it was
  ASSERT_EQ(grid->numTilesMoving(), 0);
  EXPECT_EQ(grid->selectState(), SelectState::None);
  EXPECT_TRUE(changes.empty());
  // The next drag event starts the trace.
  DragToCell(2, 1);
  EXPECT_EQ(grid->selectState(), SelectState::Selecting);
  ReleaseAt(2, 1);
  EXPECT_EQ(words.size(), 1u);
}

TEST_F(GridTest, AReleaseWhileTilesMoveEndsTheTraceUnjudged) {
  Show({"ABC", "DEF", "GHI"});
  PressAt(2, 0);
  DragToCell(2, 1);
  ASSERT_EQ(grid->selectState(), SelectState::Selecting);
  // A word found elsewhere (the controller's doing) sets tiles falling mid-trace.
  grid->NotifyWordFound({{0, 2}});
  ASSERT_GT(grid->numTilesMoving(), 0);
  ReleaseAt(2, 1);
  EXPECT_EQ(grid->selectState(), SelectState::None);
  EXPECT_TRUE(words.empty());
  EXPECT_EQ(changes.back(), "") << "the letters shown so far are cleared";
  EXPECT_FALSE(TileAt(2, 0)->IsSelected());
  Settle();
  // The next press starts afresh, on its own cell.
  Trace({{0, 0}, {0, 1}});
  EXPECT_EQ(words, std::vector<std::string>{"AB"});
}

TEST_F(GridTest, ABoardSetUpWhileTilesFallStartsAtRest) {
  Show({"AB", "CD", "EF"});
  grid->NotifyWordFound({{0, 0}});
  ASSERT_GT(grid->numTilesMoving(), 0);
  Show({"XYZ"});  // the next level, mid-fall
  EXPECT_EQ(grid->numTilesMoving(), 0);
  Trace({{0, 0}, {0, 2}});
  EXPECT_EQ(words, std::vector<std::string>{"XYZ"});
  Settle();
  // The old moves and fades have no say over the tiles reused for the new board.
  EXPECT_EQ(grid->numTilesMoving(), 0);
  ExpectBoardShown();
  for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(engine::GroupFader::AlphaOf(TileAt(0, c)->object()), 1);

  // A column closing still to come belongs to the old board: the new one is left as it is.
  Show({"ABC", "D.F"});
  grid->NotifyWordFound({{0, 1}});
  Show({"X.YZ"});
  Settle();
  EXPECT_EQ(Rows(*record->boardData), std::vector<std::string>{"X.YZ"});
  ExpectBoardShown();
}

// --- Shuffle ------------------------------------------------------------------------------

TEST_F(GridTest, AShuffleMovesTheSameTilesKeepingEqualLettersInOrder) {
  Show({"AAB", "ACA", "B.."});
  std::vector<GridLetterTile*> as = {TileAt(0, 0), TileAt(0, 1), TileAt(1, 0), TileAt(1, 2)};
  std::vector<GridLetterTile*> bs = {TileAt(0, 2), TileAt(2, 0)};
  GridLetterTile* cTile = TileAt(1, 1);
  const size_t made = grid->letterTilePool()->poolObjects().size();
  const size_t inUse = TilesInUse();
  record->boardData = Board({"BAC", "AAB", "A.."});
  grid->NotifyNewBoardData();
  app.Frame();
  EXPECT_GT(grid->numTilesMoving(), 0);
  Settle();
  // In row then column order of the new board, each letter takes the next tile of that letter.
  EXPECT_EQ(TileAt(0, 0), bs[0]);
  EXPECT_EQ(TileAt(0, 1), as[0]);
  EXPECT_EQ(TileAt(0, 2), cTile);
  EXPECT_EQ(TileAt(1, 0), as[1]);
  EXPECT_EQ(TileAt(1, 1), as[2]);
  EXPECT_EQ(TileAt(1, 2), bs[1]);
  EXPECT_EQ(TileAt(2, 0), as[3]);
  EXPECT_EQ(grid->letterTilePool()->poolObjects().size(), made);
  EXPECT_EQ(TilesInUse(), inUse);
  ExpectBoardShown();
}

TEST_F(GridTest, AShuffleWaitsForMovesAndRedrawsTheTileHints) {
  Show({"ABC", "DEF", "GHI"});
  grid->NotifyWordFound({{0, 0}});  // A goes, D and G fall
  record->tileHints[u"DG"] = 0;
  EXPECT_GT(grid->numTilesMoving(), 0);
  record->boardData = Board({"GBC", "DEF", ".HI"});
  grid->NotifyNewBoardData();
  grid->SetSelectableWords({{u"DG", 1, 0, true, false}});
  app.Frame();
  EXPECT_EQ(TileAt(0, 0)->Letter(), u'D') << "the shuffle waits for the fall";
  Settle();
  EXPECT_EQ(TileAt(0, 0)->Letter(), u'G');
  EXPECT_EQ(TileAt(1, 0)->Letter(), u'D');
  EXPECT_TRUE(TileAt(1, 0)->IsHintDisplayed());
  EXPECT_FALSE(TileAt(0, 0)->IsHintDisplayed());
  ExpectBoardShown();
}

TEST_F(GridTest, AShuffledBoardLargerThanTheCellsIsSetUpAnew) {
  Show({"AB", "CD"});
  record->boardData = Board({"ABC", "D..", "..."});
  grid->NotifyNewBoardData();
  Settle();
  ASSERT_EQ(grid->grid().size(), 3u);
  EXPECT_EQ(grid->grid()[0].size(), 3u);
  EXPECT_EQ(TilesInUse(), 4u);
  ExpectBoardShown();
  Trace({{0, 0}, {0, 2}});
  EXPECT_EQ(words, std::vector<std::string>{"ABC"});
}

// --- Tile hints ---------------------------------------------------------------------------

struct HintCase {
  const char* name;
  SelectableWord word;
  int32_t hint;
  std::set<std::pair<int, int>> hinted;
};

TEST_F(GridTest, TileHintsMarkTheCellsOfTheHintedLettersOfEveryDirection) {
  // Row 0 "ABCD", row 1 "EFGH", row 2 "IJKL".
  const HintCase cases[] = {
      {"horizontal", {u"BCD", 0, 1, false, false}, 1, {{0, 1}, {0, 2}}},
      {"horizontal reversed: letter 0 is the rightmost", {u"DCB", 0, 1, false, true}, 0, {{0, 3}}},
      {"vertical reads upwards", {u"BFJ", 0, 1, true, false}, 1, {{0, 1}, {1, 1}}},
      {"vertical reversed: letter 0 is the top one", {u"JFB", 0, 1, true, true}, 1, {{2, 1}, {1, 1}}},
      {"every letter", {u"EFGH", 1, 0, false, false}, 3, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
      {"a word that no longer lies there marks nothing", {u"XYZ", 0, 0, false, false}, 2, {}},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.name);
    Show({"ABCD", "EFGH", "IJKL"});
    record->tileHints[c.word.word] = c.hint;
    grid->SetSelectableWords({c.word});
    grid->UpdateTileHints(false);
    std::set<std::pair<int, int>> shown;
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < 4; ++col)
        if (TileAt(r, col)->IsHintDisplayed()) shown.insert({r, col});
    EXPECT_EQ(shown, c.hinted);
  }
}

TEST_F(GridTest, TileHintsFollowTheRecordAndWithoutAnyNothingChanges) {
  Show({"ABCD", "EFGH"});
  const SelectableWord word{u"EFG", 1, 0, false, false};
  grid->SetSelectableWords({word});
  grid->ShowHint(word, 2, false);
  EXPECT_TRUE(TileAt(1, 2)->IsHintDisplayed());
  // No tile hints in the record: the hint shown stays.
  grid->UpdateTileHints(true);
  EXPECT_TRUE(TileAt(1, 2)->IsHintDisplayed());
  // With hints recorded, exactly the recorded letters are marked: letter 2 goes, 0 comes.
  record->tileHints[u"EFG"] = 0;
  grid->UpdateTileHints(false);
  EXPECT_TRUE(TileAt(1, 0)->IsHintDisplayed());
  EXPECT_FALSE(TileAt(1, 2)->IsHintDisplayed());
  // A set-up shows the record's hints at once.
  grid->Setup(record);
  EXPECT_TRUE(TileAt(1, 0)->IsHintDisplayed());
  EXPECT_FALSE(TileAt(1, 1)->IsHintDisplayed());
}

// --- Tile colours -------------------------------------------------------------------------

TEST_F(GridTest, WithoutThemesEveryColourIsWhite) {
  Show({"AB"});
  GridLetterTile* tile = TileAt(0, 0);
  EXPECT_EQ(tile->bkgImage->color, engine::Color::White());
  EXPECT_EQ(tile->normalLetterColor, engine::Color::White());
  EXPECT_EQ(tile->hintBkgColor, engine::Color::White());
}

TEST_F(GridTest, TheTileTakesItsColoursFromTheThemeForEachState) {
  AddThemes();
  Show({"ABC"});
  GridLetterTile* a = TileAt(0, 0);
  EXPECT_EQ(a->bkgImage->color, kNormal);
  EXPECT_EQ(a->LetterText()->color, kNormalLetter);
  PressAt(0, 0);
  EXPECT_EQ(a->bkgImage->color, kSelected);
  EXPECT_EQ(a->LetterText()->color, kSelectedLetter);
  ReleaseAt(0, 0);
  EXPECT_EQ(a->bkgImage->color, kNormal);
  // A hint fades in over its duration; traced tiles show the traced colours over it.
  a->ShowHint(true);
  app.RunFor(0.05f);
  EXPECT_NE(a->bkgImage->color, kHint);
  app.RunFor(0.2f);
  EXPECT_TRUE(Near(a->bkgImage->color, kHint));
  EXPECT_TRUE(Near(a->LetterText()->color, kHintLetter));
  PressAt(0, 0);
  EXPECT_EQ(a->bkgImage->color, kSelected);
  ReleaseAt(0, 0);
  EXPECT_EQ(a->bkgImage->color, kHint);
}

TEST_F(GridTest, ThemeIdsThatAreMissingOrNotColoursAreLoggedAndKeepTheirColour) {
  ThemeManager& themes = AddThemes();
  themes.ids[4].type = Type::Image;  // "tile_hint"
  for (SceneObject* o : grid->letterTilePool()->poolObjects())
    o->GetComponent<GridLetterTile>()->hintLetterColorThemeId = "no_such_id";
  engine::LogCapture log;
  Show({"A"});
  EXPECT_TRUE(log.Contains("[GridLettTile] Could not find theme id \"no_such_id\""));
  EXPECT_TRUE(log.Contains(
      "[GridLettTile] The theme id \"tile_hint\" is set to type \"Image\" but we were expecting it to be \"Color\""));
  GridLetterTile* tile = TileAt(0, 0);
  EXPECT_EQ(tile->hintBkgColor, engine::Color::White());
  EXPECT_EQ(tile->hintLetterColor, engine::Color::White());
  EXPECT_EQ(tile->normalBkgColor, kNormal);
}

TEST_F(GridTest, DisabledThemesGiveWhiteAndAThemeChangeShowsAtTheNextStateChange) {
  AddThemes(false);
  Show({"A"});
  EXPECT_EQ(TileAt(0, 0)->bkgImage->color, engine::Color::White());
  grid->Clear();
  app.runtime().Destroy(*ThemeManager::Instance(app.runtime()));
  app.Frame();

  ThemeManager& themes = AddThemes();
  Theme dark = themes.themes[0];
  dark.name = "dark";
  dark.themeItems[0].color = {0.1f, 0.1f, 0.2f, 1};
  themes.themes.push_back(dark);
  // Tiles made from now on read the enabled themes when first set up.
  std::vector<std::string> wide(1, std::string(15, 'A'));
  wide[0] += "BCD";
  Show(wide);  // the pool's first 15 were read before; the 3 made now read the theme
  GridLetterTile* fresh = TileAt(0, 17);
  EXPECT_EQ(fresh->bkgImage->color, kNormal);
  themes.SetActiveTheme(1);
  EXPECT_EQ(fresh->bkgImage->color, kNormal) << "the new colour shows at the next change of state";
  PressAt(0, 17);
  ReleaseAt(0, 17);
  EXPECT_EQ(fresh->bkgImage->color, (engine::Color{0.1f, 0.1f, 0.2f, 1}));
}

TEST_F(GridTest, TilesListenToTheThemesWhileTheyLive) {
  ThemeManager& themes = AddThemes();
  const size_t before = themes.ListenerCount();
  Show({"ABC"});
  EXPECT_EQ(themes.ListenerCount(), before + 3);
  Show({"AB"});  // the same tiles again: no second registration
  EXPECT_EQ(themes.ListenerCount(), before + 3);
  app.runtime().Destroy(grid->object());
  app.Frame();
  EXPECT_EQ(themes.ListenerCount(), before);
  themes.SetActiveTheme(0);  // tells nobody that has gone
}

// --- Keyboard -----------------------------------------------------------------------------

class GridKeysTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    SceneObject& b = canvas->AddChild("HintButton");
    b.rect().Place({0.5f, 0.f}, {0, 100}, {200, 100});
    b.AddComponent<engine::Image>();
    button = &b.AddComponent<engine::Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }
  void Key(engine::Key key) { app.Key(key); }
  engine::UiEvents& events() { return app.runtime().uiEvents(); }
  engine::Button* button = nullptr;
  int clicks = 0;
};

TEST_F(GridKeysTest, ArrowsMoveTheCursorOnTheBoardAndSubmitTracesFromIt) {
  Show({"ABCD", "EFGH", "IJKL"});
  events().SetSelected(grid);
  app.Frame();
  ASSERT_TRUE(grid->HasKeyboard());
  ASSERT_NE(grid->cursor(), nullptr);
  EXPECT_TRUE(grid->cursor()->activeSelf());
  EXPECT_EQ(grid->cursorCell(), (CellPos{0, 0}));
  Key(engine::Key::Up);
  Key(engine::Key::Right);
  EXPECT_EQ(grid->cursorCell(), (CellPos{1, 1}));
  EXPECT_EQ(grid->cursor()->rect().anchoredPosition, grid->GetCellPosition(1, 1));
  EXPECT_EQ(events().selected(), grid) << "the arrows stay on the board";

  Key(engine::Key::Return);  // starts at the cursor
  EXPECT_EQ(changes, std::vector<std::string>{"F"});
  Key(engine::Key::Right);
  Key(engine::Key::Right);
  EXPECT_EQ(changes.back(), "FGH");
  Key(engine::Key::Left);
  EXPECT_EQ(changes.back(), "FG");
  EXPECT_EQ(Plays("tile-deselected"), 1);
  // Off the trace's row the pointer's rule applies: a diagonal keeps to the row.
  Key(engine::Key::Up);
  EXPECT_EQ(changes.back(), "FG");
  EXPECT_EQ(grid->cursorCell(), (CellPos{1, 2})) << "the cursor stays on the trace's end";
  Key(engine::Key::Space);  // ends it, as a release
  EXPECT_EQ(words, std::vector<std::string>{"FG"});
  EXPECT_EQ(wordCells[0], (CellList{{1, 1}, {1, 2}}));
  EXPECT_EQ(grid->selectState(), SelectState::None);

  // Back to the start, then up its column.
  Key(engine::Key::Left);
  Key(engine::Key::Return);
  Key(engine::Key::Up);
  Key(engine::Key::Return);
  EXPECT_EQ(words.back(), "FJ");
}

TEST_F(GridKeysTest, TheCursorStaysOnTheBoardAtItsEdgesAndTabLeavesForTheButtons) {
  Show({"AB", "CD"});
  events().SetSelected(grid);
  app.Frame();
  Key(engine::Key::Left);
  Key(engine::Key::Down);
  EXPECT_EQ(grid->cursorCell(), (CellPos{0, 0}));
  Key(engine::Key::Right);
  Key(engine::Key::Right);
  Key(engine::Key::Right);
  Key(engine::Key::Up);
  Key(engine::Key::Up);
  EXPECT_EQ(grid->cursorCell(), (CellPos{1, 1}));
  EXPECT_EQ(events().selected(), grid);
  EXPECT_EQ(clicks, 0);

  Key(engine::Key::Tab);
  EXPECT_EQ(events().selected(), button);
  EXPECT_FALSE(grid->cursor()->activeSelf());
  Key(engine::Key::Return);
  EXPECT_EQ(clicks, 1) << "Submit now works the button";
  EXPECT_TRUE(words.empty());
  // The arrows lead back onto the board (it lies above the button).
  Key(engine::Key::Up);
  EXPECT_EQ(events().selected(), grid);
}

TEST_F(GridKeysTest, CancelDropsTheTraceWithoutJudgingIt) {
  Show({"ABC"});
  events().SetSelected(grid);
  app.Frame();
  Key(engine::Key::Return);
  Key(engine::Key::Right);
  ASSERT_EQ(changes.back(), "AB");
  Key(engine::Key::Escape);
  EXPECT_EQ(grid->selectState(), SelectState::None);
  EXPECT_TRUE(words.empty());
  EXPECT_EQ(changes.back(), "");
  EXPECT_FALSE(TileAt(0, 0)->IsSelected());
  // The next Submit starts afresh at the cursor.
  Key(engine::Key::Return);
  Key(engine::Key::Return);
  EXPECT_EQ(words, std::vector<std::string>{"B"});
  // Backspace drops a trace as well (Escape doubles as the back key).
  Key(engine::Key::Return);
  Key(engine::Key::Right);
  ASSERT_EQ(changes.back(), "BC");
  Key(engine::Key::Backspace);
  EXPECT_EQ(grid->selectState(), SelectState::None);
  EXPECT_EQ(changes.back(), "");
  EXPECT_EQ(words.size(), 1u);
}

TEST_F(GridKeysTest, SubmitWhileTilesFallStartsNothingAndEndingThenDropsTheTrace) {
  Show({"AB", "CD", "EF"});
  events().SetSelected(grid);
  app.Frame();
  Key(engine::Key::Up);
  Key(engine::Key::Up);
  Key(engine::Key::Return);  // E at row 2
  ASSERT_EQ(grid->selectState(), SelectState::Selecting);
  grid->NotifyWordFound({{0, 1}});
  Key(engine::Key::Return);
  EXPECT_EQ(grid->selectState(), SelectState::None);
  EXPECT_TRUE(words.empty());
  Key(engine::Key::Return);  // tiles still falling: ignored
  EXPECT_EQ(grid->selectState(), SelectState::None);
  Settle();
  Key(engine::Key::Return);
  Key(engine::Key::Return);
  EXPECT_EQ(words, std::vector<std::string>{"E"});
}

TEST_F(GridKeysTest, APointerPressHidesTheCursorAndTracesAsUsual) {
  Show({"ABC"});
  events().SetSelected(grid);
  app.Frame();
  Key(engine::Key::Return);
  ASSERT_EQ(grid->selectState(), SelectState::Selecting);
  Trace({{0, 1}, {0, 2}});
  EXPECT_EQ(words, std::vector<std::string>{"BC"});
  EXPECT_FALSE(grid->cursor()->activeSelf());
  Key(engine::Key::Right);
  EXPECT_TRUE(grid->cursor()->activeSelf());
}

TEST_F(GridKeysTest, AHeldGamepadDirectionMovesOnceThenRepeats) {
  Show({"ABCDEFGH"});
  events().SetSelected(grid);
  app.Frame();
  app.input().SetAxis("Horizontal", 1);
  app.Frame();
  EXPECT_EQ(grid->cursorCell(), (CellPos{0, 1}));
  app.RunFor(0.3f);
  EXPECT_EQ(grid->cursorCell(), (CellPos{0, 1})) << "no repeat before half a second";
  app.RunFor(0.45f);
  EXPECT_GE(grid->cursorCell()[1], 3);
  app.input().SetAxis("Horizontal", 0);
  app.Frame();
  const CellPos at = grid->cursorCell();
  app.RunFor(0.5f);
  EXPECT_EQ(grid->cursorCell(), at);
  EXPECT_EQ(events().selected(), grid);
}

TEST_F(GridKeysTest, AnOverlayThatStaysOverTheBoardTakesTheKeysButAPieceFlyingPastDoesNot) {
  Show({"ABC"});
  events().SetSelected(grid);
  app.Frame();
  SceneObject& coin = canvas->AddChild("Coin");
  coin.rect().Place({0.5f, 0.5f}, grid->object().rect().anchoredPosition, {80, 80});
  coin.AddComponent<engine::Image>();
  app.Frames(3);
  app.runtime().Destroy(coin);
  app.Frame();
  EXPECT_EQ(events().selected(), grid);

  SceneObject& overlay = canvas->AddChild("Overlay");
  overlay.rect().Stretch();
  overlay.AddComponent<engine::Image>().color = {0, 0, 0, 0.5f};
  app.RunFor(0.3f);
  EXPECT_NE(events().selected(), grid);
  Key(engine::Key::Return);
  EXPECT_TRUE(changes.empty());
}

TEST_F(GridKeysTest, AnOpenPopupTakesTheKeysAndDropsAKeyboardTrace) {
  SceneObject& popups = canvas->AddChild("Popups");
  auto& manager = popups.AddComponent<PopupManager>();
  SceneObject& p = popups.AddChild("Popup");
  p.rect().Place({0.5f, 0.5f}, {0, 700}, {200, 100});  // away from the board
  auto& popup = p.AddComponent<Popup>();
  p.SetActive(false);
  manager.popupInfos.push_back({"notice", &popup});
  Show({"ABC"});
  events().SetSelected(grid);
  app.Frame();
  Key(engine::Key::Return);
  ASSERT_EQ(grid->selectState(), SelectState::Selecting);
  manager.Show("notice");
  app.Frame();
  EXPECT_NE(events().selected(), grid);
  EXPECT_EQ(grid->selectState(), SelectState::None);
  EXPECT_TRUE(words.empty());
}

TEST_F(GridKeysTest, ATraceEndsQuietlyWhenTheBoardIsHidden) {
  Show({"ABC"});
  events().SetSelected(grid);
  app.Frame();
  Key(engine::Key::Return);
  ASSERT_EQ(changes.size(), 1u);
  grid->object().SetActive(false);
  EXPECT_EQ(grid->selectState(), SelectState::None);
  EXPECT_EQ(events().selected(), nullptr);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_TRUE(words.empty());
  grid->object().SetActive(true);
  app.Frame();
  Trace({{0, 1}});
  EXPECT_EQ(words, std::vector<std::string>{"B"});
}

}  // namespace
}  // namespace Tavolin::Tilefind
