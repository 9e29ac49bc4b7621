/*
 * Checks the mail and promotion commands from both ends: the parameters they put on the wire, and
 * what their callbacks and the mail table hold after served answers. The first test pairs row
 * names with calls and the exact JSON array expected. The others serve a code and a result, issue
 * the command, wait until its callback has run and then compare. Failure codes and results of the
 * wrong shape are served next to good ones, because callbacks have to run in those cases too.
 */
#include "client/command/post_box.h"

#include "client/command/command_test_support.h"
#include "client/response_code.h"

namespace gn {
namespace {

using test::CommandTest;

// The leading 77 and "tok-1" are the user prefix that WithUser adds; the two calls without it
// expect arrays that lack both.
TEST_F(CommandTest, PostBoxAndPromotionCommandsSendWhatTheirRowsFix) {
  ServerNoticeControl::Open();  // the store keeps a version only while open
  // 40000 lies above the 16-bit maximum of 32767, so one value shows both slots: pullNoticeMessage
  // must send -25536 and getGMEvent 40000.
  ServerNoticeControl::SetServerNoticeVersion(40000);
  auto none = [](const Client::Handle&) {};
  WalkTable(PostBox::Table(),
            {
                {"takeAttachment", [] { return PostBox::takeAttachment(nullptr, 9000000000, true); },
                 R"([77,"tok-1",9000000000,true])"},
                {"takeAttachmentAll", [] { return PostBox::takeAttachmentAll(nullptr); }, R"([77,"tok-1"])"},
                {"takeAttachmentSelectItem", [] { return PostBox::takeAttachmentSelectItem(nullptr, 5, 70000, false); },
                 R"([77,"tok-1",5,70000,false])"},
                {"delete", [&] { return PostBox::delete_(none, 5); }, R"([77,"tok-1",5])"},
                {"pullNoticeMessage", [] { return PostBox::pullNoticeMessage(nullptr); }, R"([77,"tok-1",-25536])"},
                {"getMessageList", [&] { return PostBox::getMessageList(none); }, R"([77,"tok-1"])"},
            });
  // 70000 in playGotcha proves the 32-bit slot, since 16 bits would deliver 4464.
  WalkTable(Promotion::Table(),
            {
                {"getNewsData", [] { return Promotion::getNewsData(nullptr); }, R"([77,"tok-1"])"},
                {"getAdminInfo", [] { return Promotion::getAdminInfo(nullptr); }, R"([77,"tok-1"])"},
                {"provideAdminReward", [] { return Promotion::provideAdminReward(nullptr, ADType::Reward); },
                 R"([77,"tok-1",3])"},
                {"getCollectEventInfo", [] { return Promotion::getCollectEventInfo(nullptr, 12); },
                 R"([77,"tok-1",12])"},
                {"playGotcha",
                 [] { return Promotion::playGotcha(nullptr, 70000, CollectEventBoxOpenType::PremiumBoxDiamond); },
                 R"([77,"tok-1",70000,8])"},
                // No prefix, and the version in a 32-bit slot.
                {"getGMEvent", [] { return Promotion::getGMEvent(nullptr); }, "[40000]"},
                {"getUpdateNoticeData", [] { return Promotion::getUpdateNoticeData(nullptr); }, "[]"},
            });
}

// The last case pairs a failure code with a well-formed body: the body has to be ignored, leaving
// no notices and version 0.
TEST_F(CommandTest, NoticePullAlwaysCallsBack) {
  RouteFailuresToCallers();
  // (code, result) -> notices present, version.
  const struct {
    int32_t code;
    const char* result;
    bool notices;
    int32_t version;
  } cases[] = {
      {1000, R"({"simpleNotice":[{"code":1}],"version":6})", true, 6},
      {1000, "null", false, 0},
      {-1000, R"({"simpleNotice":[{"code":1}],"version":6})", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    Serve("PostBox", "pullNoticeMessage", c.code, c.result);
    bool called = false;
    // Both start at values no case expects, the opposite flag and -1, so a callback that passed on
    // nothing useful could not pass by chance.
    bool notices = !c.notices;
    int32_t version = -1;
    PostBox::pullNoticeMessage(
        [&](const Client::Handle&, const std::optional<std::vector<SimpleNotice>>& n, int32_t v) {
          called = true;
          notices = n.has_value();
          version = v;
        });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(version, c.version);
  }
}

// Object ID 9 arrives twice with different subjects. Two rows must remain, the one for 9 keeping
// "first", and ID 4 must sit at index 1, which shows that rows keep their order of arrival.
TEST_F(CommandTest, MessageListRefillsTheAccountMailTableKeepingTheFirstOfAKey) {
  RouteFailuresToCallers();
  Serve("PostBox", "getMessageList", 1000,
        R"([{"objectID":9,"subject":"first"},{"objectID":4,"subject":"other"},{"objectID":9,"subject":"second"}])");
  int calls = 0;
  PostBox::getMessageList([&](const Client::Handle&) { ++calls; });
  ASSERT_TRUE(RunUntil([&] { return calls == 1; }));
  const auto mails = AccountTables::Messages();
  ASSERT_EQ(mails.Count(), 2u);
  EXPECT_EQ(mails.Find(9)->subject, "first");
  EXPECT_EQ(mails.Rows()[1].objectID, 4);

  // A failure and a malformed answer call back and leave the table as it was.
  for (auto [code, result] : {std::pair{-1000, "[]"}, std::pair{1000, "{}"}, std::pair{1000, "null"}}) {
    SCOPED_TRACE(result);
    Serve("PostBox", "getMessageList", code, result);
    // The count so far is kept because calls runs on across the whole test; one more call marks
    // the end of this round.
    const int before = calls;
    int32_t seen = 0;
    PostBox::getMessageList([&](const Client::Handle& h) {
      ++calls;
      seen = h->code();
    });
    ASSERT_TRUE(RunUntil([&] { return calls == before + 1; }));
    // Two of the answers carry the success code 1000, yet the callback must see a negative code:
    // reading a result that is not an array marks the handle as failed.
    EXPECT_LT(seen, 0);
    // The two rows come from the first half of the test, so that half has to run first. The case
    // of -1000 with "[]" would empty the table if the code were ignored.
    EXPECT_EQ(AccountTables::Messages().Count(), 2u);
  }
}

// The expected count has three meanings: a number for a list of that length, 0 for a notice that
// is present but empty, and nullopt for no notice at all.
TEST_F(CommandTest, UpdateNoticesAreWrappedWithVersionZero) {
  RouteFailuresToCallers();
  const struct {
    int32_t code;
    const char* result;
    std::optional<size_t> count;
  } cases[] = {
      {1000, R"([{"code":1,"starAt":5},{"code":2}])", 2},
      {1000, "[]", 0},
      {1000, "null", std::nullopt},
      {-1000, "[]", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    // The answer is served under the server's method name from the row, not under the name of the
    // C++ method.
    Serve("Promotion", "getNoticePopupData", c.code, c.result);
    bool called = false;
    std::optional<UpdateNotice> notice;
    Promotion::getUpdateNoticeData([&](const Client::Handle&, const std::optional<UpdateNotice>& n) {
      called = true;
      notice = n;
    });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    ASSERT_EQ(notice.has_value(), c.count.has_value());
    // The presence check above has already settled the absent cases, and there is nothing to
    // dereference in them.
    if (!notice) continue;
    EXPECT_EQ(notice->noticeInfo.size(), *c.count);
    EXPECT_EQ(notice->version, 0);
  }
}

}  // namespace
}  // namespace gn
