// The compact writer: no white space, escaped strings, invariant numbers, bare characters.
#include <cmath>
#include <cstdio>

#include "engine/json/json.h"

namespace engine::json {
namespace {

// Bytes from 0x80 up are copied unchanged, so UTF-8 text stays readable. The unsigned copy
// matters: as negative chars those bytes would pass the test for control characters.
void AppendQuoted(std::string& out, std::string_view s) {
  out += '"';
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// A character the reader gives back unchanged when written without quotes.
bool CanWriteBare(char16_t c) {
  // White space would end or vanish from a bare token, and the reader refuses control characters
  // there.
  if (c <= 0x20 || c == 0x7F) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;  // half of a pair: not valid UTF-8 alone
  switch (c) {
    case u'"': case u'\\': case u',': case u':': case u'[': case u']': case u'{': case u'}': return false;
    default: return true;
  }
}

}  // namespace

// Appends to out, so nested values share one buffer and recursion builds no temporary strings for
// them.
void WriteTo(std::string& out, const Value& v) {
  switch (v.kind_) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += v.bool_ ? "true" : "false"; break;
    case Kind::Number:
      // A number that was read goes out exactly as it came in, so 007 or 1e3 is not reformatted.
      if (!v.text_.empty()) out += v.text_;
      else if (v.isInt_) out += std::to_string(v.int_);
      else if (!std::isfinite(v.double_)) out += "null";  // JSON has no form for these
      else out += v.isFloat32_ ? FormatFloat(static_cast<float>(v.double_)) : FormatDouble(v.double_);
      break;
    case Kind::String: AppendQuoted(out, v.text_); break;
    case Kind::Character:
      if (CanWriteBare(v.char_)) {
        out += ToUtf8(TextView(&v.char_, 1));
      } else if (v.char_ >= 0xD800 && v.char_ <= 0xDFFF) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(v.char_));
        out += '"';
        out += buf;
        out += '"';
      } else {
        // Delimiters, quotes, backslashes and control characters land here: a comma is written as
        // "," in quotes.
        AppendQuoted(out, ToUtf8(TextView(&v.char_, 1)));
      }
      break;
    case Kind::Array: {
      out += '[';
      bool first = true;
      for (const Value& e : v.items_) {
        if (!first) out += ',';
        first = false;
        WriteTo(out, e);
      }
      out += ']';
      break;
    }
    case Kind::Object: {
      out += '{';
      bool first = true;
      for (const Member& m : v.members_) {
        if (!first) out += ',';
        first = false;
        // Keys are quoted even when they could stand bare, unlike single characters.
        AppendQuoted(out, m.key);
        out += ':';
        WriteTo(out, m.value);
      }
      out += '}';
      break;
    }
  }
}

std::string Write(const Value& value) {
  std::string out;
  WriteTo(out, value);
  return out;
}

}  // namespace engine::json
