// Themed elements in a scene: painted when the scene starts, repainted at once when the active
// theme changes, left alone when themes are off or the element cannot be painted.
#include "games/tilefind/themes/theme_behaviour.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/picture_library.h"
#include "games/common/game_assets.h"
#include "games/tavolin/save/save_manager.h"

namespace Tavolin::Tilefind {
namespace {
using engine::Color;
using engine::SceneObject;

// Builds a headless scene with four themed elements (two colours, an image and a template) and, by
// default, a manager with three themes. The flags and `extra` are read while the scene is being
// built, so a test sets them before Open.
class ThemeBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override { GameAssets::Register(); }

  // Can be called again after app.reset(): the data directory belongs to the fixture, so the
  // second run reads what the first one saved.
  void Open() {
    engine::HeadlessOptions o;
    o.dataDir = dir.path();
    app = std::make_unique<engine::testing::TestApp>(o);
    app->runtime().scenes().Register("Themed", [this](engine::Runtime&, SceneObject& root) {
      root.AddChild("SaveManager").AddComponent<SaveManager>();
      if (withManager) {
        auto& m = root.AddChild("ThemeManager").AddComponent<ThemeManager>();
        m.themesEnabled = themesEnabled;
        // The order must match {bg, icon, fx} in each theme, because an item is found by the
        // position of its id: "icon" is at 1, so its value is themeItems[1].
        m.ids = {{"background", Type::Color}, {"icon", Type::Image}, {"effect", Type::Template}};
        // Background pieces to copy, kept switched off under the manager.
        SceneObject& clouds = m.object().AddChild("Clouds");
        clouds.SetActive(false);
        SceneObject& stars = m.object().AddChild("Stars");
        stars.SetActive(false);
        auto theme = [](std::string name, Color c, std::string image, SceneObject* effect) {
          Theme t;
          t.name = std::move(name);
          ThemeItem bg, icon, fx;
          bg.color = c;
          icon.image = std::move(image);
          fx.templateObj = effect;
          t.themeItems = {bg, icon, fx};
          return t;
        };
        // "plain" has an empty picture name and no template, which is the case where a theme
        // change has to clear an element.
        m.themes = {theme("dawn", Color::Hex(0xFBF3E4), "sun", &clouds), theme("night", Color::Hex(0x1B2140), "moon", &stars),
                    theme("plain", Color::Hex(0x808080), "", nullptr)};
      }
      SceneObject& canvas = root.AddChild("Canvas");
      canvas.AddComponent<engine::Canvas>();
      canvas.rect().Stretch();
      SceneObject& bg = canvas.AddChild("Background");
      bg.AddComponent<engine::Image>();
      bg.AddComponent<ThemeColorBehaviour>().id = "background";
      SceneObject& title = canvas.AddChild("Title");
      title.AddComponent<engine::Label>();
      title.AddComponent<ThemeColorBehaviour>().id = "background";
      SceneObject& icon = canvas.AddChild("Icon");
      icon.AddComponent<engine::Image>();
      icon.AddComponent<ThemeImageBehaviour>().id = "icon";
      canvas.AddChild("Effect").AddComponent<ThemeTemplateBehaviour>().id = "effect";
      // Extra elements join before the scene starts, so they go through the same creation and
      // start as the four above.
      if (extra) extra(canvas);
    });
    app->runtime().LoadSceneNow("Themed");
    app->Frame();
    manager = withManager ? ThemeManager::Instance(app->runtime()) : nullptr;
  }
  SceneObject& Find(const char* path) {
    SceneObject* o = app->runtime().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // Asking for the base Graphic lets one helper read both the image on Background and the label on
  // Title.
  Color ColorOf(const char* path) { return Find(path).GetComponent<engine::Graphic>()->color; }
  engine::Picture* PictureOf(const char* path) { return Find(path).GetComponent<engine::Image>()->picture.get(); }
  // A destroyed child can stay in the list for a while, so children already being destroyed are
  // left out of the count.
  std::vector<SceneObject*> EffectChildren() {
    std::vector<SceneObject*> out;
    for (auto& c : Find("Canvas/Effect").children())
      if (!c->IsDestroying()) out.push_back(c.get());
    return out;
  }

  bool withManager = true;
  bool themesEnabled = true;
  std::function<void(SceneObject&)> extra;
  // Declared before app, so it is destroyed after it: the app can still write its save file while
  // it shuts down.
  engine::testing::TempDataDir dir;
  std::unique_ptr<engine::testing::TestApp> app;
  // Points into the running scene. It is stale after app.reset() until the next Open sets it
  // again.
  ThemeManager* manager = nullptr;
};

TEST_F(ThemeBehaviourTest, ElementsShowTheActiveThemeAndRepaintWhenItChanges) {
  Open();
  EXPECT_EQ(ColorOf("Canvas/Background"), Color::Hex(0xFBF3E4));
  EXPECT_EQ(ColorOf("Canvas/Title"), Color::Hex(0xFBF3E4));
  EXPECT_EQ(PictureOf("Canvas/Icon"), engine::pictures::Shared("sun").get());
  ASSERT_EQ(EffectChildren().size(), 1u);
  EXPECT_EQ(EffectChildren()[0]->name(), "Clouds(Clone)");
  EXPECT_TRUE(EffectChildren()[0]->activeSelf());

  manager->SetActiveTheme(1);  // at once, no frame needed
  EXPECT_EQ(ColorOf("Canvas/Background"), Color::Hex(0x1B2140));
  EXPECT_EQ(ColorOf("Canvas/Title"), Color::Hex(0x1B2140));
  EXPECT_EQ(PictureOf("Canvas/Icon"), engine::pictures::Shared("moon").get());
  app->Frame();
  ASSERT_EQ(EffectChildren().size(), 1u);
  EXPECT_EQ(EffectChildren()[0]->name(), "Stars(Clone)");

  manager->SetActiveTheme(2);  // no picture, no effect
  app->Frame();
  EXPECT_EQ(PictureOf("Canvas/Icon"), nullptr);
  EXPECT_TRUE(EffectChildren().empty());
}

TEST_F(ThemeBehaviourTest, AnItemThatOnlyNamesItsPieceGetsItBuilt) {
  Open();
  // This is the effect item of "plain". Its templateObj is null, so SetTheme takes the branch that
  // builds a piece by name.
  manager->themes[2].themeItems[2].templateName = "SnowFlake";
  manager->SetActiveTheme(2);
  app->Frame();
  ASSERT_EQ(EffectChildren().size(), 1u);
  EXPECT_EQ(EffectChildren()[0]->name(), "Effect_SnowFlake");
  // The built piece is held in instantiatedObj_ just like a copy, so the next theme has to remove
  // it before adding the clouds.
  manager->SetActiveTheme(0);
  app->Frame();
  ASSERT_EQ(EffectChildren().size(), 1u);
  EXPECT_EQ(EffectChildren()[0]->name(), "Clouds(Clone)");
}

TEST_F(ThemeBehaviourTest, AnUnknownPictureIsLoggedAndTheImageKeepsItsPicture) {
  Open();
  // This is night's icon. A name the library does not know keeps dawn's "sun", whereas an empty
  // name would clear the picture.
  manager->themes[1].themeItems[1].image = "no_such_picture";
  engine::LogCapture log;
  manager->SetActiveTheme(1);
  EXPECT_EQ(PictureOf("Canvas/Icon"), engine::pictures::Shared("sun").get());
  EXPECT_TRUE(log.Contains("no_such_picture"));
}

TEST_F(ThemeBehaviourTest, TheSavedThemeIsShownAfterARestart) {
  Open();
  manager->SetActiveTheme(1);
  // Closing the app ends the first run. The next one builds a new manager, which can know index 1
  // only from the save file.
  app.reset();
  Open();
  EXPECT_EQ(ColorOf("Canvas/Background"), Color::Hex(0x1B2140));
  ASSERT_EQ(EffectChildren().size(), 1u);
  EXPECT_EQ(EffectChildren()[0]->name(), "Stars(Clone)");
}

TEST_F(ThemeBehaviourTest, WithThemesOffElementsNeverRegisterAndKeepTheirSceneLook) {
  // Enabled() is then false when the elements start, so OnStart returns before Register and a
  // later theme change has nobody to tell.
  themesEnabled = false;
  Open();
  EXPECT_EQ(manager->ListenerCount(), 0u);
  EXPECT_EQ(ColorOf("Canvas/Background"), Color::White());
  manager->SetActiveTheme(1);
  app->Frame();
  EXPECT_EQ(ColorOf("Canvas/Background"), Color::White());
  EXPECT_EQ(PictureOf("Canvas/Icon"), nullptr);
  EXPECT_TRUE(EffectChildren().empty());
}

TEST_F(ThemeBehaviourTest, WithoutAThemeManagerElementsDoNothing) {
  // ThemeManager::Exists is false in this scene, so OnStart returns before it asks for an
  // instance. White is the colour an image has when nobody paints it.
  withManager = false;
  Open();
  EXPECT_EQ(ColorOf("Canvas/Background"), Color::White());
  EXPECT_TRUE(EffectChildren().empty());
}

TEST_F(ThemeBehaviourTest, UnknownIdsAndWrongTypesAreLoggedAndLeaveTheElementAlone) {
  // Capturing starts before Open because the elements paint, and log their errors, while the scene
  // comes up.
  engine::LogCapture log;
  extra = [](SceneObject& canvas) {
    SceneObject& a = canvas.AddChild("Unknown");
    // No theme uses this colour and it is not the default white, so finding it unchanged proves
    // that the element was not painted.
    a.AddComponent<engine::Image>().color = Color::Hex(0x123456);
    a.AddComponent<ThemeColorBehaviour>().id = "nothing";
    SceneObject& b = canvas.AddChild("WrongType");
    b.AddComponent<engine::Image>().color = Color::Hex(0x123456);
    // "icon" is a known id, so the lookup succeeds and the type check in Paint is what stops this
    // element.
    b.AddComponent<ThemeColorBehaviour>().id = "icon";
  };
  Open();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ThemeBehaviour] Could not find theme id \"nothing\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "[ThemeBehaviour] The theme id \"icon\" is set to type \"Image\" but we were expecting it to be \"Color\""));
  EXPECT_EQ(ColorOf("Canvas/Unknown"), Color::Hex(0x123456));
  EXPECT_EQ(ColorOf("Canvas/WrongType"), Color::Hex(0x123456));
  // The error has to end with the object's name, so that a bad id can be traced to its place in
  // the scene.
  for (auto& line : log.Lines())
    if (line.text.find("Could not find") != std::string::npos) {
      EXPECT_TRUE(line.text.ends_with("Unknown")) << line.text;
    }
}

