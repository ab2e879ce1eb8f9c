/*
 * Checks the engine's picture library with the games' icons added: what the names draw, how a
 * recipe joins pictures side by side, what is refused and what is shared. Registration runs while
 * the globals are initialised, so the names exist before a test body starts. Most checks read
 * finished pixels, packed with alpha in the top byte. Two tests walk pictures::Names(), so a newly
 * registered picture is held to their rules on size, coverage and difference without an edit here.
 */
#include "engine/ui/picture_library.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/picture_library_painter.h"
#include "games/common/game_assets.h"

using namespace engine;

namespace {
// The comma operator drops Register's own result and stores true; the constant exists only so that
// its initialiser runs.
[[maybe_unused]] const bool kAssets = (GameAssets::Register(), true);

// Alpha above 128 of 255 counts as opaque, so the faint half of a smoothed edge is left out.
int OpaquePixels(const Picture& p) {
  int n = 0;
  for (uint32_t px : p.pixels())
    if ((px >> 24) > 128) ++n;
  return n;
}
}  // namespace

TEST(PictureLibrary, EveryNameDrawsSomethingOfItsOwn) {
  // Holds whole pixel buffers, so an insert fails only when an earlier picture matches in each
  // pixel.
  std::set<std::vector<uint32_t>> seen;
  for (const std::string& name : pictures::Names()) {
    SCOPED_TRACE(name);
    auto p = pictures::Make(name, 64);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width(), name == "ring_half" ? 32 : 64);
    EXPECT_EQ(p->height(), 64);
    EXPECT_EQ(p->name(), name);
    EXPECT_GT(p->version(), 1u) << "committed";
    const int opaque = OpaquePixels(*p);
    // A 64 x 64 picture needs more than 204 opaque pixels (4096 / 20) and fewer than 4096; the
    // half ring, 32 x 64, more than 102 and fewer than 2048.
    const int area = p->width() * p->height();
    EXPECT_GT(opaque, area / 20) << "draws a visible shape";
    EXPECT_LT(opaque, area) << "leaves a transparent margin or hole somewhere";
    EXPECT_TRUE(seen.insert(p->pixels()).second) << "differs from every other picture";
  }
}

// The painter skips the shape's own answer inside and outside blocks far from its edge: every
// picture comes out exactly as when each pixel is asked, at a small, an odd and a large size.
TEST(PictureLibrary, SkippingUniformBlocksChangesNoPixel) {
  for (const std::string& name : pictures::Names()) {
    for (int size : {24, 101, 256}) {
      SCOPED_TRACE(name + " at " + std::to_string(size));
      auto fast = pictures::Make(name, size);
      ASSERT_TRUE(fast);
      // Takes its size from the first picture, so the half ring's narrower width needs no special
      // case.
      Picture exact(fast->width(), fast->height(), name);
      paint::Painter painter(exact);
      painter.SetSkipsUniformBlocks(false);
      // Calling the drawing function directly lets the test pass its own painter, which must have
      // skipping turned off before the first shape is drawn.
      pictures::Find(name)(painter);
      EXPECT_TRUE(exact.pixels() == fast->pixels());
    }
  }
}

TEST(PictureLibrary, HoldsTheVocabularyContentUses) {
  for (const char* name : {"panel", "circle", "ring_half", "coin", "lock", "arrow", "gift", "leaf", "cloud", "star",
                           "bubble", "snowflake", "drop", "sun", "moon", "mountain", "tree", "fish", "flower", "fire",
                           "wave", "heart", "house", "boat", "mirror_mended"})
    EXPECT_TRUE(pictures::Has(name)) << name;
  EXPECT_FALSE(pictures::Has("dragon"));
}

// The ring's centre is at (0, 50). The points (1, 8) and (42, 50) both lie about 42 from it, on
// the band; (49, 2) lies about 69 away, beyond it.
TEST(PictureLibrary, HalfRingIsTheRightHalfCentredOnTheLeftEdge) {
  auto p = pictures::Make("ring_half", 100);  // 50 x 100
  EXPECT_GT(p->GetPixel(1, 8).a, 0.9f) << "top of the ring at the left edge";
  EXPECT_GT(p->GetPixel(42, 50).a, 0.9f) << "the ring's right-most part, level with the centre";
  EXPECT_LT(p->GetPixel(2, 50).a, 0.05f) << "the centre is empty";
  EXPECT_LT(p->GetPixel(49, 2).a, 0.05f) << "outside the ring";
}

