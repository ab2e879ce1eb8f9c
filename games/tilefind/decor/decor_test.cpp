// The dots, their connection lines and the line mesh, in a small headless scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/test_app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "games/tilefind/decor/connection_dot.h"
#include "games/tilefind/decor/connection_spawner.h"
#include "games/tilefind/decor/ui_line.h"

namespace Tavolin::Tilefind {
namespace {
using engine::SceneObject;
using engine::Vec2;
using Vertex = engine::MeshGraphic::Vertex;

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<int> indices;
};

// Calls BuildMesh directly, so the geometry tests need no drawn frame.
Mesh Build(const UILine& line) {
  Mesh m;
  line.BuildMesh(m.vertices, m.indices);
  return m;
}

// The tolerance takes up the rounding of the sines and cosines. The wanted point is printed
// because a failure is reported here and not at the calling line.
void ExpectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << "x of (" << want.x << ", " << want.y << ")";
  EXPECT_NEAR(got.y, want.y, 1e-3f) << "y of (" << want.x << ", " << want.y << ")";
}

class UILineTest : public ::testing::Test {
 protected:
  // Makes a new object at each call, so one test can build several lines. The points are written
  // through LinePoints(), which bypasses the clean-up of repeats in SetPoints().
  UILine& Line(std::vector<Vec2> points, int roundness) {
    SceneObject& o = app.runtime().CreateObject("Line");
    auto& line = o.AddComponent<UILine>();
    // Thickness is measured from the centre line to each side: 5 gives a band 10 wide and caps of
    // radius 5.
    line.thickness = 5;
    line.lineRoundness = roundness;
    line.LinePoints() = std::move(points);
    return line;
  }
  engine::testing::TestApp app;
};