TEST_F(ThemeBehaviourTest, AnElementWithoutItsGraphicOrImageLogsOnceAndIsLeftAlone) {
  engine::LogCapture log;
  extra = [](SceneObject& canvas) {
    canvas.AddChild("NoGraphic").AddComponent<ThemeColorBehaviour>().id = "background";
    SceneObject& b = canvas.AddChild("LabelNoImage");
    // A label is a Graphic but not an Image, so this element is unusable even though its object
    // has something to draw.
    b.AddComponent<engine::Label>();
    b.AddComponent<ThemeImageBehaviour>().id = "icon";
  };
  Open();
  // The single message comes from OnCreated. OnStart then finds the element unusable and returns
  // without logging again.
  EXPECT_EQ(log.Count("[ThemeColorBehaviour] "), 1);
  EXPECT_EQ(log.Count("[ThemeImageBehaviour] "), 1);
  for (auto& line : log.Lines()) {
    if (line.text.starts_with("[ThemeColorBehaviour] ")) {
      EXPECT_TRUE(line.text.ends_with("NoGraphic")) << line.text;
    }
    if (line.text.starts_with("[ThemeImageBehaviour] ")) {
      EXPECT_TRUE(line.text.ends_with("LabelNoImage")) << line.text;
    }
  }
  const size_t listeners = manager->ListenerCount();
  manager->SetActiveTheme(1);
  EXPECT_EQ(listeners, 4u);  // the four usable elements only
  // Still one after the change of theme, because an element that never registered is not told to
  // paint.
  EXPECT_EQ(log.Count("[ThemeColorBehaviour] "), 1);
}

