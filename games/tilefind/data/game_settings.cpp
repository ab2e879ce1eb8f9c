/*
 * Reads the settings text in two stages. A reader first splits it into keys and values with their
 * line numbers; the parser then asks for each key it needs, and a missing or unusable value
 * becomes a problem at that moment. The order of the lists matters: gifts are checked against the
 * hints already accepted, and each theme is read against the theme items already accepted. Reading
 * goes on after a problem, so one pass reports as many as it can, and the caller has to look at
 * the problem list to know whether the result is good.
 */
#include "games/tilefind/data/game_settings.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace Tavolin::Tilefind {
namespace {

// The casts to unsigned char are needed because std::isspace is undefined for negative values,
// which the bytes of UTF-8 text can be where char is signed.
std::string Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

// Empty pieces are dropped, so "a, ,b" gives a and b, and an empty value gives an empty list
// rather than one empty entry.
std::vector<std::string> SplitList(const std::string& value) {
  std::vector<std::string> out;
  for (const std::string& piece : engine::Split(std::string_view(value), ','))
    if (std::string t = Trim(piece); !t.empty()) out.push_back(t);
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Leaves `out` untouched on failure, so the caller keeps the colour it started with.
bool ParseColor(const std::string& s, ThemeColor& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  // Alpha starts at 255, so the six-digit form comes out opaque.
  uint8_t parts[4] = {0, 0, 0, 255};
  // Each step reads the two digits after position i and stores them at i / 2. For #1B214080, i = 0
  // reads "1B" as 1 * 16 + 11 = 27 into red, and i = 6 reads "80" as 128 into alpha. With six
  // digits the loop ends after i = 4.
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    parts[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  out = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

// Holds the parsed lines and gives typed access by key. Problems found while splitting come first
// in the list, then those found on lookup, in the order of the calls.
class Reader {
 public:
  Reader(std::string_view text, const std::string& origin, std::vector<std::string>& problems)
      : origin_(origin), problems_(problems) {
    const std::vector<std::string> lines = engine::Split(text, '\n');
    for (size_t i = 0; i < lines.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      const std::string line = Trim(lines[i]);
      // Only a '#' at the start of the trimmed line makes a comment, so a colour such as #FBF3E4
      // after the '=' survives.
      if (line.empty() || line[0] == '#') continue;
      // The first '=' divides the line, so a value may itself contain '='.
      const size_t eq = line.find('=');
      const std::string key = eq == std::string::npos ? "" : Trim(std::string_view(line).substr(0, eq));
      if (key.empty()) {
        Problem(n, "expected 'key = value'");
        continue;
      }
      if (values_.count(key)) Problem(n, "'" + key + "' is given again (first at line " + std::to_string(values_[key].line) + ")");
      // A repeated key is reported, yet the later value and its line replace the earlier ones.
      values_[key] = {Trim(std::string_view(line).substr(eq + 1)), n};
    }
  }

  // A line of 0 means there is none to name, as for a missing key, and the message then carries
  // the origin alone.
  void Problem(int line, const std::string& message) {
    problems_.push_back(origin_ + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message);
  }

  // Reports a missing key on each call, so callers need only test for null. A key with nothing
  // after the '=' is present and yields an empty string.
  const std::string* Get(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) {
      Problem(0, "'" + key + "' is missing");
      return nullptr;
    }
    return &it->second.text;
  }
  int Line(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second.line;
  }

  // An integer of at least `min`; `fallback` when missing or wrong.
  int32_t Int(const std::string& key, int32_t min, const char* why, int32_t fallback = 0) {
    const std::string* v = Get(key);
    if (!v) return fallback;
    int32_t out = 0;
    if (!engine::ParseInt32(*v, out)) {
      Problem(Line(key), "'" + key + "' is not an integer: '" + *v + "'");
      return fallback;
    }
    // A number below `min` is reported but still returned: -5 for starting_coins adds a problem
    // and comes back as -5. The fallback does not replace it.
    if (out < min) Problem(Line(key), "'" + key + "' is " + std::to_string(out) + "; " + why);
    return out;
  }

  // Only the exact lower-case words count. A missing or different value is reported and read as
  // false.
  bool Bool(const std::string& key) {
    const std::string* v = Get(key);
    if (!v) return false;
    if (*v == "true") return true;
    if (*v != "false") Problem(Line(key), "'" + key + "' is neither true nor false: '" + *v + "'");
    return false;
  }

 private:
  struct Value {
    std::string text;
    int line = 0;
  };
  std::string origin_;
  // The caller's own list, held by reference, so it must outlive the reader.
  std::vector<std::string>& problems_;
  // Filled only in the constructor, so the pointers handed out by Get stay valid as long as the
  // reader lives.
  std::map<std::string, Value> values_;
};

constexpr const char* kNotNegative = "it may not be negative";

}  // namespace

const std::vector<std::string>& ThemePieceNames() {
  static const std::vector<std::string> names = {"LeafImage", "CircleImage", "DotImage",     "CloudImage",
                                                 "StarImage", "PhaseCircleImage", "PhaseImage", "RainDropFast",
                                                 "RainDropSlow", "BubbleImage", "SnowFlake"};
  return names;
}

GameSettings ParseGameSettings(std::string_view text, const std::string& origin, std::vector<std::string>& problems) {
  Reader r(text, origin, problems);
  GameSettings s;
  s.startingCoins = r.Int("starting_coins", 0, kNotNegative);
  s.packCompleteReward = r.Int("pack_complete_reward", 0, kNotNegative);
  // The fallback of 1 keeps the divisor usable when the key is missing or not a number.
  s.extraWordsAmount = r.Int("extra_words_amount", 1, "the meter is divided by it, so it must be at least 1", 1);
  s.extraWordsReward = r.Int("extra_words_reward", 0, kNotNegative);
  s.timeBetweenAds = r.Int("time_between_ads", 0, kNotNegative);
  s.minLevelsTillNextAd = r.Int("min_levels_till_next_ad", 0, kNotNegative);
  s.numLevelsTillFirstAd = r.Int("num_levels_till_first_ad", 0, kNotNegative);

  const std::set<std::string> knownHints = {"letter", "tile", "shuffle"};
  // The ids accepted so far. The set catches repeats and later decides which gifts may name a
  // hint.
  std::set<std::string> hints;
  if (const std::string* list = r.Get("hints")) {
    for (const std::string& id : SplitList(*list)) {
      if (!knownHints.count(id)) {
        r.Problem(r.Line("hints"), "unknown hint id '" + id + "' (letter, tile or shuffle)");
        // Skipping here also means that the amount and cost of an unknown hint are not asked for,
        // so it causes one problem instead of several.
        continue;
      }
      if (!hints.insert(id).second) {
        r.Problem(r.Line("hints"), "the hint '" + id + "' is listed twice");
        continue;
      }
      HintInfo h;
      h.id = id;
      h.startAmount = r.Int("hint." + id + ".start_amount", 0, kNotNegative);
      h.cost = r.Int("hint." + id + ".cost", 0, kNotNegative);
      s.hintInfos.push_back(h);
    }
  }

  if (const std::string* list = r.Get("gifts")) {
    for (const std::string& entry : SplitList(*list)) {
      // For "coin 25" the space is at 4: the id is "coin" and the rest, trimmed, is "25". Without
      // a space, substr takes the whole entry as the id and the amount stays empty.
      const size_t space = entry.find(' ');
      GiftSetting g;
      g.giftId = Trim(std::string_view(entry).substr(0, space));
      const std::string amount = space == std::string::npos ? "" : Trim(std::string_view(entry).substr(space));
      if (g.giftId != "coin" && !hints.count(g.giftId)) {
        r.Problem(r.Line("gifts"), "the gift '" + entry + "' is neither coins nor a hint of 'hints'");
        continue;
      }
      if (!engine::ParseInt32(amount, g.giftAmount) || g.giftAmount < 1) {
        r.Problem(r.Line("gifts"), "the gift '" + entry + "' needs an amount of at least 1");
        continue;
      }
      s.giftInfos.push_back(g);
    }
    // Also reached when the entries were all refused. A missing `gifts` key has already been
    // reported by Get.
    if (s.giftInfos.empty()) r.Problem(r.Line("gifts"), "there is no gift to pick");
  }

  if (const std::string* list = r.Get("theme_items")) {
    std::set<std::string> ids;
    for (const std::string& entry : SplitList(*list)) {
      const size_t space = entry.find(' ');
      ThemeItemSetting item;
      item.id = Trim(std::string_view(entry).substr(0, space));
      const std::string kind = space == std::string::npos ? "" : Trim(std::string_view(entry).substr(space));
      if (kind == "color") item.kind = ThemeItemKind::Color;
      else if (kind == "image") item.kind = ThemeItemKind::Image;
      else if (kind == "template") item.kind = ThemeItemKind::Template;
      else {
        r.Problem(r.Line("theme_items"), "the theme item '" + entry + "' needs a kind: color, image or template");
        continue;
      }
      // An id is claimed only once its kind is known, so an entry with a wrong kind does not block
      // a later correct one.
      if (!ids.insert(item.id).second) {
        r.Problem(r.Line("theme_items"), "the theme item '" + item.id + "' is listed twice");
        continue;
      }
      s.themeItems.push_back(item);
    }
  }

  if (const std::string* list = r.Get("themes")) {
    std::set<std::string> keys;
    for (const std::string& key : SplitList(*list)) {
      // A key names the theme in the save file's unlocked themes: it must be unique.
      if (!keys.insert(key).second) {
        r.Problem(r.Line("themes"), "the theme '" + key + "' is listed twice");
        continue;
      }
      ThemeSetting t;
      t.key = key;
      const std::string prefix = "theme." + key + ".";
      if (const std::string* name = r.Get(prefix + "name")) t.name = engine::ToUtf16(*name);
      t.isLocked = r.Bool(prefix + "locked");
      t.coinsToUnlock = r.Int(prefix + "coins", 0, kNotNegative);
      // The list is still empty only until the first theme has been pushed, so this test has to
      // stay ahead of the push_back below.
      if (s.themes.empty() && t.isLocked)
        r.Problem(r.Line(prefix + "locked"), "the first theme is active for a new player, so it cannot be locked");
      if (t.isLocked && t.coinsToUnlock < 1)
        r.Problem(r.Line(prefix + "coins"), "the locked theme '" + key + "' needs a price of at least 1 coin");
      // One colour and one value are pushed per item even when the key is missing or wrong.
      // Skipping a push would shift the later entries away from their index in themeItems. A
      // colour that is missing or bad stays opaque white, and an image value is taken as it is.
      for (const ThemeItemSetting& item : s.themeItems) {
        const std::string k = prefix + item.id;
        const std::string* v = r.Get(k);
        ThemeColor color;
        std::string value = v ? *v : "";
        if (v && item.kind == ThemeItemKind::Color && !ParseColor(value, color))
          r.Problem(r.Line(k), "'" + k + "' is not a colour #RRGGBB or #RRGGBBAA: '" + value + "'");
        if (v && item.kind == ThemeItemKind::Template) {
          const auto& names = ThemePieceNames();
          if (std::find(names.begin(), names.end(), value) == names.end())
            r.Problem(r.Line(k), "'" + k + "' names no background piece: '" + value + "'");
        }
        t.colors.push_back(color);
        t.values.push_back(value);
      }
      s.themes.push_back(std::move(t));
    }
  }
  return s;
}

}  // namespace Tavolin::Tilefind
