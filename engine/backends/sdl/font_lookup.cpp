/*
 * Asks fontconfig for its best match, then checks that match itself before accepting it, because a
 * match alone does not mean the language is covered. Each failure is logged and gives an empty
 * result.
 */
#include "engine/backends/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include "engine/core/log.h"

namespace engine::sdl {

std::optional<FontFace> FindTraditionalChineseFace(bool bold) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    Log::Error("[Fonts] fontconfig could not load its configuration");
    return std::nullopt;
  }
  const char* query = bold ? ":lang=zh-tw:weight=bold" : ":lang=zh-tw";
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
  // Matching expects both substitutions first: the configuration's rules, then defaults for
  // whatever is still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::optional<FontFace> face;
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    FcChar8* style = nullptr;
    int index = 0;
    FcLangSet* langs = nullptr;
    FcCharSet* chars = nullptr;
    // Fontconfig falls back to any font when nothing fits: insist on the language and on a
    // few characters every puzzle needs.
    bool speaks = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                  FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-tw")) == FcLangEqual;
    // The language test above accepts only an exact match, so a face for Chinese of another
    // territory is turned down.
    bool covers = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, 0x904E) &&
                  FcCharSetHasChar(chars, 0x95DC);  // 過, 關
    // The strings belong to the match. FontFace copies them, which has to happen before the
    // pattern is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && speaks && covers) {
      // The result goes unchecked because index stays 0, the first face, when none is reported.
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      face = FontFace{reinterpret_cast<const char*>(file), index, "", ""};
      if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        face->family = reinterpret_cast<const char*>(family);
      if (FcPatternGetString(match, FC_STYLE, 0, &style) == FcResultMatch) face->style = reinterpret_cast<const char*>(style);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (!face)
    Log::Error(std::string("[Fonts] No Traditional Chinese font found through fontconfig (") + query +
               "); install fonts-noto-cjk");
  return face;
}

}  // namespace engine::sdl
