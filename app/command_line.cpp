/*
 * Turns the argument list into options in one pass from left to right, or into a message about the
 * first argument that is wrong. Each turn splits off an inline value, matches the name, converts
 * and checks the value, and then looks at the error text once for all branches. Nothing is opened
 * or created here; whether a scene, file or folder exists is found out when the run starts. The
 * help text is a separate constant that must be kept in step with the names and ranges accepted by
 * the parser.
 */
#include "app/command_line.h"

#include <cmath>

#include "engine/core/text.h"

namespace arcade {
namespace {
// Bounds both --size and the far edges of --safe-area. Even the largest square, 16384 x 16384 =
// 268435456 pixels, fits in a 32-bit int.
constexpr int kMaxScreenSide = 16384;

// Writes width and height only on success. "1080x1920" splits at index 4 into 1080 and 1920.
bool ParseSize(const std::string& value, int& width, int& height) {
  size_t x = value.find('x');
  if (x == std::string::npos) return false;
  int32_t w = 0, h = 0;
  // With nothing after the x, as in "1080x", x + 1 equals the length; substr allows that and gives
  // an empty view rather than throwing.
  if (!engine::ParseInt32(std::string_view(value).substr(0, x), w) ||
      !engine::ParseInt32(std::string_view(value).substr(x + 1), h))
    return false;
  if (w <= 0 || h <= 0 || w > kMaxScreenSide || h > kMaxScreenSide) return false;
  width = w;
  height = h;
  return true;
}

bool ParseRect(const std::string& value, engine::RectF& rect) {
  std::vector<std::string> parts = engine::Split(std::string_view(value), ',');
  if (parts.size() != 4) return false;
  // Kept as doubles until the edges are checked, so the sums are not rounded to float first.
  double v[4];
  for (int i = 0; i < 4; ++i)
    if (!engine::ParseFloat(parts[static_cast<size_t>(i)], v[i]) || !std::isfinite(v[i])) return false;
  // A comparison with NaN is false, so NaN would slip through these range checks; the isfinite
  // test above has to come first.
  if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0) return false;
  // Checks the far edges, not just the sizes: 16000,0,1000,10 ends at 17000 and is refused. The
  // fit to the actual screen is checked later, when its size is known.
  if (v[0] + v[2] > kMaxScreenSide || v[1] + v[3] > kMaxScreenSide) return false;
  rect = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
  return true;
}
}  // namespace

