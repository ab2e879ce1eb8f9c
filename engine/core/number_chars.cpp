/*
 * Converts floats and doubles to and from text. Writing finds the fewest digits that read back as
 * the same value, lays them out in fixed or scientific form in a string, and copies that to the
 * caller's buffer only if it fits. Reading checks the first character, lets strtof or strtod parse
 * a copy, and turns its end pointer back into a position in the caller's range. The public
 * functions at the end choose between this code and the standard library when compiled.
 */
#include "engine/core/number_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {


namespace {

// Reads at the width of T, because a float needs fewer digits to come back unchanged than the same
// value held as a double.
template <typename T>
T ReadBack(const char* text) {
  if constexpr (sizeof(T) == sizeof(float)) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

// The fewest significant digits that read back as `value`, with the decimal exponent of the
// first one (value = d.ddd × 10^exponent).
template <typename T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
  char buf[64];
  // 9 significant digits always identify a float and 17 a double, so the last try needs no
  // read-back.
  const int most = sizeof(T) == sizeof(float) ? 9 : 17;
  for (int precision = 1; precision <= most; ++precision) {
    // %e prints one digit before the point, so precision - 1 after it gives precision digits in
    // all.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
    if (precision == most || ReadBack<T>(buf) == value) break;
  }
  // buf is "d.ddde±xx" (no sign: the caller passes a magnitude).
  digits.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    // Keeps digits only, which drops the decimal separator: "4.35e+00" leaves "435" with exponent
    // 0.
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  }
  exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value, std::chars_format form) {
  std::string out;
  if (std::isnan(value)) {
    // The sign bit is asked for because a comparison with NaN is always false.
    out = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    out = value < 0 ? "-inf" : "inf";
  } else {
    // Also catches negative zero, which is written as "-0" although it is not less than 0.
    if (std::signbit(value)) out.push_back('-');
    T magnitude = std::fabs(value);
    std::string digits;
    int exponent = 0;
    if (magnitude == 0) {
      digits = "0";
    } else {
      ShortestDigits(magnitude, digits, exponent);
    }
    const int n = static_cast<int>(digits.size());
    // Every form other than scientific is laid out as fixed below.
    if (form == std::chars_format::scientific) {
      out.push_back(digits[0]);
      if (n > 1) out += "." + digits.substr(1);
      char e[16];
      // The exponent has a sign and at least two digits: 1e-5 gives "1e-05" and 1e300 gives
      // "1e+300".
      std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
      out += e;
    } else if (exponent >= n - 1) {
      // A whole number: its exact digits (beyond 2^53 the shortest digits padded with zeros
      // would read back too, but the exact ones are as short and closer).
      char whole[400];
      // The largest double has 309 digits before the point, so the buffer holds any whole value.
      std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
      out += whole;
    } else if (exponent >= 0) {
      // The point falls inside the digits: 16.6667 has digits "166667" and exponent 1, so two
      // digits go before it.
      out += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
    } else {
      // Zeros fill the gap after the point: 0.0001 has digit "1" and exponent -4, so three zeros
      // come first.
      out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
  }
  // Checked before copying, so a buffer that is too small is left untouched.
  if (static_cast<size_t>(last - first) < out.size()) return {last, std::errc::value_too_large};
  // No terminating null is written; the returned pointer marks the end.
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), std::errc()};
}

// Turns away leading spaces and '+', which strtod would accept. The letters let through "inf" and
// "nan" in either case; other words starting with them fail in strtod.
bool StartsNumber(const char* p, const char* last) {
  if (p == last) return false;
  char c = *p;
  return (c >= '0' && c <= '9') || c == '.' || c == 'i' || c == 'I' || c == 'n' || c == 'N';
}

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& out) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (!StartsNumber(p, last)) return {first, std::errc::invalid_argument};
  // The input range need not end in a null, which strtod requires, hence the copy.
  std::string text(first, last);
  // strtod reads hexadecimal after "0x"; the decimal reading stops at the x.
  const size_t body = static_cast<size_t>(p - first);
  if (text.size() > body + 1 && text[body] == '0' && (text[body + 1] == 'x' || text[body + 1] == 'X')) {
    // Keeps only the zero: "0x10" reads as 0 and stops after one character, and "-0x10" keeps
    // "-0".
    text.resize(body + 1);
  }
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old value must go
  // first.
  errno = 0;
  T value;
  if constexpr (sizeof(T) == sizeof(float)) {
    value = std::strtof(text.c_str(), &end);
  } else {
    value = std::strtod(text.c_str(), &end);
  }
  // Nothing was parsed, as with "." alone, which passes the first-character check.
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  // The position after the number is still returned, but out keeps its old value, as on every
  // failure.
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  out = value;
  return {stop, std::errc()};
}

}  // namespace

std::to_chars_result PortableFloatToChars(char* first, char* last, float value, std::chars_format form) {
  return ToChars(first, last, value, form);
}
std::to_chars_result PortableFloatToChars(char* first, char* last, double value, std::chars_format form) {
  return ToChars(first, last, value, form);
}
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, float& out) {
  return FromChars(first, last, out);
}
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, double& out) {
  return FromChars(first, last, out);
}


#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

// Used where the feature macro says the library has the floating-point forms.
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format form) {
  return std::to_chars(first, last, value, form);
}
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format form) {
  return std::to_chars(first, last, value, form);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& out) {
  return std::from_chars(first, last, out);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& out) {
  return std::from_chars(first, last, out);
}

#else

// Same signatures as the branch above, so callers do not depend on which one was compiled.
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format form) {
  return PortableFloatToChars(first, last, value, form);
}
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format form) {
  return PortableFloatToChars(first, last, value, form);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& out) {
  return PortableFloatFromChars(first, last, out);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& out) {
  return PortableFloatFromChars(first, last, out);
}
#endif

}  // namespace engine
