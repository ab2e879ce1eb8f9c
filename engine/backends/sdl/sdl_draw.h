#pragma once
// Draws a draw list with an SDL renderer: pictures as textures (uploaded again only when their
// version changes), text lines rendered once with SDL2_ttf and kept as textures while in use,
// triangles through the renderer's geometry call, clip rectangles for scroll views.
//
// What is costly to rasterise is drawn once into a texture and copied after that: shapes drawn
// as triangles (rounded panels, rings, filled pictures) by their exact geometry and colours (a
// shape of one plain colour by its geometry alone, drawn in its colour), pictures shown at
// another size than their own or in a tint that stays. Shapes are cached once drawn alike in an
// earlier draw, so a spinning element never fills the cache; a large shape that moves is copied
// from a texture of the same shape at the nearest whole pixel, and those places are reported so
// that they are drawn exactly again once it stops. The caches have a size limit in bytes and drop
// what was used least recently; a picture's textures go with it.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/ui/draw_list.h"
#include "engine/ui/draw_list_diff.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class FontSet;

// Clears the whole target to the letterbox colour, then draws `list` inside `viewport` (pixels,
// origin top-left): nothing of the list lands outside it.
class DrawListRenderer;
void DrawInViewport(SDL_Renderer* renderer, DrawListRenderer& drawer, const DrawList& list, const RectF& viewport);

class DrawListRenderer {
 public:
  // The part of a rendered line or a scaled picture that holds its ink, with a pixel of margin
  // (pixels of the texture); `w` 0 when it is the whole texture. Copying only that part spares
  // the software renderer blending rows and columns that are wholly transparent.
  struct InkBox {
    int x = 0, y = 0, w = 0, h = 0;
  };

  DrawListRenderer(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts);
  ~DrawListRenderer();
  DrawListRenderer(const DrawListRenderer&) = delete;
  DrawListRenderer& operator=(const DrawListRenderer&) = delete;

  // Draws over what the target holds; `targetHeight` flips the list's bottom-left origin. With
  // `area` (pixels, origin bottom-left) only inside it, and only the commands that reach it;
  // only the commands from `firstCommand` up to (not including) `endCommand`.
  void Draw(const DrawList& list, int targetHeight, const RectF* area = nullptr, size_t firstCommand = 0,
            size_t endCommand = SIZE_MAX);

  // Fills `rects` (target pixels, within the viewport, no clip) in `colour`, replacing what is
  // there (clearing areas before they are drawn).
  void Clear(const SDL_Rect* rects, int count, Color colour);

  // A `w` x `h` texture to draw into, kept until dropped or asked for at another size (the
  // frame painter keeps a frame's unchanged first commands in it); nullptr when the renderer
  // cannot draw into textures.
  SDL_Texture* Underlay(int w, int h);
  void DropUnderlay();

  // The surface a software renderer was made on: large translucent plain fills are blended
  // straight into its pixels while it is the target, several times faster than SDL blends them.
  // Only a surface of 8-bit XRGB or ARGB channels that needs no locking is used; nullptr: none.
  void DrawsInto(SDL_Surface* canvas);

  // Byte limits of the caches (defaults suit a 1080 x 1920 screen).
  void SetCacheLimits(size_t textBytes, size_t shapeBytes);
  // Drawing everything from scratch: no shape or scaled-picture textures (the reference the
  // pixel tests compare the caches with).
  void SetShapeCaching(bool on) { cacheShapes_ = on; }
  // Copying lines and scaled pictures whole instead of only where they hold ink (the
  // reference the pixel tests compare that with).
  void SetInkOnly(bool on) { inkOnly_ = on; }

  // Counters for tests and the benchmark.
  size_t pictureUploads() const { return pictureUploads_; }
  size_t textRenders() const { return textRenders_; }
  size_t cachedTexts() const { return texts_.size(); }
  size_t cachedShapes() const { return shapes_.size(); }
  size_t textBytes() const { return textBytes_; }
  size_t shapeBytes() const { return shapeBytes_; }
  size_t shapesDrawn() const { return shapesDrawn_; }