TEST(PictureLibrary, InterfaceShapesAreWhiteSoImagesTintThem) {
  for (const char* name : {"panel", "circle"}) {
    auto p = pictures::Make(name, 32);
    Color c = p->GetPixel(16, 16);
    EXPECT_NEAR(c.r, 1, 0.01) << name;
    EXPECT_NEAR(c.g, 1, 0.01) << name;
    EXPECT_NEAR(c.b, 1, 0.01) << name;
    EXPECT_NEAR(c.a, 1, 0.01) << name;
  }
  // The coin has a hole in its middle.
  EXPECT_LT(pictures::Make("coin", 64)->GetPixel(32, 32).a, 0.05f);
}

TEST(PictureLibrary, RecipeComposesLeftToRight) {
  auto snow = pictures::Make("snowflake", 40);
  auto fire = pictures::Make("fire", 40);
  auto both = pictures::FromRecipe("snowflake+fire", 40);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->width(), 80);
  EXPECT_EQ(both->height(), 40);
  EXPECT_EQ(both->name(), "snowflake+fire");
  // Rows of the joined picture are 80 pixels long and the second part starts at column 40. For x =
  // 6, y = 3 the indexes are 246 and 286, both compared with index 126 of a single picture.
  for (int y = 0; y < 40; y += 3)
    for (int x = 0; x < 40; x += 3) {
      ASSERT_EQ(both->pixels()[y * 80 + x], snow->pixels()[y * 40 + x]);
      ASSERT_EQ(both->pixels()[y * 80 + 40 + x], fire->pixels()[y * 40 + x]);
    }
  auto three = pictures::FromRecipe("star+moon+star", 40);
  ASSERT_TRUE(three);
  EXPECT_EQ(three->width(), 120);
  auto single = pictures::FromRecipe("boat", 40);
  ASSERT_TRUE(single);
  EXPECT_EQ(single->width(), 40);
  // The half ring is half as wide; parts keep their own widths side by side.
  auto halves = pictures::FromRecipe("ring_half+sun", 40);
  ASSERT_TRUE(halves);
  EXPECT_EQ(halves->width(), 20 + 40);
  auto sun = pictures::Make("sun", 40);
  // Row 20, column 40 of a picture 60 wide: 20 columns of half ring, then column 20 of the sun.
  EXPECT_EQ(halves->pixels()[20 * 60 + 20 + 20], sun->pixels()[20 * 40 + 20]);
}

TEST(PictureLibrary, BadRecipesAreRefusedWithAWarning) {
  struct Case {
    const char* recipe;
    const char* logged;
  };
  // The first two fail on the number of names. A trailing plus leaves an empty second name, which
  // is looked up and not found, and "Sun" shows that case matters.
  for (const Case& c : {Case{"", "one to three names"}, Case{"sun+sun+sun+sun", "one to three names"},
                        Case{"sun+dragon", "unknown picture 'dragon'"}, Case{"sun+", "unknown picture ''"},
                        Case{"Sun", "unknown picture 'Sun'"}}) {
    // A new capture for each case, so a warning from an earlier recipe can't satisfy this one.
    LogCapture log;
    EXPECT_FALSE(pictures::FromRecipe(c.recipe)) << c.recipe;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged)) << c.recipe;
  }
  LogCapture log;
  EXPECT_FALSE(pictures::Make("sun", 4));
  EXPECT_TRUE(log.Contains("outside 8..2048"));
}

// The size counts as well as the recipe: 32 asked for twice gives one object, 48 another.
TEST(PictureLibrary, SharedDrawsOncePerRecipeAndSize) {
  auto a = pictures::Shared("heart+fire", 32);
  auto b = pictures::Shared("heart+fire", 32);
  auto c = pictures::Shared("heart+fire", 48);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_FALSE(pictures::Shared("nothing"));
}
