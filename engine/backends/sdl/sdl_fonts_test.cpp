// The Traditional Chinese face: found through fontconfig, opened at the right collection index,
// and covering every character the content uses.
#include "engine/backends/sdl/sdl_fonts.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/text.h"

using namespace engine;

TEST(FontLookup, FindsTheTaiwanFaceOfTheCollection) {
  auto face = sdl::FindTraditionalChineseFace();
  ASSERT_TRUE(face) << "fonts-noto-cjk must be installed";
  EXPECT_NE(face->family.find("TC"), std::string::npos) << face->family;
  EXPECT_TRUE(std::filesystem::exists(face->file)) << face->file;
  auto fonts = sdl::FontSet::Shared();
  ASSERT_TRUE(fonts);
  // The face opened is the one fontconfig named, not the collection's first (Japanese) face.
  TTF_Font* font = fonts->At(40, false);
  ASSERT_TRUE(font);
  EXPECT_EQ(std::string(TTF_FontFaceFamilyName(font)), face->family);
  EXPECT_TRUE(fonts->At(40, true)) << "a bold font, real or emboldened";
}

TEST(FontLookup, ChineseCharacterRendersInk) {
  auto fonts = sdl::FontSet::Shared();
  ASSERT_TRUE(fonts);
  SDL_Surface* s = TTF_RenderUTF8_Blended(fonts->At(48, false), "過", SDL_Color{255, 255, 255, 255});
  ASSERT_TRUE(s);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  int ink = 0;
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x) ink += static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] > 128;
  EXPECT_GT(ink, 300) << "a real glyph, not an empty box outline";
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
}

TEST(FontLookup, MeasurerFollowsTheFont) {
  auto fonts = sdl::FontSet::Shared();
  ASSERT_TRUE(fonts);
  sdl::TtfTextMeasurer m(fonts);
  Vec2 one = m.MeasureLine(u"過", 50);
  Vec2 four = m.MeasureLine(u"恭喜過關", 50);
  EXPECT_NEAR(one.x, 50, 3) << "an ideograph is about one em";
  EXPECT_NEAR(four.x, 4 * one.x, 2);
  EXPECT_GT(m.LineHeight(50), 50);
  EXPECT_NEAR(m.MeasureLine(u"過", 100).x, 2 * one.x, 3);
}

TEST(FontLookup, EveryCharacterOfTheContentHasAGlyph) {
  auto fonts = sdl::FontSet::Shared();
  ASSERT_TRUE(fonts);
  TTF_Font* font = fonts->At(32, false);
  std::set<char32_t> missing;
  int files = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(IDIOM_CONTENT_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Text t = ToUtf16(text.str());
    ++files;
    for (size_t i = 0; i < t.size(); ++i) {
      char32_t c = t[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size()) c = 0x10000 + ((c - 0xD800) << 10) + (t[++i] - 0xDC00);
      if (c < 0x20 || c == 0xFEFF) continue;
      if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) missing.insert(c);
    }
  }
  EXPECT_GT(files, 0);
  std::string list;
  for (char32_t c : missing) list += ToUtf8(std::u16string(1, static_cast<char16_t>(c))) + " ";
  EXPECT_TRUE(missing.empty()) << "characters without a glyph: " << list;
}

// A label fitting its box measures at many sizes it never draws at: measuring opens no font, and
// gives exactly what a font opened at that size gives (so layout is as before).
TEST(FontSet, MeasuringAtNewSizesOpensNoFontAndMeasuresAlike) {
  auto fonts = sdl::FontSet::Shared();
  ASSERT_TRUE(fonts);
  sdl::TtfTextMeasurer measurer(fonts);
  const char16_t* texts[] = {u"恭喜過關", u"關卡 12", u"一馬當先，勇往直前", u"Hint: 3 / 10"};
  std::vector<Vec2> measured;
  const size_t open = fonts->openFonts();
  for (int px = 9; px <= 140; px += 7)
    for (const char16_t* t : texts) measured.push_back(measurer.MeasureLine(t, static_cast<float>(px)));
  EXPECT_EQ(fonts->openFonts(), open) << "measuring opened fonts";
  size_t i = 0;
  for (int px = 9; px <= 140; px += 7)
    for (const char16_t* t : texts) {
      TTF_Font* font = fonts->At(px, false);
      ASSERT_TRUE(font);
      int w = 0, h = 0;
      ASSERT_EQ(TTF_SizeUTF8(font, ToUtf8(t).c_str(), &w, &h), 0);
      EXPECT_EQ(measured[i].x, static_cast<float>(w)) << ToUtf8(t) << " at " << px;
      EXPECT_EQ(measured[i].y, static_cast<float>(h)) << ToUtf8(t) << " at " << px;
      ++i;
    }
}