TEST_F(UILineTest, AStraightLineIsOneBandWithHalfCirclesAtItsEnds) {
  // Roundness 0 leaves out the caps, so only the band's four corners and two triangles remain.
  Mesh flat = Build(Line({{0, 0}, {100, 0}}, 0));
  ASSERT_EQ(flat.vertices.size(), 4u);
  EXPECT_EQ(flat.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
  // Direction (1, 0) gives the side (0, -1) and off = (0, -5), so p - off is (0, 5). The corners
  // then follow as q - off, q + off and p + off.
  ExpectNear(flat.vertices[0].position, {0, 5});  // p - off: the side is the direction turned clockwise
  ExpectNear(flat.vertices[1].position, {100, 5});
  ExpectNear(flat.vertices[2].position, {100, -5});
  ExpectNear(flat.vertices[3].position, {0, -5});
  for (const Vertex& v : flat.vertices) EXPECT_EQ(v.uv, (Vec2{0, 0}));

  Mesh round = Build(Line({{0, 0}, {100, 0}}, 4));
  // No vertices are shared between pieces: 12 for the start cap, 4 for the band and 12 for the end
  // cap make 28. The triangles are 4 + 2 + 4, three indices each.
  ASSERT_EQ(round.vertices.size(), 4u * 3 + 4 + 4 * 3);
  ASSERT_EQ(round.indices.size(), (4u + 2 + 4) * 3);
  // The start cap sweeps the back half, from straight down round to straight up, three
  // vertices a slice: the arc's two ends and the centre.
  ExpectNear(round.vertices[0].position, {0, -5});
  // Four slices over 180 degrees are 45 degrees each, so the first slice ends halfway between down
  // and left.
  ExpectNear(round.vertices[1].position, {-5 * std::sqrt(0.5f), -5 * std::sqrt(0.5f)});
  ExpectNear(round.vertices[2].position, {0, 0});
  // Vertex 10 is the second of the fourth slice (9, 10, 11), where the arc ends.
  ExpectNear(round.vertices[10].position, {0, 5});
  EXPECT_EQ((std::vector<int>(round.indices.begin(), round.indices.begin() + 3)), (std::vector<int>{0, 1, 2}));
  // The start cap used vertices 0 to 11 and 12 indices, so the band begins at 12 in both arrays.
  EXPECT_EQ((std::vector<int>(round.indices.begin() + 12, round.indices.begin() + 18)),
            (std::vector<int>{12, 13, 14, 14, 15, 12}));
  // The end cap sweeps the front half, from up round to down.
  ExpectNear(round.vertices[16].position, {100, 5});
  // The end cap starts at vertex 12 + 4 = 16 and also turns clockwise, here from up towards the
  // right.
  ExpectNear(round.vertices[17].position, {100 + 5 * std::sqrt(0.5f), 5 * std::sqrt(0.5f)});
  ExpectNear(round.vertices[26].position, {100, -5});
}

TEST_F(UILineTest, ARightAngleGetsAJointOnItsOuterCorner) {
  Mesh flat = Build(Line({{0, 0}, {100, 0}, {100, 100}}, 0));
  // Without roundness the bend gets no joint either: two bands of 4 vertices and 6 indices.
  EXPECT_EQ(flat.vertices.size(), 8u);
  EXPECT_EQ(flat.indices.size(), 12u);
  ExpectNear(flat.vertices[4].position, {95, 0});  // the second band: its side points right
  ExpectNear(flat.vertices[6].position, {105, 100});

  Mesh round = Build(Line({{0, 0}, {100, 0}, {100, 100}}, 3));
  // In the order they are written: start cap 9, first band 4, second band 4, joint 9, end cap 9.
  // The joint comes after the second band because its angle is only known once that segment's
  // direction is.
  ASSERT_EQ(round.vertices.size(), 3u * 3 + 4 + 4 + 3 * 3 + 3 * 3);
  ASSERT_EQ(round.indices.size(), (3u + 2 + 2 + 3 + 3) * 3);
  // A left turn of 90 degrees: the joint fills the lower right corner, from the second band's
  // edge (105, 0) round to the first band's (100, -5), centred on the bend.
  const size_t joint = 9 + 4 + 4;
  // Its arc is centred on the direction (2.5, -2.5), midway between the two outer corners. Half of
  // 90 degrees counter-clockwise from there points right, to (105, 0), and three slices of 30
  // degrees clockwise end pointing down.
  ExpectNear(round.vertices[joint].position, {105, 0});
  ExpectNear(round.vertices[joint + 2].position, {100, 0});
  ExpectNear(round.vertices[joint + 7].position, {100, -5});

  Mesh right = Build(Line({{0, 0}, {100, 0}, {100, -100}}, 3));
  ASSERT_EQ(right.vertices.size(), round.vertices.size());
  // A right turn: the joint fills the upper right corner, swept the other way.
  ExpectNear(right.vertices[joint].position, {105, 0});
  // The turn is -90 degrees, so the same steps run counter-clockwise and end pointing up. Only the
  // sign differs, which is why the vertex count and the joint's place stay the same.
  ExpectNear(right.vertices[joint + 7].position, {100, 5});
}

TEST_F(UILineTest, RepeatedPointsAddNothingAndFewerThanTwoPointsDrawNothing) {
  Mesh once = Build(Line({{0, 0}, {100, 0}, {100, 100}}, 3));
  // The repeat reaches BuildMesh, which has to skip it and still remember the direction of the
  // segment before, or the bend would lose its joint.
  Mesh repeated = Build(Line({{0, 0}, {100, 0}, {100, 0}, {100, 100}}, 3));
  ASSERT_EQ(repeated.vertices.size(), once.vertices.size());
  for (size_t i = 0; i < once.vertices.size(); ++i) ExpectNear(repeated.vertices[i].position, once.vertices[i].position);
  EXPECT_TRUE(Build(Line({{3, 4}}, 3)).vertices.empty());
  EXPECT_TRUE(Build(Line({}, 3)).indices.empty());
}

TEST_F(UILineTest, SetPointsSkipsRepeatsAndAsksForARedraw) {
  UILine& line = Line({}, 0);
  const uint64_t before = line.meshVersion();
  line.SetPoints({{0, 0}, {0, 0}, {1, 1}, {1, 1}, {0, 0}});
  // Only neighbours are compared, so the last (0, 0) stays although the list began with the same
  // point.
  EXPECT_EQ(line.LinePoints(), (std::vector<Vec2>{{0, 0}, {1, 1}, {0, 0}}));
  EXPECT_GT(line.meshVersion(), before);
  const uint64_t after = line.meshVersion();
  // No point has changed here: the call alone asks for the redraw, which code writing through
  // LinePoints() relies on.
  line.LinePointsUpdated();
  EXPECT_GT(line.meshVersion(), after);
}

class ConnectionSpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = &app.runtime().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->rect().Stretch();
    SceneObject& dot = canvas->AddChild("Dot");
    dot.rect().SetSize({10, 10});
    dot.AddComponent<engine::Image>();
    // A plain SpawnObject and not a ConnectionDot, whose own movement would change the positions
    // set by Place().
    dotTemplate = &dot.AddComponent<SpawnObject>();
    dot.SetActive(false);
    SceneObject& line = canvas->AddChild("Line");
    lineTemplate = &line.AddComponent<UILine>();
    line.SetActive(false);
    area = &canvas->AddChild("Dots");
    area->rect().Place({0.5f, 0.5f}, {0, 0}, {800, 800});
    spawner = &area->AddComponent<ConnectionSpawner>();
    spawner->spawnObjectTemplate = dotTemplate;
    spawner->uiLineTemplate = lineTemplate;
    spawner->spawnRate = 1000;  // the first frame spawns one; the tests spawn the rest
    spawner->dotLineThreshold1 = 100;
    spawner->dotLineThreshold2 = 50;
    // Runs the spawner's start and its first spawn, so each test begins with exactly one dot at
    // index 0.
    app.Frame();
  }
  SceneObject& Dot(size_t i) const { return spawner->spawnedObjs().at(i)->object(); }
  void Place(size_t i, Vec2 at) { Dot(i).rect().anchoredPosition = at; }
  // Null when the pair has no line. The lower index comes first in the key, as in "0_1".
  UILine* LineFor(const std::string& key) const {
    auto it = spawner->activeUiLines().find(key);
    return it == spawner->activeUiLines().end() ? nullptr : it->second.get();
  }

  engine::testing::TestApp app;
  SceneObject* canvas = nullptr;
  SceneObject* area = nullptr;
  SpawnObject* dotTemplate = nullptr;
  UILine* lineTemplate = nullptr;
  ConnectionSpawner* spawner = nullptr;
};

