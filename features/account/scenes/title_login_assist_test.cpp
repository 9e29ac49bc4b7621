#include "features/account/scenes/title_login_assist.h"

#include <gtest/gtest.h>

#include "app/ui/popup_test_support.h"
#include "data/tuning_values.h"
#include "features/account/scenes/account_templates.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

using LOGIN_INDEX = TitleLoginPopup::LOGIN_INDEX;

class TitleLoginAssistTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterAccountTemplates();
  }
  void TearDown() override {
    TitleLoginAssist::Close();
    TuningValues::Reset();
    PersistentUiTest::TearDown();
  }
};

TEST_F(TitleLoginAssistTest, AnswersTheToggledKindOnOkAndNoneOnCancel) {
  std::vector<LOGIN_INDEX> answers;
  TitleLoginAssist::Open([&](LOGIN_INDEX i) { answers.push_back(i); }, LOGIN_INDEX::Guest);
  Frame(2);
  auto* popup = dynamic_cast<TitleLoginPopup*>(Popup::Focused());
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->toggles.size(), 5u);
  EXPECT_TRUE(popup->toggles[2]->isOn());
  // Off the iPhone the Apple toggle is hidden; the others show.
  EXPECT_TRUE(popup->toggles[1]->gameObject()->activeSelf());
  EXPECT_FALSE(popup->toggles[4]->gameObject()->activeSelf());
  popup->toggles[0]->SetIsOn(true);
  const int32_t events = TrackingControl::EventCount();
  popup->OnOk();
  Frame();
  EXPECT_EQ(answers, std::vector<LOGIN_INDEX>{LOGIN_INDEX::Membership});
  EXPECT_EQ(TrackingControl::LastEvent().name, "4_SelectLoginType");
  EXPECT_EQ(TrackingControl::EventCount(), events + 1);

  TitleLoginAssist::Open([&](LOGIN_INDEX i) { answers.push_back(i); }, LOGIN_INDEX::Guest);
  Frame(2);
  ASSERT_NE(Popup::Focused(), nullptr);
  Popup::Focused()->OnX();
  Frame();
  EXPECT_EQ(answers.back(), LOGIN_INDEX::None);
  EXPECT_EQ(TrackingControl::LastEvent().name, "4_SelectLoginType") << "sent on a cancel too";
}

}  // namespace
}  // namespace gn
