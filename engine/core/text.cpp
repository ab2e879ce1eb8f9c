/*
 * Converts between UTF-8 and 16-bit units, changes the case of Latin letters, and formats, parses
 * and splits texts. Decoding never fails as a whole: a bad sequence turns into U+FFFD and the scan
 * goes on. Number parsing is the opposite, all or nothing, and leaves the caller's variable alone
 * on failure. The public parse, format and split functions are thin wrappers over one template
 * each, so a change in a template reaches all its overloads.
 */
#include "engine/core/text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "engine/core/number_chars.h"

namespace engine {

// Reads a lead byte for the payload bits and the number of continuation bytes, gathers those, then
// validates the code point before writing one or two units.
Text ToUtf16(std::string_view s) {
  Text out;
  // Enough for any input: one to three bytes give one unit and four bytes give two.
  out.reserve(s.size());
  size_t i = 0;
  const size_t n = s.size();
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  while (i < n) {
    unsigned char c = byte(i);
    uint32_t cp = 0;
    int extra = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      // A stray continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      // The bounds test must come first, as it guards the read of the byte after it.
      if (i + k >= n || (byte(i + k) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Skips the lead byte alone, so the bytes after it are looked at afresh and a valid character
    // there is not lost. A cut-off E6 88 therefore gives two U+FFFD, one for each byte.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Reject overlong forms and surrogate code points.
    static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // Here the sequence is well formed but its value is not allowed, so all of it becomes a single
    // U+FFFD. C0 AF decodes to 0x2F, below the 0x80 minimum for two bytes.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      i += static_cast<size_t>(extra) + 1;
      continue;
    }
    i += static_cast<size_t>(extra) + 1;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
      // DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// Surrogate values are not filtered here; ToUtf8 replaces unpaired ones before calling. As an
// example, U+6210 takes the three-byte branch and becomes E6 88 90.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string ToUtf8(TextView t) {
  std::string out;
  // Three bytes per unit is the upper bound, since a pair spends four bytes on two units.
  out.reserve(t.size() * 3);
  for (size_t i = 0; i < t.size(); ++i) {
    uint32_t c = t[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF) {
      uint32_t cp = 0x10000 + ((c - 0xD800) << 10) + (t[i + 1] - 0xDC00);
      AppendUtf8(out, cp);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // Reached by a high surrogate with no low one after it, and by a low one that no high one
      // precedes.
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

char16_t ToLowerUnit(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  // 0xD7 is the multiplication sign, which sits among the capitals but has no case.
  if ((c >= 0xC0 && c <= 0xDE) && c != 0xD7) return static_cast<char16_t>(c + 32);
  return c;
}

char16_t ToUpperUnit(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  // Stops at 0xFE because 0xFF minus 32 would be 0xDF, a different letter. 0xF7 is the division
  // sign.
  if ((c >= 0xE0 && c <= 0xFE) && c != 0xF7) return static_cast<char16_t>(c - 32);
  return c;
}

Text ToLower(TextView t) {
  Text out(t);
  for (auto& c : out) c = ToLowerUnit(c);
  return out;
}

Text ToUpper(TextView t) {
  Text out(t);
  for (auto& c : out) c = ToUpperUnit(c);
  return out;
}

namespace {
// The shortest text that reads back as the same value, in plain decimal form; the exponent form
// only for very small magnitudes (below 0.0001), where the plain form would run long.
template <typename T>
std::string FormatShortest(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[400];  // the plain form of the largest double has 309 digits
  T magnitude = value < 0 ? -value : value;
  // Zero is kept out of the exponent form, so it prints as "0", while 0.00005 prints as "5e-05".
  std::chars_format form =
      magnitude != 0 && magnitude < static_cast<T>(1e-4) ? std::chars_format::scientific : std::chars_format::fixed;
  auto res = FloatToChars(buf, buf + sizeof buf, value, form);
  return std::string(buf, res.ptr);
}
}  // namespace

std::string FormatFloat(float value) { return FormatShortest(value); }

std::string FormatDouble(double value) { return FormatShortest(value); }

static std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Whole-text decimal read: optional white space around, an optional '+', nothing else.
template <typename T>
static bool ParseWhole(std::string_view s, T& out) {
  s = Trim(s);
  // std::from_chars does not accept a leading plus sign, so it is removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  T v{};
  std::from_chars_result res;
  if constexpr (std::is_floating_point_v<T>) {
    res = FloatFromChars(s.data(), s.data() + s.size(), v);
  } else {
    res = std::from_chars(s.data(), s.data() + s.size(), v);
  }
  // The end pointer check refuses trailing characters: "4x" parses as 4 but stops before the x.
  // Out-of-range values such as 99999999999 fail through the error code.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

bool ParseInt32(std::string_view s, int32_t& out) { return ParseWhole(s, out); }

bool ParseInt32(TextView s, int32_t& out) {
  std::string narrow;
  narrow.reserve(s.size());
  for (char16_t c : s) {
    // Must precede the narrowing cast, which would drop the high byte and turn U+0134 into the
    // digit '4' (0x34).
    if (c > 0x7F) return false;
    narrow.push_back(static_cast<char>(c));
  }
  return ParseInt32(std::string_view(narrow), out);
}

bool ParseFloat(std::string_view s, double& out) { return ParseWhole(s, out); }

template <typename Char>
static std::vector<std::basic_string<Char>> SplitAt(std::basic_string_view<Char> t, Char sep) {
  std::vector<std::basic_string<Char>> parts;
  size_t start = 0;
  // Runs one step past the last unit so that the end closes the final part like a separator.
  // "a,,b" gives "a", "" and "b", and an empty text gives one empty part.
  for (size_t i = 0; i <= t.size(); ++i) {
    if (i == t.size() || t[i] == sep) {
      parts.emplace_back(t.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::vector<Text> Split(TextView t, char16_t sep) { return SplitAt(t, sep); }
std::vector<std::string> Split(std::string_view t, char sep) { return SplitAt(t, sep); }

}  // namespace engine
