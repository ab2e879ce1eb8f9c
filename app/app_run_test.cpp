#include "app/app_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/core/scene.h"

namespace arcade {
namespace {

TEST(AppRun, StartsOnMainWhenThereIsOneElseOnTheSample) {
  engine::SceneRegistry scenes;
  scenes.Register("Sample", {});
  EXPECT_EQ(StartSceneName(scenes, ""), "Sample");
  scenes.Register("Main", {});
  EXPECT_EQ(StartSceneName(scenes, ""), "Main");
  EXPECT_EQ(StartSceneName(scenes, "tilefind"), "tilefind");
}

TEST(AppRun, AScriptThatCannotBeReadStopsTheRunBeforeItStarts) {
  AppOptions o;
  o.headless = true;
  o.dataDir = std::filesystem::temp_directory_path() / "idiom-arcade-app-run-test";
  o.script = "/nonexistent/play.script";
  std::ostringstream out, err;
  EXPECT_EQ(RunApp(o, out, err), kExitCannotRun);
  EXPECT_NE(err.str().find("Cannot read the script /nonexistent/play.script"), std::string::npos) << err.str();
  std::filesystem::remove_all(*o.dataDir);
}

TEST(AppRun, HelpGoesToStandardOutput) {
  AppOptions o;
  o.help = true;
  std::ostringstream out, err;
  EXPECT_EQ(RunApp(o, out, err), kExitOk);
  EXPECT_NE(out.str().find("Usage: idiom-arcade"), std::string::npos);
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace arcade
