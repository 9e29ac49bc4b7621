/*
 * Drives the title's login choice through real popup frames, covering the answer a caller gets,
 * the kinds on show with their spacing, and the fit of the labels. The first two tests open it
 * through the assist, while the label test opens the popup directly with texts of its own. Toggles
 * are switched in code and the popup is closed through its OK or X handler, with frames run in
 * between so that opening and closing can finish. Sign-in services and switches are shared beyond
 * a single popup, so they are set for each case and cleared afterwards.
 */
#include "features/account/scenes/title_login_assist.h"

#include <gtest/gtest.h>

#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/core/rect_transform.h"
#include "engine/services/social_sign_in.h"
#include "engine/ui/text.h"
#include "data/tuning_values.h"
#include "play/session/game_control.h"
#include "features/account/scenes/account_templates.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

using LOGIN_INDEX = TitleLoginPopup::LOGIN_INDEX;

// Registers the account templates on top of the persistent UI, which the popup needs before it can
// be opened.
class TitleLoginAssistTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterAccountTemplates();
  }
  void TearDown() override {
    // The assist's state is static and would outlive the test, so it is cleared here while the UI
    // still exists.
    TitleLoginAssist::Close();
    // The popup reads its switches through TuningValues, so resetting them keeps one test's values
    // out of the next.
    TuningValues::Reset();
    PersistentUiTest::TearDown();
  }
};

// Guest is preselected both times, so neither expected answer can come from the starting choice:
// OK must give the kind toggled later, and a cancel must give None.
TEST_F(TitleLoginAssistTest, AnswersTheToggledKindOnOkAndNoneOnCancel) {
  std::vector<LOGIN_INDEX> answers;
  TitleLoginAssist::Open([&](LOGIN_INDEX i) { answers.push_back(i); }, LOGIN_INDEX::Guest);
  Frame(2);
  auto* popup = dynamic_cast<TitleLoginPopup*>(Popup::Focused());
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->toggles.size(), 5u);
  EXPECT_TRUE(popup->toggles[2]->isOn());
  // Off the iPhone the Apple toggle is hidden, and Google without a service.
  EXPECT_FALSE(popup->toggles[1]->gameObject()->activeSelf());
  EXPECT_FALSE(popup->toggles[4]->gameObject()->activeSelf());
  // Takes the same path as a player's choice: the toggle's listener, OnToggle, then the assist's
  // stored kind, which moves from Guest to Membership.
  popup->toggles[0]->SetIsOn(true);
  // Counted after the toggle and before OK, so the difference of one below belongs to the closing
  // alone.
  const int32_t events = TrackingControl::EventCount();
  popup->OnOk();
  Frame();
  EXPECT_EQ(answers, std::vector<LOGIN_INDEX>{LOGIN_INDEX::Membership});
  EXPECT_EQ(TrackingControl::LastEvent().name, "4_SelectLoginType");
  EXPECT_EQ(TrackingControl::EventCount(), events + 1);

  // The first popup has been answered by now, so this opening has no earlier caller to complete
  // and adds just one answer.
  TitleLoginAssist::Open([&](LOGIN_INDEX i) { answers.push_back(i); }, LOGIN_INDEX::Guest);
  Frame(2);
  ASSERT_NE(Popup::Focused(), nullptr);
  Popup::Focused()->OnX();
  Frame();
  EXPECT_EQ(answers.back(), LOGIN_INDEX::None);
  EXPECT_EQ(TrackingControl::LastEvent().name, "4_SelectLoginType") << "sent on a cancel too";
}

