/*
 * Checks the text that Write produces for a Value and, in several tests, that TryParse turns the
 * text back into an equal value. The expected strings pin down the exact format, which has one
 * extension to standard JSON: a single character is written without quotes when it can be read
 * back that way. Each test builds its own values, so they share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/json/json.h"

namespace engine::json {
namespace {

TEST(JsonWriter, CompactFormsInMemberOrder) {
  Value root = Value::Object();
  root.Set("z", 1);
  // One array covers both booleans, null, a string and a negative number. "z" is set before "a",
  // so sorted output would fail.
  root.Set("a", Value::Array({true, false, nullptr, "s", -7}));
  root.Set("o", Value::Object());
  root.Set("l", Value::Array());
  EXPECT_EQ(Write(root), R"({"z":1,"a":[true,false,null,"s",-7],"o":{},"l":[]})");
}

TEST(JsonWriter, NumbersAreInvariant) {
  EXPECT_EQ(Write(Value(75.5f)), "75.5");
  // 0.1f widened to double is about 0.10000000149, so the writer has to pick digits for the float
  // itself to print "0.1".
  EXPECT_EQ(Write(Value(0.1f)), "0.1");
  EXPECT_EQ(Write(Value(3.0f)), "3");
  EXPECT_EQ(Write(Value(0.25)), "0.25");
  EXPECT_EQ(Write(Value(int64_t{-9000000000})), "-9000000000");
  // JSON has no infinity, so null is written in its place. The value does not survive a round
  // trip.
  EXPECT_EQ(Write(Value(std::numeric_limits<double>::infinity())), "null");
  // The text for 1e-5f is left open, plain or with an exponent. Only the value read back counts.
  auto read = TryParse(Write(Value(1e-5f)));
  ASSERT_TRUE(read);
  EXPECT_FLOAT_EQ(static_cast<float>(read->AsFloat()), 1e-5f);
}

TEST(JsonWriter, StringsAndKeysAreEscaped) {
  Value root = Value::Object({{"k\"ey", "a\"b\\c\nd\x01"}});
  std::string text = Write(root);
  EXPECT_EQ(text, "{\"k\\\"ey\":\"a\\\"b\\\\c\\nd\\u0001\"}");
  auto back = TryParse(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, root);
}

TEST(JsonWriter, StringWithCommaIsWrittenUnchanged) {
  EXPECT_EQ(Write(Value(u"一,二")), "\"\xE4\xB8\x80,\xE4\xBA\x8C\"");
}

TEST(JsonWriter, CharactersAreBareUnlessTheyWouldNotReadBack) {
  EXPECT_EQ(Write(Value::Array({Value::Character(u'一'), Value::Character(u'X'), Value::Character(u'-')})),
            "[\xE4\xB8\x80,X,-]");
  struct Case {
    char16_t c;
    const char* written;
  };
  // A bare comma or ] would end the array element, and a quote or backslash would start other
  // syntax. 0xD800 is half a pair and has no valid UTF-8 form, so it is written as an escape.
  const Case quoted[] = {{u',', "\",\""}, {u'"', "\"\\\"\""}, {u'\\', "\"\\\\\""}, {u' ', "\" \""},
                         {u']', "\"]\""}, {u'\n', "\"\\n\""}, {0, "\"\\u0000\""}, {0xD800, "\"\\ud800\""}};
  for (const Case& c : quoted) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(Write(Value::Character(c.c)), c.written);
  }
  // Every character that is not half of a pair reads back as itself.
  for (char32_t c = 0; c < 0x10000; ++c) {
    // The counter is wider than char16_t because a 16-bit one would wrap from 0xFFFF to 0 and
    // never end the loop.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    // The character is wrapped in an array so that a closing bracket follows it, which is where a
    // badly chosen bare character would be misread.
    auto back = TryParse(Write(Value::Array({Value::Character(static_cast<char16_t>(c))})));
    ASSERT_TRUE(back) << static_cast<int>(c);
    ASSERT_EQ((*back)[0].AsCharacter(), static_cast<char16_t>(c)) << static_cast<int>(c);
  }
}

TEST(JsonWriter, RoundTripOfEveryKind) {
  Value root = Value::Object({
      {"text", u"成語"},
      {"int", 12},
      {"float", 2.5f},
      {"bool", true},
      {"list", Value::Array({Value::Array({1, 2}), Value::Object({{"k", "v"}})})},
  });
  auto back = TryParse(Write(root));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, root);
  // Comparing the texts too checks member order and number format, whatever equality takes into
  // account.
  EXPECT_EQ(Write(*back), Write(root));
}

TEST(JsonValue, SetReplacesInPlaceAndAppendBuildsLists) {
  // A default Value becomes an object at its first Set and a list at its first Append. Setting "a"
  // again keeps its place before "b".
  Value v;
  v.Set("a", 1);
  v.Set("b", 2);
  v.Set("a", 3);
  EXPECT_EQ(Write(v), R"({"a":3,"b":2})");
  Value l;
  l.Append("x");
  l.Append(Value::Character(u'y'));
  EXPECT_EQ(Write(l), R"(["x",y])");
}

}  // namespace
}  // namespace engine::json