TEST_F(ConnectionSpawnerTest, DotsJustInsideTheFirstThresholdAreJoinedNotThoseAtIt) {
  ASSERT_EQ(spawner->spawnedObjs().size(), 1u);
  spawner->SpawnObject();
  ASSERT_EQ(spawner->spawnedObjs().size(), 2u);
  Place(0, {0, 0});
  Place(1, {60, 80});  // exactly 100 apart
  app.Frame();
  EXPECT_TRUE(spawner->activeUiLines().empty());
  // About 99.92 apart, just under the threshold of 100.
  Place(1, {60, 79.9f});
  app.Frame();
  UILine* line = LineFor("0_1");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->object().parent(), area);
  EXPECT_EQ(line->LinePoints(), (std::vector<Vec2>{{0, 0}, {60, 79.9f}}));
  Place(1, {300, 0});  // apart again: the line goes back to its pool
  app.Frame();
  EXPECT_TRUE(spawner->activeUiLines().empty());
  // The line is switched back to its pool and not destroyed, so the pointer taken earlier can
  // still be read.
  EXPECT_TRUE(line->object().GetComponent<PoolObject>()->isInPool);
}

TEST_F(ConnectionSpawnerTest, OpacityGrowsPastTheDotsProductCloserThanTheSecondThreshold) {
  spawner->SpawnObject();
  Place(0, {0, 0});
  struct Case {
    float d, alphaA, alphaB, opacity;
  };
  // The opacity is (100 - d) / 50 times both alphas: 75 apart gives 0.5, touching dots give 2, and
  // 75 apart with alphas 0.5 and 0.8 gives 0.5 * 0.4 = 0.2.
  const Case cases[] = {{75, 1, 1, 0.5f}, {50, 1, 1, 1}, {25, 1, 1, 1.5f}, {0, 1, 1, 2}, {75, 0.5f, 0.8f, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    Place(1, {c.d, 0});
    // Adds a fader only where the dot has none, so that an alpha can be set on it.
    Dot(0).GetComponent<engine::GroupFader>() ? void() : void(Dot(0).AddComponent<engine::GroupFader>());
    Dot(1).GetComponent<engine::GroupFader>() ? void() : void(Dot(1).AddComponent<engine::GroupFader>());
    Dot(0).GetComponent<engine::GroupFader>()->alpha = c.alphaA;
    Dot(1).GetComponent<engine::GroupFader>()->alpha = c.alphaB;
    app.Frame();
    UILine* line = LineFor("0_1");
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->color.a, c.opacity, 1e-5f);
  }
}