TEST_F(ThemeBehaviourTest, ADestroyedElementIsNoLongerTold) {
  Open();
  EXPECT_EQ(manager->ListenerCount(), 4u);
  // OnDestroyed unregisters the element. The manager keeps plain pointers, so a listener left
  // behind would be called after its object is gone.
  app->runtime().Destroy(Find("Canvas/Title"));
  app->Frame();
  EXPECT_EQ(manager->ListenerCount(), 3u);
  manager->SetActiveTheme(1);
  EXPECT_EQ(ColorOf("Canvas/Background"), Color::Hex(0x1B2140));
}

TEST_F(ThemeBehaviourTest, ACopyOfAThemedElementPaintsItselfWhenItStarts) {
  Open();
  manager->SetActiveTheme(1);
  // The copy takes over the id but not the registration: registered_ is false in it until its own
  // OnStart runs during the next frame.
  SceneObject& copy = app->runtime().Copy(Find("Canvas/Background"));
  app->Frame();
  EXPECT_EQ(copy.GetComponent<engine::Graphic>()->color, Color::Hex(0x1B2140));
  // Going back to dawn shows that the copy is a listener in its own right and did not merely
  // inherit the night colour.
  manager->SetActiveTheme(0);
  EXPECT_EQ(copy.GetComponent<engine::Graphic>()->color, Color::Hex(0xFBF3E4));
}

}  // namespace
}  // namespace Tavolin::Tilefind
