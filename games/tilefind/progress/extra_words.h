#pragma once
// The extra-word dictionary's text turned into the set the game looks traced words up in.
#include <cstddef>
#include <string>
#include <unordered_set>

#include "engine/core/text.h"

namespace Tavolin::Tilefind {

struct TextHash {
  size_t operator()(const engine::Text& t) const { return std::hash<std::u16string>()(t); }
};

using ExtraWordSet = std::unordered_set<engine::Text, TextHash>;

// One word per line (split at line feeds): carriage returns removed, surrounding white space
// trimmed, each word once. An empty line gives the empty word, once. A word holding ",", the
// separator of the saved found words, is left out and counted in `skipped` when given.
ExtraWordSet ReadExtraWords(engine::TextView text, size_t* skipped = nullptr);

}  // namespace Tavolin::Tilefind
