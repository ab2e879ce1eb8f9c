#pragma once
// Toned pinyin syllables ("ma3", "lv4", "de5") and their zhuyin ("ㄇㄚˇ", "ㄌㄩˋ", "˙ㄉㄜ").
// Only the syllables of standard Mandarin are valid; ü is written "v".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GlossaryContent {

struct ToneSyllable {
  std::string base;  // "ma", "lv"
  int tone = 0;      // 1 to 4, 5 for the neutral tone
};

// Splits "ma3" into "ma" and 3. None unless the base is a valid syllable and the tone 1 to 5.
std::optional<ToneSyllable> ParseSyllable(std::string_view toned);

// Every valid toneless syllable, in alphabetical order.
const std::vector<std::string>& ValidSyllables();

// The zhuyin of a toneless syllable ("zhuang" -> "ㄓㄨㄤ"), none when it is not valid.
std::optional<std::string> ZhuyinOfBase(std::string_view base);

// The zhuyin of a toned syllable: first tone unmarked, ˊ ˇ ˋ after, the neutral ˙ before.
std::optional<std::string> ToZhuyin(std::string_view toned);

// A space-separated run of toned syllables in zhuyin, separated by single spaces; none when
// one syllable is not valid.
std::optional<std::string> PinyinLineToZhuyin(std::string_view pinyin);

}  // namespace GlossaryContent
