// The mail store's server calls against the stand-in server with scripted
// rows: the notice pull before the list (a new version replaces the notices,
// the same version keeps their last showings, a failed pull fetches no
// list), the 300 s guard of an unforced fetch, the takes' grant filter and a
// mail list that cannot be read leaving the box as it was.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/shell/time_control.h"
#include "client/client.h"
#include "client/command/account_tables.h"
#include "data/asset/asset_test_support.h"
#include "data/locale_control.h"
#include "devserver/command_table.h"
#include "engine/device/preferences.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/lobby/mail/message_control.h"
#include "features/lobby/notice/server_notice_control.h"

namespace gn {
namespace {

constexpr int64_t kNow = 1'800'000'000'000;

class MessageControlServerTest : public assettest::LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    Client::ResetForTests();
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    TimeControl::SetServerTime(kNow);
    TimeControl::Update();
    UserControl::Open(test::PlayerInDisplayLanguage());
    ServerNoticeControl::Open();
    Row("PostBox", "pullNoticeMessage", [this] {
      ++pulls_;
      return Answer(noticeJson_, noticeCode_);
    });
    Row("PostBox", "getMessageList", [this] {
      ++lists_;
      return Answer(mailJson_);
    });
  }
  void TearDown() override {
    MessageControl::Close();
    ServerNoticeControl::Close();
    UserControl::Close();
    engine::Preferences::DeleteAll();
    TimeControl::Reset();
    Client::ResetForTests();
    LoaderTest::TearDown();
  }
  static devserver::CommandAnswer Answer(const std::string& json, int32_t code = 1000) {
    devserver::CommandAnswer answer;
    answer.code = code;
    answer.resultJson = json;
    return answer;
  }
  void Row(const char* clazz, const char* method, std::function<devserver::CommandAnswer()> f) {
    server_->Commands().Add(clazz, method, [f](const devserver::CommandCall&) { return f(); });
  }
  template <class Pred>
  static void RunUntil(Pred done) {
    for (int frame = 0; frame < 5000 && !done(); ++frame) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  int32_t List(bool force) {
    int32_t code = 0;
    MessageControl::GetMessageList(force, [&](int32_t c) { code = c; });
    RunUntil([&] { return code != 0; });
    return code;
  }
  std::string noticeJson_ = R"({"simpleNotice":[{"code":1,"commentKR":"n","commentEN":"n","intervalTime":5,"isEnable":true}],"version":3})";
  int32_t noticeCode_ = 1000;
  std::string mailJson_ = R"([{"objectID":4,"type":1,"subject":"a","description":"b"}])";
  int pulls_ = 0, lists_ = 0;
};

TEST_F(MessageControlServerTest, PullsTheNoticesFirstAndKeepsTheirShowingsForTheSameVersion) {
  ASSERT_EQ(List(true), 1000);
  EXPECT_EQ(ServerNoticeControl::ServerNoticeVersion(), 3);
  ASSERT_NE(MessageControl::Find(4), nullptr);
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "n");
  const DateTime shown = ServerNoticeControl::Find(1)->LastShowTime();

  ASSERT_EQ(List(false), 1000);  // within 300 s: the notices are pulled, the list is not fetched
  EXPECT_EQ(pulls_, 2);
  EXPECT_EQ(lists_, 1);
  EXPECT_EQ(ServerNoticeControl::Find(1)->LastShowTime(), shown);  // the same version changes nothing

  noticeJson_ = R"({"simpleNotice":[{"code":1,"commentKR":"m","commentEN":"m","intervalTime":5,"isEnable":true}],"version":4})";
  ASSERT_EQ(List(true), 1000);
  EXPECT_EQ(ServerNoticeControl::Find(1)->CommentKR(), "m");
  EXPECT_EQ(ServerNoticeControl::Find(1)->LastShowTime(), DateTime::DateNone);
}

TEST_F(MessageControlServerTest, AFailedPullFetchesNoListAndAnUnreadableListKeepsTheBox) {
  ASSERT_EQ(List(true), 1000);
  noticeCode_ = -1000;
  EXPECT_EQ(List(true), -1000);
  EXPECT_EQ(lists_, 1);

  noticeCode_ = 1000;
  mailJson_ = R"([{"objectID":"five","type":1}])";  // a mistyped field
  EXPECT_NE(List(true), 1000);
  ASSERT_NE(MessageControl::Find(4), nullptr);  // the box and its table as they were
  EXPECT_EQ(AccountTables::Messages().Count(), 1u);
}

TEST_F(MessageControlServerTest, OneTakeHandsOnTheMailGrantsAndTheCardTakeHandsOnEvery) {
  const std::string grants =
      R"([{"tag":"takeAttachment","item":9,"quantity":3000},{"tag":"levelUp","item":10,"quantity":5}])";
  Row("PostBox", "takeAttachment", [&] { return Answer(grants); });
  Row("PostBox", "takeAttachmentSelectItem", [&] { return Answer(grants); });
  struct Case {
    bool card;
    size_t kept;
  };
  for (const Case& row : {Case{false, 1}, Case{true, 2}}) {
    int32_t result = 0;
    MessageControl::Grants list;
    auto done = [&](int32_t code, const MessageControl::Grants& l) {
      result = code;
      list = l;
    };
    if (row.card) MessageControl::TakeAttachedCard(4, 77, false, done);
    else MessageControl::TakeAttachment(false, 4, false, done);
    RunUntil([&] { return result != 0; });
    EXPECT_EQ(result, 1000);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), row.kept) << row.card;
  }
  int32_t failed = 0;
  Row("PostBox", "takeAttachmentAll", [] { return Answer("null", -6006); });
  MessageControl::TakeAttachmentAll([&](int32_t code, const MessageControl::Grants& l) {
    failed = code;
    EXPECT_FALSE(l);
  });
  RunUntil([&] { return failed != 0; });
  EXPECT_EQ(failed, -6006);
}

// A take answered with a grant that does not read fails as -1000 with no
// grants, and the mail stays in the box.
TEST_F(MessageControlServerTest, ATakeWithAMalformedGrantFailsAndKeepsTheMail) {
  ASSERT_EQ(List(true), 1000);
  ASSERT_FALSE(MessageControl::DisplayList().empty());
  const int64_t id = MessageControl::DisplayList().front().ObjectID();
  Row("PostBox", "takeAttachment", [] { return Answer(R"([{"tag":"takeAttachment","item":"nine","quantity":[]}])"); });
  int32_t result = 0;
  bool granted = false;
  MessageControl::TakeAttachment(false, id, false, [&](int32_t code, const MessageControl::Grants& l) {
    result = code;
    granted = static_cast<bool>(l);
  });
  RunUntil([&] { return result != 0; });
  EXPECT_EQ(result, -1000);
  EXPECT_FALSE(granted);
  EXPECT_NE(MessageControl::Find(id), nullptr);
}

}  // namespace
}  // namespace gn
