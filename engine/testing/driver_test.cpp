// The player-side driver: actions on paths that name nothing fail the test, keys press the
// logical buttons of the input map, settling the ads layer creates none.
#include "engine/testing/driver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/mobile_ads.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/testing/ads_test_support.h"
#include "engine/testing/test_app.h"

namespace engine {
namespace {

// Writes down the logical buttons that went down in each frame.
class ButtonWatcher : public ComponentOf<ButtonWatcher> {
 public:
  static constexpr const char* kTypeName = "ButtonWatcher";
  std::vector<std::string> seen;
  void OnFrame() override {
    // Names are appended frame by frame, so a button that goes down twice is listed twice.
    for (const char* b : {"Submit", "Cancel"})
      if (runtime().input().GetButtonDown(b)) seen.push_back(b);
  }
};

TEST(TestApp, ActingOnAPathThatNamesNothingFailsTheTest) {
  testing::TestApp app;
  app.runtime().CreateObject("Canvas").AddChild("Button");
  app.Frame();
  // The macro passes only if the statement causes exactly one non-fatal failure containing this
  // text. The message also lists the children of the part of the path that does exist.
  EXPECT_NONFATAL_FAILURE(app.Tap("Canvas/Nothing"), "No object at path 'Canvas/Nothing' ('Canvas' holds: Button)");
  EXPECT_NONFATAL_FAILURE(app.Press("Nowhere"), "No object at path 'Nowhere'");
  EXPECT_NONFATAL_FAILURE(app.Release("Canvas/Nothing"), "No object at path");
  EXPECT_NONFATAL_FAILURE(app.DragTo("Canvas/Nothing"), "No object at path");
  // The counterpart: an existing path gives no failure, so those above come from the missing paths
  // alone.
  EXPECT_TRUE(app.Tap("Canvas/Button"));
}

TEST(Driver, WithoutAHandlerAMissingPathIsLoggedAndReturnsFalse) {
  // A bare Driver has no missing-path handler, unlike TestApp, so only the log line and the return
  // value tell of the failure.
  testing::Driver driver;
  LogCapture log;
  EXPECT_FALSE(driver.Tap("Nowhere"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No object at path 'Nowhere'"));
}

TEST(Driver, KeysPressTheButtonsOfTheInputMap) {
  struct Case {
    Key key;
    const char* button;  // null: none
  };
  const Case cases[] = {{Key::Return, "Submit"}, {Key::Space, "Submit"}, {Key::Escape, "Cancel"},
                        {Key::Backspace, nullptr}, {Key::Left, nullptr},  {Key::Tab, nullptr}};
  testing::TestApp app;
  auto& watcher = app.runtime().CreateObject("Watcher").AddComponent<ButtonWatcher>();
  app.Frame();
  for (const Case& c : cases) {
    const char* mapped = ButtonForKey(c.key);
    // Null stands for no button and is turned into an empty string, as a std::string must not be
    // built from a null pointer.
    EXPECT_EQ(mapped ? std::string(mapped) : "", c.button ? std::string(c.button) : "");
    watcher.seen.clear();
    app.Key(c.key);
    // Key lets the button go only after its own frame. This extra frame takes in the release, so
    // that Space, mapped to Submit like Return before it, counts as a new press.
    app.Frame();
    // Compares the whole list: the mapped button must go down exactly once and the other one not
    // at all.
    EXPECT_EQ(watcher.seen, c.button ? std::vector<std::string>{c.button} : std::vector<std::string>{});
  }
}

TEST(Driver, TemporaryDataFolderIsFreshAndGoesWithTheApp) {
  std::filesystem::path folder;
  {
    testing::TestApp app;
    folder = app.dataDir();
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // Both apps are alive at once, so their folders must differ even within one process.
    testing::TestApp other;
    EXPECT_NE(other.dataDir(), folder);
  }
  // Checked after the scope, since the folder is removed only when the app that owns it is
  // destroyed.
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(Driver, SettlingTheAdsLayerCreatesNone) {
  testing::TestApp app;
  ads::testing::Settle(app);
  EXPECT_EQ(ads::MobileAds::Find(app.runtime()), nullptr);
  // An empty persistent root shows that settling left no helper object behind either.
  EXPECT_EQ(app.runtime().persistentRoot().children().size(), 0u);
}

}  // namespace
}  // namespace engine
