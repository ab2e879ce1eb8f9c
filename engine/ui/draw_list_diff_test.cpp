/*
 * Checks that a snapshot of one frame's draw list finds what a later list changes, and that the
 * resulting rectangles merge sensibly. Each snapshot test takes a list, builds or alters a second
 * one, then probes the reported areas with points that must or must not lie inside. Probing points
 * leaves the exact rectangles free to vary. The merging test needs no snapshot and passes
 * rectangles in directly.
 */
#include "engine/ui/draw_list_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A list of plain squares (side 10, at x = 20 i) and one text line at the end.
DrawList Squares(int count, Color colour = Color::White()) {
  DrawList list;
  for (int i = 0; i < count; ++i) {
    // Indices count from the start of the shared vertex list, so each square adds the number of
    // vertices already there. Square 2 starts at vertex 8 and uses 8 to 11.
    const int base = static_cast<int>(list.vertices.size());
    const float x = 20.f * i;
    for (Vec2 p : {Vec2{x, 0}, Vec2{x + 10, 0}, Vec2{x + 10, 10}, Vec2{x, 10}}) list.vertices.push_back({p, colour, {0, 0}});
    DrawCommand cmd;
    // Read before the six indices are pushed, so that it names the first of them: 0, 6, 12 and so
    // on.
    cmd.firstIndex = static_cast<int>(list.indices.size());
    for (int k : {0, 1, 2, 0, 2, 3}) list.indices.push_back(base + k);
    cmd.indexCount = 6;
    list.commands.push_back(cmd);
  }
  return list;
}

bool Covers(const std::vector<RectF>& areas, Vec2 p) {
  for (const RectF& a : areas)
    if (a.Contains(p)) return true;
  return false;
}

