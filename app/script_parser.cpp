/*
 * Turns a script's text into a list of commands, or into one error and no commands. ParseScript
 * splits the text into lines, trims them, and hands the first word and the remaining text to
 * ParseCommand, which finds the operation in a table and takes its arguments off the front of the
 * remaining text. Helpers that can fail return a message, empty for success, and the first message
 * ends the whole parse. Nothing here runs a command, so a path is not checked against a scene.
 */
#include "app/script_parser.h"

#include <cmath>
#include <utility>

#include "app/command_line.h"
#include "engine/core/text.h"

namespace arcade {
namespace {

// Used in both directions, word to operation and back, and its order is the order of the command
// list in the "unknown command" message. An operation left out here cannot be written in a script,
// and ScriptOpName gives "?" for it.
constexpr std::pair<ScriptOp, const char*> kOps[] = {
    {ScriptOp::Tap, "tap"},
    {ScriptOp::QuickTap, "quick-tap"},
    {ScriptOp::Press, "press"},
    {ScriptOp::Drag, "drag"},
    {ScriptOp::Release, "release"},
    {ScriptOp::Key, "key"},
    {ScriptOp::Type, "type"},
    {ScriptOp::Wait, "wait"},
    {ScriptOp::Frames, "frames"},
    {ScriptOp::Screenshot, "screenshot"},
    {ScriptOp::Dump, "dump"},
    {ScriptOp::ExpectText, "expect-text"},
    {ScriptOp::ExpectActive, "expect-active"},
    {ScriptOp::ExpectVolume, "expect-volume"},
    {ScriptOp::Clock, "clock"},
    {ScriptOp::Quit, "quit"},
};

constexpr std::pair<const char*, engine::Key> kKeys[] = {
    {"Escape", engine::Key::Escape}, {"Return", engine::Key::Return}, {"BackSpace", engine::Key::Backspace},
    {"Left", engine::Key::Left},     {"Right", engine::Key::Right},   {"Up", engine::Key::Up},
    {"Down", engine::Key::Down},     {"Tab", engine::Key::Tab},       {"Space", engine::Key::Space},
    {"Delete", engine::Key::Delete},
};

// '\r' counts as white space so that trimming removes what a CRLF line ending leaves behind; '\n'
// is not needed, as the lines are already split on it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  return s;
}
std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Splits the first word (up to white space) off `rest`.
std::string_view TakeWord(std::string_view& rest) {
  size_t end = 0;
  while (end < rest.size() && !IsSpace(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  // Skipping the white space here means `rest` is either empty or starts at the next argument,
  // which the rest.empty() and opening quote checks in ParseCommand rely on.
  rest = TrimLeft(rest.substr(end));
  return word;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only A to Z are folded, independent of the locale; other bytes must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Days from 1970-01-01 to a day of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last in its year. For 2024-02-29, y becomes 2023.
  y -= m <= 2 ? 1 : 0;
  // Division rounds toward zero, so negative years are shifted by 399 first to round down; yoe
  // then stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the year counted from 1 March. For 29 February this is (153 * 11 + 2) / 5 + 29 - 1 =
  // 337 + 28 = 365.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. For 2024-02-29, era
  // 5 and doe 8765 give 730485 + 8765 - 719468 = 19782.
  return era * 146097 + doe - 719468;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Reads a fixed-width run of digits.
bool ReadDigits(std::string_view s, size_t at, size_t count, int& out) {
  // Checked before any character is read, so a short text is refused instead of being read past
  // its end.
  if (at + count > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// "YYYY-MM-DD" and "HH:MM" (UTC) as milliseconds since 1970-01-01 UTC.
std::optional<int64_t> ParseUtcTime(std::string_view date, std::string_view time) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  if (date.size() != 10 || date[4] != '-' || date[7] != '-' || !ReadDigits(date, 0, 4, y) ||
      !ReadDigits(date, 5, 2, mo) || !ReadDigits(date, 8, 2, d))
    return std::nullopt;
  // The exact length makes leading zeros compulsory: "9:00" is refused, "09:00" is read.
  if (time.size() != 5 || time[2] != ':' || !ReadDigits(time, 0, 2, h) || !ReadDigits(time, 3, 2, mi))
    return std::nullopt;
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month has to be checked before it is used as an index into kDays. The lower bounds of the
  // hour and minute need no check, as ReadDigits takes no minus sign.
  if (mo < 1 || mo > 12 || h > 23 || mi > 59) return std::nullopt;
  const int monthDays = kDays[mo - 1] + (mo == 2 && IsLeapYear(y) ? 1 : 0);
  if (d < 1 || d > monthDays) return std::nullopt;
  // DaysFromCivil returns 64 bits, so the whole product is computed in 64 bits; milliseconds since
  // 1970 would not fit an int.
  return ((DaysFromCivil(y, mo, d) * 24 + h) * 60 + mi) * 60000;
}

std::string KeyNames() {
  std::string out;
  for (auto& [name, key] : kKeys) out += (out.empty() ? "" : ", ") + std::string(name);
  return out;
}

std::string CommandNames() {
  std::string out;
  for (auto& [op, name] : kOps) out += (out.empty() ? "" : ", ") + std::string(name);
  return out;
}

// Reads one line into `cmd`; returns an error message, empty when the line is good.
std::string ParseCommand(std::string_view word, std::string_view rest, ScriptCommand& cmd) {
  std::optional<ScriptOp> op;
  for (auto& [o, name] : kOps)
    if (word == name) op = o;
  if (!op) return "unknown command '" + std::string(word) + "' (commands: " + CommandNames() + ")";
  cmd.op = *op;
  const std::string name(word);

  // PATH: a word, or a quoted text for names with spaces.
  auto takePath = [&](bool required) -> std::string {
    // Everything up to the next quote is the path, with no way to write a quote inside it. The
    // text after the closing quote is trimmed like the text after a plain word.
    if (!rest.empty() && rest.front() == '"') {
      size_t close = rest.find('"', 1);
      if (close == std::string_view::npos) return name + ": the quoted path has no closing '\"'";
      cmd.path = std::string(rest.substr(1, close - 1));
      rest = TrimLeft(rest.substr(close + 1));
    } else {
      cmd.path = std::string(TakeWord(rest));
    }
    // Catches a missing path and also an empty quoted one.
    if (required && cmd.path.empty()) return name + " needs an object path";
    return {};
  };
  // Commands with a fixed number of arguments end with this check, so a stray word such as the B
  // in "tap A B" is an error and is not silently dropped.
  auto noMore = [&]() -> std::string {
    return rest.empty() ? std::string() : name + ": unexpected text after the arguments: '" + std::string(rest) + "'";
  };

  switch (cmd.op) {
    case ScriptOp::Tap:
    case ScriptOp::QuickTap:
    case ScriptOp::Press:
    case ScriptOp::Drag:
      if (auto e = takePath(true); !e.empty()) return e;
      return noMore();
    case ScriptOp::Release:
      if (auto e = takePath(false); !e.empty()) return e;
      return noMore();
    case ScriptOp::Key: {
      std::string_view keyName = TakeWord(rest);
      if (keyName.empty()) return "key needs a key name (" + KeyNames() + ")";
      auto key = KeyFromName(keyName);
      if (!key) return "unknown key '" + std::string(keyName) + "' (keys: " + KeyNames() + ")";
      cmd.key = *key;
      return noMore();
    }
    case ScriptOp::Type:
      if (rest.empty()) return "type needs the text to type";
      // The whole remainder is taken, inner spaces included, so there is nothing left for noMore
      // to check. Spaces at the end of the line were trimmed by ParseScript.
      cmd.text = std::string(rest);
      return {};
    case ScriptOp::Wait: {
      std::string_view number = TakeWord(rest);
      double seconds = 0;
      // The isfinite test also stops NaN, which would pass both the "below 0" and the "above the
      // maximum" comparisons.
      if (!engine::ParseFloat(number, seconds) || !std::isfinite(seconds) || seconds < 0)
        return "wait needs a number of seconds, 0 or more; found '" + std::string(number) + "'";
      if (seconds > kMaxWaitSeconds) return "wait: at most 86400 seconds (a day); found '" + std::string(number) + "'";
      cmd.seconds = seconds;
      return noMore();
    }
    case ScriptOp::Frames: {
      std::string_view number = TakeWord(rest);
      int32_t n = 0;
      // Fractions and numbers too big for 32 bits fail here, with the "whole number" message;
      // 2147483647 still fits and is refused by the limit below.
      if (!engine::ParseInt32(number, n) || n < 0)
        return "frames needs a whole number, 0 or more; found '" + std::string(number) + "'";
      if (n > kMaxFrames)
        return "frames: at most " + std::to_string(kMaxFrames) + " (a day of frames); found '" + std::string(number) + "'";
      cmd.count = n;
      return noMore();
    }
    case ScriptOp::Screenshot:
    case ScriptOp::Dump:
      if (rest.empty()) return name + " needs a file name";
      cmd.text = std::string(rest);
      return {};
    case ScriptOp::ExpectText:
      if (auto e = takePath(true); !e.empty()) return e;
      cmd.text = std::string(rest);  // may be empty: the label is expected to be empty
      return {};
    case ScriptOp::ExpectActive: {
      if (auto e = takePath(true); !e.empty()) return e;
      std::string_view answer = TakeWord(rest);
      if (answer == "yes") cmd.active = true;
      else if (answer == "no") cmd.active = false;
      else return "expect-active needs yes or no after the path; found '" + std::string(answer) + "'";
      return noMore();
    }
    case ScriptOp::ExpectVolume: {
      std::string_view tag = TakeWord(rest);
      if (tag.empty()) return "expect-volume needs a tag and a volume";
      // The tag travels in `path`. It is read as a plain word, so quotes have no special meaning
      // here, unlike in a PATH.
      cmd.path = std::string(tag);
      std::string_view number = TakeWord(rest);
      double volume = 0;
      if (!engine::ParseFloat(number, volume) || !std::isfinite(volume) || volume < 0)
        return "expect-volume needs a volume, 0 or more, after the tag; found '" + std::string(number) + "'";
      cmd.volume = volume;
      return noMore();
    }
    case ScriptOp::Clock: {
      std::string_view date = TakeWord(rest);
      std::string_view time = TakeWord(rest);
      // A missing date or time arrives as an empty word, which fails the length checks in
      // ParseUtcTime.
      std::optional<int64_t> ms = ParseUtcTime(date, time);
      if (!ms)
        return "clock needs a UTC date and time, YYYY-MM-DD HH:MM; found '" + std::string(date) +
               (time.empty() ? "" : " " + std::string(time)) + "'";
      cmd.wallClockMs = *ms;
      return noMore();
    }
    case ScriptOp::Quit:
      return noMore();
  }
  // Every case above returns, so this is reached only by a value outside the enum.
  return "unreadable command";
}

}  // namespace

const char* ScriptOpName(ScriptOp op) {
  for (auto& [o, name] : kOps)
    if (o == op) return name;
  return "?";
}

std::optional<engine::Key> KeyFromName(std::string_view name) {
  for (auto& [n, key] : kKeys)
    if (EqualsIgnoreCase(name, n)) return key;
  return std::nullopt;
}

ParsedScript ParseScript(std::string_view text) {
  ParsedScript out;
  // A UTF-8 byte order mark would otherwise stick to the first word and make it an unknown
  // command.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::vector<std::string> lines = engine::Split(text, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    const int lineNumber = static_cast<int>(i) + 1;
    // The view points into `lines`, which outlives the loop body; `cmd` gets its own strings, so
    // nothing returned refers to this storage.
    std::string_view line = Trim(lines[i]);
    // Tested after trimming, so an indented '#' also starts a comment. A '#' later in a line is
    // ordinary text.
    if (line.empty() || line.front() == '#') continue;
    ScriptCommand cmd;
    cmd.line = lineNumber;
    std::string_view rest = line;
    std::string_view word = TakeWord(rest);
    if (std::string error = ParseCommand(word, rest, cmd); !error.empty()) {
      // The good commands before the bad line are dropped too, so a caller cannot run half a
      // script.
      out.commands.clear();
      out.error = ScriptError{lineNumber, std::move(error)};
      return out;
    }
    out.commands.push_back(std::move(cmd));
  }
  return out;
}

}  // namespace arcade
