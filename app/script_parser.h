#pragma once
// The --script language: one command a line, read into commands before anything runs, so a
// mistyped command is reported with its line number before the first frame.
//
//   tap PATH | press PATH | drag PATH | release [PATH]   pointer at the object's centre
//   quick-tap PATH    press and release within one frame (a fast click, a touchpad tap)
//   key NAME          Escape, Return, BackSpace, Left, Right, Up, Down, Tab, Space, Delete
//   type TEXT         the rest of the line, as typed characters (UTF-8)
//   wait SECONDS      frames until that much real time has passed
//   frames N          N frames
//   screenshot FILE   the current frame as a PNG
//   dump FILE         the live scene tree as text
//   expect-text PATH TEXT       the label at PATH reads TEXT (the rest of the line)
//   expect-active PATH yes|no   the object at PATH is active in the tree, or not
//   expect-volume TAG VOLUME    every sound source on the live objects tagged TAG is at VOLUME
//   clock YYYY-MM-DD HH:MM      the wall clock reads that UTC time from now on, and runs on from it
//   quit
// Blank lines and lines starting with '#' are skipped. A PATH with spaces is written in double
// quotes. Trailing white space is ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/input.h"

namespace arcade {

enum class ScriptOp { Tap, QuickTap, Press, Drag, Release, Key, Type, Wait, Frames, Screenshot, Dump, ExpectText, ExpectActive, ExpectVolume, Clock, Quit };

struct ScriptCommand {
  ScriptOp op = ScriptOp::Quit;
  int line = 0;            // 1-based line in the script
  std::string path;        // object path (pointer commands, expectations); may be empty for release
  std::string text;        // typed text, expected label text, or the file of screenshot/dump
  engine::Key key = engine::Key::None;
  double seconds = 0;      // wait
  int count = 0;           // frames
  bool active = false;     // expect-active
  double volume = 0;       // expect-volume (its tag is in `path`)
  int64_t wallClockMs = 0; // clock: milliseconds since 1970-01-01 UTC
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::optional<ScriptError> error;  // the first line that could not be read; commands then empty
};

ParsedScript ParseScript(std::string_view text);

// The command word of an operation ("expect-text").
const char* ScriptOpName(ScriptOp op);
// A key by its script name, case-insensitive ("Return", "backspace"); none when unknown.
std::optional<engine::Key> KeyFromName(std::string_view name);

}  // namespace arcade
