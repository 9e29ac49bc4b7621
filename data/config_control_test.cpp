// Typed configuration reads and their defaults, the bonus key layout and the
// theme ability values of a second opening.

#include "data/config_control.h"

#include <gtest/gtest.h>

#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/storage/storage.h"

namespace gn {
namespace {

void OpenConfig(const std::string& json) {
  TableType<int32_t, GameConfigData> type("GameConfigData", [](const GameConfigData& v) { return v.code32; });
  ASSERT_TRUE(AssetControl::OpenStorage(json, type));
}

GameConfig Key(int32_t code) { return static_cast<GameConfig>(code); }

TEST(ConfigControl, ConversionsAndDefaults) {
  OpenConfig(R"([
    {"code":1,"floatValue":2.9},
    {"code":2,"floatValue":-2.9},
    {"code":3,"integerValue":70000},
    {"code":4,"integerValue":1},
    {"code":5,"stringValue":""},
    {"code":6,"stringValue":"0"},
    {"code":7,"integerValue":-16776961},
    {"code":8,"stringValue":"FF0000FF"},
    {"code":9,"stringValue":"red"},
    {"code":10,"integerValue":7,"floatValue":1.5,"booleanValue":false},
    {"code":11,"floatValue":3e20}
  ])");
  EXPECT_EQ(ConfigControl::GetSafe(int32_t{9}, Key(1)), 2);
  EXPECT_EQ(ConfigControl::GetSafe(int32_t{9}, Key(2)), -2);
  EXPECT_EQ(ConfigControl::GetSafe(int64_t{9}, Key(2)), -2);
  EXPECT_EQ(ConfigControl::GetSafe(int16_t{9}, Key(3)), 4464);
  EXPECT_EQ(ConfigControl::GetSafe(true, Key(4)), true);  // a number is not a bool
  EXPECT_EQ(ConfigControl::GetSafe(false, Key(4)), false);
  EXPECT_EQ(ConfigControl::GetSafe("dflt", Key(5)), "dflt");
  EXPECT_EQ(ConfigControl::GetSafe("dflt", Key(6)), "0");
  const engine::Color32 red(255, 0, 0, 255), none(1, 2, 3, 4);
  EXPECT_EQ(ConfigControl::GetSafe(none, Key(7)), red);  // 0xFF0000FF
  EXPECT_EQ(ConfigControl::GetSafe(none, Key(8)), red);
  EXPECT_EQ(ConfigControl::GetSafe(none, Key(9)), none);
  EXPECT_EQ(ConfigControl::GetSafe(int32_t{0}, Key(10)), 7);
  EXPECT_FLOAT_EQ(ConfigControl::GetSafe(0.0f, Key(10)), 1.5f);
  EXPECT_DOUBLE_EQ(ConfigControl::GetSafe(0.0, Key(3)), 70000.0);
  EXPECT_EQ(ConfigControl::GetSafe(true, Key(10)), false);
  EXPECT_EQ(ConfigControl::GetSafe(int32_t{9}, Key(11)), 9);  // does not fit: the default
  EXPECT_EQ(ConfigControl::GetSafe(int32_t{9}, Key(99)), 9);
  EXPECT_EQ(ConfigControl::GetSafe(int32_t{9}, Key(5)), 9);   // text only, read as int

  Storage<int32_t, GameConfigData>::Close();  // no table at all: every read gives its default
  EXPECT_EQ(ConfigControl::GetSafe(int32_t{9}, Key(10)), 9);
  EXPECT_EQ(ConfigControl::GetSafe("dflt", Key(6)), "dflt");
  EXPECT_EQ(ConfigControl::GetSafe(none, Key(7)), none);
}

TEST(ConfigControl, GradeThemeBonusesAndThemeAbilityValues) {
  OpenConfig(R"([{"code":15901,"integerValue":5},{"code":15924,"integerValue":24},{"code":15930,"integerValue":30},
                 {"code":15802,"integerValue":8}])");
  EXPECT_EQ(ConfigControl::GradeThemeBonusIndex(-1, 0, 3), 0);
  EXPECT_EQ(ConfigControl::GradeThemeBonusIndex(4, 3, 3), 23);
  EXPECT_EQ(ConfigControl::GradeThemeBonusIndex(0, 2, 3), 6);
  auto bonuses = ConfigControl::ReadGradeThemeBonuses(3);
  ASSERT_EQ(bonuses.size(), 24u);  // keys 15901 to 15924
  EXPECT_EQ(bonuses.front(), 5);
  EXPECT_EQ(bonuses.back(), 24);
  bonuses = ConfigControl::ReadGradeThemeBonuses(4);
  ASSERT_EQ(bonuses.size(), 30u);  // keys 15901 to 15930
  EXPECT_EQ(bonuses.back(), 30);

