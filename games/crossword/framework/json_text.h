#pragma once
// The crossword's JSON text form: no white space, members in the order they were added.
#include <string>

#include "engine/json/json.h"

namespace CrosswordGame {

// With `addQuoteEscapes` every double quote is written as \" so the result can itself sit
// inside a quoted text. The crossword always passes false.
std::string ConvertToJsonString(const engine::json::Value& data, bool addQuoteEscapes);

}  // namespace CrosswordGame
