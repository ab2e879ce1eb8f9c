/*
 * Finds the keyboard characters for a puzzle in a constant table keyed by section id and indexed
 * by level. Lookups scan the few sections in order and compare ids exactly. A matching id settles
 * the source: the level then yields either its text or nothing, and the Latin fallback is used
 * only when no id matches. The table holds pointers to string literals, and KeyboardTextFor hands
 * out its own copy of the text.
 */
#include "games/crossword/model/keyboard_table.h"

#include <array>

namespace CrosswordGame {
namespace {

// Sets both the length of each section's text array and the level bound in KeyboardTextFor, so the
// last valid level is 24. Raising it without adding texts would leave null pointers at the end of
// the arrays, which must not be turned into a Text.
constexpr int32_t kLevelsPerSection = 25;

// Owns nothing: the pointers refer to literals that live as long as the program.
struct SectionKeyboards {
  const char16_t* uniqueId;
  std::array<const char16_t*, kLevelsPerSection> texts;  // by level index
};

// Each text holds the characters of that level's answers, rows separated by single spaces.
const std::array<SectionKeyboards, 3> kTable = {{
    {u"section_1",
     {{
         u"一入馬為 意先眾無 心主萬當失",  // 0
         u"胸點一成竹 水滴機有漏 墨洩無不天",  // 1
         u"一花術走二 無路不巧學 言馬說投語看",  // 2
         u"顧不後先月 為與下例爭 世瞻恐無前花",  // 3
         u"穴口爭虎 龍清拔鬥 袖牙白風兩潭",  // 4
         u"金菅孤了 人中註命 事千草一擲定",  // 5
         u"看殺而儆掃 相刮寸鼠行 事一目百光風",  // 6
         u"別悚琴恙牛 毛無一骨九 然來彈安對",  // 7
         u"盡散心狼待 株守烹兔肺 舍魄狗魂不飛",  // 8
         u"言智鐵腸石 謀足良畫多 添蛇金蠍心",  // 9
         u"龍精空曠面 天怡行全革 神非洗心馬目",  // 10
         u"補牢釜順吟 沉句破手成 章亡牽理舟羊",  // 11
         u"雙利忘世舉 反見無門三 喜一義臨顧",  // 12
         u"作猴相自 高受殘殺 雞由儆清在命",  // 13
         u"嬉近情寧不 皮笑臉毛翻 雞犬人蒜無",  // 14
         u"喻不情措達 可忐忑足通 同手理無安",  // 15
         u"若雞中手瞪 就口目擒策 木無人束呆",  // 16
         u"心牆忠跳焚 如杏紅膽狗 耳面出急赤",  // 17
         u"狗席無友逼 座豬虛益滿 師娼良高為朋",  // 18
         u"添門程立春 開枯雪上木 花暖繡錦逢前",  // 19
         u"招小題無 大做阻暴 樹狂雨暢通風",  // 20
         u"相良通小心 洩慚大苦萍 水逢用不言材",  // 21
         u"期客脫蟬而 金反遇不殼 速主之出為穎",  // 22
         u"地落盤壤之 六乾天樹淨 清俐根別荒老",  // 23
         u"望爭揚水穿 梅暗志鬥秋 毫明昂察渴止",  // 24
     }}},
    {u"section_2",
     {{
         u"離水靡向音枕 憂失之披造山 虛壁高無所流",  // 0
         u"煙善全盡美壯 眾合水山烏其 氣兩瘴之窮河",  // 1
         u"紛沓咎草來至 疵闊得輒天海 空求動風吹穴毛",  // 2
         u"風霸月老人己 雪各有推橫道 千下花行氣及秋",  // 3
         u"善勝物有收 一言郎輪不 盡難才之江美奐",  // 4
         u"薄更里千新象 死地心塌軍馬 赤萬一日西山",  // 5
         u"求地力腳是食 推遺事餘不踏 甚實衣其自解",  // 6
         u"萬人盲象謝心 新摸更近包易 陳藏禍羅平代",  // 7
         u"可勢步虎楊蟠 花見龍傳車踞 馬安不當經水性",  // 8
         u"如柴相一含獸 覷人銘骨出血 刻面瘦心轍噴",  // 9
         u"下平三入操俱 聲章成秋色筆 分木戈室淚厲",  // 10
         u"山義人觸仁旁 渠到通類無窮 海水若盡成至",  // 11
         u"勝旗咄一得 事用氣怪風 開面滿意春網",  // 12
         u"山易差平河人 用強無而近事 舉壯所意氣輕",  // 13
         u"披折瀝膽傅波 三所明張眾靡 咻望向歸肝目一",  // 14
         u"塵不梁君囂 屈懷上撓解 甚立子亂安求坐",  // 15
         u"禁風意慄滿雨 而不貫得寒惡 弱筍盈城春後",  // 16
         u"開刀禍笑一舞 驚心包藏裡背 水眼膽眉色飛戰",  // 17
         u"心失防得然口 之患豁章腹出 成未通貫蜜劍",  // 18
         u"無虎鼠首端唳 雞聲踞風搖雨 龍飄兩立鶴蟠群",  // 19
         u"耳亂驢馬非 風想為室作 操思入戈胡東",  // 20
         u"名決置不模可 見極兩傳經來 稜虛泰否猶豫",  // 21
         u"半不知秋己 見解微葉孔 至無之彼一識",  // 22
         u"寧事借息於 殺逼狂病割 浮咄心人刀如喪",  // 23
         u"從怨類色心 四不力報餘 以倫遺德聲三動",  // 24
     }}},
    {u"section_3",
     {{
         u"酒林楊地首水 石畏尾天出可 人落肉性池言花頭",  // 0
         u"鳥夷事眼無旁化 觀一冷若人險於 為濟之驚鳴弓在",  // 1
         u"火福風天靈至滿 東腸若猿地城腦 觀心耳雨馬肥意洞",  // 2
         u"之草得風一吹 弩動人念咎差 意輒強付炬末春",  // 3
         u"定雪風花有月千 勝政天海耳老過 下為人山各自秋",  // 4
         u"腹應見安手置 不血得理針失 患之笑償心一",  // 5
         u"得山袖飛舞善魚 安如而和高色聲 附遇泰長水隨眉",  // 6
         u"塞收四美顧兩勝 三從茅開廬不得 言旗語德面刀頓",  // 7
         u"心為矢笑生的 怒熟放識無力 從不置花之巧能一",  // 8
         u"心肉食而簡居弱 腦測跳叵言腸肥 強事驚滿氣賅用意",  // 9
         u"水花日梭心桃 面魚不得安越 人如理古殺月貨鏡",  // 10
         u"空何談前潮氣上 風容血來兵易心 和紙後居絕平穴",  // 11
         u"洗海臭一遺滄 無新光萬年貧 人目如珠中耳山炬",  // 12
         u"噴食末出千人強 里弱地之一赤心 含頭日血肉子弩",  // 13
         u"凌山相鋒海不文 水長對底撈高盛 象萬題針氣人千",  // 14
         u"福虐洞望梅倀塵 能紂及天助止威 渴愛作虎地為莫",  // 15
         u"投行天馬縫屍 所草環銜走無 衣事了肉路結空",  // 16
         u"多登苗助先夜好 捷成針夢在杵揠 足長人事磨發制為",  // 17
         u"鼓滿簣一楚望面 整功重高歌春旗 退頌德風堂虧打四",  // 18
         u"算老精命鑿以物 神無妙深安立附 聚謀會身機類長穿",  // 19
         u"敷齒入了用足 孔為掛氣不出 無能草事其力意",  // 20
         u"千再紫象萬風 而揭起紅厲軍 接新東更竿耳山馬",  // 21
         u"狡經分反諸安必 守不待漫己理株 求物窟心得極兔三",  // 22
         u"贓工同失黃曲 異夢床雌貪口 粱一枉小信法大",  // 23
         u"流桃可源右外左 不世一柱永垂強 逢乳砥乾未臭中朽",  // 24
     }}},
}};

}  // namespace

// The view refers to a literal, so it stays valid after the return.
engine::TextView FallbackKeyboardText() { return u"QWERTYUIOP ASDFGHJKL ZXCVBNM"; }

bool IsKeyboardTableSection(engine::TextView sectionUniqueId) {
  for (const SectionKeyboards& section : kTable) {
    // The TextView on the left makes this a comparison of characters, not of addresses. Case and
    // spaces count, so "Section_1" does not match.
    if (sectionUniqueId == section.uniqueId) return true;
  }
  return false;
}

// The section is decided before the level, so the level matters only for a table section:
// ("section_1", 25) gives none, while ("section_4", 99) gives the Latin keyboard.
std::optional<engine::Text> KeyboardTextFor(engine::TextView sectionUniqueId, int32_t levelIndex) {
  for (const SectionKeyboards& section : kTable) {
    if (sectionUniqueId != section.uniqueId) continue;
    // Must come before the cast below, which would turn -1 into a huge index.
    if (levelIndex < 0 || levelIndex >= kLevelsPerSection) return std::nullopt;
    return engine::Text(section.texts[static_cast<size_t>(levelIndex)]);
  }
  return engine::Text(FallbackKeyboardText());
}

}  // namespace CrosswordGame
