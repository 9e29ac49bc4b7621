/*
 * Drives the account-kind choice as a user would: the fixture stores one popup record, Open starts
 * the assist and finds its popup, and the tests press toggles and buttons and read the captured
 * answer. The cases cover the message lines, the hidden kinds and the results of OK and Cancel.
 */
#include "features/account/flows/info_login_assist.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/ui/popup_test_support.h"
#include "data/locale_popup_control.h"
#include "data/storage/storage.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/scenes/account_templates.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using Type = InfoLoginAssist::Type;

class InfoLoginTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterAccountTemplates();
    // The expected texts below are the codes written as digits, so title 2 and message 3 can be
    // told apart. With a single message in the record, a second login line has to come from the
    // code itself.
    auto record = std::make_shared<LocalePopupData>();
    record->code32 = InfoLoginAssist::kPopupRecord;
    record->title = 2;
    record->messages = {3};
    record->buttons = {4, 5};
    Storage<int32_t, LocalePopupData>::Open({record}, [](const LocalePopupData& v) { return v.code32; });
    LocalePopupControl::Open();
  }
  void TearDown() override {
    // The choice is ended first, while its record and storage are still open, and the static state
    // is idle for the next test.
    InfoLoginAssist::Close();
    // The switches are static and outlive a test, so those turned off are put back.
    GameControl::GoogleLoginValue = GameControl::FacebookLoginValue = GameControl::AppleLoginValue = true;
    LocalePopupControl::Close();
    Storage<int32_t, LocalePopupData>::Close();
    PersistentUiTest::TearDown();
  }
  InfoLoginPopup* Open(bool isSign, std::optional<std::pair<bool, Type>>& answer) {
    // The callback writes through the reference, so answer has to outlive the popup.
    InfoLoginAssist::Open([&answer](bool ok, Type type) { answer.emplace(ok, type); }, isSign);
    // The popup needs some frames before it counts as opened in the search below.
    Frame(3);
    for (Popup* p : Popup::Opened())
      if (auto* choice = dynamic_cast<InfoLoginPopup*>(p); choice && choice->IsOpened()) return choice;
    return nullptr;
  }
};

// A sign-up shows the record's message alone; a login adds the line of
// 114004026. Closing untouched answers e-mail membership.
TEST_F(InfoLoginTest, MessageLinesByPurposeAndMembershipWhenUntouched) {
  const struct {
    bool isSign;
    std::vector<std::string> lines;
  } cases[] = {{true, {"3"}}, {false, {"3", "114004026"}}};
  for (const auto& c : cases) {
    std::optional<std::pair<bool, Type>> answer;
    InfoLoginPopup* popup = Open(c.isSign, answer);
    ASSERT_NE(popup, nullptr);
    const Popup::Params* p = popup->GetParam();
    // The parameters carry either a single message or a list; both are brought to one list for the
    // comparison.
    const std::vector<std::string> lines = p->messageList.empty() ? std::vector<std::string>{p->message} : p->messageList;
    EXPECT_EQ(lines, c.lines) << c.isSign;
    EXPECT_EQ(popup->regularText->text(), "114004018");
    popup->btnOk.button->onClick().Invoke();
    Frame(2);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::make_pair(true, Type::Regular));
  }
}

// The kinds switched off are hidden (Apple always, off an iPhone); the
// answer is the last kind turned on; cancel answers not OK.
TEST_F(InfoLoginTest, SwitchedOffKindsAreHiddenAndTheLastKindTurnedOnIsAnswered) {
  GameControl::FacebookLoginValue = false;
  std::optional<std::pair<bool, Type>> answer;
  InfoLoginPopup* popup = Open(false, answer);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->toggles.size(), 4u);
  // In the order of ACCOUNT_LOGIN_TYPE: Facebook is off by its switch, Apple because kIsIPhone is
  // false.
  const bool shown[] = {true, true, false, false};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(popup->toggles[i]->gameObject()->activeSelf(), shown[i]) << i;
  popup->toggles[1]->SetIsOn(true);
  popup->btnOk.button->onClick().Invoke();
  Frame(2);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, std::make_pair(true, Type::RegularGoogle));

  // Emptied so that has_value below proves an answer from the second popup, not the first.
  answer.reset();
  popup = Open(true, answer);
  ASSERT_NE(popup, nullptr);
  popup->toggles[1]->SetIsOn(true);
  popup->btnCancel.button->onClick().Invoke();
  Frame(2);
  ASSERT_TRUE(answer.has_value());
  // The kind that comes with a cancel is not checked, though Google was turned on before it.
  EXPECT_FALSE(answer->first);
}

}  // namespace
}  // namespace gn
