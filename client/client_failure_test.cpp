// Faults the client contains, and what its log forms show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/client.h"
#include "client/invoke_listeners.h"
#include "client/response_code.h"
#include "client/test_support.h"
#include "devserver/player_state.h"
#include "devserver/wire_crypto.h"
#include "foundation/coroutine_task_manager.h"
#include "engine/time/clock.h"
#include "foundation/debug_x.h"

#include <thread>

namespace gn {
namespace {

using Status = Client::NetworkHandler::STATUS;
using test::ClientTest;

// An unusable key makes encryption throw inside startRequest; the loop catches it and failBuild
// dispatches the handle to the exception listener, not to the request's own callback.
TEST_F(ClientTest, ABuildErrorFailsThatHandleAndTheLoopGoesOn) {
  server_.Commands().Add("Test", "ok", [](const devserver::CommandCall&) { return devserver::CommandAnswer{}; });
  std::vector<std::string> events;
  Client::registExceptionHandler([&](const Client::Handle& h) {
    events.push_back(h->request.method + " failed " + std::to_string(h->code()));
  });
  setenv("GLINTNOVA_CIPHER_KEY", "no usable key", 1);
  // The cipher is opened again after the variable changes, so that the bad key is in force for the
  // next request.
  Cipher::open();
  client().request([&](const Client::Handle&) { events.push_back("first done"); }, false, "Test", "first", MakeParams());
  // No frame has run since the request: building, failing and dispatching all happened inside
  // request().
  EXPECT_THAT(events, ::testing::ElementsAre("first failed -30002")) << "dispatched as a data error";
  EXPECT_FALSE(client().isWork()) << "the client is not left marked as serving";
  // The usable key has to be back before the second request, which shows that a new loop starts
  // after the failure.
  test::UseTestKey();
  int done = 0;
  client().request([&](const Client::Handle&) { ++done; }, false, "Test", "ok", MakeParams());
  ASSERT_TRUE(RunUntil([&] { return done == 1; }));
}

// Each request should yield two events. In the first, "boom" throws yet "after" still runs, then
// the callback throws; the second request must be served all the same.
TEST_F(ClientTest, AFailingListenerOrCallbackStopsNothing) {
  server_.Commands().Add("Test", "ok", [](const devserver::CommandCall&) {
    devserver::CommandAnswer answer;
    answer.invoke = {{"boom", "[]"}, {"after", "[1]"}};
    return answer;
  });
  std::vector<std::string> events;
  Client::registInvokeListener("boom", [](const rapidjson::Value&) { throw std::runtime_error("listener failure"); });
  Client::registInvokeListener("after", [&](const rapidjson::Value&) { events.push_back("after"); });
  client().request(
      [&](const Client::Handle&) {
        events.push_back("callback");
        throw std::runtime_error("callback failure");
      },
      false, "Test", "ok", MakeParams());
  client().request([&](const Client::Handle&) { events.push_back("next"); }, false, "Test", "ok", MakeParams());
  ASSERT_TRUE(RunUntil([&] { return events.size() >= 4; }));
  // The order also shows that pushed invocations come before the caller's callback.
  EXPECT_THAT(events, ::testing::ElementsAre("after", "callback", "after", "next"));
}

TEST_F(ClientTest, FakeAnswersDispatchAtOnceWithoutSending) {
  int calls = 0;
  // A success adds 1 and a failure 100, so a total of 1 means exactly one successful call.
  auto h = client().requestFake([&](const Client::Handle& got) { calls += got->isSucceed() ? 1 : 100; }, false, "Game",
                                "x", MakeParams());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(h->code(), 1000);
  EXPECT_TRUE(posted_.empty());
}

TEST_F(ClientTest, UserObjectIdLivesInThePreferences) {
  EXPECT_EQ(Client::userObjectID(), 0);
  EXPECT_FALSE(Client::IsExistUserObjectID());
  // This is 2^53 + 1, which a double cannot hold; the id would come back changed if it passed
  // through floating point.
  Client::SetUserObjectID(9007199254740993);
  EXPECT_EQ(engine::Preferences::GetString("zindcvv7u4n5"), "9007199254740993");
  EXPECT_EQ(Client::userObjectID(), 9007199254740993);
  EXPECT_TRUE(Client::IsExistUserObjectID());
  // Parsing stops at the x, and text that is only partly a number counts as no id.
  engine::Preferences::SetString("zindcvv7u4n5", "12x");
  EXPECT_EQ(Client::userObjectID(), 0);
}

// Every credential that passes through the client, searched for in the whole
// log of a run that writes every text form.
TEST_F(ClientTest, LogFormsMaskEveryCredential) {
  InvokeListeners::ResetForTests();
  InvokeListeners::RegistAll();
  // Must exist before the first request, so that it records the whole run.
  test::LogRecorder log;
  devserver::PlayerRow player = server_.State().CreatePlayer();
  server_.Commands().Add("Account", "changeAuthentication", [](const devserver::CommandCall& call) {
    // The new token travels by three ways: the server's state, the pushed invocation and, under
    // other names, the nested answer. Each could end up in a log form.
    call.state.SetNextAccessToken(call.Int(0), "pushed-token-7");
    devserver::CommandAnswer answer;
    // A failure code, so that the answer reaches the exception listener below, which writes the
    // text forms.
    answer.code = -5000;
    answer.resultJson = R"({"user":{"accessToken":"answer-token-3","password":"pw-9"},"list":[{"localPassword":"lp-5"}]})";
    answer.invoke = {{"refreshAccessToken", "[\"pushed-token-7\"]"}};
    return answer;
  });
  Client::SetUserObjectID(player.objectId);
  Client::SetAccessToken(player.accessToken);
  std::vector<Client::Handle> seen;
  Client::registExceptionHandler([&](const Client::Handle& h) {
    seen.push_back(h);
    Ext::DebugX::LogWarning(std::string_view(h->ToString()));
    Ext::DebugX::LogWarning(std::string_view(h->request.ToString()));
    // A handle that failed without an answer has no response to print.
    if (h->response) Ext::DebugX::LogWarning(std::string_view(h->response->ToString()));
  });
  auto h = client().request(nullptr, false, "Account", "changeAuthentication",
                            MakeParams({player.objectId, player.accessToken, int64_t{1}, std::string("social-user"),
                                        std::string("social-secret-1"), int64_t{0}}));
  // Zero-based positions: 1 is the access token and 4 is social-secret-1. Position 3, social-user,
  // is left unmarked and must stay readable. The request is already sent, but the answer is
  // handled in a later frame, so the marks are set before the listener logs the handle.
  h->setCredentialParams({1, 4});
  ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }));
  // The answer to this call carries a newly issued localPassword, which makes the success path
  // part of the check.
  Client::Handle auth_ = client().request(nullptr, false, "Account", "createAuthentication", MakeParams());
  ASSERT_TRUE(RunUntil([&] { return auth_->isDone(); }));
  Ext::DebugX::Log(std::string_view(auth_->ToString()));

  const std::string& text = log.all();
  // Without these positive checks an empty log would pass all the searches below.
  ASSERT_THAT(text, ::testing::HasSubstr("changeAuthentication"));
  ASSERT_THAT(text, ::testing::HasSubstr("social-user")) << "other parameters are shown";
  ASSERT_THAT(text, ::testing::HasSubstr("localPassword"));
  // The server keeps only a hash of the credential: take it from its answer.
  rapidjson::Document issued;
  issued.Parse(auth_->response->result.text.c_str());
  const std::string password = issued["localPassword"].GetString();
  // Besides the tokens and passwords, the list holds the cipher key itself.
  for (const std::string& secret : {player.accessToken, std::string("social-secret-1"), std::string("pushed-token-7"),
                                    std::string("answer-token-3"), std::string("pw-9"), std::string("lp-5"), password,
                                    test::TestKey()}) {
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr(secret))) << secret;
  }
  // The request bodies as posted must not be logged either.
  for (const test::Posted& post : posted_) EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr(post.BodyText())));
  InvokeListeners::ResetForTests();
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

