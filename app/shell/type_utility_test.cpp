/*
 * Tests the CSV conversion by exact output text and by parsing the result back, and the time
 * window by its two ends. Convert shortens the calls that have a text to convert, and ParseBuiltIn
 * adds reading a fixture file and parsing it with Json::ParseDocument. The exact texts pin commas,
 * blanks and line feeds; the parsed documents show that the reader accepts the trailing commas and
 * gets the original values back.
 */
#include "app/shell/type_utility.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/errors.h"
#include "foundation/json/json.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

using Rule = TypeUtility::CsvToJsonParseInfo;
using T = Rule::TYPE;

// The rules shared by most cases: the first cell goes out raw, the second as a quoted string.
const std::vector<Rule> kCodeValue = {{"code", T::Plain}, {"value", T::String}};

// Unwraps the optional, which holds a value whenever a text is passed in; the none case calls
// CsvToJson directly.
std::string Convert(std::string_view csv, const std::vector<Rule>& rules, bool indent = false, int32_t skipRows = 0,
                    int32_t skipColumns = 0) {
  return TypeUtility::CsvToJson(csv, rules, indent, skipRows, skipColumns).value();
}

TEST(TypeUtilityCsvToJson, WritesEveryValueAndObjectWithATrailingComma) {
  struct Case {
    const char* name;
    const char* csv;
    const char* json;
  };
  // All of these use kCodeValue without indents. An empty cell drops its key but not its object,
  // so a lone comma, two empty cells, still gives {}.
  const Case cases[] = {
      {"one row", "7,abc", R"([{"code": 7,"value": "abc",},])"},
      {"empty code cell leaves the key out", ",abc", R"([{"value": "abc",},])"},
      {"only empty cells give an empty object", ",", "[{},]"},
      {"an empty line ends the table", "1,a\n2,b\n\n3,c", R"([{"code": 1,"value": "a",},{"code": 2,"value": "b",},])"},
      {"CR, LF and CRLF each end a line", "1,a\r2,b\r\n3,c\n",
       R"([{"code": 1,"value": "a",},{"code": 2,"value": "b",},{"code": 3,"value": "c",},])"},
      {"doubled quotes stand for one, text after the closing quote is dropped", R"(1,"say ""hi"" now"ignored)",
       R"([{"code": 1,"value": "say \"hi\" now",},])"},
      {"a quoted comma stays in the cell", R"(1,"a, b")", R"([{"code": 1,"value": "a, b",},])"},
      {"a quoted cell cannot span lines", "2,\"first\n3,b",
       R"([{"code": 2,"value": "first",},{"code": 3,"value": "b",},])"},
      {"cells are not trimmed", " 1 , a ", R"([{"code":  1 ,"value": " a ",},])"},
      {"no rows", "", "[]"},
  };
  // The name is printed on failure, since the loop shares one line among all cases.
  for (const Case& c : cases) EXPECT_EQ(Convert(c.csv, kCodeValue), c.json) << c.name;
}

TEST(TypeUtilityCsvToJson, StringCellsAreEscapedSoTheTableStillParses) {
  // A locale text with a quote, a backslash and a tab: written raw they would
  // end the JSON string early or make an invalid escape.
  const std::string json = Convert("1,\"He said \"\"C:\\new\"\"\tok\"", kCodeValue);
  EXPECT_EQ(json, R"([{"code": 1,"value": "He said \"C:\\new\"\u0009ok",},])");
  rapidjson::Document doc;
  std::string error;
  ASSERT_TRUE(Json::ParseDocument(json, doc, &error)) << error;
  // Parsing undoes the escapes, so the reader sees the text as it was meant in the CSV.
  EXPECT_STREQ(doc[0]["value"].GetString(), "He said \"C:\\new\"\tok");
}

TEST(TypeUtilityCsvToJson, IndentsWithFourBlanksAndSkipsRowsAndCells) {
  // Rules with an empty key write bare values, as array elements need. The structure rules take no
  // cell, so these eight rules read only four.
  const std::vector<Rule> rules = {{"code", T::Plain}, {"list", T::ArrayOpen}, {"", T::String},
                                   {"", T::String},    {"", T::ArrayClose},    {"inner", T::ObjectOpen},
                                   {"flag", T::Plain}, {"", T::ObjectClose}};
  // One skipped row drops "header" and one skipped cell drops "note"; 5, a, b and true then go to
  // code, the two list elements and flag.
  const std::string json = Convert("header\nnote,5,a,b,true", rules, true, 1, 1);
  EXPECT_EQ(json,
            "[\n"
            "    {\n"
            "        \"code\": 5,\n"
            "        \"list\": \n"
            "        [\n"
            "            \"a\",\n"
            "            \"b\",\n"
            "        ],\n"
            "        \"inner\": \n"
            "        {\n"
            "            \"flag\": true,\n"
            "        },\n"
            "    },\n"
            "]\n");
  rapidjson::Document doc;
  ASSERT_TRUE(Json::ParseDocument(json, doc));
  EXPECT_EQ(doc[0]["list"].Size(), 2u);
  EXPECT_TRUE(doc[0]["inner"]["flag"].GetBool());
}