TEST_F(ConnectionSpawnerTest, AReusedDotKeepsItsIndexAndItsLinesTheirKeys) {
  spawner->SpawnObject();
  spawner->SpawnObject();
  ASSERT_EQ(spawner->spawnedObjs().size(), 3u);
  SceneObject* second = &Dot(1);
  Place(0, {0, 0});
  Place(1, {30, 0});
  // More than 400 from both other dots, so "0_1" is the only pair joined.
  Place(2, {300, 300});
  app.Frame();
  ASSERT_NE(LineFor("0_1"), nullptr);
  EXPECT_EQ(spawner->activeUiLines().size(), 1u);
  spawner->spawnedObjs()[1]->Die();  // back to the pool: its line stays, invisible
  app.Frame();
  ASSERT_NE(LineFor("0_1"), nullptr);
  EXPECT_FLOAT_EQ(LineFor("0_1")->color.a, 0);
  spawner->SpawnObject();  // the pooled dot comes back
  // Still three: the dot came from the pool, so it was not recorded again and keeps index 1.
  EXPECT_EQ(spawner->spawnedObjs().size(), 3u);
  EXPECT_EQ(&Dot(1), second);
  Place(1, {0, 40});
  app.Frame();
  ASSERT_NE(LineFor("0_1"), nullptr);
  EXPECT_GT(LineFor("0_1")->color.a, 0);
  EXPECT_EQ(LineFor("0_1")->LinePoints()[1], (Vec2{0, 40}));
}

TEST_F(ConnectionSpawnerTest, ASpawnerWithoutALineTemplateLogsAndStillSpawns) {
  SceneObject& other = canvas->AddChild("Other");
  // Listening starts before the component is added, so the error logged in its OnStart is caught.
  engine::LogCapture log;
  auto& s = other.AddComponent<ConnectionSpawner>();
  s.spawnObjectTemplate = dotTemplate;
  // With no delay the timer has run out on every frame, so three frames give three dots.
  s.spawnRate = 0;
  // Far above the dots' distances, so it is the absence of a line pool, and not the distance, that
  // leaves the pairs unjoined.
  s.dotLineThreshold1 = 1000;
  app.Frames(3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ConnectionSpawner] Other has no uiLineTemplate"));
  EXPECT_EQ(s.spawnedObjs().size(), 3u);
  EXPECT_TRUE(s.activeUiLines().empty());
}

TEST(ConnectionDots, DotsCrossTheAreaFadeAndComeBackFromThePool) {
  engine::testing::TestApp app;
  // Edge, place, speed and drift all come from the runtime's random seeds; fixing the seed makes
  // the run repeatable.
  app.runtime().SetRandomSeed(7);
  SceneObject& canvas = app.runtime().CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.rect().Stretch();
  SceneObject& dotObj = canvas.AddChild("Dot");
  dotObj.rect().SetSize({12, 12});
  dotObj.AddComponent<engine::Image>();
  auto& dot = dotObj.AddComponent<ConnectionDot>();
  dot.minSpeed = 200;
  dot.maxSpeed = 400;
  dotObj.SetActive(false);
  SceneObject& lineObj = canvas.AddChild("Line");
  lineObj.AddComponent<UILine>().lineRoundness = 2;
  lineObj.SetActive(false);
  SceneObject& area = canvas.AddChild("Dots");
  // A side of 400 puts the edges at 200 from the middle, the value the position checks below
  // compare with.
  area.rect().Place({0.5f, 0.5f}, {0, 0}, {400, 400});
  auto& spawner = area.AddComponent<ConnectionSpawner>();
  spawner.spawnObjectTemplate = &dot;
  spawner.uiLineTemplate = lineObj.GetComponent<UILine>();
  spawner.spawnRate = 0.25f;
  spawner.dotLineThreshold1 = 150;
  spawner.dotLineThreshold2 = 60;
  app.Frame();
  ASSERT_EQ(spawner.spawnedObjs().size(), 1u);
  const Vec2 start = spawner.spawnedObjs()[0]->object().rect().anchoredPosition;
  EXPECT_NEAR(std::max(std::abs(start.x), std::abs(start.y)), 200, 0.01f);  // on an edge
  EXPECT_NEAR(spawner.spawnedObjs()[0]->CG().alpha, 0, 0.1f);              // fading in
  app.Frames(10);
  const Vec2 later = spawner.spawnedObjs()[0]->object().rect().anchoredPosition;
  EXPECT_LT(std::max(std::abs(later.x), std::abs(later.y)), 200);  // heading into the area
  // A dot lives at most about 400 / 200 = 2 s across plus its fades, so of the 120 spawned in
  // 30 s no more are made than are alive at once: the others come back from the pool.
  for (int i = 0; i < 60 * 30; ++i) app.Frame();
  // At one dot every 0.25 s, 16 dots stand for 4 s of spawning, which leaves room above the
  // lifetime of a single dot.
  EXPECT_LE(spawner.spawnedObjs().size(), 16u);
}

}  // namespace
}  // namespace Tavolin::Tilefind
