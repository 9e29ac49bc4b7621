/*
 * Starts an HTTP server on loopback and posts to it through the real request task, then checks
 * what the server received and what the callback was told. The server runs on its own thread while
 * the engine's frames run on the test thread, so what the echo handler records is shared under a
 * mutex. Frames advance only when a test runs them, which is why the posting helper pumps frames
 * until an answer is heard. The tests that need plain http are built only with a server choice;
 * the address, time-out and error text rules are also checked without a server.
 */
#include "app/ui/kit/quarn_web_request_from_json.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <type_traits>

#include "app/ui/kit/quarn_extension.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/log/logger.h"
#include "foundation/coroutine_task_manager.h"

namespace gn::Ext::Quarn3D {
namespace {

using Q = QuarnJsonRequest;

#if defined(GN_SERVER_SELECTABLE)  // the loopback server needs plain http

// The fixture is built anew for each test, so the hit count and the recorded request start empty
// every time.
class JsonPostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs on a server thread. The lock covers all three recorded values, so a test that takes the
    // same mutex sees headers and body of one request and not a mixture of two.
    server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      headers_ = std::multimap<std::string, std::string>(req.headers.begin(), req.headers.end());
      body_ = req.body;
      ++hits_;
      res.set_content("{\"ok\":1}", "application/json");
    });
    server_.Post("/busy", [](const httplib::Request&, httplib::Response& res) {
      res.status = 503;
      res.set_content("busy", "text/plain");
    });
    // Sleeps 1.5 s, longer than the 1 s limit used by the time-out test and well below the 10 s
    // default.
    server_.Post("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    server_.set_keep_alive_max_count(1);  // stop() need not wait out idle connections
    // Binding comes before the listening thread starts, so the port is known here and a free one
    // is picked by the system. A fixed port could clash with another process.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine_ = std::make_unique<engine::ManualEngine>(1000);
    engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
    // Polls the web requests at the start of every frame, so that a task waiting on isDone() can
    // see its transfer finish within the frames the test runs.
    pollHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::WebRequest::PollAll(); }, -10);
  }
  // The hook goes before the engine it was added to. The server must be stopped before the join,
  // because the thread sits in listen_after_bind() until then and the join would wait forever.
  void TearDown() override {
    engine::Engine::RemoveFrameHook(pollHook_);
    engine_.reset();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Posts and runs frames until the callback has been heard.
  std::optional<Q::ResponseData> Post(const std::string& url, int timeOut, Q::HeaderType kind,
                                      std::optional<std::vector<uint8_t>> body = std::vector<uint8_t>{'{', '}'}) {
    // Both locals are written by the callback through references while frames run below, on this
    // same thread, so they need no lock.
    std::optional<Q::ResponseData> got;
    int calls = 0;
    CoroutineTaskManager::AddTask(Q::QuarnWebRequestFromJson(
        Q::RequestData(url, std::move(body), [&](const Q::ResponseData& r) { got = r; ++calls; }, timeOut), kind));
    // Holds for refused requests as well: the task waits for one frame before it reports them, so
    // a caller never hears its callback before the starting call has returned.
    EXPECT_FALSE(got.has_value()) << "the callback never runs inside the call that starts the task";
    // The bound keeps a lost callback from hanging the test. With 100 microseconds of sleep per
    // round, 200000 rounds last at least 20 s, longer than any time-out used here.
    for (int i = 0; i < 200000 && !got; ++i) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // A few more frames give a wrongly repeated callback the chance to show. Zero calls pass the
    // check below, but then the result is empty and the caller's ASSERT_TRUE fails.
    for (int i = 0; i < 5; ++i) engine::Engine::RunFrame();
    EXPECT_LE(calls, 1);
    return got;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::unique_ptr<engine::ManualEngine> engine_;
  engine::Engine::HookId pollHook_ = 0;
  std::mutex mutex_;
  std::multimap<std::string, std::string> headers_;
  std::string body_;
  int hits_ = 0;
};

// Every kind must send the JSON content type, and only two of them name an Accept type of their
// own.
TEST_F(JsonPostTest, SendsTheHeadersOfEachKind) {
  struct Row {
    Q::HeaderType kind;
    std::optional<std::string> accept;
  };
  const Row rows[] = {{Q::HeaderType::Normal, std::nullopt},
                      {Q::HeaderType::SequentialLogin, "application/glintnova.tavrin.v1"},
                      {Q::HeaderType::FCM, "application/cloudmessaging.v1"}};
  for (const Row& row : rows) {
    auto r = Post(Url("/echo"), 7, row.kind, std::vector<uint8_t>{'{', '"', 'a', '"', ':', '1', '}'});
    ASSERT_TRUE(r) << static_cast<int>(row.kind);
    EXPECT_TRUE(r->isSuccess);
    EXPECT_EQ(r->responseCode, 200);
    EXPECT_EQ(std::string(r->response_byte.begin(), r->response_byte.end()), "{\"ok\":1}");
    std::lock_guard lock(mutex_);
    EXPECT_EQ(body_, "{\"a\":1}");
    // Counting first catches a header sent twice, which looking at the first match alone would
    // miss.
    ASSERT_EQ(headers_.count("Content-Type"), 1u);
    EXPECT_EQ(headers_.find("Content-Type")->second, "application/json");
    if (row.accept) {
      ASSERT_EQ(headers_.count("Accept"), 1u);
      EXPECT_EQ(headers_.find("Accept")->second, *row.accept);
    } else {
      auto accept = headers_.find("Accept");
      EXPECT_TRUE(accept == headers_.end() || accept->second == "*/*") << "Normal adds no Accept header";
    }
  }
}

// A 503 is an HTTP error without a network failure, so !(false && true) gives success. Callers
// have to look at responseCode to notice it, and the body of the error answer must reach them too.
TEST_F(JsonPostTest, AnErrorStatusAloneIsReportedAsSuccess) {
  auto r = Post(Url("/busy"), 10, Q::HeaderType::SequentialLogin);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->isSuccess);
  EXPECT_FALSE(r->isTimeOut);
  EXPECT_EQ(r->responseCode, 503);
  EXPECT_EQ(std::string(r->response_byte.begin(), r->response_byte.end()), "busy");
}

