/*
 * Loads scenes that each bring their own music object and counts the objects tagged "Music"
 * afterwards. The first tests use the real menus, through direct loads and button taps, and the
 * rest register tiny scenes with a single holder, so each holder type can be tried alone or
 * against another. A frame or more runs after each load before counting, so that removals have
 * taken effect.
 */
#include "games/menus/global_music.h"

#include <gtest/gtest.h>

#include "engine/platform/audio.h"
#include "games/menus/menu_test_support.h"
#include "games/menus/menu_widgets.h"

namespace Menus {
namespace {

std::vector<engine::SceneObject*> MusicObjects(engine::Runtime& rt) { return rt.FindAllWithTag("Music"); }

TEST(GlobalMusic, OneMusicObjectKeepsPlayingThroughMenuLoadsAndReloads) {
  testing::MenuApp m;
  m.Open(kStartMenuScene);
  ASSERT_EQ(MusicObjects(m.rt()).size(), 1u);
  engine::SceneObject* music = MusicObjects(m.rt()).front();
  // The start menu is loaded again straight away and "Tebo_MenuTextText" comes twice running, so
  // reloading the same scene is covered as well as changing scenes.
  for (const char* scene : {kStartMenuScene, "Tebo_MenuCY", kStartMenuScene, "Tebo_MenuTextText", "Tebo_MenuTextText",
                            "Tebo_MenuYY"}) {
    m.Open(scene);
    m.app.Frame();
    const auto all = MusicObjects(m.rt());
    ASSERT_EQ(all.size(), 1u) << "after loading " << scene;
    EXPECT_EQ(all.front(), music) << "the first music object stays";
    EXPECT_TRUE(all.front()->GetComponent<engine::SoundSource>()->IsPlaying());
  }
  // Hanging under the persistent root is what spares the object when its scene is unloaded.
  EXPECT_EQ(music->parent(), &m.rt().persistentRoot());
}

TEST(GlobalMusic, LoadingThroughTheMenuButtonsKeepsOneMusicObject) {
  testing::MenuApp m;
  m.Open(kStartMenuScene);
  ASSERT_TRUE(m.app.Tap("Canvas/SafeArea/ButtonCY"));
  m.app.RunFor(1.1f);
  ASSERT_EQ(m.rt().activeSceneName(), "Tebo_MenuCY");
  ASSERT_TRUE(m.app.Tap("Canvas/SafeArea/ButtonBack"));
  m.app.RunFor(1.1f);
  ASSERT_EQ(m.rt().activeSceneName(), kStartMenuScene);
  EXPECT_EQ(MusicObjects(m.rt()).size(), 1u);
}

// A scene holding one music object with holder H.
template <typename H>
void RegisterMusicScene(engine::Runtime& rt, const std::string& name, float instanceTime = 0) {
  rt.scenes().Register(name, [instanceTime](engine::Runtime&, engine::SceneObject& root) {
    auto& holder = AddMusicObject(root, 1).AddComponent<H>();
    // DontDestroy has no instanceTime, so this assignment must be discarded at compile time for
    // it.
    if constexpr (std::is_base_of_v<GlobalMusic, H>) holder.instanceTime = instanceTime;
  });
}

template <typename H>
class MusicHolders : public ::testing::Test {};
using HolderTypes = ::testing::Types<Jumbla::JumblaGlobalMusic, Pairo::PairoGlobalMusic, DontDestroy>;
TYPED_TEST_SUITE(MusicHolders, HolderTypes);

TYPED_TEST(MusicHolders, AReloadedCopyRemovesItself) {
  engine::testing::TestApp app;
  RegisterMusicScene<TypeParam>(app.runtime(), "Music");
  // The first pass has nothing to compete with; the second and third each bring a copy that has to
  // go.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(app.runtime().LoadSceneNow("Music"));
    app.Frames(2);
    EXPECT_EQ(MusicObjects(app.runtime()).size(), 1u) << "load " << i;
  }
}

// The two holder types find each other because the lookup asks for their common base, GlobalMusic.
TEST(GlobalMusic, HoldersOfBothGamesCountAsOne) {
  engine::testing::TestApp app;
  RegisterMusicScene<Jumbla::JumblaGlobalMusic>(app.runtime(), "Scramble");
  RegisterMusicScene<Pairo::PairoGlobalMusic>(app.runtime(), "Matching");
  for (const char* scene : {"Scramble", "Matching", "Scramble"}) {
    ASSERT_TRUE(app.runtime().LoadSceneNow(scene));
    app.Frames(2);
    EXPECT_EQ(MusicObjects(app.runtime()).size(), 1u) << scene;
  }
}

// A time of 5 fails the "instanceTime <= 0" test for both holders, so neither is destroyed and the
// second load leaves two objects.
TEST(GlobalMusic, HoldersWithAPositiveInstanceTimeDoNotRemoveEachOther) {
  engine::testing::TestApp app;
  RegisterMusicScene<Jumbla::JumblaGlobalMusic>(app.runtime(), "Timed", 5);
  ASSERT_TRUE(app.runtime().LoadSceneNow("Timed"));
  app.Frame();
  ASSERT_TRUE(app.runtime().LoadSceneNow("Timed"));
  app.Frames(2);
  EXPECT_EQ(MusicObjects(app.runtime()).size(), 2u);
}

}  // namespace
}  // namespace Menus
