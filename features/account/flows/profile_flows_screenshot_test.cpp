// The profile screens drawn headless and written under the build tree: the
// group chooser with its marks, a group's pictures in artist sections, the
// purchase confirmation and the membership slots.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/device/screen.h"
#include "engine/device/test_support.h"
#include "engine/render/render_pipeline.h"
#include "features/account/flows/change_profile_new_popup.h"
#include "features/account/flows/profile_flow_test_support.h"
#include "features/card/inventory_control.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/store/popup_store/membership_popup.h"
#include "features/store/popup_store/profile_purchase_popup.h"

namespace gn {
namespace {

// Gives the shots a fixed 1136 by 640 headless device, so the pictures keep one size wherever the
// test runs.
class ProfileScreenshotTest : public profiletest::ProfileFlowTest {
 protected:
  // Both resets come first so nothing set by an earlier test in the process carries over. The
  // screen size and the device must agree, and both are in place before the base fixture starts
  // the engine side.
  void SetUp() override {
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(1136, 640);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
    ProfileFlowTest::SetUp();
    InventoryControl::Open();
  }
  void TearDown() override {
    InventoryControl::Close();
    ProfileFlowTest::TearDown();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
  }
  // Runs three frames first, so a popup that has only just opened is built and drawn before the
  // pixels are read.
  void Shot(const std::string& name) {
    engine_->RunFrames(3);
    const auto dir = engine::devtest::ScreenshotFolder();
    std::filesystem::create_directories(dir);
    auto frame = engine::RenderPipeline::device()->ReadPixels();
    ASSERT_TRUE(frame->SavePNG((dir / name).string()));
  }
};

TEST_F(ProfileScreenshotTest, TheProfileScreens) {
  UserControl::SetProfileCode(1003);
  Balances(0, 1000);
  ChangeGroupAssist::Open(true, [](bool, int32_t) {});
  auto* chooser = WaitFor<ChangeGroupPopup>();
  ASSERT_NE(chooser, nullptr);
  Shot("profile_group_chooser.png");
  // The position of group 1 is looked up in freshly built rows, so the click does not depend on
  // where the chooser happens to list it.
  const int32_t row = ChangeGroupAssist::GetMajorGroupIndex(
      ChangeGroupAssist::BuildRows(InventoryControl::DisplayGroupList()).rows, 1);
  chooser->OnClickItem(chooser->Items()[static_cast<size_t>(row)].get());
  auto* list = WaitFor<ChangeProfileNewPopup>();
  ASSERT_NE(list, nullptr);
  Shot("profile_picture_list.png");
  list->OnClickProfile(list->ItemAt(4));
  auto* purchase = WaitFor<ProfilePurchasePopup>();
  ASSERT_NE(purchase, nullptr);
  Shot("profile_purchase.png");
  Ok(purchase);
  ASSERT_NE(WaitFor<ProfilePurchaseCompletePopup>(), nullptr);
  Shot("profile_purchase_complete.png");
  // Clears the purchase screens away before the next part, so they do not show in the membership
  // shot; the two frames let the closing take effect.
  Popup::CloseAll(true);
  ChangeGroupAssist::Close();
  ProfilePurchaseAssist::Close();
  engine_->RunFrames(2);

  ViewControl::Features::MembershipRewards = [] {
    return std::vector<MembershipRewardInfo>{{"7", "30", "12"}, {"8", "30", "29"}};
  };
  ViewControl::OpenMembershipPopup();
  ASSERT_NE(WaitFor<MembershipPopup>(), nullptr);
  Shot("membership_popup.png");
  // The hook outlives the test, so it is emptied for whatever runs later.
  ViewControl::Features::MembershipRewards = nullptr;
}

}  // namespace
}  // namespace gn
