#pragma once
// Test fixture: a scramble scene built with the stage scene builder around a small list, run
// in the headless app. Helpers read the tiles and play swaps as a player would.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/test_app.h"
#include "engine/core/scene_object.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/label.h"
#include "games/jumbla/jumbla_game_controller.h"
#include "games/jumbla/jumbla_scene_builder.h"
#include "games/jumbla/word_units.h"

namespace Jumbla::testing {

inline constexpr const char* kTestScene = "Tebo_GameTest";
// Every test scene deals from this seed, the same way on every run.
inline constexpr uint32_t kTestSeed = 7;

struct Entry {
  std::string word;
  std::string textHint;
};

class ScrambleGame {
 public:
  explicit ScrambleGame(std::vector<Entry> entries, std::function<void(JumblaGameController&)> configure = {},
                        std::string title = {}, bool showHintAtStart = false,
                        std::function<std::unique_ptr<TimedGame::InterstitialSlot>(engine::Runtime&)> makeAd = {}) {
    JumblaSceneSetup setup;
    setup.title = std::move(title);
    setup.showHintAtStart = showHintAtStart;
    for (auto& e : entries) {
      Types::WordWithHints w;
      w.word = engine::ToUtf16(e.word);
      if (!e.textHint.empty()) w.textHint = engine::ToUtf16(e.textHint);
      setup.entries.push_back(std::move(w));
    }
    setup.configure = [configure](JumblaGameController& c) {
      c.randomizeList = false;
      if (configure) configure(c);
    };
    setup.makeInterstitial = std::move(makeAd);
    app.runtime().scenes().Register(kTestScene, [setup](engine::Runtime& rt, engine::SceneObject& root) {
      BuildJumblaScene(rt, root, setup);
    });
    // The controller draws its generator's seed from the runtime when it is created, so the
    // deal is fixed here, before the scene is built.
    app.runtime().SetRandomSeed(kTestSeed);
    app.runtime().LoadSceneNow(kTestScene);
  }

  JumblaGameController& c() { return *app.runtime().FindComponent<JumblaGameController>(true); }

  // Shown tiles in grid order.
  std::vector<engine::SceneObject*> Tiles() {
    std::vector<engine::SceneObject*> out;
    if (!c().lettersGrid) return out;
    for (auto& child : c().lettersGrid->children())
      if (child->activeSelf() && !child->IsDestroying() && child->name() == "Letter(Clone)") out.push_back(child.get());
    return out;
  }
  static std::string TileText(engine::SceneObject* tile) {
    return tile->FindChild("Text")->GetComponent<engine::Label>()->TextUtf8();
  }
  std::vector<std::string> TileTexts() {
    std::vector<std::string> out;
    for (auto* t : Tiles()) out.push_back(TileText(t));
    return out;
  }

  // Frames until the tiles of an entry are open for play (or the game has ended).
  void WaitForDeal(int maxFrames = 120) {
    for (int i = 0; i < maxFrames; ++i) {
      app.Frame();
      if (c().isGameOver) return;
      if (c().timeRunning && !Tiles().empty() && !c().isSwapping && !AnyCorrectClip()) return;
    }
  }
  bool AnyCorrectClip() {
    for (auto* t : Tiles())
      if (auto* p = t->GetComponent<engine::ClipPlayer>(); p && p->currentClip() == "LetterCorrect") return true;
    return false;
  }

  // Selects two tiles and lets the swap run to its end.
  void Swap(engine::SceneObject* a, engine::SceneObject* b) {
    c().SelectLetter(a);
    c().SelectLetter(b);
    for (int i = 0; i < 200 && c().isSwapping; ++i) app.Frame();
  }

  // Restores the current entry by swaps. `lastMatch` picks, among equal tiles, the last one
  // (rather than the first) for each position.
  void Solve(bool lastMatch = false) {
    const std::vector<engine::Text> wanted = TileTexts16(c().completeWord);
    for (size_t i = 0; i < wanted.size(); ++i) {
      if (c().ReadGrid() == c().currentWord) return;
      auto tiles = Tiles();
      if (i >= tiles.size()) return;
      if (engine::ToUtf16(TileText(tiles[i])) == wanted[i] && !lastMatch) continue;
      engine::SceneObject* pick = nullptr;
      for (size_t j = i; j < tiles.size(); ++j)
        if (engine::ToUtf16(TileText(tiles[j])) == wanted[i]) {
          pick = tiles[j];
          if (!lastMatch) break;
        }
      if (pick && pick != tiles[i]) Swap(tiles[i], pick);
    }
  }
  static std::vector<engine::Text> TileTexts16(const engine::Text& entry) { return Jumbla::TileTexts(entry); }

  // Solves entries until the game ends or `count` entries are solved.
  void SolveEntries(int count) {
    for (int n = 0; n < count && !c().isGameOver; ++n) {
      WaitForDeal();
      if (c().isGameOver) return;
      Solve();
    }
  }

  std::string Label(const std::string& path) { return app.LabelText(path).value_or("<missing>"); }
  bool Active(const std::string& path) { return app.ActiveInHierarchy(path).value_or(false); }

  engine::testing::TestApp app;
};

}  // namespace Jumbla::testing
