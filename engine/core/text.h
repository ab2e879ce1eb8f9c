#pragma once
// Texts in game logic are sequences of 16-bit units; files and the log are UTF-8.
// These helpers convert at the edges.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Text = std::u16string;
using TextView = std::u16string_view;

// UTF-8 to UTF-16. Invalid byte sequences become U+FFFD.
Text ToUtf16(std::string_view utf8);
// UTF-16 to UTF-8. Unpaired surrogates become U+FFFD.
std::string ToUtf8(TextView utf16);
// Appends one code point (at most U+10FFFF) to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// Lower/upper case for Latin letters only (A-Z, a-z and the Latin-1 letters);
// every other unit, Chinese characters included, is returned unchanged.
char16_t ToLowerUnit(char16_t c);
char16_t ToUpperUnit(char16_t c);
Text ToLower(TextView t);
Text ToUpper(TextView t);

// Invariant-culture number texts: '.' as the decimal point whatever the locale.
// FormatFloat writes the shortest text that reads back to the same float ("75.5", "3", "0.1").
std::string FormatFloat(float value);
std::string FormatDouble(double value);
// Parses a signed 32-bit decimal with optional surrounding white space; false on anything else.
bool ParseInt32(std::string_view s, int32_t& out);
bool ParseInt32(TextView s, int32_t& out);
// Parses an invariant decimal float ("1.5", "-2", "1e3"); false on anything else.
bool ParseFloat(std::string_view s, double& out);


// Splits on a single separator unit, keeping empty parts.
std::vector<Text> Split(TextView t, char16_t sep);
std::vector<std::string> Split(std::string_view t, char sep);

}  // namespace engine