// The limit of 1 is the smallest value EffectiveTimeOut keeps; 0 would become 10 s and the late
// answer would arrive in time. No status was received, hence response code 0.
TEST_F(JsonPostTest, ARunOutTransferIsATimeOut) {
  auto r = Post(Url("/slow"), 1, Q::HeaderType::Normal);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->isTimeOut);
  EXPECT_EQ(r->responseCode, 0);
}

TEST_F(JsonPostTest, IncompleteOrDisallowedRequestsSendNothing) {
  struct Row {
    std::string url;
    bool withBody;
  };
  // One reason for refusal per row: no address, no body, plain http to a host that is not
  // loopback, and a scheme that is neither http nor https. The third carries a token to check the
  // masking in the log.
  const Row rows[] = {{"", true},
                      {Url("/echo"), false},
                      {"http://example.com/echo?token=abc123", true},
                      {"ftp://127.0.0.1/x", true}};
  std::vector<std::string> logged;
  const auto listener = engine::Logger::AddListener(
      [&](const std::string& text, const std::string&, engine::LogType) { logged.push_back(text); });
  for (const Row& row : rows) {
    auto r = Post(row.url, 7, Q::HeaderType::Normal,
                  row.withBody ? std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{'{', '}'}) : std::nullopt);
    ASSERT_TRUE(r) << row.url;
    EXPECT_EQ(r->responseCode, 0);
    EXPECT_FALSE(r->isSuccess);
    EXPECT_FALSE(r->isTimeOut);
  }
  // Removed before the texts are read, and before the vector that the listener holds by reference
  // goes out of scope.
  engine::Logger::RemoveListener(listener);
  // A refused address is logged without its query.
  bool refusedLogged = false;
  for (const std::string& text : logged) {
    EXPECT_EQ(text.find("abc123"), std::string::npos) << text;
    refusedLogged |= text.find("http://example.com/echo?****") != std::string::npos;
  }
  EXPECT_TRUE(refusedLogged);
  // Without a callback nothing is sent either.
  CoroutineTaskManager::AddTask(
      Q::QuarnWebRequestFromJson(Q::RequestData(Url("/echo"), std::vector<uint8_t>{'{', '}'}, {}, 7), Q::HeaderType::Normal));
  // There is no callback to wait for, so the Post helper is of no use here and a fixed number of
  // frames is run instead.
  for (int i = 0; i < 50; ++i) engine::Engine::RunFrame();
  std::lock_guard lock(mutex_);
  // Covers the whole test: neither the row without a body nor the request without a callback may
  // have reached /echo, although its address is allowed.
  EXPECT_EQ(hits_, 0);
}

#endif  // GN_SERVER_SELECTABLE

TEST(JsonPostRules, TimeOutsAndAddresses) {
  EXPECT_EQ(Q::EffectiveTimeOut(0), 10);
  EXPECT_EQ(Q::EffectiveTimeOut(-1), 10);
  EXPECT_EQ(Q::EffectiveTimeOut(7), 7);
  EXPECT_TRUE(Q::IsAllowedUrl("https://side.example/api"));
  EXPECT_TRUE(Q::IsAllowedUrl("HTTPS://side.example/api"));
#if defined(GN_SERVER_SELECTABLE)
  EXPECT_TRUE(Q::IsAllowedUrl("http://localhost:8080/x"));
  EXPECT_TRUE(Q::IsAllowedUrl("http://[::1]:80/x"));
#endif
  // The host only begins like a loopback address; it is an ordinary name, so a test on the prefix
  // "127." would wrongly let it through.
  EXPECT_FALSE(Q::IsAllowedUrl("http://127.example.com/x"));
  EXPECT_FALSE(Q::IsAllowedUrl("http://side.example/api"));
  // Exactly 8 characters, the scheme with no host behind it, and the rule asks for more than 8.
  EXPECT_FALSE(Q::IsAllowedUrl("https://"));
}

// The text must hold "timeout" as one word: "Time out" with a space does not count, and neither
// does an empty text.
TEST(JsonPostRules, ATimeOutIsReadFromTheErrorTextInAnyCase) {
  struct Row {
    const char* error;
    bool timeOut;
  };
  for (const Row& row : {Row{"TimeOut", true}, Row{"Request TIMEOUT after 7 s", true}, Row{"timeout", true},
                         Row{"Time out", false}, Row{"Connection refused", false}, Row{"", false}})
    EXPECT_EQ(Q::IsTimeOutError(row.error), row.timeOut) << row.error;
}

// The library's own names reach the same request types.
static_assert(std::is_same_v<QuarnExtension::RequestData, Q::RequestData>);
static_assert(std::is_same_v<QuarnExtension::ResponseData, Q::ResponseData>);
static_assert(std::is_same_v<QuarnExtension::HeaderType, Q::HeaderType>);

}  // namespace
}  // namespace gn::Ext::Quarn3D
