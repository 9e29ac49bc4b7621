/*
 * Checks how records bound with GN_JSON_BIND are read from JSON text and written back, and how the
 * rapidjson document parser treats numbers, nesting and broken text. The tests share a few sample
 * records: Base lends its code field to Card, Player and Renamed, and Player holds Cards in a
 * vector and in an optional. Texts expected to read go mostly through MustRead, while refused ones
 * call TryRead or ParseDocument directly and look at the error text. One table feeds the same
 * texts to the direct reader and to the document reader, so a change made to only one of them
 * shows up there. No test leaves state behind, so their order does not matter.
 */
#include "foundation/json/json.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gn::Json {
namespace {

// Travels through JSON as its number: B is written as 1, and 3 reads as S. No name stands for 2.
enum class Grade : int16_t { C = 0, B = 1, S = 3 };

struct Base {
  int16_t code = 0;
  GN_JSON_BIND(Base) { GN_JSON_FIELD(code); }
};

// The base is bound first, which puts "code" ahead of the record's own keys in the written text.
// The exact strings in the writing test depend on this order.
struct Card : Base {
  int64_t objectID = 0;
  std::optional<Grade> grade;
  float rate = 0;
  GN_JSON_BIND(Card) {
    GN_JSON_BASE(Base);
    GN_JSON_FIELD(objectID);
    GN_JSON_FIELD(grade);
    GN_JSON_FIELD(rate);
  }
};

// The initial values "initial" and 7 differ from what an empty string or optional holds, so a test
// can tell a field that was left alone from one that null emptied.
struct Player : Base {
  std::string channel = "initial";
  std::string nickname;
  std::optional<int32_t> profileCode = 7;
  uint64_t total = 0;
  bool isGuest = false;
  double ratio = 0;
  std::vector<Card> cards;
  std::optional<Card> leader;
  // Holds any JSON value as compact text instead of binding it to a type.
  RawJson context;
  std::map<std::string, int32_t> counts;
  std::vector<int16_t> codes;
  GN_JSON_BIND(Player) {
    GN_JSON_BASE(Base);
    GN_JSON_KEY(channel, "device");
    GN_JSON_FIELD(nickname);
    GN_JSON_FIELD(profileCode);
    GN_JSON_FIELD(total);
    GN_JSON_FIELD(isGuest);
    GN_JSON_FIELD(ratio);
    GN_JSON_FIELD(cards);
    GN_JSON_FIELD(leader);
    GN_JSON_FIELD(context);
    GN_JSON_FIELD(counts);
    GN_JSON_FIELD(codes);
  }
};

// A record that moves a base field to a key of its own.
struct Renamed : Base {
  std::shared_ptr<Card> shared;
  GN_JSON_BIND(Renamed) {
    GN_JSON_BASE(Base);
    // Binds the inherited member a second time. The new key replaces "code" in the output instead
    // of adding a second entry, and it keeps the place the base gave it, ahead of "shared".
    GN_JSON_KEY(code, "id");
    GN_JSON_FIELD(shared);
  }
};

// Uses EXPECT_TRUE because gtest's ASSERT macros cannot be used in a function that returns a
// value. After a failure the caller therefore still gets a Player and its own checks run too.
Player MustRead(std::string_view text) {
  Player p;
  std::string error;
  EXPECT_TRUE(TryRead(text, p, &error)) << error;
  return p;
}

TEST(JsonRecordTest, KeysMatchExactlyThenWithoutCase) {
  // "CODE" and "NickName" are found only by the match that ignores case, and the unknown key must
  // be skipped together with the whole nested value under it.
  const Player p = MustRead(R"({"CODE":3,"NickName":"nova","device":"android","unknown":{"deep":[1,2]}})");
  EXPECT_EQ(p.code, 3);
  EXPECT_EQ(p.nickname, "nova");
  EXPECT_EQ(p.channel, "android");
  // A field with a key of its own does not answer to its member name.
  EXPECT_EQ(MustRead(R"({"channel":"ios"})").channel, "initial");
  // When both spellings are present each writes in turn; the exact one is not shadowed.
  EXPECT_EQ(MustRead(R"({"nickname":"a","NICKNAME":"b"})").nickname, "b");
}

TEST(JsonRecordTest, RedeclaredBaseFieldAnswersToItsNewKey) {
  Renamed r;
  ASSERT_TRUE(TryRead(R"({"code":1,"id":2,"shared":{"objectID":5}})", r));
  EXPECT_EQ(r.code, 2);
  ASSERT_NE(r.shared, nullptr);
  EXPECT_EQ(r.shared->objectID, 5);
  // An empty pointer must be written as null, not left out. The same string shows that code
  // appears once, under "id".
  r.shared.reset();
  EXPECT_EQ(Write(r), R"({"id":2,"shared":null})");
}

TEST(JsonRecordTest, AbsentKeepsInitialAndNullEmpties) {
  const Player absent = MustRead("{}");
  EXPECT_EQ(absent.channel, "initial");
  EXPECT_EQ(absent.profileCode, 7);
  EXPECT_FALSE(absent.leader.has_value());
  EXPECT_TRUE(absent.context.empty());

  // Null means "empty" for optionals, strings, vectors and raw values. A plain bool has no empty
  // state, so null is refused there, as the table of wrong kinds shows.
  const Player nulls = MustRead(R"({"profileCode":null,"device":null,"leader":null,"cards":null,"context":null})");
  EXPECT_FALSE(nulls.profileCode.has_value());
  EXPECT_EQ(nulls.channel, "");
  EXPECT_TRUE(nulls.cards.empty());
  EXPECT_TRUE(nulls.context.empty());
}

TEST(JsonRecordTest, NumbersAreExactAndRangeChecked) {
  // The totals sit on the edges of their types: 18446744073709551615 is the largest uint64 and
  // -9223372036854775808 the smallest int64.
  const Player p = MustRead(
      R"({"total":18446744073709551615,"ratio":0.1,"cards":[{"objectID":9007199254740993,"rate":1e2},)"
      R"({"objectID":-9223372036854775808,"code":32767,"grade":3}]})");
  EXPECT_EQ(p.total, 18446744073709551615u);
  EXPECT_EQ(p.ratio, 0.1);
  ASSERT_EQ(p.cards.size(), 2u);
  // This is 2^53 + 1, the first whole number a double cannot hold. A reader that passed through
  // double would give 9007199254740992.
  EXPECT_EQ(p.cards[0].objectID, 9007199254740993);
  EXPECT_EQ(p.cards[0].rate, 100.0f);
  EXPECT_EQ(p.cards[1].objectID, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(p.cards[1].code, 32767);
  EXPECT_EQ(p.cards[1].grade, Grade::S);
  EXPECT_EQ(MustRead(R"({"code":5.0})").code, 5);  // an integral number is an integer
}

TEST(JsonRecordTest, NestedRecordsRawValuesAndMaps) {
  const Player p = MustRead(
      R"({"leader":{"code":1,"objectID":2},"context":[ {"a" : 1}, "x" ],"counts":{"k":4},"codes":[1,2,],})");
  ASSERT_TRUE(p.leader.has_value());
  EXPECT_EQ(p.leader->objectID, 2);
  // The spaces of the source are gone: raw text is the value written compactly, not a slice of the
  // input.
  EXPECT_EQ(p.context.text, R"([{"a":1},"x"])");
  EXPECT_EQ(p.counts.at("k"), 4);
  EXPECT_EQ(p.codes, (std::vector<int16_t>{1, 2}));
  // A raw value read back as records.
  std::vector<Card> again;
  // The first element alone would pass, because "a" is merely an unknown key to Card. One bad
  // element fails the whole vector.
  EXPECT_FALSE(TryRead(p.context.text, again));  // "x" is no card
  EXPECT_TRUE(TryRead(R"([{"code":9}])", again));
  EXPECT_EQ(again.at(0).code, 9);
}

TEST(JsonRecordTest, WrongKindsAreRejectedWithThePlace) {
  // Pairs a text with its full message. The place starts at $ and grows by .key or [index], so the
  // second card's field is $.cards[1].objectID. For 32768 both halves say "an integer"; only the
  // (int16) tells the reader that the range was the problem.
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {R"({"code":"1"})", "JSON value at $.code: expected an integer (int16), got a string"},
      {R"({"code":32768})", "JSON value at $.code: expected an integer (int16), got an integer"},
      {R"({"code":1.5})", "JSON value at $.code: expected an integer (int16), got a number with a fraction"},
      {R"({"total":-1})", "JSON value at $.total: expected an integer (uint64), got an integer"},
      {R"({"isGuest":1})", "JSON value at $.isGuest: expected a boolean, got an integer"},
      {R"({"isGuest":null})", "JSON value at $.isGuest: expected a boolean, got null"},
      {R"({"cards":[{},{"objectID":"x"}]})", "JSON value at $.cards[1].objectID: expected an integer (int64), got a string"},
      {R"({"leader":[]})", "JSON value at $.leader: expected an object, got an array"},
      {R"({"codes":{}})", "JSON value at $.codes: expected an array, got an object"},
      {R"({"counts":{"k":true}})", "JSON value at $.counts.k: expected an integer (int32), got a boolean"},
      {R"({"cards":[{"rate":1e300}]})", "JSON value at $.cards[0].rate: expected a number within the float range, got a number with a fraction"},
      {"[]", "JSON value at $: expected an object, got an array"},
  };
  for (const auto& [text, expected] : cases) {
    Player p;
    // None of the texts mentions nickname, so a read that overwrote the target with a fresh Player
    // before failing would lose this value.
    p.nickname = "kept";
    std::string error;
    EXPECT_FALSE(TryRead(text, p, &error)) << text;
    EXPECT_EQ(error, expected);
    EXPECT_EQ(p.nickname, "kept");  // a failed read stores nothing
  }
  // Read reports by exception what TryRead reports by returning false.
  EXPECT_THROW(Read<Player>(R"({"code":"1"})"), Error);
}

TEST(JsonRecordTest, ParserAcceptsBomAndTrailingCommasAndRejectsBadText) {
  EXPECT_EQ(MustRead("\xEF\xBB\xBF{\"code\":4,}").code, 4);
  // The last two end inside a UTF-8 sequence: the check stops at the end.
  const std::vector<std::string_view> bad = {"", "{", "{\"code\":1} x", "{\"a\":\"\xFF\"}", "[1,,]", "{,}", "nul",
                                             "[\"\xF0", "{\"a\":\"\xE2\x82"};
  // Only the start of the message is compared, since offset and reason differ from text to text.
  // "[1,,]" would also be the wrong kind for a Player, yet the syntax error is the one that must
  // be reported.
  for (std::string_view text : bad) {
    std::string error;
    Player p;
    EXPECT_FALSE(TryRead(text, p, &error)) << text;
    EXPECT_TRUE(error.starts_with("JSON parse error at offset ")) << error;
  }
  // Deep nesting neither overflows the stack nor is kept as a raw value.
  const std::string deep = "{\"context\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  std::string error;
  Player p;
  EXPECT_FALSE(TryRead(deep, p, &error));
  EXPECT_NE(error.find("deeper than"), std::string::npos) << error;
}

// Numbers are converted from their text: long mantissas and exponents far
// out of range read as their nearest double (zero below the smallest one).
TEST(JsonDocumentTest, NumbersReadAsTheirNearestValue) {
  // About 1.8e-522 written with 200 digits, far below the smallest double (about 4.9e-324), so it
  // must read as zero.
  const std::string longMantissa = "1." + std::string(199, '7') + "e-522";
  // This is 1e-401 written without an exponent; the zeros alone carry it out of range.
  const std::string manyZeros = "0." + std::string(400, '0') + "1";
  struct Case {
    std::string text;
    double value;
    bool isDouble;
  };
  // 4e-320 is a subnormal double and must not be flushed to zero. The last two lie one step
  // outside uint64 and int64, where a whole number turns into a double instead of being refused.
  const std::vector<Case> cases = {
      {longMantissa, 0.0, true},
      {"-" + longMantissa, -0.0, true},
      {manyZeros, 0.0, true},
      {"1e-400", 0.0, true},
      {"4e-320", 4e-320, true},
      {"0.1", 0.1, true},
      {"1." + std::string(300, '5') + "e5", 155555.55555555556, true},
      {"18446744073709551616", 18446744073709551616.0, true},
      {"-9223372036854775809", -9223372036854775809.0, true},
  };
  for (const Case& c : cases) {
    rapidjson::Document doc;
    std::string error;
    ASSERT_TRUE(ParseDocument("[" + c.text + "]", doc, &error)) << c.text << ": " << error;
    EXPECT_EQ(doc[0].IsDouble(), c.isDouble) << c.text;
    EXPECT_EQ(doc[0].GetDouble(), c.value) << c.text;
    // -0.0 == 0.0 holds, so the comparison above cannot see a lost sign.
    EXPECT_EQ(std::signbit(doc[0].GetDouble()), std::signbit(c.value)) << c.text;
  }
  rapidjson::Document doc;
  ASSERT_TRUE(ParseDocument("[18446744073709551615,-9223372036854775808,-0,7]", doc));
  EXPECT_EQ(doc[0].GetUint64(), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(doc[1].GetInt64(), std::numeric_limits<int64_t>::min());
  // A whole "-0" becomes the integer 0 and drops its sign, unlike the negative double that
  // underflowed above.
  EXPECT_TRUE(doc[2].IsInt() && doc[2].GetInt() == 0);
  EXPECT_TRUE(doc[3].IsInt() && doc[3].IsUint() && doc[3].GetInt() == 7);
  // The two ends of the range differ: too small reads as zero, too big is an error. The largest
  // double is about 1.798e308, so -1.8e308 is only just outside.
  for (std::string_view tooBig : {"1e309", "-1.8e308", "[1e99999]"}) {
    std::string error;
    EXPECT_FALSE(ParseDocument(tooBig, doc, &error)) << tooBig;
    EXPECT_NE(error.find("too big"), std::string::npos) << error;
  }
}

TEST(JsonDocumentTest, NestingHasOneLimit) {
  // Builds well-formed text, so nothing but the depth can make it fail.
  auto nested = [](int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); };
  rapidjson::Document doc;
  std::string error;
  EXPECT_TRUE(ParseDocument(nested(kMaxDepth), doc, &error)) << error;
  EXPECT_FALSE(ParseDocument(nested(kMaxDepth + 1), doc, &error));
  // Offsets count from 0: brackets 0 to 511 open the 512 allowed levels, and the one at offset 512
  // is the first too many.
  EXPECT_EQ(error, "JSON parse error at offset 512: nested deeper than 512 levels");
  EXPECT_TRUE(doc.IsNull());  // a refused text leaves no half-built value
  EXPECT_FALSE(ParseDocument(std::string(1 << 20, '{'), doc, &error));
}

// TryRead binds straight from the text and asks the document reader only to
// explain a failure; the two must agree on every text, and the direct reader
// must take the ordinary ones itself.
TEST(JsonRecordTest, TheDirectReaderAgreesWithTheDocumentReader) {
  struct Case {
    std::string text;
    bool direct;  // the direct reader takes it (else the document reader decides)
    bool reads;
  };
  // The object itself takes one level, so kMaxDepth - 1 arrays inside it reach the limit exactly.
  // The last case of the table has one more array and must be refused.
  const std::string deep = "{\"context\":" + std::string(kMaxDepth - 1, '[') + std::string(kMaxDepth - 1, ']') + "}";
  const std::vector<Case> cases = {
      {R"({"CODE":3,"NickName":"nova","device":"android","unknown":{"deep":[1,{"x":null}],"t":true}})", true, true},
      {"\xEF\xBB\xBF {\"code\" : 4 ,\n\t\"codes\":[1,2,],\r}", true, true},
      {R"({"nickname":"\"\\\/\b\f\n\r\t\u00e9\u20AC\ud83d\ude00\u0000x"})", true, true},
      {R"({"nick\u006eame":"key with an escape","counts":{"\u0041b":1,"k":2,"k":3}})", true, true},
      {"{\"nickname\":\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBF\"}", true, true},
      {R"({"total":18446744073709551615,"ratio":-0.1e-2,"cards":[{"objectID":-9223372036854775808,"rate":1E2,"grade":3},{"code":5.0,"objectID":-0}]})", true, true},
      {R"({"cards":[{"objectID":9223372036854775807},{"objectID":123456789012345678}],"ratio":18446744073709551616})", true, true},
      {R"({"profileCode":null,"device":null,"leader":null,"cards":null,"context":null,"counts":null,"codes":null})", true, true},
      {R"({"leader":{"code":1,"objectID":2},"context":[ {"a" : 1}, "x" , 1.50],"isGuest":false})", true, true},
      {deep, true, true},
      // Left to the document reader: a lone low surrogate, a NUL after the value.
      {R"({"nickname":"\udc00"})", false, true},
      {R"({"ratio":0.0e309})", false, true},
      {std::string("{\"code\":1}\0junk", 15), false, true},
      // Refused by both.
      {"", false, false},
      {"{\"code\":1} x", false, false},
      {"{\"a\":\"\xC0\xAF\"}", false, false},
      {"{\"a\":\"\xED\xA0\x80\"}", false, false},
      {"{\"a\":\"\xF4\x90\x80\x80\"}", false, false},
      {"{\"a\":\"tab\tinside\"}", false, false},
      {R"({"a":"\x"})", false, false},
      {R"({"a":"\ud800x"})", false, false},
      {R"({"a":01})", false, false},
      {R"({"a":1.})", false, false},
      {R"({"a":-})", false, false},
      {R"({"a":.5})", false, false},
      {R"({"a":1e})", false, false},
      {R"({"a":1e309})", false, false},
      {R"({"a":0e400})", false, false},
      {"{\"a\":" + std::string(400, '1') + "}", false, false},
      {R"({"a":tru})", false, false},
      {"[1,,]", false, false},
      {"{,}", false, false},
      {R"({"a" 1})", false, false},
      {R"({"a":1 "b":2})", false, false},
      {R"({"code":"1"})", false, false},
      {R"({"code":32768})", false, false},
      {R"({"total":-1})", false, false},
      {R"({"isGuest":null})", false, false},
      {R"({"cards":[{"rate":1e300}]})", false, false},
      {"{\"context\":" + std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']') + "}", false, false},
  };
  for (const Case& c : cases) {
    Player direct;
    detail::TextReader reader(c.text);
    // PullValue stops after the value it was asked for. Without AtEnd, a text such as {"code":1} x
    // would count as read.
    const bool directOk = detail::PullValue(direct, reader) && reader.AtEnd();
    Player document;
    const bool documentOk = TryReadThroughDocument(c.text, document);
    EXPECT_EQ(directOk, c.direct) << c.text;
    EXPECT_EQ(documentOk, c.reads) << c.text;
    if (directOk && documentOk) {
      // Written text stands in for a field-by-field comparison, so a difference in any bound field
      // is caught.
      EXPECT_EQ(Write(direct), Write(document)) << c.text;
    }
    // TryRead must give the document reader's verdict and value whichever path served it,
    // including texts the direct reader gives up on.
    Player either;
    EXPECT_EQ(TryRead(c.text, either), c.reads) << c.text;
    if (documentOk) {
      EXPECT_EQ(Write(either), Write(document)) << c.text;
    }
  }
}

