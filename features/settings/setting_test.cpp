#include "features/settings/setting.h"

#include <gtest/gtest.h>

#include "engine/device/preferences.h"

namespace gn {
namespace {

TEST(SettingTest, OnlyAStoredZeroIsLowQuality) {
  engine::Preferences::DeleteKey(Setting::kQualityKey);
  EXPECT_EQ(Setting::Quality(), -1);
  EXPECT_FALSE(Setting::IsLowQuality());
  const struct {
    int32_t stored;
    bool low;
  } rows[] = {{0, true}, {-1, false}, {1, false}, {7, false}};
  for (const auto& row : rows) {
    Setting::SetQuality(row.stored);
    EXPECT_EQ(Setting::IsLowQuality(), row.low) << row.stored;
  }
  engine::Preferences::DeleteKey(Setting::kQualityKey);
}

}  // namespace
}  // namespace gn