  std::vector<int32_t> values{1, 2, 3};  // from an earlier opening
  ConfigControl::ReadThemeAbilityValues(values);
  EXPECT_EQ(values, (std::vector<int32_t>{0, 8, 0}));
}

}  // namespace
}  // namespace gn

#include "app/shell/system_control.h"
#include "app/ui/view_control.h"
#include "data/tuning_values.h"
#include "features/card/inventory_control.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"

namespace gn {
namespace {

TEST(TuningValues, AppliedKeysMissingKeysAndConstantDefaults) {
  engine::devtest::TempFolder folder;  // the tip term is a preference
  engine::Folders::SetFolders(folder.Path());
  TuningValues::Reset();
  OpenConfig(R"([{"code":11202,"floatValue":900},{"code":10103,"integerValue":4},
                 {"code":38,"stringValue":"[1]"},{"code":15801,"integerValue":6},
                 {"code":27002,"floatValue":7.5},{"code":27001,"integerValue":12},{"code":27003,"integerValue":3}])");
  TuningValues::Apply();
  EXPECT_FLOAT_EQ(TuningValues::Get<float>("SystemControl.RestartDelay"), 900.0f);
  EXPECT_FLOAT_EQ(SystemControl::RestartDelay(), 900.0f);  // the shell's own value
  EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("tip_Term", 0), 7.5f);  // the loading-tip term
  EXPECT_EQ(ViewControl::LoadingTipCount, 12);  // the tip counts the view keeps
  EXPECT_EQ(ViewControl::LoadingTipNovaCount, 3);
  EXPECT_EQ(TuningValues::Get<int32_t>("SystemControl.SaveSoundFile"), 25);  // missing: kept
  EXPECT_EQ(InventoryControl::ExtraThemeBonus(), "[1]");  // the card rules' constants in their control
  EXPECT_EQ(InventoryControl::MaxThemeLevel(), 4);
  EXPECT_EQ(InventoryControl::ThemeAbilityValues(), (std::vector<int32_t>{6, 0, 0}));

  OpenConfig("[]");  // a second opening without the keys
  TuningValues::Apply();
  EXPECT_FLOAT_EQ(TuningValues::Get<float>("SystemControl.RestartDelay"), 900.0f);
  EXPECT_EQ(InventoryControl::ExtraThemeBonus(), "[0,0,0,1,2,3,4,5,6,7,8,9,10]");  // its literal default
  EXPECT_EQ(InventoryControl::MaxThemeLevel(), 4);                                  // missing: kept
  EXPECT_EQ(InventoryControl::ThemeAbilityValues(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_DOUBLE_EQ(TuningValues::Get<double>("IngameView.FeverLevel_1_Score"), static_cast<double>(0.1f));
  EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("tip_Term", 0), 7.5f);  // missing: kept
  TuningValues::Reset();
  EXPECT_FLOAT_EQ(SystemControl::RestartDelay(), 1200.0f);
  EXPECT_EQ(ViewControl::LoadingTipCount, 16);
  engine::Preferences::DeleteAll();
  engine::Folders::UseDefaultFolders();
}

// The configuration rows whose values no control keeps yet: they are held by
// the tuning values alone. A control that comes to keep its values binds them
// and takes them off this list; the list only shrinks.
TEST(TuningValues, TheRowsThatReachNoControlYet) {
  const std::vector<std::string> expected = {
      "LoginControl.Instance.NicknameMinLength",
      "LoginControl.Instance.NicknameMaxLength",
      "LoginControl.Instance.PasswordMinLength",
      "LoginControl.Instance.PasswordMaxLength",
      "LoginControl.Instance.sequentialLoginPopupSkipTime",
      "LoginControl.Instance.sequentialLoginMaxWaitTime",
      "UserControl.InitMaxCardInvenCount",
      "UserControl.MaxCardInvenExpandCount",
      "UserControl.NicknameChangeDiamondCost",
      "NewsControl.RefreshTime",
      "MessageControl.RefreshTime",
      "AttendanceControl.GiftBoxCode",
      "StoreControl.ReadProductTimeout",
      "UpdateNoticeControl.RefreshTime",
  };
  EXPECT_EQ(TuningValues::UnboundTargets(), expected);
}

}  // namespace
}  // namespace gn
