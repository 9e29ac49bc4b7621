// The named codes are generated from content/codes: the header must list
// every row of those files, in order, with its value (run
// scripts/make_builtin_tables.py after changing them).

#include "data/locale_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/tool/content_builder.h"
#include "foundation/json/json.h"

namespace gn {
namespace {

// "name,code" rows after the heading row.
std::vector<std::pair<std::string, int32_t>> ReadCodes(const std::string& file) {
  std::istringstream in(content::ReadSampleFile("codes/" + file));
  std::vector<std::pair<std::string, int32_t>> rows;
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "name,code") << file;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const auto comma = line.find(',');
    EXPECT_NE(comma, std::string::npos) << line;
    if (comma == std::string::npos) continue;
    rows.emplace_back(line.substr(0, comma), std::stoi(line.substr(comma + 1)));
  }
  return rows;
}

template <size_t N>
void ExpectSame(const std::array<NamedCode, N>& table, const std::string& file) {
  const auto rows = ReadCodes(file);
  ASSERT_EQ(rows.size(), N) << file << " changed: run scripts/make_builtin_tables.py";
  for (size_t i = 0; i < N; ++i) {
    EXPECT_EQ(table[i].name, rows[i].first) << file << " row " << i + 1;
    EXPECT_EQ(table[i].code, rows[i].second) << table[i].name;
  }
}

TEST(LocaleCodes, TheHeaderMatchesItsDataFiles) {
  ExpectSame(kLocaleCodeNames, "locale_codes.csv");
  ExpectSame(kPopupCodeNames, "popup_codes.csv");
  static_assert(LocaleCodes::REWARD_OBTAINED_MESSAGE == 15 && LocaleCodes::CARD_SELL_POP_BTN2 == 50604002);
  static_assert(PopupCodes::TITLE_DOWNLOAD_CONFIRM == 53 && PopupCodes::NOT_EXISTS_MISSION_POPUP == 6058);
}

TEST(LocaleCodes, TextCodesFollowTheAreaScreenPartItemLayout) {
  // The seven general texts are small; every other code names an area of 1
  // to 20 and an item from 1.
  for (const auto& [name, code] : kLocaleCodeNames) {
    if (code < 1000) {
      EXPECT_TRUE(code == 15 || (code >= 101 && code <= 104) || code == 201 || code == 202) << name;
      continue;
    }
    EXPECT_GE(code / 10000000, 1) << name;
    EXPECT_LE(code / 10000000, 20) << name;
  }
}

struct TextRow {
  int32_t code = 0;
  std::string koKR;
  GN_JSON_BIND(TextRow) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(koKR);
  }
};

struct PopupRow {
  int32_t code = 0;
  int32_t title = 0;
  std::vector<int32_t> msgs;
  std::vector<int32_t> btns;
  GN_JSON_BIND(PopupRow) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(title);
    GN_JSON_FIELD(msgs);
    GN_JSON_FIELD(btns);
  }
};

template <class Row>
std::vector<Row> ReadContent(const std::string& file) {
  std::stringstream text;
  text << content::ReadSampleFile("data/" + file);
  std::vector<Row> rows;
  std::string error;
  EXPECT_TRUE(Json::TryRead(text.str(), rows, &error)) << file << ": " << error;
  return rows;
}

// Every named code has its row in the sample master data, and every popup row
// names texts that exist: a screen that names a text finds it.
TEST(LocaleCodes, TheSampleContentDefinesEveryNamedCode) {
  std::set<int32_t> texts;
  for (const TextRow& row : ReadContent<TextRow>("LocaleData.json")) {
    EXPECT_TRUE(texts.insert(row.code).second) << "text " << row.code << " twice";
    EXPECT_FALSE(row.koKR.empty()) << "text " << row.code;
  }
  std::set<int32_t> popups;
  for (const PopupRow& row : ReadContent<PopupRow>("LocalePopupData.json")) {
    EXPECT_TRUE(popups.insert(row.code).second) << "popup " << row.code << " twice";
    EXPECT_TRUE(texts.contains(row.title)) << "popup " << row.code << " title " << row.title;
    for (int32_t code : row.msgs) EXPECT_TRUE(texts.contains(code)) << "popup " << row.code << " message " << code;
    for (int32_t code : row.btns) EXPECT_TRUE(texts.contains(code)) << "popup " << row.code << " button " << code;
  }
  for (const auto& [name, code] : kLocaleCodeNames) EXPECT_TRUE(texts.contains(code)) << name;
  for (const auto& [name, code] : kPopupCodeNames) EXPECT_TRUE(popups.contains(code)) << name;
}

}  // namespace
}  // namespace gn
