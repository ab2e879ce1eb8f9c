#pragma once
// Floating-point text conversions with the meaning of std::to_chars / std::from_chars (shortest
// text that reads back as the same value; a whole-number read with no locale, no leading space
// and no '+'). They forward to the standard library where it has the floating-point forms; the
// web build's library has only the integer ones, so there they are made from printf and strtod.
#include <charconv>

namespace engine {

std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format form);
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format form);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& out);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& out);

// The forms made from printf and strtod, which the above use where the library lacks its own
// (compiled everywhere, so the native tests check them against the library).
std::to_chars_result PortableFloatToChars(char* first, char* last, float value, std::chars_format form);
std::to_chars_result PortableFloatToChars(char* first, char* last, double value, std::chars_format form);
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, float& out);
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, double& out);

}  // namespace engine