// An escaped lone low surrogate reads as U+FFFD, in keys and values, beside
// a valid pair and plain text: what was read can be written and read again.
TEST(JsonDocumentTest, ALoneLowSurrogateReadsAsTheReplacementCharacter) {
  rapidjson::Document doc;
  ASSERT_TRUE(ParseDocument(R"({"a\udc65":["x\udfffy","\ud83d\ude00\udc00","\udc00\udc00"]})", doc));
  ASSERT_TRUE(doc.IsObject());
  ASSERT_TRUE(doc.HasMember("a\xEF\xBF\xBD"));
  const rapidjson::Value& values = doc["a\xEF\xBF\xBD"];
  ASSERT_EQ(values.Size(), 3u);
  EXPECT_STREQ(values[0].GetString(), "x\xEF\xBF\xBDy");
  EXPECT_STREQ(values[1].GetString(), "\xF0\x9F\x98\x80\xEF\xBF\xBD");
  EXPECT_STREQ(values[2].GetString(), "\xEF\xBF\xBD\xEF\xBF\xBD");
  // The replacement character is valid UTF-8, so the written text must parse again to an equal
  // document.
  std::string text;
  ASSERT_TRUE(ToCompactText(doc, text));
  rapidjson::Document again;
  ASSERT_TRUE(ParseDocument(text, again)) << text;
  EXPECT_TRUE(again == doc) << text;
}

