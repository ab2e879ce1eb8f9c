/*
 * Checks that a selection component takes the UI selection when its panel is shown, gives it back
 * on request and, if forced, refills an empty selection on the next frame. SelectionScene holds
 * two buttons and a hidden panel, so each test decides when the component becomes enabled.
 */
#include "games/menus/select_button.h"

#include <gtest/gtest.h>

#include "engine/testing/test_app.h"
#include "engine/ui/ui_events.h"
#include "games/menus/menu_widgets.h"

namespace Menus {
namespace {

// Two buttons on the canvas and a panel whose selection component selects "Second".
struct SelectionScene {
  engine::testing::TestApp app;
  engine::Button* first = nullptr;
  engine::Button* second = nullptr;
  engine::SceneObject* panel = nullptr;

  explicit SelectionScene(bool forceSelect = false) {
    // The builder fills the fixture's pointers while the scene loads, so they are usable only
    // after LoadSceneNow below and refer to that one build of the scene.
    app.runtime().scenes().Register("Select", [this, forceSelect](engine::Runtime&, engine::SceneObject& root) {
      engine::SceneObject& canvas = AddCanvas(root);
      first = &AddButton(canvas, "First", "一", {0, -200}, {300, 150}, palette::kMore);
      second = &AddButton(canvas, "Second", "二", {0, -400}, {300, 150}, palette::kMore);
      panel = &canvas.AddChild("Panel");
      auto& select = panel->AddComponent<Pairo::PairoSelectButton>();
      select.selectedButton = second;
      select.forceSelect = forceSelect;
      // Starts hidden so that enabling, and with it the change of selection, waits until a test
      // activates the panel.
      panel->SetActive(false);
    });
    app.runtime().LoadSceneNow("Select");
    app.Frame();
  }
  engine::UiEvents& events() { return app.runtime().uiEvents(); }
  Pairo::PairoSelectButton& select() { return *panel->GetComponent<Pairo::PairoSelectButton>(); }
};

TEST(SelectButton, ShownAgainReselectsAndRevertReturnsToWhatWasSelected) {
  SelectionScene s;
  s.events().SetSelected(s.first);
  s.panel->SetActive(true);
  EXPECT_EQ(s.events().selected(), s.second);
  EXPECT_EQ(s.select().previousButton.get(), s.first);
  s.select().RevertSelection();
  EXPECT_EQ(s.events().selected(), s.first);

  // RevertSelection has put "First" back, so showing the panel again records "First" as the
  // previous control, not "Second".
  s.panel->SetActive(false);
  s.panel->SetActive(true);
  EXPECT_EQ(s.events().selected(), s.second) << "shown again, it selects its button again";
  EXPECT_EQ(s.select().previousButton.get(), s.first);
  s.select().RevertSelection();
  EXPECT_EQ(s.events().selected(), s.first);
}

TEST(SelectButton, ForceSelectKeepsSomethingSelected) {
  for (bool force : {false, true}) {
    SelectionScene s(force);
    s.panel->SetActive(true);
    // Clears the selection after the panel took it; the frame that follows is the only chance to
    // refill it.
    s.events().SetSelected(nullptr);
    s.app.Frame();
    EXPECT_EQ(s.events().selected(), force ? s.second : nullptr) << "forceSelect " << force;
  }
}

TEST(SelectButton, JumblaTwinBehavesTheSame) {
  engine::testing::TestApp app;
  engine::Button* target = nullptr;
  app.runtime().scenes().Register("Select", [&](engine::Runtime&, engine::SceneObject& root) {
    engine::SceneObject& canvas = AddCanvas(root);
    target = &AddButton(canvas, "Target", "一", {0, -200}, {300, 150}, palette::kMore);
    canvas.AddComponent<Jumbla::JumblaSelectButton>().selectedButton = target;
  });
  app.runtime().LoadSceneNow("Select");
  // No frame has run yet: loading the scene alone must already have selected the target.
  EXPECT_EQ(app.runtime().uiEvents().selected(), target);
  EXPECT_EQ(Jumbla::JumblaSelectButton().TypeName(), "JumblaSelectButton");
}

}  // namespace
}  // namespace Menus
