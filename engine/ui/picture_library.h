#pragma once
// Pictures drawn by our own code: interface shapes (panel, circle, ring_half) in white so an
// image's colour tints them, and icons (coin, gift, leaf, sun, boat, ...) in their own colours.
// Content names pictures by recipe: up to three names joined by '+', drawn left to right
// ("snowflake+fire"). Backend-neutral: it only fills engine::Picture.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/picture.h"

namespace engine::pictures {

inline constexpr int kDefaultSize = 128;
inline constexpr int kMaxRecipeParts = 3;

// Every name the library draws, in a fixed order.
const std::vector<std::string>& Names();
bool Has(std::string_view name);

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
// so scenes built many times share them; never draw into a shared one). Same failures as
// FromRecipe. Main thread only.
std::shared_ptr<Picture> Shared(std::string_view recipe, int size = kDefaultSize);

}  // namespace engine::pictures
