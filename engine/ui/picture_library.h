#pragma once
// Pictures drawn by our own code, by name: the interface shapes (panel, circle, ring_half) in
// white so an image's colour tints them, and whatever the games register (their icons, see
// games/common). Content names pictures by recipe: up to three names joined by '+', drawn left
// to right ("snowflake+fire"). Backend-neutral: it only fills engine::Picture.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/picture.h"

namespace engine::paint {
class Painter;
}

namespace engine::pictures {

inline constexpr int kDefaultSize = 128;
inline constexpr int kMaxRecipeParts = 3;

// Draws a picture into the painter's unit square (see picture_library_painter.h).
using Drawer = void (*)(paint::Painter&);
// Adds a named picture, `widthFactor` times as wide as high. A name already taken keeps its
// first drawer. Main thread only.
void Register(std::string name, Drawer draw, float widthFactor = 1);

// Every name the library draws: the shapes, then the registered pictures in their order.
std::vector<std::string> Names();
bool Has(std::string_view name);
// The drawer of a name (null for an unknown one).
Drawer Find(std::string_view name);

// A new picture `size` pixels high, committed: square, except "ring_half" (the right half of a
// ring, half as wide as high). Null (with a logged warning) for an unknown name or a size
// outside 8..2048.
std::shared_ptr<Picture> Make(std::string_view name, int size = kDefaultSize);

// The pictures of a recipe side by side, `size` high and as wide as its parts together, named
// after the recipe. Null (with a logged warning) when the recipe is empty, has more than
// three parts or names an unknown picture.
std::shared_ptr<Picture> FromRecipe(std::string_view recipe, int size = kDefaultSize);

// Splits a recipe into its names ("a+b" -> {"a", "b"}); no validation.
std::vector<std::string> RecipeParts(std::string_view recipe);

// One shared picture per (recipe, size), drawn on first use (pictures never change once drawn,
// so scenes built many times share them; never draw into a shared one). Kept while in use and
// for the 64 most recently asked; others are let go and drawn again when asked. Same failures
// as FromRecipe. Main thread only.
std::shared_ptr<Picture> Shared(std::string_view recipe, int size = kDefaultSize);

}  // namespace engine::pictures
