#include "client/response.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "client/cipher.h"
#include "client/client.h"
#include "client/client_observer.h"
#include "client/response_code.h"
#include "client/test_support.h"

namespace gn {
namespace {

using Kind = DecodedAnswer::Kind;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(AnswerDecoder, ReadsWhatItCanAndSaysWhyNot) {
  test::UseTestKey();
  const std::vector<uint8_t> iv = Bytes("QWERTYUIOPASDFGH");
  auto sealed = [&](const std::string& plain) { return Bytes(Cipher::encrypt(iv, plain)); };
  struct Case {
    const char* what;
    std::vector<uint8_t> body;
    bool decipher;
    Kind kind;
    int32_t code;
  };
  const Case cases[] = {
      {"success, null result", sealed(R"({"code":1000,"result":null})"), true, Kind::Parsed, 1000},
      {"failure code with invocations", sealed(R"({"code":-5000,"result":null,"invoke":[{"method":"diamondStatus","params":[120,30]}]})"), true, Kind::Parsed, -5000},
      {"plain JSON when answers are in clear", Bytes(R"({"code":1000,"result":{"a":1}})"), false, Kind::Parsed, 1000},
      {"enciphered empty text", sealed(""), true, Kind::Unreadable, -2003},
      {"not Base64", Bytes(R"({"code":1000})"), true, Kind::Unreadable, -2003},
      {"another IV's cipher text", Bytes(Cipher::encrypt(Bytes("AAAAAAAAAAAAAAAA"), R"({"code":1000})")), true, Kind::Unreadable, -2003},
      {"empty in clear", {}, false, Kind::Unreadable, -2003},
      {"JSON null", sealed("null"), true, Kind::NotResponse, 0},
      {"not JSON", sealed("<html>"), true, Kind::NotResponse, 0},
      {"an array", sealed("[1000]"), true, Kind::NotResponse, 0},
      {"no code", sealed(R"({"result":1})"), true, Kind::NotResponse, 0},
      {"code is text", sealed(R"({"code":"1000"})"), true, Kind::NotResponse, 0},
      {"code beyond 32 bits", sealed(R"({"code":4294967296})"), true, Kind::NotResponse, 0},
      {"params not an array", sealed(R"({"code":1,"invoke":[{"method":"x","params":{}}]})"), true, Kind::NotResponse, 0},
  };
  for (const Case& c : cases) {
    DecodedAnswer d = AnswerDecoder::Decode(c.body, iv, c.decipher);
    EXPECT_EQ(d.kind, c.kind) << c.what << ": " << d.error;
    if (c.kind != Kind::NotResponse) {
      EXPECT_EQ(d.response.code, c.code) << c.what;
    }
  }
  DecodedAnswer full = AnswerDecoder::Decode(cases[1].body, iv, true);
  ASSERT_TRUE(full.response.invoke);
  ASSERT_EQ(full.response.invoke->size(), 1u);
  EXPECT_EQ((*full.response.invoke)[0].method, "diamondStatus");
  EXPECT_EQ((*full.response.invoke)[0].paramz.text, "[120,30]");
  EXPECT_TRUE(full.response.result.empty());
}

TEST(NetworkHandler, CodeFollowsTheStatus) {
  using Status = Client::NetworkHandler::STATUS;
  Client::NetworkHandler h({});
  Response r;
  r.code = -6001;
  h.response = r;
  const std::pair<Status, int32_t> rows[] = {
      {Status::None, 0},          {Status::Succeed, -6001},       {Status::FailedAPI, -6001},
      {Status::FailedHttp, -32002}, {Status::FailedTimeout, -32003}, {Status::FailedTimeoutAndDispose, -32004},
      {Status::HttpDataError, -30002}, {Status::Canceled, 0},
  };
  for (auto [status, code] : rows) {
    h.status = status;
    EXPECT_EQ(h.code(), code) << static_cast<int>(status);
  }
}

TEST(NetworkHandler, SetTimer) {
  struct Row {
    float wait, dispose, wantWait, wantDispose;
  };
  for (Row r : {Row{-1, -1, 20, 20}, Row{30, 10, 30, 30}, Row{5, 60, 5, 60}, Row{60, -1, 60, 60}}) {
    auto h = std::make_shared<Client::NetworkHandler>(Client::NetworkHandler::Request{});
    h->setTimer(r.wait, r.dispose);
    EXPECT_EQ(h->waitTimeSec, r.wantWait);
    EXPECT_EQ(h->disposeTimeSec, r.wantDispose);
  }
  auto fresh = std::make_shared<Client::NetworkHandler>(Client::NetworkHandler::Request{});
  EXPECT_EQ(fresh->waitTimeSec, 20);
  EXPECT_EQ(fresh->disposeTimeSec, 120);
  EXPECT_FALSE(fresh->isRetry());
  EXPECT_TRUE(fresh->isDoneWWW());
}

TEST(ResponseCode, HoldsEveryNamedCodeOnce) {
  const std::pair<std::string_view, int32_t> rows[] = {
      {"OK", 1000}, {"EXCEPT", -1000}, {"REQUIRED_UPDATE_CLIENT", -2003}, {"HTTP_ERROR", -32002},
      {"TIMEOUT", -32003}, {"TIMEOUT_AND_DISPOSE", -32004}, {"HTTP_DATA_ERROR", -30002},
      {"NOT_REWARD_TIMING", -11001}, {"NOT_MATCH_EVENT_VALUE", -9014}, {"MISS_MATCH_INTENSIFY_PRICE", -7012},
      {"EXCEED_PURCHASE_PACKAGE_ITEM", -6011}, {"ALREADY_PROCEEDED_TRANSACTION", -6009}, {"ARENA_IS_NOT_PROGRESS", -14015},
  };
  for (auto [name, value] : rows) EXPECT_EQ(ResponseCode::Name(value), name);
  EXPECT_EQ(ResponseCode::Name(-9005), "");
  std::set<int32_t> values;
  std::set<std::string_view> names;
  for (const auto& e : ResponseCode::All()) {
    EXPECT_TRUE(values.insert(e.value).second) << e.name;
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
  }
  EXPECT_EQ(ResponseCode::All().size(), 86u);
}

TEST(ClientObserver, KeysGoWithTheirLastListener) {
  ClientObserver<std::string, int> observer;
  std::vector<std::string> calls;
  ListenerId a = observer.regist("k", [&](int v) { calls.push_back("a" + std::to_string(v)); });
  ListenerId b = observer.regist("k", [&](int v) { calls.push_back("b" + std::to_string(v)); });
  observer.regist("k", [&](int) { throw std::runtime_error("listener failure"); });
  observer.regist("other", [&](int v) { calls.push_back("o" + std::to_string(v)); });
  observer.notify("k", 1);
  EXPECT_THAT(calls, ::testing::ElementsAre("a1", "b1")) << "a failing listener stops nobody";
  observer.notify("missing", 2);
  EXPECT_TRUE(observer.unregist("k", a));
  EXPECT_FALSE(observer.unregist("k", a));
  EXPECT_TRUE(observer.unregist("k", b));
  EXPECT_TRUE(observer.contains("k"));
  EXPECT_TRUE(observer.unregistAllByKey("k"));
  EXPECT_FALSE(observer.unregistAllByKey("k"));
  ListenerId o = observer.regist("x", [](int) {});
  EXPECT_TRUE(observer.unregist("x", o));
  EXPECT_FALSE(observer.contains("x")) << "the last listener takes its key";
  EXPECT_FALSE(observer.unregistAllByKey("x"));

  ClientObserverSimple<int> simple;
  int n = 0;
  auto twice = [&](int) { ++n; };
  simple.regist(twice);
  ListenerId second = simple.regist(twice);
  simple.notifyAll(0);
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(simple.unregist(second));
  simple.notifyAll(0);
  EXPECT_EQ(n, 3);
}

TEST(Client, EndpointGetsASafeScheme) {
  const std::pair<const char*, const char*> rows[] = {
      {"game.example.net/api", "https://game.example.net/api"},
      {"https://game.example.net/api", "https://game.example.net/api"},
      {"http://game.example.net/api", "https://game.example.net/api"},
      {"http://127.0.0.1:8080/api", "http://127.0.0.1:8080/api"},
      {"http://localhost:9/api", "http://localhost:9/api"},
      {"http://[::1]:9/api", "http://[::1]:9/api"},
      {"http://127.evil.example.net/api", "https://127.evil.example.net/api"},
  };
  for (auto [in, out] : rows) {
    Client::SetEndpoint(in);
    EXPECT_EQ(Client::endpoint(), out) << in;
  }
  Client::ResetForTests();
}

TEST(Client, RandomStringIsCapitalLettersAllEquallyLikely) {
  std::map<char, int> counts;
  for (int i = 0; i < 400; ++i) {
    std::string s = Client::randomString(16);
    ASSERT_EQ(s.size(), 16u);
    for (char c : s) {
      ASSERT_TRUE(c >= 'A' && c <= 'Z') << s;
      ++counts[c];
    }
  }
  EXPECT_EQ(counts.size(), 26u) << "every letter turns up";
  EXPECT_EQ(Client::randomString(0), "");
}

}  // namespace
}  // namespace gn