// Of 51 seconds in all, 30 fall in the pause, so 21 count. That is past the wait time, and it is
// also the latency reported.
TEST_F(ClientTest, APausedWaitClockExtendsTheWait) {
  useFake_ = true;
  auto h = client().request(nullptr, false, "Test", "x", MakeParams());
  engine::Engine::RunFrames(1);
  // Needs no handle because startRequest registered this one through SetLastCall.
  Client::NetworkHandler::setSuspended(true);  // the handle started last
  EXPECT_TRUE(h->isPaused);
  engine::Clock::AdvanceSeconds(30);
  engine::Engine::RunFrames(3);
  EXPECT_EQ(h->status, Status::None) << "paused time does not count";
  Client::NetworkHandler::setSuspended(false);
  EXPECT_NEAR(h->pausedTimeSec, 30.0f, 0.5f);
  engine::Clock::AdvanceSeconds(21);
  engine::Engine::RunFrames(3);
  EXPECT_EQ(h->status, Status::FailedTimeout);
  EXPECT_NEAR(h->latencyTimeSec, 21.0f, 0.5f);
}

TEST_F(ClientTest, AHandleReleasedOnAnotherThreadHandsItsTransferToTheMainThread) {
  useFake_ = true;
  auto h = client().request(nullptr, false, "Test", "x", MakeParams());
  // A weak reference observes the transfer without keeping it alive.
  std::weak_ptr<test::FakeTransfer> transfer = fakes_.back();
  // Status 200 with an empty body ends in wait as a data error, which does not reset the handle's
  // transfer.
  fakes_.back()->Finish(false, false, 200, "", "");  // a data error keeps its transfer
  // The fixture's own reference has to go, or the transfer could not expire at the end.
  fakes_.clear();
  engine::Engine::RunFrames(2);
  ASSERT_EQ(h->status, Status::HttpDataError);
  // The serve loop has ended, so its coroutine frame no longer holds the handle and h is the last
  // owner.
  ASSERT_FALSE(client().isWork());
  // Moving h into the lambda makes the thread the owner that releases it; join() ensures the
  // release is over before the checks.
  std::thread([held = std::move(h)]() mutable { held.reset(); }).join();
  EXPECT_FALSE(transfer.expired()) << "kept until the main thread releases it";
  Client::NetworkHandler::updateDispose();
  EXPECT_TRUE(transfer.expired());
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

TEST_F(ClientTest, WithoutATaskHostRequestsWaitAndTheNextHostServesThem) {
  useFake_ = true;
  auto first = client().request(nullptr, false, "Test", "a", MakeParams());
  ASSERT_EQ(posted_.size(), 1u);
  // The soft restart destroys the entry object and every task of its host
  // with it, the serve loop among them.
  engine::Object::DestroyImmediate(CoroutineTaskManager::Singleton()->gameObject());
  auto waiting = client().request(nullptr, false, "Test", "b", MakeParams());
  EXPECT_EQ(posted_.size(), 1u);
  EXPECT_FALSE(client().isWork()) << "not marked as serving while nothing serves";
  EXPECT_EQ(client().queuedCount(), 1u);

  // A new host alone serves nothing; the next request starts the loop, which takes "b" first
  // because it was queued before "c".
  engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
  auto next = client().request(nullptr, false, "Test", "c", MakeParams());
  ASSERT_EQ(posted_.size(), 2u);
  // The body is encrypted, so it is opened with the IV from its own header before the method name
  // can be read.
  EXPECT_THAT(devserver::OpenBody(test::TestKey(), posted_[1].Header("X-GlintNova-AES-IV"), posted_[1].BodyText()),
              ::testing::Optional(::testing::HasSubstr("\"method\":\"b\"")));
  // Ending "b" lets the loop go on to "c", which becomes the third post.
  fakes_.back()->Finish(false, false, 200, "", "");
  engine::Engine::RunFrames(3);
  EXPECT_EQ(waiting->status, Status::HttpDataError);
  ASSERT_EQ(posted_.size(), 3u);
  EXPECT_EQ(first->status, Status::None) << "the request of the ended game is never dispatched";
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

TEST_F(ClientTest, AnAnswerThatArrivedCountsBeforeTheWaitTime) {
  useFake_ = true;
  int calls = 0;
  auto h = client().request([&](const Client::Handle&) { ++calls; }, false, "Test", "late", MakeParams());
  engine::Engine::RunFrames(1);
  // Finished before the clock moves, and sealed with the IV of the posted request so that the
  // client can decrypt it.
  fakes_.back()->Finish(false, false, 200, "",
                        *devserver::SealBody(test::TestKey(), posted_[0].Header("X-GlintNova-AES-IV"), R"({"code":1000})"));
  // The overdue test asks first whether the transfer is done, so these 25 seconds do not turn the
  // answer into a timeout.
  engine::Clock::AdvanceSeconds(25);  // noticed only after the wait time
  engine::Engine::RunFrames(2);
  EXPECT_EQ(h->status, Status::Succeed);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

// The body decrypts and is valid JSON, but null holds no response. Since there is a body it goes
// through onComplete, so the status stays None and is not a data error.
TEST_F(ClientTest, AnAnswerThatIsNoResponseGoesToTheFailureListenersWithCodeZero) {
  useFake_ = true;
  std::vector<std::pair<Status, int32_t>> failures;
  Client::registExceptionHandler([&](const Client::Handle& h) { failures.emplace_back(h->status, h->code()); });
  bool called = false;
  client().request([&](const Client::Handle&) { called = true; }, false, "Test", "null", MakeParams());
  // posted_[0] is there without running a frame, because an idle client sends inside request().
  fakes_.back()->Finish(false, false, 200, "",
                        *devserver::SealBody(test::TestKey(), posted_[0].Header("X-GlintNova-AES-IV"), "null"));
  engine::Engine::RunFrames(2);
  EXPECT_THAT(failures, ::testing::ElementsAre(std::make_pair(Status::None, 0)));
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

// No exception listener is registered here, unlike in the test before, so the caller's own
// callback must learn of the failure or nobody would.
TEST_F(ClientTest, WithNoFailureRouterAFailedRequestStillCallsItsCaller) {
  useFake_ = true;
  int calls = 0;
  int32_t code = 0;
  client().request([&](const Client::Handle& h) { ++calls; code = h->code(); }, false, "Test", "empty", MakeParams());
  // No error but an empty body: wait classifies it as a data error.
  fakes_.back()->Finish(false, false, 200, "", {});
  engine::Engine::RunFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(code, ResponseCode::HTTP_DATA_ERROR);
}

}  // namespace
}  // namespace gn
