#pragma once
// Test fixture: a matching scene built with the stage scene builder around a small list, run
// in the headless app. Helpers find the shown cards by their face and pick them as a player
// would, by tapping them.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/test_app.h"
#include "engine/core/scene_object.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/picture.h"
#include "games/pairo/pairo_game_controller.h"
#include "games/pairo/pairo_scene_builder.h"
#include "games/pairo/pairo_scenes.h"

namespace Pairo::testing {

inline constexpr const char* kTestScene = "Tebo_GameTest";
// Every test scene deals from this seed, the same way on every run.
inline constexpr uint32_t kTestSeed = 7;

// "甲1" / "乙1", "甲2" / "乙2", ...: pair k's first text is 甲k, its second 乙k.
inline std::vector<Types::PairTextText> NumberedPairs(int n) {
  std::vector<Types::PairTextText> out;
  for (int k = 1; k <= n; ++k) out.push_back({engine::ToUtf16("甲" + std::to_string(k)), engine::ToUtf16("乙" + std::to_string(k))});
  return out;
}

inline std::shared_ptr<engine::Picture> NamedPicture(const std::string& name) {
  return engine::Picture::Create(8, 8, name);
}

struct Lists {
  std::vector<Types::PairTextText> textPairs;
  std::vector<std::shared_ptr<engine::Picture>> pictures;
};

class MatchingGame {
 public:
  explicit MatchingGame(Lists lists, std::function<void(PairoGameController&)> configure = {},
                        std::function<void(engine::testing::TestApp&)> beforeLoad = {}) {
    PairoSceneSetup setup;
    setup.title = "測試";
    setup.textPairs = std::move(lists.textPairs);
    setup.pictures = std::move(lists.pictures);
    setup.configure = [configure](PairoGameController& c) {
      c.randomizePairs = false;
      c.bonusPerLevel = 70;
      if (configure) configure(c);
    };
    app.runtime().scenes().Register(kTestScene, [setup](engine::Runtime& rt, engine::SceneObject& root) {
      BuildPairoScene(rt, root, setup);
    });
    // The controller draws its generator's seed from the runtime when it is created, so the
    // deal is fixed here, before the scene is built.
    app.runtime().SetRandomSeed(kTestSeed);
    if (beforeLoad) beforeLoad(app);
    app.runtime().LoadSceneNow(kTestScene);
    app.Frame();  // start-up lays out the first level; the layout places it
  }
  // A registered stage scene ("Tebo_GameTextText"), as the menus open it.
  explicit MatchingGame(const std::string& stageScene, std::function<void(engine::testing::TestApp&)> beforeLoad = {}) {
    RegisterPairoScenes(app.runtime());
    app.runtime().SetRandomSeed(kTestSeed);
    if (beforeLoad) beforeLoad(app);
    loaded = app.runtime().LoadSceneNow(stageScene);
    app.Frame();
  }
  explicit MatchingGame(int textPairs, std::function<void(PairoGameController&)> configure = {},
                        std::function<void(engine::testing::TestApp&)> beforeLoad = {})
      : MatchingGame(Lists{NumberedPairs(textPairs), {}}, std::move(configure), std::move(beforeLoad)) {}

  PairoGameController& c() { return *app.runtime().FindComponent<PairoGameController>(true); }

  // Shown cards of both columns.
  std::vector<engine::SceneObject*> Cards() {
    std::vector<engine::SceneObject*> out;
    for (engine::SceneObject* group : {c().firstGroup.get(), c().secondGroup.get()})
      for (auto& child : group->children())
        if (child->activeSelf() && !child->IsDestroying()) out.push_back(child.get());
    return out;
  }
  static std::string Face(engine::SceneObject* card) {
    auto* label = card->FindChild("Text")->GetComponent<engine::Label>();
    if (label->enabled()) return label->TextUtf8();
    auto* image = card->GetComponent<engine::Image>();
    return image && image->picture ? "picture:" + image->picture->name() : "";
  }
  // The shown card whose face reads `face` ("picture:NAME" for a picture card); null if none.
  engine::SceneObject* Card(const std::string& face) {
    for (auto* card : Cards())
      if (Face(card) == face) return card;
    return nullptr;
  }
  // Taps the card with that face (a player's press: pointer down and up over it).
  bool Pick(const std::string& face) {
    engine::SceneObject* card = Card(face);
    return card && app.Tap(card->Path());
  }
  static std::string ClipOf(engine::SceneObject* card) {
    return card->GetComponent<engine::ClipPlayer>()->currentClip();
  }

  // The face of the partner of a first-column card.
  std::string PartnerFace(const std::string& first) {
    if (first.rfind("picture:", 0) == 0) return first.substr(8);
    for (const auto& pair : *c().pairsTextText)
      if (engine::ToUtf8(pair.firstText) == first) return engine::ToUtf8(pair.secondText);
    return {};
  }
  // Matches every pair of the level on show by taps, first card then partner; returns the
  // pairs matched.
  int MatchLevel() {
    int matched = 0;
    for (auto* card : Cards()) {
      if (card->parent() != c().firstGroup.get()) continue;
      const std::string first = Face(card);
      const float before = c().score;
      Pick(first);
      Pick(PartnerFace(first));
      if (c().score > before) ++matched;
    }
    return matched;
  }
  // Pairs laid out in the level on show.
  int LevelPairs() { return static_cast<int>(Cards().size()) / 2; }

  std::string Label(const std::string& path) { return app.LabelText(path).value_or("<missing>"); }
  bool Active(const std::string& path) { return app.ActiveInHierarchy(path).value_or(false); }

  engine::testing::TestApp app;
  bool loaded = true;
};

}  // namespace Pairo::testing
