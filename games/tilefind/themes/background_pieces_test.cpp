// The background pieces of the shipped themes, spawned over a themed background: each kind
// moves the way it should, stays decorative (takes no press), and goes back to its pool when
// its run ends; a theme change swaps the effect.
#include "games/tilefind/themes/background_pieces.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_events.h"
#include "games/common/game_assets.h"
#include "games/tavolin/save/save_manager.h"
#include "games/tilefind/data/game_settings.h"
#include "games/tilefind/themes/theme_behaviour.h"
#include "games/tilefind/themes/theme_manager.h"
#include "games/tilefind/themes/theme_services.h"

namespace Tavolin::Tilefind {
namespace {
using engine::SceneObject;

// Reads the real content file, so these tests follow the shipped themes. They look themes up by
// key, such as "bamboo" or "night", and a key renamed in that file has to be renamed here as well.
GameSettings ShippedSettings() {
  std::ifstream in(std::string(IDIOM_CONTENT_DIR) + "/tilefind/settings.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> problems;
  return ParseGameSettings(text.str(), "settings.txt", problems);
}

// Each test gets its own app with the scene "Backdrop" loaded and one frame already run. A test
// that edits `settings` must call Start() again, because the theme services read them only while
// the scene is being built.
class BackgroundPiecesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameAssets::Register();
    Start();
  }
  // Builds the scene with `settings` (a test may change them and start again).
  void Start() {
    // The old app must be gone before the next one is made. Assigning straight from make_unique
    // would construct the second while the first was still alive.
    app.reset();
    app = std::make_unique<engine::testing::TestApp>();
    // A fixed seed makes the spawned pieces the same on each run, so a failure can be repeated.
    app->runtime().SetRandomSeed(11);
    // The callback reads `settings` through `this` when the scene loads, not when it is
    // registered. The save manager and theme services are added before the background that depends
    // on the theme.
    app->runtime().scenes().Register("Backdrop", [this](engine::Runtime&, SceneObject& root) {
      root.AddChild("SaveManager").AddComponent<SaveManager>();
      BuildThemeServices(root, settings);
      SceneObject& canvas = root.AddChild("Canvas");
      canvas.AddComponent<engine::Canvas>();
      canvas.rect().Stretch();
      // Added before the themed background on purpose: a later test checks that the background
      // still ends up as the canvas's first child.
      canvas.AddChild("Board").rect().Stretch();
      BuildThemedBackground(canvas);
    });
    ASSERT_TRUE(app->runtime().LoadSceneNow("Backdrop"));
    manager = ThemeManager::Instance(app->runtime());
    app->Frame();
  }
  // Takes the last child of the holder because, just after a theme change, the outgoing effect may
  // still be there waiting to be destroyed and the new one follows it. Null when there is no
  // holder or it is empty.
  SceneObject* Effect() {
    SceneObject* holder = app->Find("Canvas/ThemedBackground/BackgroundEffect");
    return holder && holder->ChildCount() ? holder->Child(holder->ChildCount() - 1) : nullptr;
  }
  // The live pieces of the current effect.
  std::vector<BackgroundPiece*> Pieces() {
    // Inactive children are left out, since a piece whose run has ended stays under the effect,
    // switched off, until it is reused.
    std::vector<BackgroundPiece*> out;
    if (SceneObject* e = Effect())
      for (auto& c : e->children())
        if (c->activeSelf() && !c->IsDestroying())
          if (auto* p = c->GetComponent<BackgroundPiece>()) out.push_back(p);
    return out;
  }
  // Gives -1 for an unknown key, and callers hand the result straight to SetActiveTheme.
  int IndexOf(const std::string& key) {
    for (size_t i = 0; i < manager->themes.size(); ++i)
      if (manager->themes[i].name == key) return static_cast<int>(i);
    return -1;
  }

