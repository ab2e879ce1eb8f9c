#pragma once
// The word-grid game's settings as content data (content/tilefind/settings.txt): coins, rewards,
// hints, the extra-words meter, the interstitial cadence, the daily gifts and the themes. One
// `key = value` per line; blank lines and lines starting with '#' are skipped. Lists are
// comma-separated. The README beside the file explains every value.
//
//   starting_coins, pack_complete_reward, extra_words_amount, extra_words_reward   integers
//   time_between_ads (seconds), min_levels_till_next_ad, num_levels_till_first_ad  integers
//   hints = letter, tile, shuffle            then hint.ID.start_amount and hint.ID.cost
//   gifts = coin 25, letter 1, ...           GIFT-ID AMOUNT; every entry is equally likely
//   theme_items = background color, ...      ITEM-ID KIND (color, image or template)
//   themes = KEY, ...                        then theme.KEY.name, theme.KEY.locked,
//                                            theme.KEY.coins and theme.KEY.ITEM-ID per item
// A colour is #RRGGBB or #RRGGBBAA; a template item names a background piece ("LeafImage", ...).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text.h"
#include "games/tilefind/data/hint_info.h"

namespace Tavolin::Tilefind {

struct GiftSetting {
  std::string giftId;  // "coin" or a hint id
  int32_t giftAmount = 0;
};

enum class ThemeItemKind { Color = 0, Image = 1, Template = 2 };

struct ThemeItemSetting {
  std::string id;
  ThemeItemKind kind = ThemeItemKind::Color;
};

struct ThemeColor {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const ThemeColor&) const = default;
};

struct ThemeSetting {
  std::string key;
  engine::Text name;
  bool isLocked = false;
  int32_t coinsToUnlock = 0;
  // Parallel to the settings' themeItems: a colour for a color item, else the text value.
  std::vector<ThemeColor> colors;
  std::vector<std::string> values;
};

struct GameSettings {
  int32_t startingCoins = 0;
  int32_t packCompleteReward = 0;
  int32_t extraWordsAmount = 0;
  int32_t extraWordsReward = 0;
  std::vector<HintInfo> hintInfos;
  int32_t timeBetweenAds = 0;
  int32_t minLevelsTillNextAd = 0;
  int32_t numLevelsTillFirstAd = 0;
  std::vector<GiftSetting> giftInfos;
  std::vector<ThemeItemSetting> themeItems;
  std::vector<ThemeSetting> themes;
};

// The background pieces a theme may name for a template item.
const std::vector<std::string>& ThemePieceNames();

// Reads the settings. Every problem is appended to `problems` as "ORIGIN:LINE: message" (or
// "ORIGIN: message" for a missing key): a malformed line, a key given twice, a missing or
// non-integer value, a negative amount, an extra-words amount below 1 (it divides the meter),
// an unknown or repeated hint id, a gift that is neither coins nor a known hint or gives less
// than 1, no gifts, a theme item or theme listed twice, a bad colour or piece name, a first theme
// that is locked (a new player has it active), a locked theme that costs nothing. Values that are usable are filled in anyway.
GameSettings ParseGameSettings(std::string_view text, const std::string& origin, std::vector<std::string>& problems);

}  // namespace Tavolin::Tilefind