TEST(TypeUtilityCsvToJson, NoneAndFailures) {
  EXPECT_EQ(TypeUtility::CsvToJson(std::nullopt, kCodeValue), std::nullopt);
  // The second row lacks the value cell: the whole conversion fails.
  EXPECT_THROW(Convert("1,a\n2", kCodeValue), ArgumentError);
  // The skipped cell leaves only "a" for code, so value looks for a third cell that the row lacks.
  EXPECT_THROW(Convert("1,a", kCodeValue, false, 0, 1), ArgumentError);
  EXPECT_THROW(Convert("1,a", kCodeValue, false, -1, 0), ArgumentOutOfRangeError);
}

std::string ReadFixture(const std::string& name) {
  // The path is relative, so the tests must run from the directory that holds shell/. Binary mode
  // keeps line endings as they are in the file, leaving CR and CRLF to the converter.
  std::ifstream in("shell/testdata/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

rapidjson::Document ParseBuiltIn(const std::string& file, const std::vector<Rule>& rules, int32_t skipColumns) {
  // The locale start reads every built-in table with indents and three header rows.
  const std::string json = Convert(ReadFixture(file), rules, true, 3, skipColumns);
  rapidjson::Document doc;
  std::string error;
  // Prints the parser's error and the whole JSON, because a bad table is hard to trace from the
  // failure alone.
  EXPECT_TRUE(Json::ParseDocument(json, doc, &error)) << file << ": " << error << "\n" << json;
  return doc;
}

TEST(TypeUtilityCsvToJson, BuiltInTablesParseWithTheLenientReader) {
  const std::vector<Rule> locale = {{"code", T::Plain},  {"koKR", T::String}, {"enUS", T::String}, {"esES", T::String},
                                    {"ptPT", T::String}, {"arAR", T::String}, {"trTR", T::String}, {"idID", T::String}};
  // Skips the first column, which has no rule here; the code is read from the second.
  rapidjson::Document texts = ParseBuiltIn("locale_builtin.csv", locale, 1);
  ASSERT_TRUE(texts.IsArray());
  ASSERT_EQ(texts.Size(), 4u);
  EXPECT_EQ(texts[0]["code"].GetInt(), 100001);
  EXPECT_STREQ(texts[1]["ptPT"].GetString(), "Verifique a conexão, por favor.");
  EXPECT_STREQ(texts[2]["koKR"].GetString(), "\"GlintNova\" 시작");
  // The empty cell of this row leaves no member at all, not an empty string, so a reader has to
  // allow for absent languages.
  EXPECT_FALSE(texts[2].HasMember("arAR"));
  EXPECT_STREQ(texts[3]["enUS"].GetString(), "保存先: C:\\GlintNova\\data");

  // This table starts with its code, so no column is skipped.
  rapidjson::Document languages = ParseBuiltIn("language_builtin.csv", kCodeValue, 0);
  ASSERT_EQ(languages.Size(), 3u);
  EXPECT_EQ(languages[2]["code"].GetInt(), 2);
  EXPECT_STREQ(languages[2]["value"].GetString(), "繁體中文");

  const std::vector<Rule> config = {{"code", T::Plain},
                                    {"stringValue", T::String},
                                    {"integerValue", T::Plain},
                                    {"floatValue", T::Plain},
                                    {"booleanValue", T::Plain}};
  rapidjson::Document settings = ParseBuiltIn("game_config_builtin.csv", config, 1);
  ASSERT_EQ(settings.Size(), 6u);
  EXPECT_EQ(settings[0]["integerValue"].GetInt(), 1200);
  // A setting fills only the columns it uses; the others are absent from its object.
  EXPECT_FALSE(settings[0].HasMember("stringValue"));
  EXPECT_DOUBLE_EQ(settings[3]["floatValue"].GetDouble(), 0.05);
  EXPECT_TRUE(settings[4]["booleanValue"].GetBool());
  EXPECT_STREQ(settings[5]["stringValue"].GetString(), "Maintenance: 04:00 ~ 06:00 \"KST\"");
}

// The smallest record ToTerm accepts: its template constraint asks only for these two members,
// convertible to optional milliseconds.
struct Timed {
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
};

TEST(TypeUtilityToTerm, MakesTheWindowOfTheRecord) {
  const Timed both{0, 60'000};
  // The ends are in milliseconds, the offsets in seconds: 0 ms plus 5 s starts at second 5, and
  // 60'000 ms minus 5 s ends at second 55.
  const Term term = TypeUtility::ToTerm(both, 5, -5);
  EXPECT_EQ(term.StartAt(), TimeExtension::UnixBaseTime.AddSeconds(5));
  EXPECT_EQ(term.EndAt(), TimeExtension::UnixBaseTime.AddSeconds(55));

  const Term open = TypeUtility::ToTerm(Timed{std::nullopt, 1'000});
  // An absent start is open and reads as the minimum date; the end of 1'000 ms, with the default
  // offset 0, is second 1.
  EXPECT_EQ(open.StartAt(), DateTime::MinValue);
  EXPECT_EQ(open.EndAt(), TimeExtension::UnixBaseTime.AddSeconds(1));
}

}  // namespace
}  // namespace gn