// A social kind shows only where this run can sign in with it (and its
// switch is on); the shown kinds sit side by side without a gap.
TEST_F(TitleLoginAssistTest, ASocialKindShowsOnlyWithASignInServiceAndItsSwitch) {
  struct Row {
    const char* name;
    bool google, facebook;       // a service installed
    bool googleOn, facebookOn;   // the configuration's switches
    // Apple is false in every row because the build is never an iPhone.
    std::vector<bool> shown;     // member, Google, guest, Facebook, Apple
  } const rows[] = {
      {"no service", false, false, true, true, {true, false, true, false, false}},
      {"both services", true, true, true, true, {true, true, true, true, false}},
      {"Google only", true, false, true, true, {true, true, true, false, false}},
      {"Google switched off", true, true, false, true, {true, false, true, true, false}},
  };
  // Each row installs both services and sets both switches, so nothing carries over from the row
  // before.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.google)
      engine::GoogleSignInService::Install(std::make_unique<engine::RecordingGoogleSignIn>());
    else
      engine::GoogleSignInService::Install(std::make_unique<engine::DesktopGoogleSignIn>());
    if (row.facebook)
      engine::FacebookService::Install(std::make_unique<engine::RecordingFacebook>());
    else
      engine::FacebookService::Install(std::make_unique<engine::DesktopFacebook>());
    GameControl::GoogleLoginValue = row.googleOn;
    GameControl::FacebookLoginValue = row.facebookOn;
    TitleLoginAssist::Open([](LOGIN_INDEX) {}, LOGIN_INDEX::Guest);
    Frame(2);
    auto* popup = dynamic_cast<TitleLoginPopup*>(Popup::Focused());
    ASSERT_NE(popup, nullptr);
    std::vector<bool> shown;
    std::vector<float> xs;
    for (const auto& toggle : popup->toggles) {
      shown.push_back(toggle->gameObject()->activeSelf());
      // Only shown toggles give a position, so the hidden ones leave no hole in the spacing
      // checked below.
      if (shown.back()) xs.push_back(dynamic_cast<engine::RectTransform*>(toggle->transform())->anchoredPosition().x);
    }
    EXPECT_EQ(shown, row.shown);
    // Centred, evenly spaced.
    ASSERT_FALSE(xs.empty());
    // A centred row has its outer positions mirrored around zero: -116, 0 and 116 give -116 + 116
    // = 0.
    EXPECT_NEAR(xs.front() + xs.back(), 0, 0.01f);
    // Compares each gap with the one before it. Three shown toggles give one comparison and four
    // give two; with two there is a single gap and the loop does not run.
    for (size_t i = 1; i + 1 < xs.size(); ++i) EXPECT_NEAR(xs[i + 1] - xs[i], xs[i] - xs[i - 1], 0.01f);
    // Closed before the next row, so that row's opening finds no caller still waiting.
    popup->OnX();
    Frame();
  }
  engine::GoogleSignInService::Install(nullptr);
  engine::FacebookService::Install(nullptr);
}

// The kinds' labels read whole on one line, beside the check mark.
TEST_F(TitleLoginAssistTest, TheKindLabelsReadWholeBesideTheCheckMark) {
  engine::GoogleSignInService::Install(std::make_unique<engine::RecordingGoogleSignIn>());
  engine::FacebookService::Install(std::make_unique<engine::RecordingFacebook>());
  // Opened without the assist, so the labels can be chosen here instead of coming from the locale.
  // No result handler or onToggle is set, and the assist's state is not touched.
  auto p = std::make_shared<TitleLoginPopup::Params>();
  // Full-width labels of six and seven characters, which need far more room than Latin text of the
  // same length.
  p->membershipLogin = "会員ログイン";
  p->guestLogin = "ゲストログイン";
  p->index = LOGIN_INDEX::Membership;
  ViewControl::OpenPopup(TitleLoginPopup::kResource, p, {});
  Frame(2);
  auto* popup = dynamic_cast<TitleLoginPopup*>(Popup::Focused());
  ASSERT_NE(popup, nullptr);
  for (const auto& toggle : popup->toggles) {
    // A hidden kind is never read by the player, so its label is not measured.
    if (!toggle->gameObject()->activeSelf()) continue;
    SCOPED_TRACE(toggle->gameObject()->name());
    auto* label = toggle->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    auto* labelRect = dynamic_cast<engine::RectTransform*>(label->transform());
    const engine::Rect area = labelRect->rect();
    EXPECT_LE(label->preferredWidth(), area.width);
    // Tells one line from two: at a font size of 18 the limit is 27, while two lines would need
    // about 36.
    EXPECT_LE(label->preferredHeight(), 1.5f * static_cast<float>(label->fontSize()));
    const engine::Transform* check = toggle->transform()->Find("Base/Check");
    ASSERT_NE(check, nullptr);
    // The check's right edge stays left of the label's area.
    const auto* checkRect = dynamic_cast<const engine::RectTransform*>(check);
    const float checkRight = checkRect->anchoredPosition().x + checkRect->sizeDelta().x;
    EXPECT_LE(checkRight, labelRect->offsetMin().x);
  }
  popup->OnX();
  Frame();
  engine::GoogleSignInService::Install(nullptr);
  engine::FacebookService::Install(nullptr);
}

}  // namespace
}  // namespace gn
