// Taps through the real event system on the persistent UI: touches injected
// into the input, turned into pointer events on the drawn canvases.
#include <gtest/gtest.h>

#include <memory>

#include "app/ui/popup_test_support.h"
#include "app/ui/toast.h"
#include "app/ui/view_control.h"
#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/event_system.h"

namespace gn {
namespace {

class PopupTapTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    engine::RenderPipeline::Reset();
    engine::EventSystem::Reset();
    engine::Input::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(568, 320);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(568, 320));
    // Tap relies on this hook: the input steps early in each frame, so a touch injected between
    // two Frame calls is taken up by the next one.
    engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::Input::NewFrame(); }, 0);
    PersistentUiTest::SetUp();
    Frame();  // the canvases lay out once
  }
  void TearDown() override {
    PersistentUiTest::TearDown();
    engine::RenderPipeline::Reset();
    engine::EventSystem::Reset();
    engine::Input::Reset();
    engine::Screen::Reset();
  }
  // A touch down and up on the middle of an object, a frame each.
  void Tap(engine::GameObject* target) {
    // A null target ends Tap alone; the calling test goes on with the failure recorded.
    ASSERT_NE(target, nullptr);
    engine::Vector3 corners[4];
    static_cast<engine::RectTransform*>(target->transform())->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 40) and (200,
    // 80) give (150, 60).
    const engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    engine::Input::InjectTouchDown(0, at);
    Frame();
    engine::Input::InjectTouchUp(0, at);
    Frame();
  }
  static std::shared_ptr<Popup::Params> Notice() {
    auto p = std::make_shared<Popup::Params>();
    p->title = "Notice";
    p->message = "Retry?";
    p->btnOkText = "Retry";
    p->btnCancelText = "Cancel";
    return p;
  }
};

TEST_F(PopupTapTest, ATapOnTheToastFadesItAndCallsBackOnce) {
  int calls = 0;
  Toast::Active("Saved", true, Toast::ShowTime, [&] { ++calls; });
  Frame(10);
  Tap(Toast::Instance()->gameObject());
  EXPECT_TRUE(Toast::Instance()->IsFading());
  Frame(15);  // the 0.2 s fade
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Toast::IsActive());
  // A long wait after the fade would bring out a second call; the count has to stay at 1.
  Frame(200);
  EXPECT_EQ(calls, 1);

  // Not touchable: the tap changes nothing.
  Toast::Active("Wait", false, Toast::ShowTime, [&] { ++calls; });
  Frame(10);
  Tap(Toast::Instance()->gameObject());
  EXPECT_FALSE(Toast::Instance()->IsFading());
}

TEST_F(PopupTapTest, TappingAPopupsButtonsClosesItWithTheirFlags) {
  struct Row {
    const char* name;
    // A pointer to member lets one loop tap a different button of each newly opened popup.
    ButtonCache Popup::*button;
    bool isOk, isX;
  };
  const Row rows[] = {
      {"OK", &Popup::btnOk, true, false},
      {"Cancel", &Popup::btnCancel, false, false},
      {"X", &Popup::btnX, false, true},
  };
  for (const Row& row : rows) {
    int calls = 0;
    Popup::Result got;
    // The flags are copied out because the result is a reference handed in for the call.
    Popup* pop = ViewControl::OpenPopup("System/Popup_Notice_2Btn", Notice(), [&](Popup*, Popup::Result& r) {
      ++calls;
      got.isOk = r.isOk;
      got.isX = r.isX;
      got.isUserAction = r.isUserAction;
    });
    Frame(2);
    // Cancel sets neither isOk nor isX, so for that row isUserAction is the one flag that tells
    // the tap from a Close made by code.
    Tap((pop->*row.button).gameObject.get());
    EXPECT_EQ(calls, 1) << row.name;
    EXPECT_EQ(got.isOk, row.isOk) << row.name;
    EXPECT_EQ(got.isX, row.isX) << row.name;
    EXPECT_TRUE(got.isUserAction) << row.name;
    // Without this wait the next row would get the popup just closed back from the recycle list
    // instead of a new one.
    Frame(10);  // past the reuse time
  }
}

TEST_F(PopupTapTest, ADisabledOkShowsItsCoverAndIgnoresTaps) {
  int calls = 0;
  Popup* pop = ViewControl::OpenPopup("System/Popup_Notice_2Btn", Notice(),
                                      [&](Popup*, Popup::Result&) { ++calls; });
  Frame(2);
  pop->SetBtnOkEnable(false);
  EXPECT_FALSE(pop->BtnOkEnable());
  // The cover and the face swap: with OK disabled, Disabled is active and Box is not, so the two
  // are never drawn over each other.
  EXPECT_TRUE(pop->btnOk.Disabled()->gameObject()->activeSelf());
  EXPECT_FALSE(pop->btnOk.Box()->gameObject()->activeSelf());
  Tap(pop->btnOk.gameObject.get());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(pop->IsOpened());
  // The same tap is repeated after enabling. Because it now closes the popup, the first tap must
  // have been stopped by the disabled state and not by missing the button.
  pop->SetBtnOkEnable(true);
  EXPECT_FALSE(pop->btnOk.Disabled()->gameObject()->activeSelf());
  Tap(pop->btnOk.gameObject.get());
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace gn