// An option given twice keeps its last value, and a flag can only be turned on. When error is set,
// the options are only partly filled and may hold the refused value.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine out;
  AppOptions& o = out.options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so "--scene=a=b" gives the value "a=b". Arguments with a single
    // dash are left whole.
    if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // The value of an option that takes one; sets out.error when it is missing.
    auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      // Moving i here makes the outer loop skip the value. It is taken even when it starts with a
      // dash, so "--frames -1" reaches the range check and gets its message.
      if (i + 1 < args.size()) return args[++i];
      out.error = name + " needs a value";
      return std::nullopt;
    };
    auto flag = [&](bool& field) {
      if (inlineValue) out.error = name + " takes no value";
      field = true;
    };

    if (name == "--help" || name == "-h") {
      flag(o.help);
    } else if (name == "--headless") {
      flag(o.headless);
    } else if (name == "--dump-tree") {
      flag(o.dumpTree);
    } else if (name == "--verbose") {
      flag(o.verbose);
    } else if (name == "--scene") {
      if (auto v = value()) {
        // "--scene=" has an inline value that is empty, not missing, so value() accepts it and the
        // emptiness is caught here.
        if (v->empty()) out.error = "--scene needs a scene name";
        o.scene = *v;
      }
    } else if (name == "--data-dir") {
      if (auto v = value()) {
        if (v->empty()) out.error = "--data-dir needs a folder";
        o.dataDir = *v;
      }
    } else if (name == "--frames") {
      if (auto v = value()) {
        int32_t n = 0;
        if (!engine::ParseInt32(*v, n) || n < 0) out.error = "--frames needs a whole number, 0 or more; found '" + *v + "'";
        else if (n > kMaxFrames)
          out.error = "--frames: at most " + std::to_string(kMaxFrames) + " (a day of frames); found '" + *v + "'";
        // Stored even when the checks above failed; the error test at the end of the turn stops
        // the parsing.
        o.frames = n;
      }
    } else if (name == "--seed") {
      if (auto v = value()) {
        int32_t n = 0;
        if (!engine::ParseInt32(*v, n) || n < 0) out.error = "--seed needs a whole number, 0 or more; found '" + *v + "'";
        // Negative numbers are refused above, so the cast keeps the value; seeds run from 0 to
        // 2147483647.
        o.seed = static_cast<uint32_t>(n);
      }
    } else if (name == "--screenshot") {
      if (auto v = value()) {
        if (v->empty()) out.error = "--screenshot needs a file name";
        o.screenshot = *v;
      }
    } else if (name == "--script") {
      if (auto v = value()) {
        if (v->empty()) out.error = "--script needs a file name";
        o.script = *v;
      }
    } else if (name == "--safe-area") {
      if (auto v = value()) {
        engine::RectF r;
        // When parsing fails, r keeps its initial value and the message quotes the text as typed.
        if (!ParseRect(*v, r)) out.error = "--safe-area needs x,y,w,h in pixels (w and h above 0); found '" + *v + "'";
        o.safeArea = r;
      }
    } else if (name == "--dpi") {
      if (auto v = value()) {
        int32_t n = 0;
        if (!engine::ParseInt32(*v, n) || n < 1 || n > 2000)
          out.error = "--dpi needs dots per inch, 1 to 2000; found '" + *v + "'";
        o.dpi = static_cast<float>(n);
      }
    } else if (name == "--size") {
      if (auto v = value()) {
        int w = 0, h = 0;
        if (!ParseSize(*v, w, h))
          out.error = "--size needs WxH in pixels (each 1 to " + std::to_string(kMaxScreenSide) + "); found '" + *v + "'";
        o.width = w;
        o.height = h;
      }
    } else {
      // Quotes args[i] rather than name, so an inline value is shown too: "--foo=1" is reported
      // whole. No value was taken in this branch, so i still points at the argument.
      out.error = "unknown argument '" + args[i] + "'";
    }
    // Tested after every argument, so a later mistake cannot replace the message of the first.
    if (!out.error.empty()) return out;
  }
  return out;
}

std::string HelpText() {
  // The raw string starts right after the parenthesis, so no blank line is printed first. A
  // closing parenthesis directly followed by a double quote would end it early. Limits and
  // defaults in it are plain text and do not follow the constants.
  return R"(Usage: idiom-arcade [options]

Options:
  --scene NAME          start on the named scene (default: "Main" when there is one, else "Sample")
  --data-dir DIR        keep saves and settings in DIR (default: the app's XDG data folder)
  --headless            run without a window
  --frames N            step N frames of 1/60 s, then exit
  --seed N              deal the games' shuffles the same way on every run
  --screenshot FILE     write the last frame as a PNG
  --script FILE         play a script of commands (see below), then exit in headless runs
  --dump-tree           print the live scene tree at the end
  --verbose             print every log line (otherwise warnings and errors only)
  --safe-area x,y,w,h   simulated safe area in pixels from the bottom-left
  --size WxH            window or screen size in pixels (headless default 1080x1920)
  --dpi N               screen density in dots per inch for headless runs (default 160)
  --help                this text

Script commands, one a line ('#' starts a comment line):
  tap PATH, press PATH, drag PATH, release [PATH]   the pointer at an object's centre
  key NAME              Escape, Return, BackSpace, Left, Right, Up, Down, Tab, Space, Delete
  type TEXT             types the rest of the line
  wait SECONDS          frames until that much time has passed
  frames N              steps N frames
  screenshot FILE       writes the current frame as a PNG
  dump FILE             writes the live scene tree
  expect-text PATH TEXT the label at PATH reads TEXT
  expect-active PATH yes|no
  expect-volume TAG VOLUME  every sound source tagged TAG plays at VOLUME
  clock YYYY-MM-DD HH:MM  the wall clock reads that UTC time from here on (and runs on);
                        a later run of the program starts from the real clock again
  quit                  ends the script and the program
PATH names objects from the scene root joined with '/'; NAME[i] is the i-th child of that name.

Exit status: 0 success, 1 a script failed, 2 the program could not run as asked.
)";
}

}  // namespace arcade
