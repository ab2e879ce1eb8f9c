// The pool and the spawner as the word-grid screens use them.
#include "games/tavolin/ui/object_pool.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_app.h"
#include "engine/ui/group_fader.h"
#include "games/tavolin/ui/object_spawner.h"
#include "games/tavolin/ui/ui_animation.h"

namespace Tavolin {
namespace {
using engine::SceneObject;

// Each test gets its own app, with a template to copy, a hidden container for objects put away and
// an active board for objects in use. The raw pointers refer to objects owned by the app's
// runtime, so they must not be used after it.
class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = &app.runtime().CreateObject("Root");
    templ = &root->AddChild("Piece");
    // With the template off, an object found active later must have been switched on by the pool.
    templ->SetActive(false);
    container = &ObjectPool::CreatePoolContainer(*root, "pool");
    board = &root->AddChild("Board");
  }
  engine::testing::TestApp app;
  SceneObject* root = nullptr;
  SceneObject* templ = nullptr;
  SceneObject* container = nullptr;
  SceneObject* board = nullptr;
};

TEST_F(ObjectPoolTest, AnEmptyPoolMakesAnObjectAndReportsItAsNew) {
  ObjectPool pool(*templ, 0, *container);
  // Starts as the opposite of the expected answer, so the check proves that the pool wrote it.
  bool madeNew = false;
  SceneObject* a = pool.GetObject(*board, &madeNew);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(madeNew);
  EXPECT_EQ(a->parent(), board);
  // This needs both halves of the hand-out: the object's own switch turned on, and the move out of
  // the switched-off container.
  EXPECT_TRUE(a->ActiveInHierarchy());
  EXPECT_FALSE(a->GetComponent<PoolObject>()->isInPool);
  EXPECT_EQ(a->GetComponent<PoolObject>()->pool(), &pool);
  pool.ReturnObjectToPool(*a);
  EXPECT_EQ(a->parent(), container);
  EXPECT_FALSE(a->activeSelf());
  SceneObject* again = pool.GetObject(*board, &madeNew);
  EXPECT_EQ(again, a);
  EXPECT_FALSE(madeNew);
}

TEST_F(ObjectPoolTest, InitialObjectsComeFirstInCreationOrder) {
  ObjectPool pool(*templ, 3, *container);
  ASSERT_EQ(pool.poolObjects().size(), 3u);
  auto made = pool.poolObjects();
  bool madeNew = true;
  EXPECT_EQ(pool.GetObject(&madeNew), made[0]);
  EXPECT_FALSE(madeNew);
  EXPECT_EQ(pool.GetObject(), made[1]);
  pool.ReturnAllObjectsToPool();
  for (SceneObject* o : made) EXPECT_TRUE(o->GetComponent<PoolObject>()->isInPool);
  // All three are free again, so the search starts from the front and finds the first one made.
  EXPECT_EQ(pool.GetObject(), made[0]);
}

TEST_F(ObjectPoolTest, FadeGroupKeepsObjectsOnButInvisible) {
  // The pool's parent is the active root here, not the hidden container, so only the fader hides
  // the object.
  ObjectPool pool(*templ, 1, *root, PoolBehaviour::FadeGroup);
  SceneObject* o = pool.poolObjects()[0];
  auto* fader = o->GetComponent<engine::GroupFader>();
  ASSERT_NE(fader, nullptr);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_FLOAT_EQ(fader->alpha, 0);
  EXPECT_FALSE(fader->interactable);
  EXPECT_FALSE(fader->blocksInput);
  // The object handed out is the one made up front, so the fader fetched earlier shows the change.
  pool.GetObject(*board);
  EXPECT_FLOAT_EQ(fader->alpha, 1);
  EXPECT_TRUE(fader->interactable);
  EXPECT_TRUE(fader->blocksInput);
}

TEST_F(ObjectPoolTest, ReturningAnObjectOfNoPoolWarnsAndLeavesIt) {
  engine::LogCapture log;
  ObjectPool pool(*templ, 0, *container);
  SceneObject& stray = board->AddChild("Stray");
  pool.ReturnObjectToPool(stray);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[ObjectPool] ReturnToPool: "));
  EXPECT_TRUE(log.Contains("Stray"));
  EXPECT_EQ(stray.parent(), board);
  EXPECT_TRUE(stray.activeSelf());
}

