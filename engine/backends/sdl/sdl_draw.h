#pragma once
// Draws a draw list with an SDL renderer: pictures as textures (uploaded again only when their
// version changes), text lines rendered once with SDL2_ttf and kept as textures while in use,
// triangles through the renderer's geometry call, clip rectangles for scroll views.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/draw_list.h"

namespace engine::sdl {

class FontSet;

// Clears the whole target to the letterbox colour, then draws `list` inside `viewport` (pixels,
// origin top-left): nothing of the list lands outside it.
class DrawListRenderer;
void DrawInViewport(SDL_Renderer* renderer, DrawListRenderer& drawer, const DrawList& list, const RectF& viewport);

class DrawListRenderer {
 public:
  DrawListRenderer(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts);
  ~DrawListRenderer();
  DrawListRenderer(const DrawListRenderer&) = delete;
  DrawListRenderer& operator=(const DrawListRenderer&) = delete;

  // Draws over what the target holds; `targetHeight` flips the list's bottom-left origin.
  void Draw(const DrawList& list, int targetHeight);

  // Counters for tests and the benchmark.
  size_t pictureUploads() const { return pictureUploads_; }
  size_t textRenders() const { return textRenders_; }
  size_t cachedTexts() const { return texts_.size(); }

 private:
  struct PictureTexture {
    std::weak_ptr<Picture> picture;
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
  };
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
  };
  SDL_Texture* TextureOf(const std::shared_ptr<Picture>& picture);
  SDL_Texture* TextureOf(const DrawCommand& textLine, Color color);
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
  int targetHeight_ = 0;
  bool clipSet_ = false;  // the renderer's clip rectangle as last set
  RectF clipNow_;
};

}  // namespace engine::sdl
