// The router's "postbox" target over the game's mail box against the
// stand-in server: the link answers OK only when the box closed with OK.

#include <gtest/gtest.h>

#include <optional>

#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "client/command/command_test_support.h"
#include "data/locale_control.h"
#include "data/storage/storage.h"
#include "features/lobby/mail/message_control.h"
#include "features/lobby/mail/message_list_popup.h"
#include "features/lobby/message_assist.h"
#include "features/settings/help/help_assist.h"
#include "services/uri/uri_execute_control.h"

namespace gn {
namespace {

// The fixture adds popup templates, the persistent UI and small inline locale tables to the
// command test's own set-up. The base class goes first in SetUp and last in TearDown, so the
// popups and mail data are closed while the base set-up still stands.
class PostBoxTargetTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    RouteFailuresToCallers();
    RegisterPopupTemplates();
    RegisterMailTemplates();
    CreatePersistentUI();
    HelpAssist::SetCompleted(HelpControl::STATE::Message, true);
    // The single text row fills only the enUS column: code 70402001 reads "Mail" there and the
    // other languages are empty.
    ASSERT_TRUE(LocaleControl::OpenFromTexts(
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n"
        "#,,,,,,,,\n,70402001,,Mail,,,,,\n",
        "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
        "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
  }
  void TearDown() override {
    MessageAssist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    MessageControl::Close();
    Storage<int32_t, LocaleData>::Close();
    CommandTest::TearDown();
  }
  // Null until a mail box popup is in the opened list and also reports itself opened, so the test
  // can poll this frame by frame.
  static MessageListPopup* Box() {
    for (Popup* p : Popup::Opened())
      if (auto* box = dynamic_cast<MessageListPopup*>(p); box && box->IsOpened()) return box;
    return nullptr;
  }
};

TEST_F(PostBoxTargetTest, TheLinkIsOkOnlyWhenTheMailBoxClosedWithOk) {
  enum class Close { Ok, X, FetchFails };
  struct Case {
    const char* name;
    Close close;
    bool ok;
  };
  const UriTargets targets = UriExecuteControl::GameTargets();
  for (const Case& c : {Case{"OK", Close::Ok, true}, Case{"X", Close::X, false},
                        Case{"the list fetch fails", Close::FetchFails, false}}) {
    SCOPED_TRACE(c.name);
    Serve("PostBox", "pullNoticeMessage", 1000);
    // The notice request gets 1000 in every case; only this reply changes, so the failing case
    // exercises the list fetch alone.
    Serve("PostBox", "getMessageList", c.close == Close::FetchFails ? -1000 : 1000, "[]");
    int calls = 0;
    std::optional<bool> answer;
    targets.mailBox([&](bool isOk) {
      ++calls;
      answer = isOk;
    });
    // When the fetch fails no box is awaited: the answer must come without a button press.
    if (c.close != Close::FetchFails) {
      ASSERT_TRUE(RunUntil([] { return Box() != nullptr; }));
      if (c.close == Close::Ok) Box()->OnOk();
      if (c.close == Close::X) Box()->OnX();
    }
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
    // Three frames past the first answer give a second call time to show up in the count.
    engine_->RunFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(*answer, c.ok);
    Popup::Purge();
  }
}

}  // namespace
}  // namespace gn
