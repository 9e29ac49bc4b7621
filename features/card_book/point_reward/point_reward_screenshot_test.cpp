// The point-reward card choice and the store's point gauge drawn headless at
// the reference size, as a player sees them: the offered themes, the chosen
// card, its portrait, and the gauge with one and with two rewards.

#include <gtest/gtest.h>

#include <memory>

#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_test_support.h"
#include "features/card/card_widget_templates.h"
#include "features/card_book/point_reward/point_reward_assist.h"
#include "features/card_book/point_reward/point_reward_card_select_popup.h"
#include "features/card_book/point_reward/point_reward_item_view.h"
#include "features/card_book/point_reward/point_reward_templates.h"
#include "features/card_book/point_reward/point_reward_test_support.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

// Adds to the card test world what a popup needs to be drawn: a headless device, a camera, the
// coroutine runner, the templates and the persistent UI.
class PointRewardScreenshotTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    // Pipeline and screen are static, so they are reset here and again in TearDown; no test then
    // draws with the settings of another.
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(1136, 640);
    // The device has the same size as the screen, so layout and pixels read back agree.
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
    CardWorld::SetUp();
    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    // The point-reward popup loads the card widgets while it is being built and leaves out those
    // it does not find, so all templates are registered before a test opens it.
    RegisterPopupTemplates();
    RegisterCardWidgetTemplates();
    RegisterPointRewardTemplates();
    CreatePersistentUI();
    cardtest::OpenContentCatalogue();
    LocaleControl::SetLanguageCode(Language::enUS);
    ViewControl::LocaleText = [](int32_t code) { return LocaleControl::GetString(code); };
  }
  // Popups are closed and purged first, while the rewards, the text hook and the card world they
  // draw from are still there.
  void TearDown() override {
    Popup::CloseAll(true);
    Popup::Purge();
    PointRewardControl::Close();
    ViewControl::LocaleText = nullptr;
    CardWorld::TearDown();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
  }
  // Runs thirty frames before reading the pixels, which gives work begun by an opening or a click
  // time to reach the screen. The reference image is looked up from this source file's own path.
  void Expect(const char* name) {
    engine_->RunFrames(30);
    auto shot = engine::RenderPipeline::device()->ReadPixels();
    engine::render_test::ExpectMatchesReference(*shot, engine::render_test::ReferencePath(__FILE__, name));
  }
};

// The three shots form one walk through the popup, and each step starts from the state the last
// one left: list, chosen card, portrait.
TEST_F(PointRewardScreenshotTest, TheOfferedThemesTheChosenCardAndItsPortrait) {
  // No points, one reward offering the two themes 51 and 52, and grade A for it. The state then
  // points at reward 0 and theme 0.
  PointRewardControl::SetPointRewardInfo({}, {{"51", "52"}}, {static_cast<int32_t>(CardGrade::A)});
  PointRewardControl::SetPointRewardState(true, 0, 0, PaymentCategory::LIMITED_CARD_SELECT);
  PointRewardControl::SetPointRewardMessage(true, -1, false);
  auto* pop = dynamic_cast<PointRewardCardSelectPopup*>(PointRewardAssist::OpenPointRewardSelectPopup({}));
  ASSERT_NE(pop, nullptr);
  Expect("point_reward_choice_list.png");
  // The fourth card of the first theme is clicked through its real button. With at(), a shorter
  // list throws instead of reading past its end.
  pop->DetailComList().at(0)->ItemList().at(3)->Button->onClick().Invoke();
  Expect("point_reward_choice_card.png");
  pop->OnClickCardDetail();
  Expect("point_reward_choice_portrait.png");
}

TEST_F(PointRewardScreenshotTest, TheGaugeWithOneAndWithTwoRewards) {
  using namespace pointrewardtest;
  // With this clock the first case reads 1d 02:03:04 when its parameters are set, and the second
  // 0d 05:00:00 and 3d 00:00:00.
  const DateTime now(2026, 3, 10, 12, 0, 0);
  SetNow(now);
  OpenLocale();
  engine::GameObject* canvas = engine::GameObject::Create("Store");
  engine::ui::MakeCanvasRoot(*canvas);
  engine::GameObject* panel = engine::ui::MakeImage(*canvas, "PointReward",
                                                    engine::ui::Place::Center({200, 380}, {-300, 0}),
                                                    engine::ui::Look::Of(engine::Color(0.1f, 0.12f, 0.2f, 1)))
                                  ->gameObject();
  PointRewardItemView* view = PointRewardItemView::Build(*panel);
  const struct {
    std::vector<Row> rows;
    const char* shot;
  } cases[] = {
      {{{1, std::nullopt, now.AddDays(1).AddHours(2).AddMinutes(3).AddSeconds(4)}}, "point_reward_gauge_one.png"},
      {{{1, std::nullopt, now.AddHours(5)}, {2, now.AddDays(-1), now.AddDays(3), "33AAFFFF"}},
       "point_reward_gauge_two.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    OpenRewards(c.rows);
    // The fills are 60 of 100, so 0.6, and in the second case also 150 of 200, so 0.75.
    PointRewardControl::SetPointRewardInfo({60, 150}, {}, {});
    // The view hides itself when no reward is shown, so each pass switches it on before filling
    // it.
    view->gameObject()->SetActive(true);
    view->SetParam(PointRewardControl::PointRewardGagueParamsSetting());
    Expect(c.shot);
    // Control and table are both closed, so the next case starts from its own rows and no points.
    PointRewardControl::Close();
    Storage<int16_t, PointRewardData>::Close();
  }
  // The fixture does not know this canvas, so the test destroys it itself.
  engine::Object::DestroyImmediate(canvas);
}

}  // namespace
}  // namespace gn
