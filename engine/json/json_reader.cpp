// The lenient reader: standard JSON plus bare tokens (see json.h). It never throws; malformed
// text ends the parse with a message naming the line and column.
#include <charconv>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/number_chars.h"
#include "engine/json/json.h"

namespace engine::json {
namespace {

// The outermost container counts as level 1, so 256 nested arrays or objects parse and a 257th is
// refused. The parser recurses once per level, and this limit keeps hostile or broken input from
// exhausting the stack.
constexpr int kMaxDepth = 256;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// A quote ends a bare token but a backslash does not, so a\b is read bare as three characters,
// with no escape handling.
bool IsDelimiter(char c) {
  return IsSpace(c) || c == ',' || c == ':' || c == '[' || c == ']' || c == '{' || c == '}' || c == '"';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  size_t n;
  // The bounds lo and hi apply to the second byte only. They rule out overlong forms (E0 needs at
  // least A0, F0 at least 90) and code points above U+10FFFF (F4 allows at most 8F). C0 and C1
  // match no branch because they could only start overlong forms.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, and this test keeps the loop below
  // inside the view.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
    if (cc < l || cc > h) return 0;
  }
  return n;
}

// Only a is folded to lower case, so b must already be lower case, as the literals in ParseValue
// are.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != b[i]) return false;
  }
  return true;
}

