/*
 * Covers the reader with accepted and refused texts, then sends awkward fields through the writer
 * and back.
 */
#include "foundation/csv.h"

#include <gtest/gtest.h>

namespace gn {
namespace {

using Records = std::vector<Csv::Record>;

TEST(CsvTest, ReadsPlainQuotedAndEmptyFields) {
  struct Case {
    const char* text;
    Records records;
  };
  // The rows separate similar inputs: empty text has no record, a lone line break has one record
  // with one empty field, and a lone comma makes two empty fields.
  for (const Case& c : {
           Case{"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
           Case{"a,b\nc", {{"a", "b"}, {"c"}}},
           Case{"\"x,y\",\"say \"\"hi\"\"\",\"line\nbreak\"\r\n", {{"x,y", "say \"hi\"", "line\nbreak"}}},
           Case{",\r\n\"\"\r\n", {{"", ""}, {""}}},
           Case{"", {}},
           Case{"\r\n", {{""}}},
       }) {
    SCOPED_TRACE(c.text);
    const auto read = Csv::Read(c.text);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, c.records);
  }
}

TEST(CsvTest, RefusesBrokenQuoting) {
  // In order: a quote never closed, text after a closing quote, and a quote inside a bare field.
  for (const char* text : {"\"open", "\"a\"b,c", "ab\"c\""}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(Csv::Read(text, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(CsvTest, WhatIsWrittenReadsBackExactly) {
  const Records records = {{"h1"}, {"", "comma,inside", "quote\"inside", "cr\r\nlf\n"}, {"9", "-1", " spaced "}};
  const std::string text = Csv::Write(records);
  EXPECT_EQ(text.substr(0, 6), "\"h1\"\r\n");
  const auto read = Csv::Read(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, records);
}

}  // namespace
}  // namespace gn
