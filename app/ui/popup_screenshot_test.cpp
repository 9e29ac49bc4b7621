/*
 * Opens the two-button notice on a headless render device, steps a few frames and compares the
 * pixels read back with a stored reference image. The fixture builds the screen, the device and
 * the persistent UI anew for each test and clears them afterwards. One test covers the popup as it
 * opens, the other its look once OK has been disabled.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/device/screen.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"

namespace gn {
namespace {

// The notice popup drawn headless at 568 × 320 (half the reference size).
class PopupScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(568, 320);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(568, 320));
    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
    RegisterPopupTemplates();
    CreatePersistentUI();
  }
  void TearDown() override {
    // Popups are purged first, while the render device they were drawn with still exists.
    Popup::Purge();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
  }
  engine::ManualEngine engine_;
};

TEST_F(PopupScreenshotTest, ANoticeShowsItsTitleMessageAndTwoButtons) {
  auto p = std::make_shared<Popup::Params>();
  p->title = "Notice";
  p->message = "The download failed. Try again?";
  p->btnOkText = "Retry";
  p->btnCancelText = "Cancel";
  p->useBlind = true;
  Popup* pop = ViewControl::OpenPopup("System/Popup_Notice_2Btn", p);
  ASSERT_NE(pop, nullptr);
  engine_.RunFrames(3);
  // Stops the test before the image comparison when a part is hidden, so the failure points to the
  // popup's state and not just to differing pixels.
  ASSERT_TRUE(pop->BtnOkVisible() && pop->BtnCancelVisible() && pop->TitleVisible() && pop->MessageVisible());
  auto shot = engine::RenderPipeline::device()->ReadPixels();
  engine::render_test::ExpectMatchesReference(*shot,
                                              engine::render_test::ReferencePath(__FILE__, "notice_popup_2btn.png"));
}

// A disabled OK shows its grey cover in place of its face; Cancel stays as it was.
TEST_F(PopupScreenshotTest, ADisabledOkShowsItsCover) {
  auto p = std::make_shared<Popup::Params>();
  p->title = "Notice";
  p->message = "Choose a server first.";
  p->btnOkText = "OK";
  p->btnCancelText = "Cancel";
  p->useBlind = true;
  Popup* pop = ViewControl::OpenPopup("System/Popup_Notice_2Btn", p);
  ASSERT_NE(pop, nullptr);
  engine_.RunFrames(2);
  // The popup has had two frames to start and build; the one that follows draws the change into
  // the pixels read below.
  pop->SetBtnOkEnable(false);
  engine_.RunFrames(1);
  ASSERT_FALSE(pop->BtnOkEnable());
  auto shot = engine::RenderPipeline::device()->ReadPixels();
  engine::render_test::ExpectMatchesReference(*shot,
                                              engine::render_test::ReferencePath(__FILE__, "notice_popup_disabled_ok.png"));
}

}  // namespace
}  // namespace gn