// Number grammar: optional sign, digits with an optional fraction (or a fraction alone), and an
// optional exponent. Leading zeros are accepted.
bool LooksLikeNumber(std::string_view t, bool& isInt) {
  // Digits are counted on both sides of the point, so "5." and ".5" are numbers while "-", "+" and
  // "." are not. isInt means something only when the result is true: "1e" clears it and then fails
  // for lack of exponent digits.
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  size_t intDigits = 0, fracDigits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++intDigits;
  isInt = true;
  if (i < t.size() && t[i] == '.') {
    isInt = false;
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    isInt = false;
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

class Reader {
 public:
  explicit Reader(std::string_view text) : t_(text) {}

  std::optional<Value> Run(std::string* error) {
    // A leading UTF-8 byte order mark is skipped, though its three bytes still count towards
    // columns on the first line.
    if (t_.size() >= 3 && t_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    Value root;
    SkipSpace();
    bool ok = false;
    if (pos_ >= t_.size()) {
      Fail("no value in the text");
    } else if (ParseValue(root, 0)) {
      SkipSpace();
      if (pos_ < t_.size()) Fail("unexpected text after the value");
      else ok = true;
    }
    if (!ok) {
      // The caller's string is written only on failure; after a successful parse it keeps whatever
      // it held.
      if (error) *error = error_;
      return std::nullopt;
    }
    return root;
  }

 private:
  // Returns false in every case, so that callers can write return Fail(...). The first message
  // wins, because an inner failure is closest to the cause. Line and column start at 1 and are
  // counted in bytes from the start of the text, so a three-byte character moves the column by
  // three.
  bool Fail(const std::string& what) {
    if (!error_.empty()) return false;
    size_t line = 1, col = 1;
    for (size_t i = 0; i < pos_ && i < t_.size(); ++i) {
      if (t_[i] == '\n') ++line, col = 1;
      else ++col;
    }
    error_ = what + " at line " + std::to_string(line) + ", column " + std::to_string(col);
    return false;
  }

  void SkipSpace() {
    while (pos_ < t_.size() && IsSpace(t_[pos_])) ++pos_;
  }

  // Chooses the parser by the first character; callers have already skipped white space. Anything
  // that opens no object, array or string is a bare token, tried as a word, then as a number, and
  // otherwise kept as a string.
  bool ParseValue(Value& out, int depth) {
    if (pos_ >= t_.size()) return Fail("the text ends where a value should be");
    char c = t_[pos_];
    if (c == '{') return ParseObject(out, depth + 1);
    if (c == '[') return ParseArray(out, depth + 1);
    if (c == '"') {
      std::string s;
      if (!ParseString(s)) return false;
      out = Value(std::move(s));
      return true;
    }
    std::string token;
    if (!ParseBare(token)) return false;
    bool isInt = false;
    if (EqualsIgnoreCase(token, "true")) out = Value(true);
    else if (EqualsIgnoreCase(token, "false")) out = Value(false);
    else if (EqualsIgnoreCase(token, "null")) out = Value();
    else if (LooksLikeNumber(token, isInt)) out = MakeNumber(std::move(token), isInt);
    else out = Value(std::move(token));
    return true;
  }

  static Value MakeNumber(std::string token, bool isInt) {
    const char* b = token.data();
    const char* e = b + token.size();
    // std::from_chars does not accept a leading plus, so it is stepped over here, while token
    // keeps it for writing back.
    if (*b == '+') ++b;
    if (isInt) {
      // An integer too large for 64 bits is not an error: it falls through to the double below.
      // 9999999999999999999999 becomes a non-integer number of about 1e22 that still keeps its
      // digits as text.
      int64_t i = 0;
      auto res = std::from_chars(b, e, i);
      if (res.ec == std::errc() && res.ptr == e) return Value::NumberToken(std::move(token), true, i, 0);
    }
    double d = 0;
    auto res = FloatFromChars(b, e, d);
    if (res.ec != std::errc()) return Value(std::move(token));  // out of range: keep the text
    return Value::NumberToken(std::move(token), false, 0, d);
  }

  // A run of printable characters up to the next delimiter; control characters and invalid
  // UTF-8 are refused, so binary junk never reads as a string.
  bool ParseBare(std::string& token) {
    size_t start = pos_;
    while (pos_ < t_.size() && !IsDelimiter(t_[pos_])) {
      unsigned char c = static_cast<unsigned char>(t_[pos_]);
      if (c < 0x20 || c == 0x7F) return Fail("control character in the text");
      size_t n = Utf8SequenceLength(t_, pos_);
      if (n == 0) return Fail("invalid UTF-8 in the text");
      pos_ += n;
    }
    // Callers make sure that text remains, so an empty run means the very first character is a
    // delimiter and t_[pos_] can be read. This is what refuses "[,]" and a comma directly before a
    // closing bracket.
    if (pos_ == start) return Fail(std::string("unexpected '") + t_[pos_] + "'");
    token.assign(t_.substr(start, pos_ - start));
    return true;
  }

  // Expects pos_ just past the u and takes exactly four hex digits of either case, shifting each
  // in from the right: 00e9 gives 0xE9.
  bool ReadHex4(uint32_t& out) {
    if (pos_ + 4 > t_.size()) return Fail("truncated \\u escape");
    out = 0;
    for (int k = 0; k < 4; ++k) {
      char c = t_[pos_++];
      out <<= 4;
      if (c >= '0' && c <= '9') out |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') out |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') out |= static_cast<uint32_t>(c - 'A' + 10);
      else return Fail("bad \\u escape");
    }
    return true;
  }

  // Appends the decoded contents to s and leaves pos_ after the closing quote. Plain characters
  // are copied one whole UTF-8 sequence at a time, so s stays valid UTF-8.
  bool ParseString(std::string& s) {
    ++pos_;  // opening quote
    while (true) {
      if (pos_ >= t_.size()) return Fail("unterminated string");
      char c = t_[pos_];
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c == '\\') {
        if (++pos_ >= t_.size()) return Fail("unterminated string");
        char e = t_[pos_++];
        switch (e) {
          case 'n': s += '\n'; break;
          case 't': s += '\t'; break;
          case 'r': s += '\r'; break;
          case 'b': s += '\b'; break;
          case 'f': s += '\f'; break;
          case 'u': {
            uint32_t u = 0;
            if (!ReadHex4(u)) return false;
            char32_t cp = u;
            if (u >= 0xD800 && u <= 0xDBFF) {
              uint32_t low = 0;
              if (pos_ + 1 < t_.size() && t_[pos_] == '\\' && t_[pos_ + 1] == 'u') {
                pos_ += 2;
                if (!ReadHex4(low)) return false;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                  cp = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                } else {
                  AppendUtf8(s, 0xFFFD);
                  cp = (low >= 0xD800 && low <= 0xDFFF) ? 0xFFFD : low;
                }
              } else {
                cp = 0xFFFD;
              }
            } else if (u >= 0xDC00 && u <= 0xDFFF) {
              cp = 0xFFFD;
            }
            AppendUtf8(s, cp);
            break;
          }
          // A byte of 0x80 or more is refused whether char is signed (it is negative, below 0x20)
          // or unsigned (above 0x7E); accepting it would split a UTF-8 sequence.
          default:
            // \" \\ \/ and, leniently, any other printable ASCII character as itself.
            if (e < 0x20 || e > 0x7E) return Fail("bad escape in a string");
            s += e;
            break;
        }
        continue;
      }
      unsigned char uc = static_cast<unsigned char>(c);
      // Raw tabs and line breaks are let through inside strings, which standard JSON forbids;
      // other control characters must be escaped.
      if (uc < 0x20 && c != '\t' && c != '\n' && c != '\r') return Fail("control character in a string");
      size_t n = Utf8SequenceLength(t_, pos_);
      if (n == 0) return Fail("invalid UTF-8 in a string");
      s.append(t_.substr(pos_, n));
      pos_ += n;
    }
  }

  // A member name may be bare, and it stays text whatever it looks like: {1:2} has the key "1".
  bool ParseKey(std::string& key) {
    if (pos_ >= t_.size()) return Fail("the text ends where a member name should be");
    if (t_[pos_] == '"') return ParseString(key);
    return ParseBare(key);
  }

  bool ParseObject(Value& out, int depth) {
    if (depth > kMaxDepth) return Fail("nesting too deep");
    ++pos_;
    out = Value::Object();
    SkipSpace();
    if (pos_ < t_.size() && t_[pos_] == '}') {
      ++pos_;
      return true;
    }
    // Members gathered with an index of their keys, so that a large object reads in linear
    // time; a repeated key replaces the earlier value in its place, as Value::Set does.
    std::vector<Member> members;
    std::unordered_map<std::string, size_t> index;
    while (true) {
      SkipSpace();
      std::string key;
      if (!ParseKey(key)) return false;
      SkipSpace();
      if (pos_ >= t_.size() || t_[pos_] != ':') return Fail("expected ':' after a member name");
      ++pos_;
      SkipSpace();
      Value v;
      if (!ParseValue(v, depth)) return false;
      // try_emplace copies the key, so moving it into members afterwards is fine. For a repeated
      // key the index keeps its first position: in {"a":1,"b":2,"a":3} the second a finds 0 and
      // overwrites members[0].
      if (auto [at, fresh] = index.try_emplace(key, members.size()); fresh)
        members.push_back(Member{std::move(key), std::move(v)});
      else
        members[at->second].value = std::move(v);
      SkipSpace();
      if (pos_ >= t_.size()) return Fail("unterminated object");
      if (t_[pos_] == ',') {
        ++pos_;
        // After a comma another member is required, so in {"a":1,} ParseKey meets the brace and
        // fails.
        continue;
      }
      if (t_[pos_] == '}') {
        ++pos_;
        out = Value::FromMembers(std::move(members));
        return true;
      }
      return Fail("expected ',' or '}' in an object");
    }
  }

  bool ParseArray(Value& out, int depth) {
    if (depth > kMaxDepth) return Fail("nesting too deep");
    ++pos_;
    out = Value::Array();
    SkipSpace();
    if (pos_ < t_.size() && t_[pos_] == ']') {
      ++pos_;
      return true;
    }
    while (true) {
      SkipSpace();
      Value v;
      if (!ParseValue(v, depth)) return false;
      // Elements go straight into out, so a failure further on leaves it half filled; Run then
      // drops the whole root.
      out.Append(std::move(v));
      SkipSpace();
      if (pos_ >= t_.size()) return Fail("unterminated array");
      if (t_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (t_[pos_] == ']') {
        ++pos_;
        return true;
      }
      return Fail("expected ',' or ']' in an array");
    }
  }

  // Only a view: the text must outlive the reader. Values hold their own copies, so a result does
  // not depend on it.
  std::string_view t_;
  size_t pos_ = 0;
  // Empty means that nothing has failed yet; Fail relies on this.
  std::string error_;
};

}  // namespace

std::optional<Value> TryParse(std::string_view text, std::string* error) { return Reader(text).Run(error); }

// Logs one warning for each failed text; TryParse is the silent way in.
std::optional<Value> Parse(std::string_view text) {
  std::string error;
  std::optional<Value> v = TryParse(text, &error);
  if (!v) Log::Warning("[Json] Cannot read the text: " + error);
  return v;
}

}  // namespace engine::json
