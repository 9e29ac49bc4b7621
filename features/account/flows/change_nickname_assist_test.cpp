/*
 * Checks the typing rules on a table of strings, then drives the whole flow against the test
 * server by pressing the buttons of each popup. The fixture opens the same player on the client
 * and the server, so a test can compare both sides after a change. A flow test calls OpenPlayer,
 * then OpenForm, Type and a press of OK, and picks up each following popup with Newest. The flow's
 * answer lands in an optional owned by the test, reached through answer_.
 */
#include "features/account/flows/change_nickname_assist.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/input_popup.h"
#include "app/ui/kit/quarn_extension.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "client/command/command_test_support.h"
#include "data/storage/storage.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include "engine/render/text_generator.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/player/input_control.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/account/scenes/account_templates.h"
#include "features/store/store_assist.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

// While typing the field takes 2 to 13 units; any white space of the game's
// set is refused (the cut of the end of editing is shown by the flow below).
TEST(ChangeNicknameCheck, LengthsAndWhiteSpaceWhileTypingAndTheCutAfter) {
  // The limits are those LoginControl gives without any setup. Thirteen passes as the longest
  // nickname, 12, plus the one extra unit. Some literals are split after a hex escape because
  // "\x80cd" would take c and d as further hex digits.
  const struct {
    const char* name;
    std::string text;
    int32_t hint;
    bool valid;
  } cases[] = {
      {"empty", "", 0, false},
      {"one", "a", 113303001, false},
      {"two", "ab", 0, true},
      {"thirteen while typing", std::string(13, 'a'), 0, true},
      {"fourteen", std::string(14, 'a'), 113303001, false},
      {"a space", "ab cd", 113303002, false},
      {"a tab", "ab\tcd", 113303002, false},
      {"an ideographic space", "ab\xE3\x80\x80" "cd", 113303002, false},
      {"a no-break space", "ab\xC2\xA0" "cd", 113303002, false},
  };
  for (const auto& c : cases) {
    const ChangeNicknameAssist::Check check = ChangeNicknameAssist::CheckEntry(c.text);
    EXPECT_EQ(check.hint, c.hint) << c.name;
    EXPECT_EQ(check.valid, c.valid) << c.name;
  }
}

// The flow against the stand-in server with an opened player.
class ChangeNicknameTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    RouteFailuresToCallers();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterAccountTemplates();
    // The input ranges: printable ASCII.
    auto range = std::make_shared<InputCharRangeData>();
    range->code = 1;
    range->min = "20";
    range->max = "7E";
    Storage<int16_t, InputCharRangeData>::Open({range}, [](const InputCharRangeData& r) { return r.code; });
    InputControl::Open();
    row_ = server_.State().CreatePlayer();
    server_.State().MakeAccount(row_.objectId, "Mina", 1);
    // Commands must go out as the player just created, so the id and the token both come from its
    // row.
    Client::SetUserObjectID(row_.objectId);
    Client::SetAccessToken(row_.accessToken);
  }
  void TearDown() override {
    // Must come first: closing a flow that is still open answers its caller, and the optional this
    // points to went out of scope with the test body.
    answer_ = nullptr;
    ChangeNicknameAssist::Close();
    StoreAssist::Close();
    Popup::Purge();
    LoadingIndicator::Complete();
    UserControl::Close();
    InputControl::Close();
    Storage<int16_t, InputCharRangeData>::Close();
    CommandTest::TearDown();
  }
  // The player with `changers` nickname changers and `diamonds` free
  // diamonds, on the client and on the server alike.
  void OpenPlayer(int32_t changers, int32_t diamonds) {
    // Both sides need the amounts: the flow picks its labels and the shortage notice from the
    // client's player, while the server keeps its own wallet.
    devserver::Wallet wallet(server_.State().db());
    wallet.Set(row_.objectId, "nicknameChanger", changers);
    wallet.Set(row_.objectId, "freeDiamond", diamonds);
    Player player = test::PlayerInDisplayLanguage();
    player.objectID = row_.objectId;
    player.nickname = "Mina";
    player.nicknameChanger = changers;
    player.freeDiamond = diamonds;
    UserControl::Open(player);
  }
  // The newest open popup that is not `except`.
  Popup* Newest(Popup* except = nullptr) {
    Popup* found = nullptr;
    // The loop does not stop at the first match, so the last one in Opened() wins. The form has to
    // be passed as `except` because it still counts as open while hidden. On a timeout this only
    // records a failure and null is returned, so callers assert the result.
    EXPECT_TRUE(RunUntil([&] {
      for (Popup* p : Popup::Opened())
        if (p->IsOpened() && p != except) found = p;
      return found != nullptr;
    }));
    engine_->RunFrames(3);
    return found;
  }
  // The answer lives in the fixture: a flow still open at the end answers
  // when the fixture closes it.
  InputPopup* OpenForm(std::optional<std::pair<bool, std::string>>& answer) {
    answer_ = &answer;
    // The callback goes through the fixture's pointer instead of capturing `answer`, so TearDown
    // can cut the link to a local that is gone.
    ChangeNicknameAssist::Open("Mina", [this](bool ok, const std::string& name) {
      if (answer_ != nullptr) answer_->emplace(ok, name);
    });
    return dynamic_cast<InputPopup*>(Newest());
  }
  void Type(InputPopup* form, const std::string& text) {
    form->GetInputField(0)->SetText(text);
    // SetText alone does not end the editing, so the event is raised by hand; this is what runs
    // the cut and the filter.
    form->GetInputField(0)->onEndEdit().Invoke(form->GetInputField(0)->text());
    engine_->RunFrames(1);
  }
  // Labels are compared with text codes such as 41204001, since the texts appear as their codes in
  // these tests.
  static std::string Label(const ButtonCache& button) {
    return button.Label() ? std::string(button.Label()->text()) : std::string();
  }

  devserver::PlayerRow row_;
  // Null means that an answer is dropped.
  std::optional<std::pair<bool, std::string>>* answer_ = nullptr;
};

