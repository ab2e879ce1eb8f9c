#include "games/crossword/framework/json_text.h"

namespace CrosswordGame {

std::string ConvertToJsonString(const engine::json::Value& data, bool addQuoteEscapes) {
  std::string text = engine::json::Write(data);
  if (!addQuoteEscapes) return text;
  std::string out;
  out.reserve(text.size() + 16);
  // Escaped as the contents of a quoted text (each backslash doubled, each quote preceded by a
  // backslash), so that reading the quoted text gives back exactly `text`.
  for (char c : text) {
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else out.push_back(c);
  }
  return out;
}

}  // namespace CrosswordGame
