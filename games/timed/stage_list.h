#pragma once
// The stage lists of the timed games: content/jumbla/stages.txt (scramble) and
// content/pairo/stages.txt (matching) declare every series and its stages, in menu order, one
// stage a line:
//
//   <scene><TAB><series><TAB><series display name><TAB><stage number>
//   Tebo_GameCY2	CY	四字成語	2
//
// Blank lines and lines starting with '#' are skipped. One set of rules holds for both lists,
// and the scenes, the stage menus and the content checker all read them through this reader:
// - the series is a name of ASCII letters and digits, the display name is not empty;
// - the stage is a whole number; the stages of a series are listed 1, 2, 3 ... in that order;
// - the scene is "Tebo_Game" + series, followed by the stage number from stage 2 on;
// - a scene is listed once, and a series keeps one display name.
// A line that breaks a rule is logged as a warning ("[StageList] <file>:<line>: ...; line
// skipped") and left out.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text.h"

namespace engine {
class Resources;
class Runtime;
class SceneObject;
}  // namespace engine

namespace TimedGame {

inline constexpr const char* kScrambleStageList = "jumbla/stages.txt";
inline constexpr const char* kMatchingStageList = "pairo/stages.txt";

struct StageListEntry {
  std::string scene;        // "Tebo_GameCY2"
  std::string series;       // "CY"
  engine::Text seriesName;  // "四字成語"
  int stage = 1;            // 2
  int line = 0;             // line of the list that gave it
};

struct StageList {
  std::vector<StageListEntry> stages;  // in menu order

  // The series, in the order they are first listed.
  std::vector<std::string> Series() const;
  // The stages of `series`, stage 1 first.
  std::vector<const StageListEntry*> StagesOf(std::string_view series) const;
  // The listed stage whose scene is `scene`; null when none is.
  const StageListEntry* Find(std::string_view scene) const;
};

// "Tebo_GameCY" for stage 1 of "CY", "Tebo_GameCY2" for stage 2, ...
std::string StageSceneName(std::string_view series, int stage);

// Reads a list's text; `file` names it in the warnings.
StageList ParseStageList(engine::TextView text, std::string_view file);
// Reads a list from the content; a missing file is logged as an error and gives no stage.
StageList LoadStageList(const engine::Resources& resources, const std::string& file);

// Fills the root of the stage scene `scene`.
using StageSceneBuilder =
    std::function<void(engine::Runtime& runtime, engine::SceneObject& root, const std::string& scene)>;

// Registers every stage of `list` as a scene that `build` fills when it is loaded.
void RegisterStageScenes(engine::Runtime& runtime, const StageList& list, const StageSceneBuilder& build);

}  // namespace TimedGame
