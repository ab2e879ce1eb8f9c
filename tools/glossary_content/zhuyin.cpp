/*
 * Turns numbered pinyin into zhuyin by table lookup. A line goes from PinyinLineToZhuyin, which
 * cuts it at spaces, to ToZhuyin, which places the tone mark, then to ParseSyllable, which takes
 * off the tone digit, and to ZhuyinOfBase, which checks the spelling against the syllable table
 * before Convert joins the symbols. The check has to come first, because Convert also accepts some
 * combinations that are not in the table. A failure at any stage comes back as an empty optional.
 */
#include "tools/glossary_content/zhuyin.h"

#include <algorithm>
#include <map>

namespace GlossaryContent {

namespace {

// Every syllable of standard Mandarin (ü as v), without tones.
const char* const kSyllables[] = {
    "a", "ai", "an", "ang", "ao",
    "ba", "bai", "ban", "bang", "bao", "bei", "ben", "beng", "bi", "bian", "biao", "bie", "bin", "bing", "bo", "bu",
    "ca", "cai", "can", "cang", "cao", "ce", "cen", "ceng", "ci", "cong", "cou", "cu", "cuan", "cui", "cun", "cuo",
    "cha", "chai", "chan", "chang", "chao", "che", "chen", "cheng", "chi", "chong", "chou", "chu", "chua", "chuai",
    "chuan", "chuang", "chui", "chun", "chuo",
    "da", "dai", "dan", "dang", "dao", "de", "dei", "den", "deng", "di", "dia", "dian", "diao", "die", "ding", "diu",
    "dong", "dou", "du", "duan", "dui", "dun", "duo",
    "e", "eh", "ei", "en", "eng", "er",
    "fa", "fan", "fang", "fei", "fen", "feng", "fo", "fou", "fu",
    "ga", "gai", "gan", "gang", "gao", "ge", "gei", "gen", "geng", "gong", "gou", "gu", "gua", "guai", "guan", "guang",
    "gui", "gun", "guo",
    "ha", "hai", "han", "hang", "hao", "he", "hei", "hen", "heng", "hong", "hou", "hu", "hua", "huai", "huan", "huang",
    "hui", "hun", "huo",
    "ji", "jia", "jian", "jiang", "jiao", "jie", "jin", "jing", "jiong", "jiu", "ju", "juan", "jue", "jun",
    "ka", "kai", "kan", "kang", "kao", "ke", "kei", "ken", "keng", "kong", "kou", "ku", "kua", "kuai", "kuan", "kuang",
    "kui", "kun", "kuo",
    "la", "lai", "lan", "lang", "lao", "le", "lei", "leng", "li", "lia", "lian", "liang", "liao", "lie", "lin", "ling",
    "liu", "lo", "long", "lou", "lu", "luan", "lun", "luo", "lv", "lve",
    "ma", "mai", "man", "mang", "mao", "me", "mei", "men", "meng", "mi", "mian", "miao", "mie", "min", "ming", "miu",
    "mo", "mou", "mu",
    "na", "nai", "nan", "nang", "nao", "ne", "nei", "nen", "neng", "ni", "nian", "niang", "niao", "nie", "nin", "ning",
    "niu", "nong", "nou", "nu", "nuan", "nun", "nuo", "nv", "nve",
    "o", "ou",
    "pa", "pai", "pan", "pang", "pao", "pei", "pen", "peng", "pi", "pian", "piao", "pie", "pin", "ping", "po", "pou", "pu",
    "qi", "qia", "qian", "qiang", "qiao", "qie", "qin", "qing", "qiong", "qiu", "qu", "quan", "que", "qun",
    "ran", "rang", "rao", "re", "ren", "reng", "ri", "rong", "rou", "ru", "rua", "ruan", "rui", "run", "ruo",
    "sa", "sai", "san", "sang", "sao", "se", "sen", "seng", "si", "song", "sou", "su", "suan", "sui", "sun", "suo",
    "sha", "shai", "shan", "shang", "shao", "she", "shei", "shen", "sheng", "shi", "shou", "shu", "shua", "shuai",
    "shuan", "shuang", "shui", "shun", "shuo",
    "ta", "tai", "tan", "tang", "tao", "te", "teng", "ti", "tian", "tiao", "tie", "ting", "tong", "tou", "tu", "tuan",
    "tui", "tun", "tuo",
    "wa", "wai", "wan", "wang", "wei", "wen", "weng", "wo", "wu",
    "xi", "xia", "xian", "xiang", "xiao", "xie", "xin", "xing", "xiong", "xiu", "xu", "xuan", "xue", "xun",
    "ya", "yai", "yan", "yang", "yao", "ye", "yi", "yin", "ying", "yo", "yong", "you", "yu", "yuan", "yue", "yun",
    "za", "zai", "zan", "zang", "zao", "ze", "zei", "zen", "zeng", "zi", "zong", "zou", "zu", "zuan", "zui", "zun", "zuo",
    "zha", "zhai", "zhan", "zhang", "zhao", "zhe", "zhei", "zhen", "zheng", "zhi", "zhong", "zhou", "zhu", "zhua",
    "zhuai", "zhuan", "zhuang", "zhui", "zhun", "zhuo",
};

// The std::less<> comparator lets this map and the two below be searched with a string_view,
// without building a std::string. The letters y and w are no initials here; kZeroInitial takes the
// syllables spelled with them.
const std::map<std::string, std::string, std::less<>> kInitials = {
    {"b", "ㄅ"}, {"p", "ㄆ"}, {"m", "ㄇ"}, {"f", "ㄈ"}, {"d", "ㄉ"}, {"t", "ㄊ"}, {"n", "ㄋ"}, {"l", "ㄌ"},
    {"g", "ㄍ"}, {"k", "ㄎ"}, {"h", "ㄏ"}, {"j", "ㄐ"}, {"q", "ㄑ"}, {"x", "ㄒ"}, {"zh", "ㄓ"}, {"ch", "ㄔ"},
    {"sh", "ㄕ"}, {"r", "ㄖ"}, {"z", "ㄗ"}, {"c", "ㄘ"}, {"s", "ㄙ"},
};

// Finals as written after an initial (j, q, x write ü as u; the others as v).
const std::map<std::string, std::string, std::less<>> kFinals = {
    {"a", "ㄚ"}, {"o", "ㄛ"}, {"e", "ㄜ"}, {"eh", "ㄝ"}, {"ai", "ㄞ"}, {"ei", "ㄟ"}, {"ao", "ㄠ"}, {"ou", "ㄡ"},
    {"an", "ㄢ"}, {"en", "ㄣ"}, {"ang", "ㄤ"}, {"eng", "ㄥ"}, {"er", "ㄦ"}, {"ong", "ㄨㄥ"},
    {"i", "ㄧ"}, {"ia", "ㄧㄚ"}, {"ie", "ㄧㄝ"}, {"iai", "ㄧㄞ"}, {"iao", "ㄧㄠ"}, {"iu", "ㄧㄡ"}, {"ian", "ㄧㄢ"},
    {"in", "ㄧㄣ"}, {"iang", "ㄧㄤ"}, {"ing", "ㄧㄥ"}, {"iong", "ㄩㄥ"}, {"io", "ㄧㄛ"},
    {"u", "ㄨ"}, {"ua", "ㄨㄚ"}, {"uo", "ㄨㄛ"}, {"uai", "ㄨㄞ"}, {"ui", "ㄨㄟ"}, {"uan", "ㄨㄢ"}, {"un", "ㄨㄣ"},
    {"uang", "ㄨㄤ"}, {"ueng", "ㄨㄥ"},
    {"v", "ㄩ"}, {"ve", "ㄩㄝ"}, {"van", "ㄩㄢ"}, {"vn", "ㄩㄣ"},
};

// Syllables without an initial, as spelled with y and w.
const std::map<std::string, std::string, std::less<>> kZeroInitial = {
    {"yi", "i"}, {"ya", "ia"}, {"ye", "ie"}, {"yai", "iai"}, {"yao", "iao"}, {"you", "iu"}, {"yan", "ian"},
    {"yin", "in"}, {"yang", "iang"}, {"ying", "ing"}, {"yong", "iong"}, {"yo", "io"},
    {"wu", "u"}, {"wa", "ua"}, {"wo", "uo"}, {"wai", "uai"}, {"wei", "ui"}, {"wan", "uan"}, {"wen", "un"},
    {"wang", "uang"}, {"weng", "ueng"},
    {"yu", "v"}, {"yue", "ve"}, {"yuan", "van"}, {"yun", "vn"},
};

// Expects a base that is already known to be valid. Syllables in y and w are replaced whole, and
// the others are split into initial and final: zhuang gives zh and uang, so ㄓ and ㄨㄤ. Each value
// in kZeroInitial must also be a key of kFinals, or at() throws.
std::optional<std::string> Convert(std::string_view base) {
  if (auto z = kZeroInitial.find(base); z != kZeroInitial.end()) {
    // wei, wen and you are the finals ui, un and iu written out.
    return kFinals.at(z->second);
  }
  std::string_view initial;
  // Two letters are tried before one: cutting zhuang after z would leave huang, which is no final.
  // The size test keeps at least one letter for the final.
  for (size_t len : {2u, 1u}) {
    if (base.size() > len && kInitials.count(base.substr(0, len))) {
      initial = base.substr(0, len);
      break;
    }
  }
  if (initial.empty()) {
    // Syllables such as a, ang, er and ou are finals in themselves, so the whole base is the key.
    auto f = kFinals.find(base);
    if (f == kFinals.end()) return std::nullopt;
    return f->second;
  }
  std::string fin(base.substr(initial.size()));
  // The initial was just matched in kInitials, so this lookup cannot miss.
  std::string out = kInitials.find(initial)->second;
  // zhi chi shi ri zi ci si: the initial alone.
  if (fin == "i" && (initial == "zh" || initial == "ch" || initial == "sh" || initial == "r" || initial == "z" ||
                     initial == "c" || initial == "s"))
    return out;
  // j, q, x are followed by ü, written u.
  if (initial == "j" || initial == "q" || initial == "x") {
    // In jun the final un becomes vn and gives ㄐㄩㄣ, while dun keeps un and gives ㄉㄨㄣ. Finals such
    // as ian or iong match none of these cases and stay as they are.
    if (fin == "u") fin = "v";
    else if (fin == "ue") fin = "ve";
    else if (fin == "uan") fin = "van";
    else if (fin == "un") fin = "vn";
  }
  auto f = kFinals.find(fin);
  if (f == kFinals.end()) return std::nullopt;
  return out + f->second;
}

}  // namespace

const std::vector<std::string>& ValidSyllables() {
  // The list is copied and sorted once, on the first call, and later calls return the same vector.
  // The array above is grouped by initial, with cuo ahead of cha, so without the sort the binary
  // search in ZhuyinOfBase could miss entries.
  static const std::vector<std::string> all = [] {
    std::vector<std::string> v(std::begin(kSyllables), std::end(kSyllables));
    std::sort(v.begin(), v.end());
    return v;
  }();
  return all;
}

// Membership is tested before conversion because Convert alone would make ㄌㄩㄢ from lvan and ㄐㄩ
// from jv, and neither spelling is in the table.
std::optional<std::string> ZhuyinOfBase(std::string_view base) {
  const std::vector<std::string>& all = ValidSyllables();
  if (!std::binary_search(all.begin(), all.end(), base, std::less<>())) return std::nullopt;
  return Convert(base);
}

std::optional<ToneSyllable> ParseSyllable(std::string_view toned) {
  // One letter and one digit are the shortest possible input. The test also keeps back() from
  // being called on an empty view.
  if (toned.size() < 2) return std::nullopt;
  const char t = toned.back();
  if (t < '1' || t > '5') return std::nullopt;
  // For lv4 the base is lv and the tone is '4' - '0' = 4.
  ToneSyllable s{std::string(toned.substr(0, toned.size() - 1)), t - '0'};
  if (!ZhuyinOfBase(s.base)) return std::nullopt;
  return s;
}

std::optional<std::string> ToZhuyin(std::string_view toned) {
  const std::optional<ToneSyllable> s = ParseSyllable(toned);
  if (!s) return std::nullopt;
  // ParseSyllable has already had a value from ZhuyinOfBase for this base, so the result is
  // dereferenced without a check.
  const std::string z = *ZhuyinOfBase(s->base);
  // The tone is 1 to 5 here, so the default case is the neutral tone alone.
  switch (s->tone) {
    case 1: return z;
    case 2: return z + "ˊ";
    case 3: return z + "ˇ";
    case 4: return z + "ˋ";
    default: return "˙" + z;
  }
}

// One bad syllable discards the whole line; no partial result is returned.
std::optional<std::string> PinyinLineToZhuyin(std::string_view pinyin) {
  std::string out;
  size_t start = 0;
  // The comparison includes the end position so that the empty piece after a trailing space is
  // still examined. That piece, an empty line and the gap between two spaces all fail in
  // ParseSyllable, so the separator has to be exactly one space.
  while (start <= pinyin.size()) {
    size_t end = pinyin.find(' ', start);
    if (end == std::string_view::npos) end = pinyin.size();
    const std::optional<std::string> z = ToZhuyin(pinyin.substr(start, end - start));
    if (!z) return std::nullopt;
    if (!out.empty()) out += ' ';
    out += *z;
    // For the last piece end equals the size, so start moves past it and the loop stops.
    start = end + 1;
  }
  return out;
}

}  // namespace GlossaryContent
