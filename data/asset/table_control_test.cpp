// The shared shape of the table controls: entries in table order, a row
// filter, reopening that rebuilds, a closed table that opens empty, and the
// look-ups that answer none.

#include "data/asset/table_control.h"

#include <gtest/gtest.h>

#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/records/store_event_records.h"
#include "features/account/player/special_user_control.h"

namespace gn {
namespace {

// A control that keeps the rows of this build's channel.
class ChannelControl : public TableControl<ChannelControl, PopupStoreData> {
 public:
  static bool Keep(const PopupStoreData& row) {
    return row.targetDevice && (*row.targetDevice == AssetControl::TargetDevice() || *row.targetDevice == Channel::COMMON);
  }
};

template <class C>
std::vector<int64_t> Codes() {
  std::vector<int64_t> codes;
  for (const auto& entry : C::List()) codes.push_back(entry.Code());
  return codes;
}

TEST(TableControlTest, KeepsTheRowsOfThisChannelInTableOrder) {
  AssetControl::SetTargetDevice(Channel::ANDROID);
  TableType<int16_t, PopupStoreData> type("PopupStoreData", [](const PopupStoreData& v) { return v.code; });
  // 3 Android, 1 iOS, 2 all channels, 4 none named.
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":3,"targetDevice":2},{"code":1,"targetDevice":1},{"code":2,"targetDevice":3},{"code":4}])", type));
  ChannelControl::Open();
  ChannelControl::Open();  // reopening rebuilds, never appends
  EXPECT_TRUE(ChannelControl::IsOpened());
  EXPECT_EQ(Codes<ChannelControl>(), (std::vector<int64_t>{3, 2}));
  ASSERT_NE(ChannelControl::Find(2), nullptr);
  EXPECT_EQ(ChannelControl::Find(2)->model->targetDevice, Channel::COMMON);
  EXPECT_EQ(ChannelControl::Find(1), nullptr);

  ChannelControl::Close();
  EXPECT_FALSE(ChannelControl::IsOpened());
  EXPECT_EQ(ChannelControl::Find(3), nullptr);

  Storage<int16_t, PopupStoreData>::Close();
  ChannelControl::Open();  // a closed table opens the control empty
  EXPECT_TRUE(ChannelControl::IsOpened());
  EXPECT_EQ(ChannelControl::Count(), 0);
  ChannelControl::Close();
}

TEST(TableControlTest, AnOrdinaryUserIsNoSpecialUser) {
  TableType<int16_t, SpecialUserData> type("SpecialUserData", [](const SpecialUserData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":0,"nicknameColor":"FFFFFFFF"},{"code":5,"nicknameColor":"FF0000FF","imageCode":7}])", type));
  SpecialUserControl::Open();
  EXPECT_EQ(SpecialUserControl::Count(), 2);
  EXPECT_EQ(SpecialUserControl::Find(0), nullptr);
  ASSERT_NE(SpecialUserControl::Find(5), nullptr);
  EXPECT_EQ(SpecialUserControl::Find(5)->model->nicknameColor, "FF0000FF");
  EXPECT_EQ(SpecialUserControl::Find(5)->model->imageCode, 7);
  SpecialUserControl::Close();
  Storage<int16_t, SpecialUserData>::Close();
}

}  // namespace
}  // namespace gn