  GameSettings settings = ShippedSettings();
  std::unique_ptr<engine::testing::TestApp> app;
  // Belongs to the scene inside `app`, so it is only good until the next Start(), which fetches it
  // anew.
  ThemeManager* manager = nullptr;
};

// Covers both directions: each template name in the shipped themes must be buildable and resolved
// to an object, while an unknown name must give null and an error that mentions it.
TEST_F(BackgroundPiecesTest, EveryPieceTheShippedThemesNameIsBuilt) {
  const auto& built = BuiltBackgroundPieces();
  for (const Theme& theme : manager->themes) {
    for (const ThemeItem& item : theme.themeItems) {
      // Theme items that are not built from a template, a colour for instance, leave this name
      // empty.
      if (item.templateName.empty()) continue;
      EXPECT_NE(std::find(built.begin(), built.end(), item.templateName), built.end()) << item.templateName;
      EXPECT_TRUE(item.templateObj) << item.templateName;
    }
  }
  engine::LogCapture log;
  SceneObject& parent = app->runtime().CreateObject("Elsewhere");
  EXPECT_EQ(MakeBackgroundEffect(parent, "Fireworks"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Fireworks"));
}

// Which way a kind's pieces travel.
struct Travel {
  const char* theme;
  const char* piece;
  int dy;  // -1, 0 or 1: the sign the vertical move must have (0: any)
};

TEST_F(BackgroundPiecesTest, EachKindMovesItsOwnWayAndGoesBackToItsPool) {
  for (const Travel& travel : {Travel{"bamboo", "LeafImage", -1}, Travel{"ocean", "BubbleImage", 1},
                               Travel{"snow", "SnowFlake", -1}, Travel{"dawn", "CloudImage", 0},
                               Travel{"night", "StarImage", 0}}) {
    SCOPED_TRACE(travel.piece);
    manager->SetActiveTheme(IndexOf(travel.theme));
    app->Frames(2);
    ASSERT_NE(Effect(), nullptr);
    EXPECT_EQ(Effect()->name(), std::string("Effect_") + travel.piece + "(Clone)");
    // Counting 60 frames to the second, this gives the effect three seconds to fill with pieces
    // before positions are recorded.
    app->Frames(60 * 3);
    std::vector<BackgroundPiece*> pieces = Pieces();
    ASSERT_FALSE(pieces.empty());
    std::map<BackgroundPiece*, engine::Vec2> before;
    for (BackgroundPiece* p : pieces) before[p] = p->rect().anchoredPosition;
    app->Frames(30);
    for (BackgroundPiece* p : pieces) {
      // The window is 30 frames, or 0.5 s. A piece that was recycled inside it has an elapsed time
      // of at most 0.5, below 0.6, and its jump to a new start must not be read as travel.
      if (!p->objectPtr() || !p->object().activeSelf() || p->elapsed() < 0.6f) continue;  // gone or respawned
      const engine::Vec2 d = p->rect().anchoredPosition - before[p];
      if (travel.dy) {
        // Multiplying by the sign lets one check serve both directions: a leaf with dy -1 that
        // moved by -5 gives 5, and a bubble with dy 1 that moved by 5 gives 5 too.
        EXPECT_GT(d.y * static_cast<float>(travel.dy), 0) << "moved by " << d.y;
      }
      EXPECT_EQ(p->object().GetComponent<engine::Image>()->raycastTarget, false);
    }
    // Pieces are reused: the pool does not grow without end.
    const size_t made = Effect()->ChildCount();
    app->Frames(60 * 20);
    // Twenty more seconds may add some objects while the effect reaches its full load, hence the
    // slack of 40. Creating a new object for each spawn would go past it.
    EXPECT_LE(Effect()->ChildCount(), made + 40);
    // A piece still active beyond its duration would mean it was not returned to the pool at the
    // end of its run.
    for (BackgroundPiece* p : Pieces()) EXPECT_LE(p->elapsed(), p->duration());
  }
}

// The shipped themes name five kinds; the others are built too, for themes to come.
TEST_F(BackgroundPiecesTest, TheOtherKindsMoveTheirWayToo) {
  const std::vector<Travel> others = {{"dawn", "RainDropFast", -1}, {"bamboo", "BubbleSpawner", 1},
                                      {"night", "CircleImage", 0}, {"ocean", "DotImage", 0}};
  // A theme's `values` run parallel to `themeItems`, so the position of "background_effect" in the
  // item list is also the column to overwrite in each theme.
  const size_t effect = static_cast<size_t>(
      std::find_if(settings.themeItems.begin(), settings.themeItems.end(),
                   [](const ThemeItemSetting& i) { return i.id == "background_effect"; }) -
      settings.themeItems.begin());
  for (const Travel& t : others)
    for (ThemeSetting& theme : settings.themes)
      if (theme.key == t.theme) theme.values.at(effect) = t.piece;
  // Rebuilds the scene, because the one made by SetUp still holds the shipped effects.
  Start();
  for (const Travel& travel : others) {
    SCOPED_TRACE(travel.piece);
    manager->SetActiveTheme(IndexOf(travel.theme));
    app->Frames(2);
    ASSERT_NE(Effect(), nullptr);
    EXPECT_EQ(Effect()->name(), std::string("Effect_") + travel.piece + "(Clone)");
    app->Frames(60 * 3);
    std::vector<BackgroundPiece*> pieces = Pieces();
    ASSERT_FALSE(pieces.empty());
    std::map<BackgroundPiece*, engine::Vec2> before;
    for (BackgroundPiece* p : pieces) before[p] = p->rect().anchoredPosition;
    app->Frames(10);
    int moved = 0;
    for (BackgroundPiece* p : pieces) {
      // Same guard as in the test above, scaled to a window of 10 frames: about 0.17 s, so
      // anything younger than 0.2 s may have respawned.
      if (!p->objectPtr() || !p->object().activeSelf() || p->elapsed() < 0.2f) continue;
      const engine::Vec2 d = p->rect().anchoredPosition - before[p];
      if (d.x != 0 || d.y != 0) ++moved;
      if (travel.dy) {
        EXPECT_GT(d.y * static_cast<float>(travel.dy), 0) << "moved by " << d.y;
      }
    }
    // Kinds with dy 0 have no direction to check, so at least one piece must have changed position
    // in x or y.
    EXPECT_GT(moved, 0);
  }
}

TEST_F(BackgroundPiecesTest, ASlowDropShrinksAndLeavesFadingDropsBehind) {
  SceneObject& canvas = *app->Find("Canvas");
  SceneObject* effect = MakeBackgroundEffect(canvas, "RainDropSlow");
  ASSERT_NE(effect, nullptr);
  effect->rect().Stretch();
  auto* slow = effect->FindChild("RainDropSlow")->GetComponent<RainDropSlow>();
  // Set on the template before any frame runs, so the drops spawned from it carry these values.
  // From 60 down to 30 at 10 a second takes 3 s, which is why drops older than 3.1 s are expected
  // to be at the least size.
  slow->minSize = slow->maxSize = 60;
  slow->minShrinkSize = 30;
  slow->shrinkRate = 10;
  app->Frames(60 * 5);
  std::vector<RainDropSlow*> drops;
  std::vector<RainTrailDrop*> trail;
  for (auto& c : effect->children()) {
    if (!c->activeSelf()) continue;
    if (auto* d = c->GetComponent<RainDropSlow>()) drops.push_back(d);
    if (auto* t = c->GetComponent<RainTrailDrop>()) trail.push_back(t);
  }
  ASSERT_FALSE(drops.empty());
  ASSERT_FALSE(trail.empty());
  for (RainDropSlow* d : drops) {
    EXPECT_GE(d->rect().size().y, 30 - 0.01f);
    if (d->elapsed() > 3.1f) {
      EXPECT_NEAR(d->rect().size().y, 30, 0.01f);  // shrunk to the least size and stopped there
    }
  }
  // A trail drop stays where it was left and fades.
  RainTrailDrop* t = trail.front();
  const engine::Vec2 at = t->rect().anchoredPosition;
  const float alpha = engine::GroupFader::AlphaOf(t->object());
  app->Frames(20);
  // The drop may have finished fading and gone back to the pool during the 20 frames, and then
  // there is nothing left to compare.
  if (t->object().activeSelf() && t->elapsed() > 0) {
    EXPECT_EQ(t->rect().anchoredPosition, at);
    EXPECT_LT(engine::GroupFader::AlphaOf(t->object()), alpha);
  }
}

TEST_F(BackgroundPiecesTest, PhaseCirclesKeepToFreeRowsAndHeadForTheirMarker) {
  SceneObject& canvas = *app->Find("Canvas");
  SceneObject* effect = MakeBackgroundEffect(canvas, "PhaseCircleImage");
  ASSERT_NE(effect, nullptr);
  effect->rect().Stretch();
  SceneObject& marker = canvas.AddChild("Marker");
  // The marker sits 200 to the right of the centre. Circles from the left must stay at or below x
  // 200 and those from the right at or above it, with 1 unit of tolerance.
  marker.rect().Place({0.5f, 0.5f}, {200, 0}, {10, 10});
  auto* piece = effect->FindChild("PhaseCircleImage")->GetComponent<PhaseCircleImage>();
  piece->endMarker = &marker.rect();
  piece->spacing = 400;  // few rows, so they fill up
  // Checked after each frame for eight seconds, since two circles sharing a row for a moment would
  // be missed by a single look at the end.
  for (int frame = 0; frame < 60 * 8; ++frame) {
    app->Frame();
    std::set<std::pair<bool, int>> rows;
    for (auto& c : effect->children()) {
      auto* p = c->GetComponent<PhaseCircleImage>();
      if (!p || !c->activeSelf() || p->row() < 0) continue;
      // The key is the side together with the row, so row 2 on the left and row 2 on the right may
      // both be taken. insert() reports false on the second circle with the same pair.
      EXPECT_TRUE(rows.insert({p->fromLeft(), p->row()}).second) << "row " << p->row() << " taken twice";
      const float x = p->rect().anchoredPosition.x;
      if (p->fromLeft()) {
        EXPECT_LE(x, 200 + 1);
      } else {
        EXPECT_GE(x, 200 - 1);
      }
    }
    // Stops at the first bad frame instead of repeating the same message for the remaining ones.
    if (HasFailure()) break;
  }
}

TEST_F(BackgroundPiecesTest, APhaseBackgroundChangesColourAfterItsDelay) {
  SceneObject& parent = app->runtime().CreateObject("Phase");
  SceneObject* effect = MakeBackgroundEffect(parent, "PhaseImage");
  ASSERT_NE(effect, nullptr);
  auto* phase = effect->GetComponent<PhaseImage>();
  ASSERT_NE(phase, nullptr);
  // Must be set before the first frame. The check after 31 frames falls at about 0.5 s, inside the
  // 1 s delay, and the last one comes about 5.5 s after the delay has ended.
  phase->startDelay = 1;
  app->Frame();
  const engine::Color first = effect->GetComponent<engine::Image>()->color;
  EXPECT_EQ(first, phase->colors.front());
  app->Frames(30);
  EXPECT_EQ(effect->GetComponent<engine::Image>()->color, first);  // still waiting
  app->Frames(60 * 6);
  EXPECT_NE(effect->GetComponent<engine::Image>()->color, first);
}

TEST_F(BackgroundPiecesTest, PiecesNeverTakeAPress) {
  manager->SetActiveTheme(IndexOf("ocean"));
  app->Frames(60 * 4);
  ASSERT_FALSE(Pieces().empty());
  for (BackgroundPiece* p : Pieces()) {
    SceneObject* hit = app->runtime().uiEvents().HitTest(app->ScreenCenterOf(p->object().Path()));
    // Hitting nothing, or some other object, is fine; only a piece as the target fails. The
    // message may use `hit` because it is evaluated only on failure, when `hit` cannot be null.
    EXPECT_TRUE(hit == nullptr || hit->GetComponent<BackgroundPiece>() == nullptr) << hit->Path();
  }
}

TEST_F(BackgroundPiecesTest, TheThemedBackgroundIsDrawnUnderTheScreenAndShowsTheThemeColour) {
  SceneObject* canvas = app->Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->Child(0)->name(), "ThemedBackground");
  manager->SetActiveTheme(IndexOf("night"));
  // No frame is run after the switch, so the colour has to be applied within SetActiveTheme
  // itself.
  EXPECT_EQ(app->Find("Canvas/ThemedBackground")->GetComponent<engine::Image>()->color, engine::Color::Hex(0x1B2140));
}

TEST_F(BackgroundPiecesTest, AThemeChangeReplacesTheEffect) {
  manager->SetActiveTheme(IndexOf("snow"));
  app->Frames(60);
  manager->SetActiveTheme(IndexOf("night"));
  app->Frames(2);
  SceneObject* holder = app->Find("Canvas/ThemedBackground/BackgroundEffect");
  ASSERT_NE(holder, nullptr);
  int live = 0;
  // The snow effect may still be listed while it waits for destruction, so only children not being
  // destroyed count. Exactly one must remain, which also rules out effects piling up.
  for (auto& c : holder->children())
    if (!c->IsDestroying()) {
      ++live;
      EXPECT_EQ(c->name(), "Effect_StarImage(Clone)");
    }
  EXPECT_EQ(live, 1);
}

}  // namespace
}  // namespace Tavolin::Tilefind