// Every size drawing and best-fit measuring ask for would keep a couple of megabytes open each;
// only the most recent ones stay open, and a size closed earlier measures the same when asked
// again.
TEST(FontSet, KeepsOnlyTheSizesUsedMostRecentlyOpen) {
  auto fonts = sdl::FontSet::Shared();
  ASSERT_TRUE(fonts);
  sdl::TtfTextMeasurer measurer(fonts);
  const Vec2 before = measurer.MeasureLine(u"恭喜過關", 23);
  for (int px = 60; px < 60 + 3 * static_cast<int>(sdl::FontSet::kMostOpenFonts); ++px) {
    ASSERT_TRUE(fonts->At(px, px % 2 == 0));
    EXPECT_LE(fonts->openFonts(), sdl::FontSet::kMostOpenFonts);
  }
  const Vec2 after = measurer.MeasureLine(u"恭喜過關", 23);
  EXPECT_EQ(before.x, after.x);
  EXPECT_EQ(before.y, after.y);
}

namespace {
// The pixels of `text` rendered by `font` in white, row by row (empty when nothing rendered).
std::vector<uint32_t> Rendered(TTF_Font* font, const char* text, int& w, int& h) {
  std::vector<uint32_t> out;
  SDL_Surface* s = font ? TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255}) : nullptr;
  if (!s) return out;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  w = rgba->w;
  h = rgba->h;
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x)
      out.push_back(*reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
  return out;
}
}  // namespace

// Drawing at a size not seen yet (an overlay's title, a popup's caption) opens no face: a few
// faces per weight are set to the sizes asked for, and render exactly what a face opened at that
// size renders.
TEST(FontSet, DrawingAtNewSizesSetsKeptFacesAndRendersAlike) {
  auto fonts = sdl::FontSet::Shared();
  ASSERT_TRUE(fonts);
  for (int px = 20; px < 20 + 4 * static_cast<int>(sdl::FontSet::kFacesPerWeight); ++px)
    ASSERT_TRUE(fonts->At(px, px % 2 == 0));  // every kept face opened
  const size_t opened = fonts->facesOpened();
  const char* texts[] = {"過關了！", "關卡 12", "下一關", "x25"};
  for (bool bold : {false, true})
    for (int px : {17, 36, 60, 96, 33, 60, 140}) {
      for (const char* text : texts) {
        int w = 0, h = 0, fw = 0, fh = 0;
        const std::vector<uint32_t> kept = Rendered(fonts->At(px, bold), text, w, h);
        const sdl::FontFace& face = fonts->FaceFor(bold);
        TTF_Font* fresh = TTF_OpenFontIndex(face.file.c_str(), px, face.index);
        ASSERT_TRUE(fresh);
        if (bold && !fonts->hasBoldFace()) TTF_SetFontStyle(fresh, TTF_STYLE_BOLD);
        const std::vector<uint32_t> reference = Rendered(fresh, text, fw, fh);
        TTF_CloseFont(fresh);
        ASSERT_FALSE(reference.empty());
        EXPECT_EQ(w, fw) << text << " at " << px << (bold ? " bold" : "");
        EXPECT_EQ(h, fh) << text << " at " << px << (bold ? " bold" : "");
        EXPECT_TRUE(kept == reference) << text << " at " << px << (bold ? " bold" : "") << ": other pixels";
      }
      EXPECT_LE(fonts->openFonts(), sdl::FontSet::kMostOpenFonts);
    }
  EXPECT_EQ(fonts->facesOpened(), opened) << "drawing at new sizes opened faces";
  int w = 0, h = 0;
  EXPECT_FALSE(Rendered(fonts->At(51, true), "過關了！", w, h).empty());
  EXPECT_GT(h, 51);
}

// A line measured again (a best-fit label tried at the same sizes, a list laid out again for a
// search) is not measured with the font again, and gives the same size; what was not measured
// for a long while is let go.
TEST(FontSet, MeasurerKeepsMeasuredLinesWithinItsLimit) {
  auto fonts = sdl::FontSet::Shared();
  ASSERT_TRUE(fonts);
  sdl::TtfTextMeasurer measurer(fonts);
  const Vec2 first = measurer.MeasureLine(u"一馬當先", 37);
  const size_t measured = measurer.linesMeasured();
  EXPECT_EQ(measured, 1u);
  for (int i = 0; i < 3; ++i) {
    const Vec2 again = measurer.MeasureLine(u"一馬當先", 37);
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
  }
  EXPECT_EQ(measurer.MeasureLine(u"一馬當先", 37.2f).x, first.x * 37.2f / 37) << "a size rounding to the same pixels";
  EXPECT_EQ(measurer.linesMeasured(), measured);
  sdl::TtfTextMeasurer fresh(fonts);
  EXPECT_EQ(fresh.MeasureLine(u"一馬當先", 37).x, first.x);
  EXPECT_NE(measurer.MeasureLine(u"一馬當先", 38).x, first.x);
  EXPECT_EQ(measurer.linesMeasured(), measured + 1);
  for (size_t i = 0; i < 2 * sdl::TtfTextMeasurer::kKeptPerGeneration + 1; ++i)
    measurer.MeasureLine(ToUtf16(std::to_string(i)), 20);
  const size_t before = measurer.linesMeasured();
  EXPECT_EQ(measurer.MeasureLine(u"一馬當先", 37).x, first.x);
  EXPECT_EQ(measurer.linesMeasured(), before + 1) << "kept past its limit";
}
