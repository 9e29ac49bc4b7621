#include "features/account/scenes/create_user_assist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/response_code.h"
#include "data/storage/storage.h"
#include "features/account/player/input_control.h"

namespace gn {
namespace {

// The nickname entry's check while typing: lengths in UTF-16 units between
// the least (2) and one above the longest (12 + 1, so that the cut on the
// end of editing can act), no white space of any kind.
TEST(CreateUserAssistTest, TheNicknameCheckWhileTyping) {
  struct Case {
    const char* name;
    std::string text;
    int32_t hint;
    bool valid;
  };
  const Case cases[] = {
      {"empty", "", 0, false},
      {"one character", "M", 113303001, false},
      {"two", "Mi", 0, true},
      {"twelve", "MinaMinaMina", 0, true},
      {"thirteen, cut at the end", "MinaMinaMinaM", 0, true},
      {"fourteen", "MinaMinaMinaMi", 113303001, false},
      {"a space", "Mi na", 113303002, false},
      {"an ideographic space", "Mi\u3000na", 113303002, false},
      {"a tab", "Mi\tna", 113303002, false},
      {"two kana (two units)", "\u307f\u306a", 0, true},
      {"a character beyond the plane counts two units", "M\U0001F600", 0, true},
  };
  for (const Case& c : cases) {
    const CreateUserAssist::Check check = CreateUserAssist::CheckNickname(c.text);
    EXPECT_EQ(check.hint, c.hint) << c.name;
    EXPECT_EQ(check.valid, c.valid) << c.name;
  }
}

// The end of editing cuts to 12 units, never inside a surrogate pair, and
// drops the characters outside the allowed ranges.
TEST(CreateUserAssistTest, TheEndOfEditingCutsToTwelveUnitsAndFilters) {
  // The allowed ranges, in hexadecimal as the master data writes them:
  // A to Z, a to z and the emoji's surrogate halves.
  using Table = Storage<int16_t, InputCharRangeData>;
  std::vector<std::shared_ptr<InputCharRangeData>> rows;
  for (auto [min, max] : {std::pair{"41", "5A"}, std::pair{"61", "7A"}, std::pair{"D800", "DFFF"}}) {
    auto row = std::make_shared<InputCharRangeData>();
    row->code = static_cast<int16_t>(rows.size() + 1);
    row->min = min;
    row->max = max;
    rows.push_back(row);
  }
  Table::Open(rows, [](const InputCharRangeData& r) { return r.code; });
  InputControl::Open();
  EXPECT_EQ(CreateUserAssist::FinishNickname("MinaMinaMinaM"), "MinaMinaMina");
  EXPECT_EQ(CreateUserAssist::FinishNickname("Mina"), "Mina");
  EXPECT_EQ(CreateUserAssist::FinishNickname("MinaMinaMin\U0001F600"), "MinaMinaMin");  // never half a pair
  EXPECT_EQ(CreateUserAssist::FinishNickname("MinaMinaMi\U0001F600"), "MinaMinaMi\U0001F600");
  EXPECT_EQ(CreateUserAssist::FinishNickname("Mi-na<b>"), "Minab");
  EXPECT_EQ(CreateUserAssist::FinishNickname("MinaMinaMina!!"), "MinaMinaMina");
  // Filtered after the cut: what is left may be shorter than 12.
  EXPECT_EQ(CreateUserAssist::FinishNickname("Mina Mina Mina"), "MinaMinaMi");
  InputControl::Close();
  Table::Close();
}

// The creation's answer: 1000 and -5007 (made already) succeed; each refusal
// names its notice.
TEST(CreateUserAssistTest, TheCreationResultTable) {
  struct Case {
    int32_t code;
    int32_t message;
  };
  const Case cases[] = {
      {ResponseCode::OK, 0},
      {ResponseCode::DUPLICATE_ACCOUNT, 0},
      {ResponseCode::AUTH_INFO_CREATE_FAIL, 110313001},
      {ResponseCode::BAD_NICKNAME, 124203001},
      {ResponseCode::DUPLICATE_NICKNAME, 124203002},
      {ResponseCode::EXCEPT, 110803001},
      {-3001, 110803001},
  };
  for (const Case& c : cases) EXPECT_EQ(CreateUserAssist::ResultMessage(c.code), c.message) << c.code;
  EXPECT_EQ(ResponseCode::DUPLICATE_ACCOUNT, -5007);
  EXPECT_EQ(ResponseCode::AUTH_INFO_CREATE_FAIL, -5006);
  EXPECT_EQ(ResponseCode::BAD_NICKNAME, -5001);
  EXPECT_EQ(ResponseCode::DUPLICATE_NICKNAME, -5000);
}

}  // namespace
}  // namespace gn
