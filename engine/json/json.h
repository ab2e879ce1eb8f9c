#pragma once
// JSON values, the lenient reader and the compact writer used by the save files.
//
// The reader takes standard JSON and, in addition, bare tokens: a bare true, false or null (any
// letter case) is that value, a bare number is a number, and any other bare token (a grid's "-"
// or a single character) is a string. Reading a member or element that is not there gives an
// empty value, which reads as 0, false, "" or an empty list. Malformed text gives no value.
//
// The writer writes no white space, escapes quotes, backslashes and control characters inside
// strings and keys, writes numbers in invariant form and single characters bare (quoted only when
// a bare token could not read back as the same character).
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/text.h"

namespace engine::json {

enum class Kind { Null, Bool, Number, String, Character, Array, Object };

struct Member;

class Value {
 public:
  Value();
  Value(std::nullptr_t);
  Value(bool b);
  template <typename I,
            std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char> &&
                                 !std::is_same_v<I, char8_t> && !std::is_same_v<I, char16_t> &&
                                 !std::is_same_v<I, char32_t> && !std::is_same_v<I, wchar_t>,
                             int> = 0>
  Value(I v);
  Value(float f);
  Value(double d);
  Value(std::string s);
  Value(const char* s);
  Value(std::string_view s);
  Value(TextView t);
  Value(const Text& t);
  Value(const char16_t* t);
  // Single characters must be made with Character(), so that a letter is never taken for a number.
  Value(char) = delete;
  Value(char16_t) = delete;

  // A single 16-bit unit, written bare ([X,Y,-]); reads back as a one-character string.
  static Value Character(char16_t c);
  static Value Array(std::initializer_list<Value> items = {});
  static Value Object(std::initializer_list<Member> members = {});
  // An object of members whose keys are distinct (the reader's way to build large objects in one go).
  static Value FromMembers(std::vector<Member> members);
  // A number read from text: kept with its text so that it can be read back as written.
  static Value NumberToken(std::string text, bool isInt, int64_t i, double d);

  // The value every missing member or element reads as (null).
  static const Value& Empty();

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsBool() const { return kind_ == Kind::Bool; }
  bool IsNumber() const { return kind_ == Kind::Number; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsCharacter() const { return kind_ == Kind::Character; }
  bool IsArray() const { return kind_ == Kind::Array; }
  bool IsObject() const { return kind_ == Kind::Object; }
  // True for a number stored as an integer.
  bool IsInteger() const { return kind_ == Kind::Number && isInt_; }

  // Lenient reads: anything that is not of the kind asked for gives the empty form.
  bool AsBool() const;        // a boolean; everything else false
  int64_t AsInt() const;      // a number (fractions cut, clamped) or a string holding a number; else 0
  double AsFloat() const;     // a number or a string holding a number; else 0
  std::string AsString() const;  // UTF-8: a string, a character, a number as written, true/false; else ""
  Text AsText() const { return ToUtf16(AsString()); }
  char16_t AsCharacter() const;  // a character, or the first unit of the text form; else 0

  // Arrays.
  const std::vector<Value>& Items() const;
  // Objects, in member order.
  const std::vector<Member>& Members() const;
  // Elements of an array or members of an object; 0 for anything else.
  size_t Size() const;

  const Value& operator[](std::string_view key) const;
  const Value& operator[](size_t index) const;
  const Value* Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key) != nullptr; }

  // Building. Set turns a non-object into an empty object first and replaces a member that is
  // already there (keeping its place); Append does the same for arrays.
  Value& Set(std::string key, Value value);
  Value& Append(Value value);

  // Deep equality; numbers compare by value.
  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

 private:
  friend std::string Write(const Value& value);
  friend void WriteTo(std::string& out, const Value& value);

  Kind kind_ = Kind::Null;
  bool bool_ = false;
  bool isInt_ = false;
  bool isFloat32_ = false;
  char16_t char_ = 0;
  int64_t int_ = 0;
  double double_ = 0;
  std::string text_;  // string contents, or a number's text as read
  std::vector<Value> items_;
  std::vector<Member> members_;
};

struct Member {
  std::string key;
  Value value;
};

// Constructors are defined here, where Member is complete.
inline Value::Value() = default;
inline Value::Value(std::nullptr_t) {}
inline Value::Value(bool b) : kind_(Kind::Bool), bool_(b) {}
template <typename I,
          std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char> &&
                               !std::is_same_v<I, char8_t> && !std::is_same_v<I, char16_t> &&
                               !std::is_same_v<I, char32_t> && !std::is_same_v<I, wchar_t>,
                           int>>
inline Value::Value(I v) : kind_(Kind::Number), isInt_(true), int_(static_cast<int64_t>(v)) {}
inline Value::Value(float f) : kind_(Kind::Number), isFloat32_(true), double_(f) {}
inline Value::Value(double d) : kind_(Kind::Number), double_(d) {}
inline Value::Value(std::string s) : kind_(Kind::String), text_(std::move(s)) {}
inline Value::Value(const char* s) : kind_(Kind::String), text_(s ? s : "") {}
inline Value::Value(std::string_view s) : kind_(Kind::String), text_(s) {}
inline Value::Value(TextView t) : kind_(Kind::String), text_(ToUtf8(t)) {}
inline Value::Value(const Text& t) : Value(TextView(t)) {}
inline Value::Value(const char16_t* t) : Value(TextView(t ? t : u"")) {}

// Parses `text`; on malformed text returns none and writes a warning to the log.
std::optional<Value> Parse(std::string_view text);
// Parses without logging; on failure `error` (when given) says what and where.
std::optional<Value> TryParse(std::string_view text, std::string* error = nullptr);

// Compact text of a value (no white space).
std::string Write(const Value& value);
void WriteTo(std::string& out, const Value& value);

}  // namespace engine::json
