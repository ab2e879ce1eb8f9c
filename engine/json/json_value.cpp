/*
 * Implements how values are read, built and compared. A read looks at the kind first and gives 0,
 * false, an empty string or an empty list when the kind does not fit, so callers need no checks.
 * Failed lookups return one shared null, which lets lookups be chained. Numbers carry an integer
 * or a double and, when they came from text, that text, which AsString prefers. Set and Append
 * return references into the vectors, which a later addition to the same value may invalidate.
 */
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/number_chars.h"
#include "engine/json/json.h"

namespace engine::json {
namespace {

// A whole-text number ("12", "-3.5", "1e3"); false on anything else.
bool ParseNumberText(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  if (*b == '+') ++b;
  auto res = FloatFromChars(b, e, out);
  // The whole text must be used up: "12abc" parses as far as 12 but is refused.
  return res.ec == std::errc() && res.ptr == e;
}

// Casting a NaN or an out-of-range double to an integer is undefined, so those cases are settled
// first. The upper bound is 2^63, one more than the largest int64_t, which a double cannot hold
// exactly; hence >= and not >.
int64_t ClampToInt(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

}  // namespace

Value Value::Character(char16_t c) {
  Value v;
  v.kind_ = Kind::Character;
  v.char_ = c;
  return v;
}

// Does not look for repeated keys; the caller must ensure they are distinct, since Find would only
// ever see the first.
Value Value::FromMembers(std::vector<Member> members) {
  Value v;
  v.kind_ = Kind::Object;
  v.members_ = std::move(members);
  return v;
}

Value Value::Array(std::initializer_list<Value> items) {
  Value v;
  v.kind_ = Kind::Array;
  v.items_.assign(items.begin(), items.end());
  return v;
}

Value Value::Object(std::initializer_list<Member> members) {
  Value v;
  v.kind_ = Kind::Object;
  // Going through Set means a repeated key in the list keeps its first place and takes its last
  // value.
  for (const Member& m : members) v.Set(m.key, m.value);
  return v;
}

Value Value::NumberToken(std::string text, bool isInt, int64_t i, double d) {
  Value v;
  v.kind_ = Kind::Number;
  v.isInt_ = isInt;
  v.int_ = i;
  // For an integer the d argument is ignored and the double is derived from i.
  v.double_ = isInt ? static_cast<double>(i) : d;
  v.text_ = std::move(text);
  return v;
}

const Value& Value::Empty() {
  static const Value empty;
  return empty;
}

bool Value::AsBool() const { return kind_ == Kind::Bool && bool_; }

int64_t Value::AsInt() const {
  switch (kind_) {
    case Kind::Number: return isInt_ ? int_ : ClampToInt(double_);
    case Kind::String: {
      int64_t i = 0;
      const char* b = text_.data();
      const char* e = b + text_.size();
      if (b != e && *b == '+') ++b;
      auto res = std::from_chars(b, e, i);
      // An exact integer is tried first, because a double would round large ones:
      // "9007199254740993" would become 9007199254740992. Text such as "3.9" stops at the point,
      // fails the end test and goes through the double to 3.
      if (res.ec == std::errc() && res.ptr == e && b != e) return i;
      double d = 0;
      return ParseNumberText(text_, d) ? ClampToInt(d) : 0;
    }
    // Covers Character too: a digit made with Character() reads as 0 here, although once written
    // and read back it is a number.
    default: return 0;
  }
}

double Value::AsFloat() const {
  switch (kind_) {
    case Kind::Number: return isInt_ ? static_cast<double>(int_) : double_;
    case Kind::String: {
      double d = 0;
      return ParseNumberText(text_, d) ? d : 0;
    }
    default: return 0;
  }
}

std::string Value::AsString() const {
  switch (kind_) {
    case Kind::String: return text_;
    case Kind::Character: return ToUtf8(TextView(&char_, 1));
    case Kind::Bool: return bool_ ? "true" : "false";
    case Kind::Number:
      if (!text_.empty()) return text_;
      if (isInt_) return std::to_string(int_);
      // Widening a float to a double loses nothing, so narrowing it again gives the original float
      // to format.
      return isFloat32_ ? FormatFloat(static_cast<float>(double_)) : FormatDouble(double_);
    default: return {};
  }
}

char16_t Value::AsCharacter() const {
  if (kind_ == Kind::Character) return char_;
  Text t = AsText();
  // A character outside the 16-bit range yields only its high surrogate.
  return t.empty() ? char16_t(0) : t[0];
}

const std::vector<Value>& Value::Items() const {
  static const std::vector<Value> none;
  return kind_ == Kind::Array ? items_ : none;
}

const std::vector<Member>& Value::Members() const {
  static const std::vector<Member> none;
  return kind_ == Kind::Object ? members_ : none;
}

size_t Value::Size() const {
  if (kind_ == Kind::Array) return items_.size();
  if (kind_ == Kind::Object) return members_.size();
  return 0;
}

// A linear search, so each lookup costs time in proportion to the members. The pointer is good
// only while the object is not changed.
const Value* Value::Find(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  for (const Member& m : members_)
    if (m.key == key) return &m.value;
  return nullptr;
}

const Value& Value::operator[](std::string_view key) const {
  const Value* v = Find(key);
  return v ? *v : Empty();
}

const Value& Value::operator[](size_t index) const {
  if (kind_ == Kind::Array && index < items_.size()) return items_[index];
  return Empty();
}

Value& Value::Set(std::string key, Value value) {
  // Whatever the value held before is discarded when it is not yet an object.
  if (kind_ != Kind::Object) *this = Object();
  for (Member& m : members_)
    if (m.key == key) {
      m.value = std::move(value);
      return m.value;
    }
  members_.push_back(Member{std::move(key), std::move(value)});
  return members_.back().value;
}

Value& Value::Append(Value value) {
  if (kind_ != Kind::Array) *this = Array();
  items_.push_back(std::move(value));
  return items_.back();
}

// Kinds must match, so a Character and a String of the same letter differ. The text of numbers is
// ignored, making 007 equal to 7 and 1 equal to 1.0. Objects are equal only with their members in
// the same order.
bool Value::operator==(const Value& o) const {
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::Null: return true;
    case Kind::Bool: return bool_ == o.bool_;
    case Kind::Number:
      if (isInt_ && o.isInt_) return int_ == o.int_;
      return AsFloat() == o.AsFloat();
    case Kind::String: return text_ == o.text_;
    case Kind::Character: return char_ == o.char_;
    case Kind::Array: return items_ == o.items_;
    case Kind::Object:
      if (members_.size() != o.members_.size()) return false;
      for (size_t i = 0; i < members_.size(); ++i)
        if (members_[i].key != o.members_[i].key || members_[i].value != o.members_[i].value) return false;
      return true;
  }
  return false;
}

}  // namespace engine::json