  // Makes ready what drawing `cmd` of `list` would need, drawing nothing: its text line
  // rendered, its picture uploaded, and a large shape of one plain colour kept as the rectangles
  // it covers. A large shape is worked out a strip of rows at a time until `until`, and carried
  // on in the next call for it; true once the command is ready (or not worth preparing).
  bool Prepare(const DrawList& list, const DrawCommand& cmd, int targetHeight,
               std::chrono::steady_clock::time_point until);

  // Where shapes were copied from a texture of the same shape drawn elsewhere, at the nearest
  // whole pixel (within half a pixel of their place: what moves), since last asked (pixels,
  // origin bottom-left). Drawn again the next frame, they come out exact once still.
  std::vector<RectF> TakeApproximateAreas() {
    std::vector<RectF> out;
    out.swap(approximate_);
    return out;
  }

 private:
  struct PictureTexture {
    std::weak_ptr<Picture> picture;
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
    bool converted = false;  // kept as ARGB8888 to be read back (the picture is RGBA32)
  };
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
    InkBox ink;
  };
  SDL_Texture* TextureOf(const std::shared_ptr<Picture>& picture);
  SDL_Texture* TextureOf(const DrawCommand& textLine, Color color, InkBox* inkBox = nullptr);
  // Copies the ink of a line's texture to where the whole line would go at `dst` (target
  // pixels; the software renderer truncates the corner to whole pixels).
  void CopyInk(SDL_Texture* texture, const InkBox& ink, const SDL_FRect& dst);
  bool software_ = false;  // the software renderer: ink boxes are worth finding
  bool inkOnly_ = true;
  SDL_Rect viewport_{};
  // Loads the figures' glyphs into `font` the first time it draws a line with a figure.
  void WarmDigits(TTF_Font* font, TextView text);
  std::unordered_set<const void*> digitsWarm_;
  struct ShapeEntry;
  // A cached shape holding the command's triangles as drawn, where it goes (`dst`) and the
  // colour to draw it in (`ink`: a plain shape's own, white for others); null when the command
  // is not worth caching (yet).
  const ShapeEntry* ShapeOf(const DrawList& list, const DrawCommand& cmd, SDL_Texture* texture, float targetHeight,
                            SDL_Rect& dst, SDL_Color& ink);
  void DrawShape(const ShapeEntry& shape, const SDL_Rect& dst, SDL_Color ink);
  // Blends a plain colour over `r` by copying tiles of that colour: the software renderer
  // blends a texture many times faster than it blends a filled rectangle.
  void FillBlended(const SDL_Rect& r, SDL_Color colour);
  // The canvas surface is there and is the target now.
  bool IntoCanvas() const;
  // The part of the canvas surface drawing may reach now (the viewport within the clip, in the
  // surface's pixels); false when none.
  bool CanvasClip(SDL_Rect& clip) const;
  // Blends `colour` over `r` (target pixels) straight into the canvas surface, the target,
  // within the clip.
  void BlendIntoCanvas(const SDL_Rect& r, SDL_Color colour);
  SDL_Surface* canvas_ = nullptr;
  // Copies `from` of `texture` (all of it when null) to `to` (target pixels): blended here into
  // the canvas surface when it is the target and the copy is one to one from a texture whose
  // pixels can be had, else by the renderer.
  void Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect& to);
  void Copy(SDL_Texture* texture, const SDL_FRect& to);
  bool BlitIntoCanvas(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect& to);
  // Fills `rects` (target pixels) in the opaque colour `c` straight into the canvas surface when
  // it is the target, within the clip; false when it is not.
  bool FillIntoCanvas(const SDL_Rect* rects, size_t count, SDL_Color c);
  // With a canvas surface, a texture drawn into as a target made again as one whose pixels can
  // be read when it is copied (the target texture goes); else `target` itself. `read`: its
  // pixels (ARGB8888) when already read back.
  SDL_Texture* Lockable(SDL_Texture* target, int w, int h, const std::vector<uint32_t>* read = nullptr);
  // Where a later opaque command of plain colours surely paints over `fill` (target pixels):
  // the largest such part, or an empty rectangle. A translucent fill under it (a dimmed screen
  // behind a panel) is blended only beside it.
  SDL_Rect LaterOpaqueCover(const DrawList& list, size_t after, const SDL_Rect& fill, float targetHeight) const;
  SDL_Rect occluder_{};
  // The picture drawn at `w` x `h` pixels in `tint` (white: its own colours), cached; a tint
  // only once asked for in an earlier draw too.
  SDL_Texture* ScaledPicture(const std::shared_ptr<Picture>& picture, SDL_Texture* source, int w, int h,
                             SDL_Color tint, InkBox* ink);
  // A text line shown at another size than it was rendered at (a label whose scale animates),
  // scaled into the top-left `w` x `h` of a scratch texture: copied from there at whole pixels,
  // it lands alike whether the frame is drawn whole or only in part (a scaled copy cut by a
  // clip samples its source differently).
  // With `rows` (a line only narrowed or widened), only those rows of it.
  SDL_Texture* ScaledText(SDL_Texture* line, int w, int h, const InkBox& rows);
  SDL_Texture* scaledText_ = nullptr;
  // A plain shape being prepared in strips (Prepare).
  struct Preparing;
  std::shared_ptr<Preparing> preparing_;
  void Flush();
  void SetClip(bool clipped, const RectF& clip);
  void DropUnused();

  SDL_Renderer* renderer_;
  std::shared_ptr<FontSet> fonts_;
  std::unordered_map<const Picture*, PictureTexture> pictures_;
  // Rendered lines by text, pixel size, boldness and colour (rendered in their colour: copying
  // without colour modulation is several times faster in the software renderer); looked up
  // without building a key string.
  struct TextKey {
    Text text;
    int pixels;
    bool bold;
    uint32_t rgb;
  };
  struct TextKeyView {
    TextView text;
    int pixels;
    bool bold;
    uint32_t rgb;
  };
  struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(const TextKeyView& k) const;
    size_t operator()(const TextKey& k) const { return (*this)(TextKeyView{k.text, k.pixels, k.bold, k.rgb}); }
  };
  struct TextKeyEqual {
    using is_transparent = void;
    static TextKeyView View(const TextKey& k) { return {k.text, k.pixels, k.bold, k.rgb}; }
    static TextKeyView View(const TextKeyView& k) { return k; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      TextKeyView x = View(a), y = View(b);
      return x.pixels == y.pixels && x.bold == y.bold && x.rgb == y.rgb && x.text == y.text;
    }
  };
  std::unordered_map<TextKey, TextTexture, TextKeyHash, TextKeyEqual> texts_;
  size_t textBytes_ = 0, textLimit_ = 0;
  // Shapes and scaled pictures by what they show. A key is the command's geometry relative to
  // its whole-pixel corner (fractions kept, so the copy equals drawing it there), its colours
  // (none for a shape of one plain colour: kept in white, drawn in its colour), its texture and
  // that texture's picture version; or a picture and a size.
  struct ShapeEntry {
    std::vector<float> key;
    const Picture* picture = nullptr;  // the entry goes when this picture goes
    std::weak_ptr<Picture> pictureAlive;
    // A shape of one plain colour is kept as the rectangles it covers (filled far faster than
    // a texture is blended); any other as a texture.
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Rect> rects;
    InkBox ink;            // of a scaled picture
    float fx = 0, fy = 0;  // the shape's corner within its first pixel when drawn into the texture
    int w = 0, h = 0;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<size_t, std::vector<ShapeEntry>> shapes_;  // by key hash
  std::unordered_map<size_t, uint64_t> shapesSeen_;             // key hash -> frame last seen
  size_t shapeBytes_ = 0, shapeLimit_ = 0;
  size_t shapesDrawn_ = 0;
  bool cacheShapes_ = true;
  bool canTarget_ = true;  // the renderer draws into textures
  std::vector<float> keyScratch_;
  std::vector<RectF> approximate_;
  std::vector<SDL_Rect> rectScratch_;
  struct ColourTile {
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<uint32_t, ColourTile> tiles_;  // by RGBA
  const RectF* area_ = nullptr;
  uint64_t frame_ = 0;
  size_t pictureUploads_ = 0;
  size_t textRenders_ = 0;
  // The batch being gathered: consecutive commands with one texture and one clip.
  struct Batch {
    SDL_Texture* texture = nullptr;
    bool clipped = false;
    RectF clip;
    bool empty = true;
  } batch_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* underlay_ = nullptr;
  int underlayW_ = 0, underlayH_ = 0;
  int targetHeight_ = 0;
  bool clipSet_ = false;  // the renderer's clip rectangle as last set
  bool clipKnown_ = true;  // false after switching targets: set the clip again
  RectF clipNow_;
};

// The pixel format to keep a drawn canvas in on the software path: it blends textures and
// colours several times faster into this format than into RGBA32.
inline constexpr Uint32 kCanvasFormat = SDL_PIXELFORMAT_ARGB8888;

// Keeps the last frame's list and tells what a new frame must draw: nothing when its list is the
// same, else the areas where it differs (or the whole screen).
class FramePainter {
 public:
  // The areas of a `width` x `height` target (pixels, origin bottom-left) that `list` must be
  // drawn into; empty when nothing changed. `keepsPixels`: the target still holds the last
  // frame, so only the changed areas need drawing; otherwise the whole screen when anything
  // changed.
  std::vector<RectF> AreasToDraw(const DrawList& list, int width, int height, bool keepsPixels);
  // Clears each area to `backdrop` and draws the list inside it, then remembers the list.
  void Paint(SDL_Renderer* renderer, DrawListRenderer& drawer, const DrawList& list, int height,
             const std::vector<RectF>& areas, Color backdrop);
  // The next frame is drawn whole (the target was lost or resized).
  void Invalidate() {
    snapshot_.Clear();
    underlaid_ = 0;
    underlayRedraw_.clear();
  }
  void Remember(const DrawList& list) { snapshot_.Take(list); }
  // Areas the drawer drew within half a pixel of their place (what moves) are drawn again
  // the next frame even when nothing changed, so a shape that stopped ends up exact. Paint
  // does it; a caller that draws the whole list itself calls it after drawing.
  void NoteApproximations(DrawListRenderer& drawer);

  // Counters for tests and the benchmark.
  size_t unchangedFrames() const { return unchanged_; }
  size_t partialFrames() const { return partial_; }
  size_t fullFrames() const { return full_; }
  // Areas not cleared first at all, their first command being an opaque rectangle over them
  // (one over part of an area leaves only the rest to clear).
  size_t clearsSkipped() const { return clearsSkipped_; }
  // Frames whose unchanged first commands were copied from the underlay instead of drawn.
  size_t underlaidFrames() const { return underlaidFrames_; }

 private:
  // When a large command changes frame after frame (an overlay fading in) over commands that
  // change little (a still game, a few dots moving), those commands are kept drawn in the
  // drawer's underlay, brought up to date only where they changed; each frame copies it under
  // the changed areas and draws only the commands from the large one on.
  void KeepUnderlay(SDL_Renderer* renderer, DrawListRenderer& drawer, const DrawList& list, int height,
                    const std::vector<RectF>& areas, Color backdrop);
  DrawListSnapshot snapshot_;
  std::vector<RectF> redraw_;
  size_t sameAtStart_ = 0;      // of the list AreasToDraw compared last
  size_t lastSameAtStart_ = 0;  // the frame before
  size_t lastSplit_ = 0;    // where the large change started the frame before; 0: none
  size_t underlaid_ = 0;    // commands the underlay holds; 0: none kept
  int underlayW_ = 0, underlayH_ = 0;
  std::vector<RectF> underlayRedraw_;  // drawn near their place in the underlay
  size_t unchanged_ = 0, partial_ = 0, full_ = 0, clearsSkipped_ = 0, underlaidFrames_ = 0;
};

}  // namespace engine::sdl