TEST_F(ChangeNicknameTest, AChangerPaysTheChangeAndTheLabelsSaySo) {
  OpenPlayer(1, 0);
  std::optional<std::pair<bool, std::string>> answer;
  InputPopup* form = OpenForm(answer);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Label(form->btnOk), "41204001");
  EXPECT_EQ(form->GetInputField(0)->characterLimit(), 13);
  // Set without ending the edit, so all 13 units stay and OK is still enabled; raising onEndEdit
  // afterwards cuts them to 12.
  form->GetInputField(0)->SetText(std::string(13, 'k'));
  engine_->RunFrames(1);
  EXPECT_TRUE(form->BtnOkEnable()) << "13 while typing";
  form->GetInputField(0)->onEndEdit().Invoke(form->GetInputField(0)->text());
  EXPECT_EQ(form->GetInputString(0), std::string(12, 'k')) << "12 once editing ends";
  Type(form, "Hanako");
  // The first OK only sends the name to the server's check; the change itself waits for the OK of
  // the confirmation.
  form->btnOk.button->onClick().Invoke();
  Popup* confirm = Newest(form);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(Label(confirm->btnOk), "41304001");
  // The message comes in three pieces with the name in the middle, so index 1 is read only after
  // the size is known.
  ASSERT_GE(confirm->messageText.size(), 3u);
  EXPECT_EQ(confirm->messageText[1]->text(), "Hanako");
  confirm->btnOk.button->onClick().Invoke();
  ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, std::make_pair(true, std::string("Hanako")));
  // The change must have reached the client's player and the server's row, not just the answer,
  // and the one changer must be used up.
  EXPECT_EQ(UserControl::Nickname(), "Hanako");
  EXPECT_EQ(UserControl::NicknameChanger(), 0);
  EXPECT_EQ(server_.State().Find(row_.objectId)->nickname, "Hanako");
  engine_->RunFrames(10);  // the spinner fades out
  EXPECT_FALSE(LoadingIndicator::IsActive());
}

TEST_F(ChangeNicknameTest, FortyNineDiamondsLeadToTheShortageNoticeAndTheStore) {
  // With no changer and a balance just short of the price, both OK labels take their diamond
  // variant and the confirmation leads to the notice instead of the request.
  OpenPlayer(0, 49);
  std::optional<std::pair<bool, std::string>> answer;
  InputPopup* form = OpenForm(answer);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Label(form->btnOk), "41204003");
  Type(form, "Hanako");
  form->btnOk.button->onClick().Invoke();
  Popup* confirm = Newest(form);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(Label(confirm->btnOk), "41304003");
  confirm->btnOk.button->onClick().Invoke();
  Popup* shortage = Newest(form);
  ASSERT_NE(shortage, nullptr);
  // Newest leaves out only the form, so it could hand back a confirmation that is still open.
  ASSERT_NE(shortage, confirm);
  shortage->btnOk.button->onClick().Invoke();
  EXPECT_TRUE(RunUntil([] { return StoreAssist::Instance() != nullptr; })) << "the store opens";
  EXPECT_EQ(TrackingControl::LastEvent().category, "04_flow");
  EXPECT_EQ(TrackingControl::LastEvent().parameter1, "lackDiamond");
  // The flow is still waiting for the store to close, so no answer is due yet; TearDown ends it
  // after dropping the pointer.
  EXPECT_FALSE(answer.has_value());
  EXPECT_EQ(server_.State().Find(row_.objectId)->nickname, "Mina") << "nothing was changed";
  EXPECT_EQ(UserControl::Diamond(), 49);
}

// The server's refusals of the check: each notice, then the form again with
// an empty field; a nickname in the notice shows as plain text.
TEST_F(ChangeNicknameTest, RefusedNamesShowTheirNoticeAndTheFormAgainEmpty) {
  OpenPlayer(1, 0);
  // Both names have to pass the local check to reach the server at all: 7 and 8 units, no white
  // space, only characters from 20 to 7E. The second carries markup to show that the notice
  // escapes it.
  const struct {
    int32_t code;
    std::string typed, message;
  } cases[] = {{-5001, "Badname", "124203001"},
               {-5000, "<b>Taken", engine::EscapeRichText("<b>Taken") + " 124203002"}};
  for (const auto& c : cases) {
    // Makes the server answer the check with this code, whatever the name is.
    Serve("Account", "isValidNickname", c.code);
    std::optional<std::pair<bool, std::string>> answer;
    InputPopup* form = OpenForm(answer);
    ASSERT_NE(form, nullptr);
    Type(form, c.typed);
    form->btnOk.button->onClick().Invoke();
    Popup* notice = Newest(form);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->messageText[0]->text(), c.message) << c.code;
    notice->btnOk.button->onClick().Invoke();
    engine_->RunFrames(3);
    // The form stays open while hidden, so IsOpened would not tell; whether its contents are
    // hidden does.
    EXPECT_FALSE(QuarnExtension::IsHideTransform(form->contentsBase->transform())) << c.code;
    EXPECT_EQ(form->GetInputString(0), "") << c.code;
    EXPECT_FALSE(answer.has_value()) << c.code;
    // Ends the flow within the round. Left running, it would be taken over by the next Open, and
    // no new form would appear.
    form->OnX();
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::make_pair(false, std::string("Mina"))) << "closed unchanged";
  }
  EXPECT_EQ(UserControl::Nickname(), "Mina");
}

}  // namespace
}  // namespace gn
