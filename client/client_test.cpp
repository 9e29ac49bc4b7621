/*
 * Drives the client's request queue from end to end: what is posted, how an answer or a failed
 * transfer ends a handle, and how retries, stopAll and pause treat the queue. Most tests talk to a
 * development server held by the fixture, while those that set useFake_ end the newest entry of
 * fakes_ by hand or let the engine clock run past its wait. What was sent is read back from
 * posted_ and deciphered with the server's own code, so both ends must agree on key, IV and
 * envelope. Nothing completes by itself: a test has to run frames, through RunUntil or RunFrames,
 * before it looks at a status.
 */
#include "client/client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "client/response_code.h"
#include "client/test_support.h"
#include "devserver/wire_crypto.h"
#include "engine/time/clock.h"

namespace gn {
namespace {

using Status = Client::NetworkHandler::STATUS;
using test::ClientTest;

// The result is JSON text, not a plain string: the default is the JSON null, and a string result
// would need its own quotes. In these tests code 1000 ends as Succeed, while -5000 and -3000 take
// the failure path.
devserver::CommandAnswer Answer(int32_t code, std::string result = "null", std::vector<devserver::Invocation> invoke = {}) {
  devserver::CommandAnswer a;
  a.code = code;
  a.resultJson = std::move(result);
  a.invoke = std::move(invoke);
  return a;
}

// An empty text passes too, since all_of holds on an empty range, so the caller checks the length
// of 16 separately.
bool IsCapitals(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// What reaches the server from the real transport: the protocol's headers and
// what HTTP needs, nothing the transport adds of its own (no form content type
// under which a server would read the Base64 '+' as a space).
TEST_F(ClientTest, TheRealTransportSendsOnlyTheProtocolsHeaders) {
  bool answered = false;
  client().request([&](const Client::Handle&) { answered = true; }, false, "Platform", "getTimestamp", MakeParams());
  ASSERT_TRUE(RunUntil([&] { return answered; }));
  std::vector<std::string> names = server_.LastGameHeaderNames();
  // The server's header order is not what is tested, but ElementsAre compares by position, so the
  // names are sorted first. Capitals sort before small letters, which puts AES and API ahead of
  // Asset.
  std::sort(names.begin(), names.end());
  // The list is exact: one further header, such as a Content-Type, fails the test just as a
  // missing one does.
  EXPECT_THAT(names, ::testing::ElementsAre("Content-Length", "Host", "X-GlintNova-AES-IV", "X-GlintNova-API-Version",
                                            "X-GlintNova-Asset-Ignore", "X-GlintNova-Asset-Version"));
}

TEST_F(ClientTest, PostsTheEnvelopeWithItsHeadersAndTheServerAnswers) {
  int calls = 0;
  Client::Handle got;
  Client::Handle h = client().request(
      [&](const Client::Handle& handle) {
        ++calls;
        got = handle;
      },
      false, "Account", "createAuthentication", MakeParams());
  // Sent inside the call, as the serve loop's first step runs at once.
  ASSERT_EQ(posted_.size(), 1u);
  const test::Posted& post = posted_[0];
  EXPECT_EQ(post.url, server_.GameUrl());
  std::vector<std::string> names;
  for (const auto& header : post.headers) names.push_back(header.first);
  // Here the names are compared in the order in which the client hands them over, so Asset-Version
  // comes before Asset-Ignore, unlike the sorted list in the test above.
  EXPECT_THAT(names, ::testing::ElementsAre("X-GlintNova-AES-IV", "X-GlintNova-API-Version", "X-GlintNova-Asset-Version",
                                            "X-GlintNova-Asset-Ignore"));
  const std::string iv = post.Header("X-GlintNova-AES-IV");
  EXPECT_EQ(iv.size(), 16u);
  EXPECT_TRUE(IsCapitals(iv)) << iv;
  EXPECT_EQ(post.Header("X-GlintNova-API-Version"), "8");
  EXPECT_EQ(post.Header("X-GlintNova-Asset-Version"), "0");
  EXPECT_EQ(post.Header("X-GlintNova-Asset-Ignore"), "false");
  // The IV travels as its own 16 characters, not as Base64 or hex: the bytes of the header text
  // are the bytes the client keeps for deciphering the answer.
  EXPECT_EQ(std::vector<uint8_t>(iv.begin(), iv.end()), client().keepV());
  // The server's own decipherer reads exactly the compact envelope.
  EXPECT_EQ(devserver::OpenBody(test::TestKey(), iv, post.BodyText()),
            R"({"class":"Account","method":"createAuthentication","params":[]})");

  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  // The condition never holds, so this runs to its limit of 5 and gives a wrongly repeated
  // callback the chance to push calls to 2.
  RunUntil([] { return false; }, 5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, h);
  EXPECT_EQ(h->status, Status::Succeed);
  EXPECT_EQ(h->code(), ResponseCode::OK);
  ASSERT_TRUE(h->response);
  EXPECT_NE(h->response->result.text.find("\"userObjectID\":"), std::string::npos);
  EXPECT_FALSE(h->www) << "a decoded answer releases its transfer";
  EXPECT_FALSE(client().isWork());
}

TEST_F(ClientTest, HeadersFollowTheRequestAndThePreferences) {
  // The version must be set before the request, because the headers are already posted when
  // request returns.
  Client::SetAssetVersion(37);
  // The extra "3" picks the overload with a class version, which adds one header between
  // API-Version and Asset-Version. The five parameters cover an integer, a string, a bool, a
  // fraction and null, and each must keep its JSON type in the envelope.
  client().request(nullptr, "3", true, "Game", "stageStart", MakeParams({int64_t{5}, std::string("t"), true, 1.5, nullptr}));
  ASSERT_EQ(posted_.size(), 1u);
  std::vector<std::string> names;
  for (const auto& header : posted_[0].headers) names.push_back(header.first);
  EXPECT_THAT(names, ::testing::ElementsAre("X-GlintNova-AES-IV", "X-GlintNova-API-Version", "X-GlintNova-Class-Version",
                                            "X-GlintNova-Asset-Version", "X-GlintNova-Asset-Ignore"));
  EXPECT_EQ(posted_[0].Header("X-GlintNova-Class-Version"), "3");
  EXPECT_EQ(posted_[0].Header("X-GlintNova-Asset-Version"), "37");
  EXPECT_EQ(posted_[0].Header("X-GlintNova-Asset-Ignore"), "true");
  EXPECT_EQ(devserver::OpenBody(test::TestKey(), posted_[0].Header("X-GlintNova-AES-IV"), posted_[0].BodyText()),
            R"({"class":"Game","method":"stageStart","params":[5,"t",true,1.5,null]})");
}

TEST_F(ClientTest, NullResultSucceedsWithOneCallback) {
  server_.Commands().Add("Test", "ok", [](const devserver::CommandCall&) { return Answer(1000); });
  int calls = 0, failures = 0;
  Client::registExceptionHandler([&](const Client::Handle&) { ++failures; });
  auto h = client().request([&](const Client::Handle&) { ++calls; }, false, "Test", "ok", MakeParams());
  ASSERT_TRUE(RunUntil([&] { return h->isDone(); }));
  RunUntil([] { return false; }, 5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(h->status, Status::Succeed);
  EXPECT_TRUE(h->response->result.empty());
  // The server was given an empty invocation list, and the client must see that as no list at all.
  EXPECT_FALSE(h->response->invoke.has_value());
}

TEST_F(ClientTest, InvocationsRunBeforeTheFailurePath) {
  server_.Commands().Add("Test", "dup", [](const devserver::CommandCall&) {
    // The payload is JSON text as well; the listener below receives it parsed, so p[0] is 120 and
    // p[1] is 30.
    return Answer(-5000, "null", {{"diamondStatus", "[120,30]"}});
  });
  std::vector<std::string> events;
  Client::registInvokeListener("diamondStatus", [&](const rapidjson::Value& p) {
    events.push_back("invoke " + std::to_string(p[0].GetInt()) + "," + std::to_string(p[1].GetInt()));
  });
  Client::registExceptionHandler([&](const Client::Handle& h) { events.push_back("failure " + std::to_string(h->code())); });
  bool called = false;
  auto h = client().request([&](const Client::Handle&) { called = true; }, false, "Test", "dup", MakeParams());
  // Waits for the two events and not for the callback, which a failed command never calls.
  ASSERT_TRUE(RunUntil([&] { return events.size() >= 2; }));
  EXPECT_THAT(events, ::testing::ElementsAre("invoke 120,30", "failure -5000"));
  EXPECT_FALSE(called) << "a failure reaches the caller only through the failure listeners";
  EXPECT_EQ(h->status, Status::FailedAPI);
  // The last error code is read from the class and not from the handle, so it can be asked for
  // without holding the failed request.
  EXPECT_EQ(Client::NetworkHandler::lastErrorCode(), -5000);
}

// Transfers that end without a readable answer, forced through the fake
// transport: (how it ends) -> (status, code).
TEST_F(ClientTest, TransferOutcomes) {
  useFake_ = true;
  struct Case {
    const char* what;
    bool httpError, networkError;
    int64_t status;
    const char* error;
    const char* body;
    Status expected;
    int32_t code;
    const char* httpErrorStatus;  // what the failure router shows
  };
  // A body decides between the two HTTP errors: 502 with an error page ends as FailedTimeout with
  // -32003, 404 without a body as HttpDataError with -30002. For network errors the text decides:
  // "Request timeout" gives -32003, "Could not connect" gives -30002.
  const Case cases[] = {
      {"clean, empty body", false, false, 200, "", "", Status::HttpDataError, -30002, ""},
      {"HTTP error with an error page", true, false, 502, "HTTP 502", "<html>bad gateway</html>", Status::FailedTimeout,
       -32003, "502"},
      {"HTTP error, no body", true, false, 404, "HTTP 404", "", Status::HttpDataError, -30002, "404"},
      {"network error, no body", false, true, 0, "Could not connect", "", Status::HttpDataError, -30002,
       "STATUS NOT FOUND"},
      {"transport time-out", false, true, 0, "Request timeout", "", Status::FailedTimeout, -32003, "STATUS NOT FOUND"},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> failures;
    // The listener writes to a vector that lives for one round of the loop, so it has to be
    // unregistered at the end of that round; otherwise the next case's failure would write to a
    // destroyed object.
    ListenerId id = Client::registExceptionHandler([&](const Client::Handle& h) { failures.push_back(h->code()); });
    auto h = client().request(nullptr, false, "Test", "x", MakeParams());
    ASSERT_FALSE(fakes_.empty());
    // The request was sent inside the call above, so the newest fake belongs to it.
    auto fake = fakes_.back();
    EXPECT_TRUE(fake->sent());
    engine::Engine::RunFrames(2);
    EXPECT_EQ(h->status, Status::None) << c.what << ": still waiting";
    fake->Finish(c.httpError, c.networkError, c.status, c.error, c.body);
    engine::Engine::RunFrames(2);
    EXPECT_EQ(h->status, c.expected) << c.what;
    EXPECT_EQ(h->code(), c.code) << c.what;
    EXPECT_EQ(h->httpErrorStatus, c.httpErrorStatus) << c.what;
    // The transport's error text is expected only where a status is shown; the clean transfer with
    // an empty body leaves both texts empty.
    EXPECT_EQ(h->httpError, c.httpErrorStatus[0] ? c.error : "") << c.what;
    EXPECT_THAT(failures, ::testing::ElementsAre(c.code)) << c.what;
    Client::unregistExceptionHandler(id);
  }
}

// A transfer still in flight, noticed after the given wait: the wait task
// itself ends it; past the dispose time the outcome says so.
TEST_F(ClientTest, TimeOutsAreNoticedByTheWaitTask) {
  useFake_ = true;
  struct Case {
    // The value -2 marks a case that keeps the default times; setTimer is then not called.
    float wait, dispose;  // set after the command call; negative: defaults
    double first;         // seconds before the first check
    double later;         // seconds before the second check (0: none)
    Status expected;
  };
  // With the default times, 21 s passes only the wait and 121 s the dispose time too. In the third
  // case 30 s is still inside, and 30 + 31 = 61 s passes both limits of 60. In the fourth 59 + 2 =
  // 61 s passes the wait of 60 but not the dispose time of 120.
  const Case cases[] = {
      {-2, -2, 21, 0, Status::FailedTimeout},
      {-2, -2, 121, 0, Status::FailedTimeoutAndDispose},
      {60, 60, 30, 31, Status::FailedTimeoutAndDispose},  // a 60 s purchase is not cut at 20 s
      {60, 120, 59, 2, Status::FailedTimeout},
  };
  for (const Case& c : cases) {
    auto h = client().request(nullptr, false, "Store", "buy", MakeParams());
    // The times change after the transfer has been sent, so the wait task must go by the handle's
    // current values and not by those at sending.
    if (c.wait > -2) h->setTimer(c.wait, c.dispose);
    auto fake = fakes_.back();
    EXPECT_GE(fake->timeout(), 60) << "the transport's own time-out is only a backstop";
    engine::Engine::RunFrames(1);
    engine::Clock::AdvanceSeconds(c.first);
    // The wait is checked in the frame's task pass, so the moved clock has no effect on the status
    // until frames run.
    engine::Engine::RunFrames(2);
    if (c.later > 0) {
      EXPECT_EQ(h->status, Status::None) << "still inside its wait time";
      engine::Clock::AdvanceSeconds(c.later);
      engine::Engine::RunFrames(2);
    }
    EXPECT_EQ(h->status, c.expected);
    EXPECT_TRUE(h->www) << "the transfer is kept for a retry";
    EXPECT_TRUE(h->isRetry());
    // A timed-out request must free the queue although its transfer is kept; the next case relies
    // on this to have its own request sent at once.
    EXPECT_FALSE(client().isWork());
  }
}

TEST_F(ClientTest, UndecipherableAnswerGivesRequiredUpdate) {
  devserver::DevServer plain(ServerConfig(false));  // answers in clear while the client expects cipher text
  plain.Start();
  Client::SetEndpoint(plain.GameUrl());
  std::vector<int32_t> failures;
  Client::registExceptionHandler([&](const Client::Handle& h) { failures.push_back(h->code()); });
  auto h = client().request(nullptr, false, "Account", "createAuthentication", MakeParams());
  ASSERT_TRUE(RunUntil([&] { return h->isDone(); }));
  EXPECT_EQ(h->status, Status::FailedAPI);
  // The server did answer, but the client cannot decipher it, so the code is the client's own and
  // the status is FailedAPI, not a transfer error.
  EXPECT_THAT(failures, ::testing::ElementsAre(ResponseCode::REQUIRED_UPDATE_CLIENT));

  // Told that answers come in clear, the same server is read.
  Client::SetIsDecrypted(false);
  auto ok = client().request(nullptr, false, "Account", "createAuthentication", MakeParams());
  ASSERT_TRUE(RunUntil([&] { return ok->isDone(); }));
  EXPECT_EQ(ok->status, Status::Succeed);
  plain.Stop();
}

TEST_F(ClientTest, RetryOfAKeptTransferResendsIdenticalBytes) {
  useFake_ = true;
  Client::Handle failed;
  Client::registExceptionHandler([&](const Client::Handle& h) { failed = h; });
  auto h = client().request(nullptr, false, "Game", "stageComplete", MakeParams({int64_t{1}}));
  engine::Engine::RunFrames(1);
  engine::Clock::AdvanceSeconds(300);  // long past the dispose time: the finished transfer is still kept
  engine::Engine::RunFrames(2);
  ASSERT_EQ(failed, h);
  ASSERT_EQ(h->status, Status::FailedTimeoutAndDispose);

  Client::Handle again = client().requestRetry(h);
  EXPECT_EQ(again, h) << "the same handle is sent again";
  ASSERT_EQ(posted_.size(), 2u);
  // Equal bodies and equal headers mean that the IV is reused as well: a kept transfer is repeated
  // as it was, not sealed again.
  EXPECT_EQ(posted_[1].body, posted_[0].body);
  EXPECT_EQ(posted_[1].headers, posted_[0].headers);
  // This time the server answers.
  fakes_.back()->Finish(false, false, 200, "",
                        *devserver::SealBody(test::TestKey(), posted_[1].Header("X-GlintNova-AES-IV"), R"({"code":1000,"result":7})"));
  engine::Engine::RunFrames(2);
  EXPECT_EQ(h->status, Status::Succeed);
  // The result is kept as raw JSON text, so the number 7 reads as "7".
  EXPECT_EQ(h->response->result.text, "7");
}

TEST_F(ClientTest, RetryAfterADecodedAnswerIsANewHandleWithANewIv) {
  server_.Commands().Add("Test", "expired", [](const devserver::CommandCall& call) {
    // Only the first parameter decides: "new" succeeds and anything else fails, so a retry that
    // still sent "old" would never raise calls.
    return Answer(call.Text(0) == "new" ? 1000 : -3000);
  });
  Client::Handle failed;
  Client::registExceptionHandler([&](const Client::Handle& h) { failed = h; });
  int calls = 0;
  // The list is held by pointer and shared with the request, which is why changing its first
  // element further down reaches the retry.
  auto paramz = MakeParams({std::string("old")});
  auto h = client().request([&](const Client::Handle&) { ++calls; }, false, "Test", "expired", paramz);
  ASSERT_TRUE(RunUntil([&] { return failed != nullptr; }));
  // A decoded answer has released its transfer, so there is nothing to resend, and requestRetry
  // has to build a new request.
  EXPECT_FALSE(h->isRetry());
  (*paramz)[0] = std::string("new");  // as the failure router does with a renewed token
  Client::Handle again = client().requestRetry(h);
  EXPECT_NE(again, h);
  EXPECT_TRUE(h->isCanceled());
  ASSERT_EQ(posted_.size(), 2u);
  EXPECT_NE(posted_[1].Header("X-GlintNova-AES-IV"), posted_[0].Header("X-GlintNova-AES-IV"));
  EXPECT_NE(posted_[1].body, posted_[0].body);
  // The callback was given to the first handle only, so calls rising shows that the retry carried
  // it over.
  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  EXPECT_EQ(again->status, Status::Succeed);
}

TEST_F(ClientTest, RequestsAreServedStrictlyOneAtATime) {
  server_.Commands().Add("Test", "ok", [](const devserver::CommandCall&) { return Answer(1000); });
  std::vector<std::string> events;
  auto record = [&](const std::string& name) {
    // The name is copied into the callback because record's parameter is gone by the time the
    // answer arrives.
    return [&events, name](const Client::Handle&) { events.push_back("done " + name); };
  };
  Client::SetTransferFactory([&, inner = MakeWebTransfer](const std::string& url, std::vector<uint8_t> body,
                                                           const HeaderList& headers) {
    // The envelope is opened from a copy of the body before the body is moved into the real
    // transfer; after the move it could no longer be read. headers[0] is the IV, the first header
    // the client adds.
    events.push_back("send " + *devserver::OpenBody(test::TestKey(), headers[0].second,
                                                   std::string(body.begin(), body.end())));
    return inner(url, std::move(body), headers);
  });
  client().request(record("a"), false, "Test", "ok", MakeParams({std::string("a")}));
  client().request(record("b"), false, "Test", "ok", MakeParams({std::string("b")}));
  // The front of the queue is still behind the request in flight: a is already sent, so c
  // overtakes b but not a.
  client().requestFront(record("c"), false, "Test", "ok", MakeParams({std::string("c")}));
  ASSERT_TRUE(RunUntil([&] { return events.size() >= 6; }));
  EXPECT_THAT(events, ::testing::ElementsAre(R"(send {"class":"Test","method":"ok","params":["a"]})", "done a",
                                             R"(send {"class":"Test","method":"ok","params":["c"]})", "done c",
                                             R"(send {"class":"Test","method":"ok","params":["b"]})", "done b"));
}

TEST_F(ClientTest, StopAllCancelsTheQueuedWhileTheOneInFlightCompletes) {
  server_.Commands().Add("Test", "ok", [](const devserver::CommandCall&) { return Answer(1000); });
  std::vector<int> done;
  std::vector<Client::Handle> handles;
  for (int i = 0; i < 4; ++i)
    handles.push_back(client().request([&done, i](const Client::Handle&) { done.push_back(i); }, false, "Test", "ok", MakeParams()));
  // Only request 0 has been sent; 1 to 3 are waiting, and these are the ones stopAll cancels.
  ASSERT_EQ(posted_.size(), 1u);
  client().stopAll();
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(handles[static_cast<size_t>(i)]->isCanceled());
  // Queued after stopAll, while the first is still in flight: served after it
  // by the same loop.
  auto later = client().request([&done](const Client::Handle&) { done.push_back(9); }, false, "Test", "ok", MakeParams());
  EXPECT_EQ(posted_.size(), 1u) << "no second loop sends it beside the one in flight";
  ASSERT_TRUE(RunUntil([&] { return done.size() >= 2; }));
  RunUntil([] { return false; }, 10);
  EXPECT_THAT(done, ::testing::ElementsAre(0, 9));
  // Two posts for five requests: the first and the late one. The three cancelled requests never
  // reach the transport.
  EXPECT_EQ(posted_.size(), 2u);
  EXPECT_EQ(server_.requestCount(), 2);
}

TEST_F(ClientTest, PauseHoldsTheQueueButNotTheRequestInFlight) {
  server_.Commands().Add("Test", "ok", [](const devserver::CommandCall&) { return Answer(1000); });
  int first = 0, second = 0;
  client().request([&](const Client::Handle&) { ++first; }, false, "Test", "ok", MakeParams());
  // The first request is already in flight at this point, so the pause can only hold back what is
  // queued after it.
  client().pause(true);
  client().request([&](const Client::Handle&) { ++second; }, false, "Test", "ok", MakeParams());
  ASSERT_TRUE(RunUntil([&] { return first > 0; }));
  // Gives the paused queue 30 more rounds in which a wrongly sent second request would show.
  RunUntil([] { return false; }, 30);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(posted_.size(), 1u);
  client().pause(false);
  ASSERT_TRUE(RunUntil([&] { return second > 0; }));
}

}  // namespace
}  // namespace gn
