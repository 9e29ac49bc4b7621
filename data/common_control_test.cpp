// The common values: texts and numbers by index, absent numbers as 0, and
// the empty answers for missing codes and a closed control.

#include "data/common_control.h"

#include <gtest/gtest.h>

#include "data/asset/asset_control.h"
#include "data/storage/storage.h"

namespace gn {
namespace {

// Storage and control open and close separately: the records are loaded first, and the control
// finds nothing until its own Open has built the entries.
TEST(CommonControlTest, TextsAndNumbersByIndex) {
  TableType<int16_t, CommonData> type("CommonData", [](const CommonData& v) { return v.code; });
  // The record leaves out sV02 to sV04, iV02 and iV04, to show how absent fields read.
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":3,"isEnable":true,"sV01":"a","sV05":"e","iV01":7,"iV03":-2,"iV05":9}])", type));
  EXPECT_EQ(CommonControl::Find(CommonCodes::NOVALEAGUE_PLAY_FEE_COST), nullptr);  // closed
  CommonControl::Open();
  const auto* data = CommonControl::Find(CommonCodes::NOVALEAGUE_PLAY_FEE_COST);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Code(), 3);
  EXPECT_TRUE(data->Enable());

  struct Case {
    CommonCodes code;
    int32_t index;
    std::string text;
    int32_t value;
  };
  // Index 1 is absent in the record, index 2 has only a number, 5 and -1 lie just outside the
  // range, and the last code has no record.
  const Case cases[] = {
      {CommonCodes::NOVALEAGUE_PLAY_FEE_COST, 0, "a", 7},  {CommonCodes::NOVALEAGUE_PLAY_FEE_COST, 1, "", 0},
      {CommonCodes::NOVALEAGUE_PLAY_FEE_COST, 2, "", -2},  {CommonCodes::NOVALEAGUE_PLAY_FEE_COST, 4, "e", 9},
      {CommonCodes::NOVALEAGUE_PLAY_FEE_COST, 5, "", 0},   {CommonCodes::NOVALEAGUE_PLAY_FEE_COST, -1, "", 0},
      {CommonCodes::NOVALEAGUE_PLAY_FREE_COUNT, 0, "", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommonControl::GetString(c.code, c.index), c.text) << int(c.code) << "/" << c.index;
    EXPECT_EQ(CommonControl::GetValue(c.code, c.index), c.value) << int(c.code) << "/" << c.index;
  }

  CommonControl::Close();
  EXPECT_FALSE(CommonControl::IsOpened());
  EXPECT_TRUE(CommonControl::List().empty());
  // The same read gave 7 while the control was open.
  EXPECT_EQ(CommonControl::GetValue(CommonCodes::NOVALEAGUE_PLAY_FEE_COST, 0), 0);
  Storage<int16_t, CommonData>::Close();
  // Opening over a closed storage still counts as opened, only with an empty list.
  CommonControl::Open();
  EXPECT_TRUE(CommonControl::IsOpened());
  EXPECT_TRUE(CommonControl::List().empty());
  CommonControl::Close();
}

}  // namespace
}  // namespace gn
