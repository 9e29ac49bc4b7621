/*
 * Checks that popup text codes are found while both the record table and its control are open.
 */
#include "app/shell/view_control_sources.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/locale_popup_control.h"
#include "data/storage/storage.h"

namespace gn {
namespace {

namespace src = view_control_sources;

TEST(ViewControlSources, PopupTextRecordsGiveTheirCodesOnlyWhileOpen) {
  auto record = std::make_shared<LocalePopupData>();
  record->code32 = 19;
  record->icon = 1;
  record->title = 2;
  record->messages = {3};
  record->buttons = {4, 5};
  // The lambda supplies the key, so the record is stored under 19.
  Storage<int32_t, LocalePopupData>::Open({record}, [](const LocalePopupData& v) { return v.code32; });
  EXPECT_FALSE(src::FindPopupText(19));  // the control has not been opened
  LocalePopupControl::Open();
  const auto found = src::FindPopupText(19);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->icon, 1);
  EXPECT_EQ(found->title, 2);
  EXPECT_EQ(found->messages, std::vector<int32_t>{3});
  EXPECT_EQ(found->buttons, (std::vector<int32_t>{4, 5}));
  // An unknown code gives no value even while everything is open.
  EXPECT_FALSE(src::FindPopupText(20));
  // Closed in the reverse order of opening, control before table, so that no static state reaches
  // other tests.
  LocalePopupControl::Close();
  Storage<int32_t, LocalePopupData>::Close();
}

}  // namespace
}  // namespace gn
