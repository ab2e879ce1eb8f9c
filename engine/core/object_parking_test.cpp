// Parking reusable objects: what is parked sits in the lot in order; taking one out hands the
// first to its new parent as the last child, with its own layout.
#include "engine/core/object_parking.h"

#include <gtest/gtest.h>

#include "engine/testing/test_app.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

class ParkingLotTest : public ::testing::Test {
 protected:
  engine::testing::TestApp app;
  SceneObject& root = app.runtime().CreateObject("Root");
  SceneObject& shelf = root.AddChild("Shelf");
  SceneObject& page = root.AddChild("Page");
};

TEST_F(ParkingLotTest, UnparkHandsOutTheFirstParkedAsTheNewParentsLastChild) {
  ParkingLot lot(shelf, "object_pool");
  ASSERT_NE(lot.container(), nullptr);
  EXPECT_EQ(lot.container()->name(), "object_pool");
  EXPECT_EQ(lot.container()->parent(), &shelf);
  SceneObject& a = page.AddChild("A");
  SceneObject& b = page.AddChild("B");
  page.AddChild("Other");
  a.rect().anchoredPosition = {12, 34};
  lot.Park(a);
  lot.Park(b);
  EXPECT_TRUE(lot.IsParked(a));
  EXPECT_EQ(lot.ParkedCount(), 2u);
  EXPECT_EQ(lot.FirstParked(), &a);
  EXPECT_EQ(lot.Unpark(page), &a);
  EXPECT_FALSE(lot.IsParked(a));
  EXPECT_EQ(page.Child(page.ChildCount() - 1), &a);
  EXPECT_EQ(a.rect().anchoredPosition, (Vec2{12, 34}));  // its own layout travels with it
  EXPECT_EQ(lot.Unpark(page), &b);
  EXPECT_EQ(lot.Unpark(page), nullptr);  // empty: the caller makes a new one
}

TEST_F(ParkingLotTest, SwitchedOffLotHidesWhatIsParkedAndDestroyTakesItAll) {
  ParkingLot lot(shelf, "pool", true);
  SceneObject& a = page.AddChild("A");
  lot.Park(a);
  EXPECT_FALSE(a.ActiveInHierarchy());
  lot.Unpark(page);
  EXPECT_TRUE(a.ActiveInHierarchy());
  lot.Park(a);
  Ref<SceneObject> parked(&a);
  lot.Destroy();
  app.Frame();
  EXPECT_FALSE(parked);
  EXPECT_EQ(lot.container(), nullptr);
  SceneObject& c = page.AddChild("C");
  lot.Park(c);  // a lot that has gone parks nothing
  EXPECT_EQ(c.parent(), &page);
}

}  // namespace
}  // namespace engine
