/*
 * Opens two reward popups through ViewControl, steps the engine by hand until their tasks have
 * settled, and compares the pixels with stored reference pictures. The fixture prepares the
 * renderer, the task manager, the templates and the persistent UI, in that order, before each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"
#include "features/reward/reward_popup.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

// The reward popups drawn headless at 568 x 320, as the player sees them.
class RewardPopupScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(568, 320);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(568, 320));
    // The popup's unlock and count-up tasks are added to this manager.
    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
    RegisterPopupTemplates();
    RegisterRewardPopupTemplate();
    CreatePersistentUI();
  }
  void TearDown() override {
    // Popups and render state are shared statically, so they are cleared for the next test.
    Popup::Purge();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
  }
  void Expect(const char* name) {
    auto shot = engine::RenderPipeline::device()->ReadPixels();
    engine::render_test::ExpectMatchesReference(*shot, engine::render_test::ReferencePath(__FILE__, name));
  }
  engine::ManualEngine engine_;
};

TEST_F(RewardPopupScreenshotTest, TheRhythmPopupEndsWithItsCountedAmountAndBonusLines) {
  auto p = std::make_shared<RewardPopup::Params>();
  p->title = "Play reward";
  p->btnOkText = "OK";
  p->useBlind = true;
  p->type = RewardPopup::TYPE::RhythmPoint;
  p->value = 1200;
  // The amount ends at 1200 + 300 + 300 = 1800; the league's 50 stays on its own line.
  p->burningTime = {"Burning time", true, 300, 0, {}};
  p->comeback = {"Welcome back", true, 300, 0, {}};
  p->leagueBonus = {"Gold class", true, 50, 2, {1, 0.85f, 0.2f, 1}};
  ASSERT_NE(ViewControl::OpenPopup(RewardPopup::kName, p), nullptr);
  engine_.RunFrames(60);
  Expect("reward_popup_rhythm.png");
}

TEST_F(RewardPopupScreenshotTest, AThemeChangerBoughtInTheStoreOffersCancelAndUse) {
  auto p = std::make_shared<RewardPopup::Params>();
  p->title = "Purchase";
  p->btnCancelText = "Cancel";
  p->btnUseText = "Use";
  p->useBlind = true;
  // Together with the ThemeChanger type this hides OK, so no OK text is given.
  p->isStore = true;
  p->type = RewardPopup::TYPE::ThemeChanger;
  p->value = 2;
  ASSERT_NE(ViewControl::OpenPopup(RewardPopup::kName, p), nullptr);
  engine_.RunFrames(30);
  Expect("reward_popup_theme_store.png");
}

}  // namespace
}  // namespace gn