TEST_F(ObjectPoolTest, ObjectsDestroyedElsewhereAreForgottenAndAGonePoolIsNoPool) {
  engine::LogCapture log;
  SceneObject* kept = nullptr;
  {
    ObjectPool pool(*templ, 2, *container);
    SceneObject* a = pool.GetObject(*board);
    kept = pool.GetObject(*board);
    app.runtime().Destroy(*a);
    // A frame passes so that the destruction is carried out before the pool is counted.
    app.Frame();
    EXPECT_EQ(pool.poolObjects().size(), 1u);
    bool madeNew = false;
    pool.ReturnObjectToPool(*kept);
    // The destroyed object is skipped and the returned one is the only candidate, so nothing new
    // is made.
    EXPECT_EQ(pool.GetObject(*board, &madeNew), kept);
    pool.DestroyAllObjects();
    EXPECT_TRUE(pool.poolObjects().empty());
    EXPECT_NE(pool.GetObject(*board, &madeNew), nullptr);
    EXPECT_TRUE(madeNew);
    // The earlier piece was destroyed with the rest, so the pointer moves to the replacement,
    // which must outlive the pool.
    kept = pool.poolObjects()[0];
  }
  // Leaving the block destroyed the pool but not its object, which still sits on the board with an
  // expired token in its marker.
  EXPECT_EQ(kept->GetComponent<PoolObject>()->pool(), nullptr);
  ObjectPool other(*templ, 0, *container);
  other.ReturnObjectToPool(*kept);  // its pool has gone: warned, not touched
  EXPECT_TRUE(log.Contains("[ObjectPool] ReturnToPool: "));
  EXPECT_EQ(kept->parent(), board);
}

// Counts Spawned() calls over all instances. The counter is static and outlasts a test, so each
// test that reads it sets it to zero first.
class CountingPiece : public engine::ComponentOf<CountingPiece, SpawnObject> {
 public:
  static constexpr const char* kTypeName = "CountingPiece";
  static inline int spawned = 0;
  void Spawned() override { ++spawned; }
};

TEST_F(ObjectPoolTest, ASpawnerWithRateZeroSpawnsEveryFrame) {
  CountingPiece::spawned = 0;
  // The component goes on the template before any copy is made, so every piece carries it.
  auto& piece = templ->AddComponent<CountingPiece>();
  auto& spawner = board->AddComponent<ObjectSpawner>();
  spawner.spawnObjectTemplate = &piece;
  spawner.spawnRate = 0;
  app.Frames(5);
  EXPECT_EQ(CountingPiece::spawned, 5);
  // No piece is returned, so each of the five frames has to make another one.
  EXPECT_EQ(spawner.pool()->poolObjects().size(), 5u);
  for (SceneObject* o : spawner.pool()->poolObjects()) EXPECT_EQ(o->parent(), board);
}

TEST_F(ObjectPoolTest, ASpawnerWaitsItsRateAndPiecesReturnByDyingOrFadingOut) {
  CountingPiece::spawned = 0;
  auto& piece = templ->AddComponent<CountingPiece>();
  auto& spawner = board->AddComponent<ObjectSpawner>();
  spawner.spawnObjectTemplate = &piece;
  spawner.spawnRate = 1;
  // The timer starts at 0, falls to -0.1 and spawns, then is set to 1. Eight more steps leave
  // about 0.2, and the step of 0.25 takes it below zero for the second spawn.
  app.Step(0.1f);  // the first spawn comes at once
  EXPECT_EQ(CountingPiece::spawned, 1);
  for (int i = 0; i < 8; ++i) app.Step(0.1f);
  EXPECT_EQ(CountingPiece::spawned, 1);
  app.Step(0.25f);
  EXPECT_EQ(CountingPiece::spawned, 2);
  auto pieces = spawner.pool()->poolObjects();
  ASSERT_EQ(pieces.size(), 2u);
  // The steps after this add up to 0.5 seconds, less than the rate of 1, so no further spawn takes
  // the returned piece out again.
  pieces[0]->GetComponent<CountingPiece>()->Die();
  EXPECT_TRUE(pieces[0]->GetComponent<PoolObject>()->isInPool);
  CountingPiece& second = *pieces[1]->GetComponent<CountingPiece>();
  second.FadeIn(0.2f);
  // FadeIn sets the alpha itself, so the piece is invisible before the animation's first step.
  EXPECT_FLOAT_EQ(second.CG().alpha, 0);
  app.Step(0.25f);
  EXPECT_FLOAT_EQ(second.CG().alpha, 1);
  second.FadeOut(0.2f);
  // Half of the 0.2 seconds has passed, so the piece is still out; the next step passes the end,
  // and the finish listener calls Die().
  app.Step(0.1f);
  EXPECT_FALSE(pieces[1]->GetComponent<PoolObject>()->isInPool);
  app.Step(0.15f);
  EXPECT_TRUE(pieces[1]->GetComponent<PoolObject>()->isInPool);
}

}  // namespace
}  // namespace Tavolin
