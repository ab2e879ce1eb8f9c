/*
 * Checks the reader through Parse and TryParse, and with it the lenient reads of Value, since
 * results are examined by AsInt, AsString and the lookups. The first tests cover accepted text:
 * standard values, bare tokens, grids, escapes and repeated keys. Later ones cover refusals, where
 * Parse must give no value and log exactly one line, and the position named in an error. The last
 * test reads a very large object to exercise the key index.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/json/json.h"

namespace engine::json {
namespace {

TEST(JsonReader, StandardValues) {
  auto v = Parse(R"( {"s":"a\"b\\c\n\u00e9\u4e00","i":-42,"f":75.5,"e":1E-05,"t":true,"f2":false,"n":null,
                    "a":[1,[2,{}],[]],"o":{"k":"v"}} )");
  ASSERT_TRUE(v);
  const Value& r = *v;
  EXPECT_EQ(r["s"].AsString(), "a\"b\\c\n\xC3\xA9\xE4\xB8\x80");
  EXPECT_EQ(r["i"].AsInt(), -42);
  EXPECT_TRUE(r["i"].IsInteger());
  EXPECT_DOUBLE_EQ(r["f"].AsFloat(), 75.5);
  EXPECT_DOUBLE_EQ(r["e"].AsFloat(), 1e-5);
  EXPECT_TRUE(r["t"].AsBool());
  EXPECT_TRUE(r["f2"].IsBool());
  EXPECT_FALSE(r["f2"].AsBool());
  EXPECT_TRUE(r["n"].IsNull());
  EXPECT_EQ(r["a"].Size(), 3u);
  EXPECT_EQ(r["a"][1][0].AsInt(), 2);
  EXPECT_TRUE(r["a"][1][1].IsObject());
  EXPECT_EQ(r["o"]["k"].AsString(), "v");
  ASSERT_EQ(r.Members().size(), 9u);
  EXPECT_EQ(r.Members()[0].key, "s");
  EXPECT_EQ(r.Members()[8].key, "o");
}

TEST(JsonReader, BareTokens) {
  // Each text wraps one token in an array. asString shows what is kept: numbers return their text
  // as written (007, +3), while TRUE comes back as "true" because a boolean stores no text. 1e999
  // has the form of a number but does not fit a double, so it ends as a string.
  struct Case {
    const char* text;
    Kind kind;
    const char* asString;
  };
  const Case cases[] = {
      {"[-]", Kind::String, "-"},
      {"[X]", Kind::String, "X"},
      {"[\xE4\xB8\x80]", Kind::String, "\xE4\xB8\x80"},  // one Chinese character
      {"[TRUE]", Kind::Bool, "true"},
      {"[False]", Kind::Bool, "false"},
      {"[NULL]", Kind::Null, ""},
      {"[7]", Kind::Number, "7"},
      {"[007]", Kind::Number, "007"},
      {"[+3]", Kind::Number, "+3"},
      {"[.5]", Kind::Number, ".5"},
      {"[1e3]", Kind::Number, "1e3"},
      {"[1e]", Kind::String, "1e"},
      {"[.]", Kind::String, "."},
      {"[+]", Kind::String, "+"},
      {"[truex]", Kind::String, "truex"},
      {"[NaN]", Kind::String, "NaN"},
      {"[1e999]", Kind::String, "1e999"},
      {"[a\\b]", Kind::String, "a\\b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto v = Parse(c.text);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->Size(), 1u);
    EXPECT_EQ((*v)[0].kind(), c.kind);
    EXPECT_EQ((*v)[0].AsString(), c.asString);
  }
}

TEST(JsonReader, GridRowsOfBareCharacters) {
  auto v = Parse("{\"grid\":[[\xE4\xB8\x80,\xE4\xBA\x8C,-],[5,-,-]],\"rows\":2}");
  ASSERT_TRUE(v);
  const Value& grid = (*v)["grid"];
  ASSERT_EQ(grid.Size(), 2u);
  EXPECT_EQ(grid[0][0].AsText(), u"一");
  EXPECT_EQ(grid[0][1].AsCharacter(), u'二');
  EXPECT_EQ(grid[0][2].AsString(), "-");
  // The result is the character '5', taken from the kept text, and not the unit with the value 5.
  EXPECT_EQ(grid[1][0].AsCharacter(), u'5');  // a digit reads as a number but keeps its text
  EXPECT_EQ((*v)["rows"].AsInt(), 2);
}

TEST(JsonReader, MissingMembersReadAsEmptyValues) {
  auto v = Parse(R"({"a":1})");
  ASSERT_TRUE(v);
  const Value& missing = (*v)["nothing"];
  EXPECT_TRUE(missing.IsNull());
  EXPECT_EQ(missing.AsInt(), 0);
  EXPECT_FALSE(missing.AsBool());
  EXPECT_EQ(missing.AsString(), "");
  EXPECT_TRUE(missing.Items().empty());
  EXPECT_TRUE(missing.Members().empty());
  // Each failed lookup returns the shared empty value, which can itself be indexed, so a chain of
  // any length needs no checks between steps.
  EXPECT_TRUE(missing["deeper"][3]["still"].IsNull());
  EXPECT_TRUE((*v)["a"]["not an object"].IsNull());
  EXPECT_FALSE((*v).Has("nothing"));
}

// Fractions are cut towards zero, so -3.9 gives -3 and not -4. A boolean is not a number and reads
// as 0, even when true.
TEST(JsonReader, LenientConversions) {
  auto v = Parse(R"(["12","x",3.9,-3.9,true,9999999999999999999999])");
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)[0].AsInt(), 12);
  EXPECT_EQ((*v)[1].AsInt(), 0);
  EXPECT_EQ((*v)[2].AsInt(), 3);
  EXPECT_EQ((*v)[3].AsInt(), -3);
  EXPECT_EQ((*v)[4].AsInt(), 0);
  // Too large for 64 bits, so it was read as a double and is clamped on the way out.
  EXPECT_EQ((*v)[5].AsInt(), INT64_MAX);
}

TEST(JsonReader, EscapesAndSurrogates) {
  auto v = Parse(R"(["\ud83d\ude00","\ud800x","\udc00","\q","\/"])");
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)[0].AsString(), "\xF0\x9F\x98\x80");
  // The lone high half becomes U+FFFD (EF BF BD) and the x after it survives.
  EXPECT_EQ((*v)[1].AsString(), "\xEF\xBF\xBDx");
  EXPECT_EQ((*v)[2].AsString(), "\xEF\xBF\xBD");
  // An unknown escape of a printable ASCII character stands for that character.
  EXPECT_EQ((*v)[3].AsString(), "q");
  EXPECT_EQ((*v)[4].AsString(), "/");
}

TEST(JsonReader, DuplicateKeysKeepTheLastValueInTheFirstPlace) {
  auto v = Parse(R"({"a":1,"b":2,"a":3})");
  ASSERT_TRUE(v);
  // Two members, not three: the second a replaced the value of the first and added no entry.
  ASSERT_EQ(v->Size(), 2u);
  EXPECT_EQ(v->Members()[0].key, "a");
  EXPECT_EQ((*v)["a"].AsInt(), 3);
}

TEST(JsonReader, ByteOrderMarkAndWhiteSpace) {
  auto v = Parse("\xEF\xBB\xBF \r\n\t{ \"a\" : [ 1 , 2 ] }\n");
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)["a"][1].AsInt(), 2);
}

TEST(JsonReader, MalformedTextGivesNoValueAndOneLogLine) {
  // These are std::string and not char pointers because two cases contain a zero byte and need an
  // explicit length; a pointer would end at that byte. The run of 1000 brackets is refused by the
  // depth limit before the missing ends matter.
  const std::string cases[] = {
      "",
      "   ",
      "{",
      "{\"a\":",
      "{\"a\":1",
      "{\"a\" 1}",
      "{\"a\":1,}",
      "[1,2",
      "[1,]",
      "[,]",
      "[1 2]",
      "[1}",
      "{\"a\":[}",
      "{\"a\":1}}",
      "]",
      "\"unterminated",
      "\"bad \\u12\"",
      "\"bad \\uZZZZ\"",
      std::string("[\x01\x02]"),
      std::string("\x00\x01\x02", 3),
      std::string("{\"a\":\"\x00\"}", 9),
      "[\xFF\xFE]",
      "\"\xC3\"",
      "[\xED\xA0\x80]",
      std::string("\"\\\x1c\""),  // an escaped control character
      std::string("\"\\\xe8\""),  // an escaped lone UTF-8 byte
      "1 2",
      std::string(1000, '['),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    // Created inside the loop so that the count of 1 belongs to this text alone.
    LogCapture log;
    EXPECT_FALSE(Parse(text));
    EXPECT_EQ(log.Count("[Json] Cannot read the text: "), 1);
  }
}

TEST(JsonReader, ErrorNamesLineAndColumn) {
  std::string error;
  EXPECT_FALSE(TryParse("{\n  \"a\": 1,\n  \"b\" 2\n}", &error));
  EXPECT_EQ(error, "expected ':' after a member name at line 3, column 7");
}

TEST(JsonReader, DeepButBoundedNestingParses) {
  // 200 levels stay below the reader's limit of 256.
  std::string text = std::string(200, '[') + std::string(200, ']');
  EXPECT_TRUE(TryParse(text));
}

TEST(JsonReader, TruncationsOfAValidFileNeverParseAsTheWhole) {
  const std::string full = R"({"game_manager":{"level_save_data":[{"board_data":{"rows":1,"cols":2,"grid":[[A,-]]}}]}})";
  ASSERT_TRUE(TryParse(full));
  // Every shorter prefix lacks at least the last closing brace, so the outer object is still open
  // and a cut-off save cannot pass for a complete one.
  for (size_t n = 0; n < full.size(); ++n) EXPECT_FALSE(TryParse(full.substr(0, n))) << n;
}

}  // namespace
}  // namespace engine::json

namespace engine::json {
namespace {

TEST(JsonReader, AnObjectOfAHundredThousandMembersReadsWholeAndInOrder) {
  std::string text = "{";
  // Every member but the first is preceded by a comma, giving "k0":0,"k1":1 and so on.
  for (int i = 0; i < 100000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  text += ",\"k7\":-7}";  // a repeated key late in a large object keeps its first place
  std::optional<Value> v = Parse(text);
  ASSERT_TRUE(v && v->IsObject());
  // The extra k7 must not add a member: the count stays at 100000 and the new value -7 sits at
  // index 7.
  ASSERT_EQ(v->Size(), 100000u);
  EXPECT_EQ(v->Members()[7].key, "k7");
  EXPECT_EQ((*v)["k7"].AsInt(), -7);
  EXPECT_EQ(v->Members()[99999].key, "k99999");
  EXPECT_EQ((*v)["k99999"].AsInt(), 99999);
}

}  // namespace
}  // namespace engine::json