TEST(JsonRecordTest, WritesCompactAndIndentedText) {
  Player p;
  p.code = 1;
  p.channel = "pc";
  p.profileCode.reset();
  p.ratio = 0.5;
  p.cards.push_back(Card{});
  p.cards[0].objectID = 9007199254740993;
  p.cards[0].grade = Grade::B;
  // Must be written as 0.1. Widening the float to double first would give 0.10000000149011612.
  p.cards[0].rate = 0.1f;
  // Raw text goes into the output as a JSON value, not as a quoted string.
  p.context.text = R"({"a":[1]})";
  p.codes = {3};
  const std::string compact = Write(p);
  EXPECT_EQ(compact,
            R"({"code":1,"device":"pc","nickname":"","profileCode":null,"total":0,"isGuest":false,"ratio":0.5,)"
            R"("cards":[{"code":0,"objectID":9007199254740993,"grade":1,"rate":0.1}],"leader":null,)"
            R"("context":{"a":[1]},"counts":{},"codes":[3]})");
  EXPECT_EQ(MustRead(compact).cards.at(0).objectID, 9007199254740993);
  EXPECT_EQ(Write(MustRead(compact)), compact);  // a round trip keeps everything

  Card c;
  // A whole float is written as 2.0, so the text still shows a number with a fraction part.
  c.rate = 2.0f;
  EXPECT_EQ(WriteIndented(c), "{\n    \"code\": 0,\n    \"objectID\": 0,\n    \"grade\": null,\n    \"rate\": 2.0\n}");
  EXPECT_EQ(Write(std::vector<std::optional<std::string>>{std::nullopt, "a\"b"}), R"([null,"a\"b"])");
  // JSON has no spelling for NaN, so null takes its place.
  EXPECT_EQ(Write(std::numeric_limits<double>::quiet_NaN()), "null");
  using Param = std::variant<std::monostate, bool, int64_t, double, std::string>;
  // The variant is written as whichever alternative it holds, with no type mark around it. The
  // int64 is beyond what a double holds exactly and must keep its last digit; monostate becomes
  // null.
  EXPECT_EQ(Write(std::vector<Param>{int64_t(-9007199254740993), std::string("t"), true, 0.5, std::monostate{}}),
            R"([-9007199254740993,"t",true,0.5,null])");
}

}  // namespace
}  // namespace gn::Json