// A command whose clip alone moved (a bar running down under its clip) changes only where the
// clip uncovered or covered it.
TEST(DrawListSnapshot, AClipThatMovedChangesOnlyWhatItUncoveredOrCovered) {
  // The bar's geometry is the same on every call, so only the clip can make two of these lists
  // differ.
  auto bar = [](RectF clip) {
    DrawList list;
    for (Vec2 p : {Vec2{0, 0}, Vec2{400, 0}, Vec2{400, 50}, Vec2{0, 50}}) list.vertices.push_back({p, Color::White(), {0, 0}});
    DrawCommand cmd;
    for (int k : {0, 1, 2, 0, 2, 3}) list.indices.push_back(k);
    cmd.indexCount = 6;
    cmd.clipped = true;
    cmd.clip = clip;
    list.commands.push_back(cmd);
    return list;
  };
  struct Case {
    const char* what;
    RectF from, to;
    std::vector<Vec2> covered, notCovered;
  };
  // Rectangles are x, y, width, height. Shrinking the width from 300 to 290 uncovers x 290 to 300;
  // the point at 289.5 lies just outside that strip but must still be redrawn, since edges are
  // smoothed over a pixel. "lowered" moves the bottom edge from 10 to 20 under a fixed top of 50,
  // so y 15 changes while 5 and 30 do not.
  const Case cases[] = {
      {"shrunk from the right", {0, 0, 300, 50}, {0, 0, 290, 50}, {{295, 25}, {289.5f, 2}}, {{100, 25}, {350, 25}}},
      {"grown", {0, 0, 200, 50}, {0, 0, 260, 50}, {{230, 25}}, {{100, 25}, {300, 25}}},
      {"lowered", {0, 10, 400, 40}, {0, 20, 400, 30}, {{200, 15}}, {{200, 30}, {200, 5}}},
      {"moved right away", {0, 0, 50, 50}, {100, 0, 50, 50}, {{25, 25}, {125, 25}}, {{300, 25}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawListSnapshot snapshot;
    snapshot.Take(bar(c.from));
    const std::vector<RectF> areas = snapshot.ChangedAreas(bar(c.to));
    EXPECT_FALSE(snapshot.Matches(bar(c.to)));
    for (Vec2 p : c.covered) EXPECT_TRUE(Covers(areas, p)) << p.x << "," << p.y;
    for (Vec2 p : c.notCovered) EXPECT_FALSE(Covers(areas, p)) << p.x << "," << p.y;
  }
}

TEST(DrawListSnapshot, TellsWhereAListDiffersFromTheLastOne) {
  struct Case {
    std::string what;
    void (*change)(DrawList&);
    std::vector<Vec2> covered, notCovered;
  };
  // Square i owns vertices 4i to 4i + 3, so vertex 8 recolours the square at x 40 and vertices 4
  // to 7 move the one at x 20, whose old and new places both count. The clip case probes x 62,
  // inside the new clip of 60 to 65: a command that gains a clip is reported even where it still
  // shows.
  const Case cases[] = {
      {"nothing", [](DrawList&) {}, {}, {{5, 5}, {45, 5}}},
      {"a colour", [](DrawList& l) { l.vertices[8].color = Color::Black(); }, {{45, 5}}, {{5, 5}, {85, 5}}},
      {"a square moved", [](DrawList& l) { for (int v = 4; v < 8; ++v) l.vertices[static_cast<size_t>(v)].position.y += 30; },
       {{25, 5}, {25, 35}}, {{5, 5}, {65, 5}}},
      {"one dropped", [](DrawList& l) {
         l.commands.erase(l.commands.begin() + 1);
       }, {{25, 5}}, {{5, 5}}},
      {"a clip", [](DrawList& l) { l.commands[3].clipped = true; l.commands[3].clip = {60, 0, 5, 10}; }, {{62, 5}}, {{5, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawListSnapshot snapshot;
    EXPECT_TRUE(snapshot.empty());
    snapshot.Take(Squares(5));
    DrawList next = Squares(5);
    c.change(next);
    const std::vector<RectF> areas = snapshot.ChangedAreas(next);
    // Both ways of asking must agree: a list matches exactly when no area is reported.
    EXPECT_EQ(snapshot.Matches(next), areas.empty());
    EXPECT_EQ(areas.empty(), c.covered.empty());
    for (Vec2 p : c.covered) EXPECT_TRUE(Covers(areas, p)) << p.x << "," << p.y;
    for (Vec2 p : c.notCovered) EXPECT_FALSE(Covers(areas, p)) << p.x << "," << p.y;
  }
}

TEST(DrawListSnapshot, SeesNewTextAndNewPictureVersionsThoughTheOldListIsGone) {
  DrawListSnapshot snapshot;
  auto picture = Picture::Create(4, 4);
  {
    DrawList list = Squares(2);
    Text shown = u"分數 1";
    list.commands[1].kind = DrawCommand::Kind::TextLine;
    list.commands[1].text = shown;
    list.commands[0].picture = picture;
    snapshot.Take(list);
  }  // the text the list pointed into is gone; the snapshot has its own
  DrawList same = Squares(2);
  // A separate text with equal characters, so a match has to come from comparing content rather
  // than where the view points.
  Text again = u"分數 1";
  same.commands[1].kind = DrawCommand::Kind::TextLine;
  same.commands[1].text = again;
  same.commands[0].picture = picture;
  EXPECT_TRUE(snapshot.Matches(same));
  Text other = u"分數 2";
  same.commands[1].text = other;
  EXPECT_FALSE(snapshot.Matches(same));
  // Puts the matching text back first, so that only the picture's new version can cause the
  // mismatch below.
  same.commands[1].text = again;
  picture->Commit();
  EXPECT_FALSE(snapshot.Matches(same)) << "the picture was drawn again";
}

TEST(MergeAreas, JoinsOverlappingAreasAndFallsBackToTheScreen) {
  const RectF screen{0, 0, 100, 100};
  EXPECT_EQ(MergeAreas({{0, 0, 10, 10}, {5, 5, 10, 10}}, screen).size(), 1u);
  EXPECT_EQ(MergeAreas({{0, 0, 10, 10}, {50, 50, 10, 10}}, screen).size(), 2u);
  // 90 by 90 is 81% of the screen, enough to get the whole screen back instead.
  const auto most = MergeAreas({{0, 0, 90, 90}}, screen);
  ASSERT_EQ(most.size(), 1u);
  EXPECT_EQ(most[0], screen);
  EXPECT_TRUE(MergeAreas({{200, 200, 10, 10}}, screen).empty()) << "off the screen";
}

}  // namespace
