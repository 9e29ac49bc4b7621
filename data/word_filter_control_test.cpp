// The word filter: keywords in table order, an empty list over a closed
// table, and closing that drops the list.

#include "data/word_filter_control.h"

#include <gtest/gtest.h>

#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/storage/storage.h"

namespace gn {
namespace {

using Words = std::vector<std::string>;

TEST(WordFilterControlTest, KeywordsInTableOrderAndClosing) {
  TableType<int16_t, WordFilterData> type("WordFilterData", [](const WordFilterData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":9,"keyword":"zeta"},{"code":2,"keyword":"alpha"},{"code":5}])",
                                        type));
  WordFilterControl::Open();
  EXPECT_TRUE(WordFilterControl::IsOpened());
  EXPECT_EQ(WordFilterControl::liWordFilter(), (Words{"zeta", "alpha", ""}));
  WordFilterControl::Open();  // reopening does not append twice
  EXPECT_EQ(WordFilterControl::liWordFilter().size(), 3u);

  WordFilterControl::Close();
  EXPECT_FALSE(WordFilterControl::IsOpened());
  EXPECT_TRUE(WordFilterControl::liWordFilter().empty());
  WordFilterControl::Close();
  EXPECT_FALSE(WordFilterControl::IsOpened());

  Storage<int16_t, WordFilterData>::Close();
  WordFilterControl::Open();
  EXPECT_TRUE(WordFilterControl::IsOpened());
  EXPECT_TRUE(WordFilterControl::liWordFilter().empty());
  WordFilterControl::Close();
}

}  // namespace
}  // namespace gn
