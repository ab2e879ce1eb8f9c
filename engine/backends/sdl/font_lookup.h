#pragma once
// Finds the Traditional Chinese face through fontconfig. The CJK font files are collections
// of several faces (Japanese, Korean, Simplified, Traditional, Hong Kong); the face index that
// fontconfig reports for the language matters, or the glyphs take another region's forms.
#include <optional>
#include <string>

namespace engine::sdl {

struct FontFace {
  std::string file;
  int index = 0;  // face index inside a collection
  std::string family;
  std::string style;
};

// The best face for Taiwan Traditional Chinese (":lang=zh-tw"), bold when asked. None, with a
// logged error, when fontconfig has no face that covers the language's characters.
std::optional<FontFace> FindTraditionalChineseFace(bool bold = false);

}  // namespace engine::sdl
