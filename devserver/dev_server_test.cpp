/*
 * Runs whole servers inside the test process and checks how game requests are deciphered,
 * dispatched, refused, resent and timed, with the HTTP routes and the command lock around them.
 * Many tests need no socket: Call seals an envelope and passes it to HandleGame, and OpenAnswer
 * deciphers and parses the reply. Tests of the wire itself call Start and connect to the port it
 * bound. Effects are checked on the server's own state as well as in its answers, through State()
 * and its SQLite handle. Each test builds its own server, so tests share just the key, the IV and
 * the helpers.
 */
#include "devserver/dev_server.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <memory>
#include <vector>

#include "devserver/player_state.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

// Thirty-two characters, the length Start insists on; PlainAnswersAndKeyChecks covers a shorter
// one.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
// Sixteen capital letters: RefusesWhatItCannotRead expects 400 for small letters and for fifteen
// characters.
const std::string kIv = "ABCDEFGHIJKLMNOP";

// An answer is enciphered with the IV of its request, so a caller that used another IV must pass
// the same one here. A reply that does not decipher is recorded as a failure and comes back as a
// null document, so callers check IsObject() before indexing where that can matter.
rapidjson::Document OpenAnswer(const DevServer::Reply& reply, const std::string& iv = kIv) {
  EXPECT_EQ(reply.status, 200);
  auto plain = OpenBody(kKey, iv, reply.body);
  rapidjson::Document doc;
  if (!plain) {
    ADD_FAILURE() << "answer does not decipher";
    doc.SetNull();
    return doc;
  }
  doc.Parse(plain->c_str());
  EXPECT_TRUE(doc.IsObject()) << *plain;
  return doc;
}

// The port stays 0, so each started server gets a free one and several can run side by side. With
// no folder given, the state lives in memory and ends with the server.
DevServerConfig Config(bool encryptAnswers = true, const std::string& folder = {}) {
  DevServerConfig config;
  config.passwordIterations = 1000;  // fast tests
  config.key = kKey;
  config.encryptAnswers = encryptAnswers;
  config.dataFolder = folder;
  return config;
}

// Goes to HandleGame and not to HandleResendable, so the same envelope under the same IV runs
// again at each call instead of getting a kept answer.
DevServer::Reply Call(DevServer& server, const std::string& envelope, const std::string& iv = kIv) {
  return server.HandleGame(iv, *SealBody(kKey, iv, envelope));
}

TEST(DevServer, DeciphersAReferenceEnvelopeAndAnswersEnciphered) {
  DevServer server(Config());
  // Made with an independent AES implementation under the test key and IV.
  const std::string body = "6xpgTUQoxiaF4p9HzMklW5BQgc2RFON4FjBvstLB/AzrOTzjuIDMYR9J35uuzq+mbHC7nfx9G1Paw3mtaIbPew==";
  rapidjson::Document answer = OpenAnswer(server.HandleGame(kIv, body));
  ASSERT_TRUE(answer.IsObject());
  EXPECT_EQ(answer["code"].GetInt(), 1000);
  const rapidjson::Value& auth = answer["result"];
  ASSERT_TRUE(auth.IsObject());
  EXPECT_GT(auth["userObjectID"].GetInt64(), 0);
  EXPECT_FALSE(std::string(auth["localPassword"].GetString()).empty());
  // AnswerText writes "invoke" only when the handler pushed something, so the member is absent
  // here, not an empty array.
  EXPECT_FALSE(answer.HasMember("invoke"));
  // Looks the answered id up in the state, which shows that the answer describes a player that was
  // really stored.
  auto row = server.State().Find(auth["userObjectID"].GetInt64());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->userId, auth["userID"].GetString());
}

// There are two kinds of refusal. A request that cannot be deciphered gets a bare 400, and one
// that deciphers to an unusable envelope gets status 200 with an enciphered code of -1000.
TEST(DevServer, RefusesWhatItCannotRead) {
  DevServer server(Config());
  struct Case {
    const char* what;
    std::string iv;
    std::string body;
  };
  const Case cases[] = {
      {"no IV", "", *SealBody(kKey, kIv, "{}")},
      {"IV of small letters", "abcdefghijklmnop", *SealBody(kKey, "abcdefghijklmnop", "{}")},
      {"IV too short", "ABCDEFGHIJKLMNO", "AAAA"},
      {"not Base64", kIv, "%%%%"},
      {"another key", kIv, *SealBody(std::string(32, 'z'), kIv, R"({"class":"Account","method":"x","params":[]})")},
      {"empty body", kIv, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(server.HandleGame(c.iv, c.body).status, 400) << c.what;

  // A readable envelope of the wrong shape is answered with the failure code.
  const std::string deep = R"({"class":"Account","method":"createAuthentication","params":[)" +
                           std::string(100000, '[') + std::string(100000, ']') + "]}";
  // The cases stop at different checks in Dispatch: not an object, no params, params that are not
  // an array, then a class without a row. The escaped NUL and newline become real control
  // characters once parsed; names are compared by their full length, so "Account", NUL, "x" is not
  // cut down to "Account".
  const std::vector<std::string> envelopes = {
      "null",
      "[]",
      R"({"class":"Account","method":"createAuthentication"})",
      R"({"class":"Account","method":"createAuthentication","params":{}})",
      R"({"class":"Nope","method":"createAuthentication","params":[]})",
      deep,
      R"({"class":"Account\u0000x","method":"createAuthentication","params":[]})",
      R"({"class":"Account","method":"createAuthentication\n","params":[]})",
      R"({"class":"Account","method":"createAuthentication","params":[1e99999]})",
  };
  for (const std::string& envelope : envelopes) {
    rapidjson::Document answer = OpenAnswer(Call(server, envelope));
    ASSERT_TRUE(answer.IsObject());
    // The nested envelope is over 200,000 characters long, so a failure prints just the first 80.
    EXPECT_EQ(answer["code"].GetInt(), kCodeExcept) << envelope.substr(0, 80);
  }
  // A number with a long mantissa and a far exponent is only a number.
  const std::string tiny = "1." + std::string(199, '9') + "e-522";
  // The value is about 2e-522, far below the smallest double (about 4.9e-324), and must not count
  // as a parse error. It sits in a member "x" that Dispatch does not look up, so the command
  // itself still runs and answers 1000.
  rapidjson::Document answer = OpenAnswer(
      Call(server, R"({"class":"Account","method":"createAuthentication","params":[],"x":)" + tiny + "}"));
  ASSERT_TRUE(answer.IsObject());
  EXPECT_EQ(answer["code"].GetInt(), kCodeOk);
}

TEST(DevServer, ApplyAccessTokenChecksTheTokenOfTheUser) {
  DevServer server(Config());
  PlayerRow row = server.State().CreatePlayer();
  // The next token waits beside the current one: the old token is still the one accepted below,
  // and applying it puts "next-token" in force.
  server.State().SetNextAccessToken(row.objectId, "next-token");
  // Gives 0 when there is no readable answer, a value that matches none of the codes expected
  // below.
  auto apply = [&](int64_t id, const std::string& token) {
    rapidjson::Document answer = OpenAnswer(Call(
        server, R"({"class":"Account","method":"applyAccessToken","params":[)" + std::to_string(id) + ",\"" + token + "\"]}"));
    return answer.IsObject() ? answer["code"].GetInt() : 0;
  };
  // The refused attempts come first on purpose: they must leave the pending token in place, or the
  // accepted call after them would fail.
  EXPECT_EQ(apply(row.objectId, "wrong"), kCodeAccessTokenUnvalidate);
  EXPECT_EQ(apply(row.objectId + 99, row.accessToken), kCodeNotExistUser);
  EXPECT_EQ(apply(row.objectId, row.accessToken), kCodeOk);
  EXPECT_TRUE(server.State().CheckToken(row.objectId, "next-token"));
  EXPECT_EQ(apply(row.objectId, row.accessToken), kCodeAccessTokenUnvalidate) << "the old token is retired";
  rapidjson::Document bad = OpenAnswer(Call(server, R"({"class":"Account","method":"applyAccessToken","params":["1"]})"));
  EXPECT_EQ(bad["code"].GetInt(), kCodeExcept);
}

TEST(DevServer, AResentChangeIsAnsweredAsBeforeAndChangesNothingForTenMinutes) {
  DevServer server(Config());
  const std::string envelope = R"({"class":"Account","method":"createAuthentication","params":[]})";
  const std::string body = *SealBody(kKey, kIv, envelope);
  // Counts the stored rows directly, since an identical answer alone would not show that the
  // command did not run a second time.
  auto players = [&] {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(server.State().db(), "SELECT COUNT(*) FROM player", -1, &stmt, nullptr);
    sqlite3_step(stmt);
    const int64_t n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
  };
  // HandleResendable keeps this reply because the new player changed the database; a call that
  // changes nothing is not kept.
  const DevServer::Reply first = server.HandleResendable({kIv, {}, {}}, body);
  const int64_t afterFirst = players();
  const DevServer::Reply resent = server.HandleResendable({kIv, {}, {}}, body);
  EXPECT_EQ(resent.status, first.status);
  EXPECT_EQ(resent.body, first.body);
  EXPECT_EQ(players(), afterFirst);
  // A fresh IV is a new request.
  server.HandleResendable({"QRSTUVWXYZABCDEF", {}, {}}, *SealBody(kKey, "QRSTUVWXYZABCDEF", envelope));
  EXPECT_EQ(players(), afterFirst + 1);
  // Past the window the same bytes run again.
  server.Clock().Advance(ReplayCache::kWindowMs);
  const DevServer::Reply late = server.HandleResendable({kIv, {}, {}}, body);
  // The command ran anew and made another player with its own id and credential, so the text
  // differs, and under the same key and IV the enciphered body differs too.
  EXPECT_NE(late.body, first.body);
  EXPECT_EQ(players(), afterFirst + 2);
}

TEST(DevServer, ServesOverLoopbackWithAddedRowsAndKeepsStateInItsDataFolder) {
  // The random suffix keeps runs that overlap from opening each other's database.
  const auto folder = std::filesystem::temp_directory_path() / ("devserver_test_" + RandomHex(4));
  int64_t id = 0;
  {
    DevServer server(Config(true, folder.string()));
    // The row goes in before Start because Add takes no lock, while connection threads read the
    // table once the server is serving.
    server.Commands().Add("Test", "echo", [](const CommandCall& call) {
      CommandAnswer answer;
      answer.code = -5000;
      // The parameter is placed between quotes without escaping, so this handler suits plain text
      // such as "hi"; a quote in it would make the result invalid JSON and turn the answer into
      // -1000.
      answer.resultJson = "\"" + call.Text(0) + "\"";
      answer.invoke.push_back({"diamondStatus", "[120,30]"});
      return answer;
    });
    server.Start();
    ASSERT_GT(server.port(), 0);
    httplib::Client http("127.0.0.1", server.port());
    httplib::Headers headers = {{"X-GlintNova-AES-IV", kIv}};
    auto res = http.Post(DevServer::kGamePath, headers,
                         *SealBody(kKey, kIv, R"({"class":"Test","method":"echo","params":["hi"]})"), "text/plain");
    ASSERT_TRUE(res);
    rapidjson::Document answer = OpenAnswer({res->status, res->body});
    ASSERT_TRUE(answer.IsObject());
    EXPECT_EQ(answer["code"].GetInt(), -5000);
    EXPECT_STREQ(answer["result"].GetString(), "hi");
    ASSERT_TRUE(answer["invoke"].IsArray());
    EXPECT_STREQ(answer["invoke"][0]["method"].GetString(), "diamondStatus");
    // The pushed parameters are given as the text "[120,30]" and parsed into the answer as an
    // array, so index 1 is the number 30.
    EXPECT_EQ(answer["invoke"][0]["params"][1].GetInt(), 30);
    id = server.State().CreatePlayer().objectId;
    EXPECT_EQ(http.Post("/test/sql", "DELETE FROM player", "text/plain")->status, 404) << "only with its flag";
  }
  // The first server was destroyed at the end of the block above, so the player can only come from
  // the database file in the folder.
  DevServer again(Config(true, folder.string()));
  EXPECT_TRUE(again.State().Find(id).has_value());
  std::filesystem::remove_all(folder);
}

TEST(DevServer, APortInUseIsRefusedToASecondServer) {
  DevServer first(Config());
  first.Start();
  ASSERT_GT(first.port(), 0);
  auto config = Config();
  // Start sets SO_REUSEADDR alone, without port sharing, so binding a port that another server
  // listens on fails. The constructor binds nothing, which is why the throw is expected from
  // Start.
  config.port = first.port();
  DevServer second(config);
  EXPECT_THROW(second.Start(), std::runtime_error);
  httplib::Client http("127.0.0.1", first.port());
  // The refused server must not have disturbed the first one, which still answers on its port.
  EXPECT_TRUE(http.Get("/manifest/"));
}

TEST(DevServer, CommandsCheckTheUserAndTheToken) {
  DevServer server(Config());
  // The handler does nothing but resolve its user, so each failure code below comes from User()
  // throwing CommandError, which Dispatch turns into the answer's code.
  server.Commands().Add("Test", "mine", [](const CommandCall& call) {
    CommandAnswer answer;
    answer.resultJson = std::to_string(call.User().objectId);
    return answer;
  });
  PlayerRow row = server.State().CreatePlayer();
  auto code = [&](const std::string& params) {
    rapidjson::Document answer = OpenAnswer(Call(server, R"({"class":"Test","method":"mine","params":)" + params + "}"));
    return answer.IsObject() ? answer["code"].GetInt() : 0;
  };
  const std::string id = std::to_string(row.objectId);
  EXPECT_EQ(code("[" + id + ",\"" + row.accessToken + "\"]"), kCodeOk);
  EXPECT_EQ(code("[" + id + ",\"stolen\"]"), kCodeAccessTokenUnvalidate);
  // An empty token is present and is a string, so it counts as a wrong token and not as a missing
  // parameter.
  EXPECT_EQ(code("[" + id + ",\"\"]"), kCodeAccessTokenUnvalidate);
  EXPECT_EQ(code("[999999,\"" + row.accessToken + "\"]"), kCodeNotExistUser);
  // The id is right but sent as a string; a mistyped parameter answers -1000 before any user is
  // looked up.
  EXPECT_EQ(code("[\"" + id + "\",\"" + row.accessToken + "\"]"), kCodeExcept);
  EXPECT_EQ(code("[]"), kCodeExcept);
}

// A connection to the server that sends its request a byte at a time.
class Trickler {
 public:
  // Uses a raw socket because an HTTP client would send its request whole. A failed connection
  // does not throw here; it shows as false from Send.
  explicit Trickler(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~Trickler() { ::close(fd_); }
  bool Send(std::string_view bytes) {
    // MSG_NOSIGNAL turns a write to a connection the server has closed into an error return;
    // without it SIGPIPE could end the test process. A partial send counts as failure.
    return connected_ && ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }

 private:
  int fd_;
  bool connected_ = false;
};

TEST(DevServer, LongBodiesAndSlowClientsGetNoHoldOnTheServer) {
  DevServer server(Config());
  server.Start();
  httplib::Client http("127.0.0.1", server.port());
  http.set_read_timeout(10, 0);
  const httplib::Headers headers = {{"X-GlintNova-AES-IV", kIv}};
  // The rounds below post these same bytes under the same IV, so the first one creates a player
  // and the later ones get its kept answer.
  const std::string hello = *SealBody(kKey, kIv, R"({"class":"Account","method":"createAuthentication","params":[]})");
  auto answerCode = [&](const httplib::Result& res) {
    if (!res) return 0;
    rapidjson::Document answer = OpenAnswer({res->status, res->body});
    return answer.IsObject() ? answer["code"].GetInt() : 0;
  };

  // 300 MB declared and sent: refused with the failure answer, never stored.
  const size_t huge = 300u * 1024 * 1024;
  // One block is sent over and over, 4800 times for the 300 MB, so that the client need not hold
  // the whole body either.
  const std::string block(64 * 1024, 'A');
  auto res = http.Post(
      DevServer::kGamePath, headers, huge,
      [&](size_t offset, size_t length, httplib::DataSink& sink) {
        sink.write(block.data(), std::min({length, block.size(), huge - offset}));
        return true;
      },
      "text/plain");
  // A body over the limit goes to RefuseGame, so the client gets a normal enciphered answer with
  // -1000 and not a bare 413.
  EXPECT_EQ(answerCode(res), kCodeExcept);
  // The same without a declared length (chunked) is cut at the limit.
  res = http.Post(
      DevServer::kGamePath, headers,
      [&, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
        // The limit of 4 MiB is 64 blocks of 64 KiB; the provider stops after 65, one block past
        // it.
        if (sent >= DevServer::kBodyLimit + block.size()) {
          sink.done();
          return true;
        }
        sent += block.size();
        return sink.write(block.data(), block.size());
      },
      "text/plain");
  EXPECT_EQ(answerCode(res), kCodeExcept);

  // 32 clients that trickle their requests do not keep a normal one waiting.
  std::vector<std::unique_ptr<Trickler>> slow;
  for (int i = 0; i < 32; ++i) {
    slow.push_back(std::make_unique<Trickler>(server.port()));
    // The header section is left open, without its closing blank line, so each connection holds a
    // server thread that waits for more.
    ASSERT_TRUE(slow.back()->Send("POST /api HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
  }
  for (int round = 0; round < 3; ++round) {
    // The result is ignored, because the server may already have given up on a slow connection and
    // the check concerns the normal client.
    for (auto& client : slow) client->Send("X");
    const auto start = std::chrono::steady_clock::now();
    httplib::Client normal("127.0.0.1", server.port());
    EXPECT_EQ(answerCode(normal.Post(DevServer::kGamePath, headers, hello, "text/plain")), kCodeOk);
    // Two seconds is below the five-second read timeout, so a normal request that had to wait for
    // a slow client to time out would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "round " << round;
  }
  // Stopping joins the connection threads, and one still reading from a slow client would hold
  // that up until its read timed out.
  slow.clear();  // their connections end before the server stops
  server.Stop();
}

TEST(DevServer, PlainAnswersAndKeyChecks) {
  DevServer plain(Config(false));
  // Only answers are in clear with this setting; the request must still be sealed.
  auto reply = plain.HandleGame(kIv, *SealBody(kKey, kIv, R"({"class":"Nope","method":"x","params":[]})"));
  // Compares the exact text, which fixes the member order, the compact form and the absence of
  // "invoke".
  EXPECT_EQ(reply.body, R"({"code":-1000,"result":null})");
  DevServerConfig shortKey = Config();
  shortKey.key = "short";
  // A short key is accepted at construction and checked in Start, so the exception is expected
  // there.
  DevServer keyless(shortKey);
  EXPECT_THROW(keyless.Start(), std::runtime_error);
}

}  // namespace
}  // namespace gn::devserver

namespace gn::devserver {
namespace {

// The answers that depend on time follow the server's clock: set, it stands
// still and moves only when advanced; a token expires on it too.
TEST(DevServer, TheClockCanBeSetAndMovedAndTheAnswersFollowIt) {
  DevServer server(Config());
  const std::string timestamp = R"({"class":"Platform","method":"getTimestamp","params":[]})";
  const int64_t dayEnd = 1767193199000;  // 2025-12-31 23:59:59 at UTC+9
  server.Clock().Set(dayEnd);
  EXPECT_EQ(OpenAnswer(Call(server, timestamp))["result"].GetInt64(), dayEnd);
  // One second more crosses midnight at UTC+9, from 1767193199000 to 1767193200000, the first
  // moment of 2026 there.
  server.Clock().Advance(1000);
  EXPECT_EQ(OpenAnswer(Call(server, timestamp))["result"].GetInt64(), dayEnd + 1000);

  const PlayerRow row = server.State().CreatePlayer();
  EXPECT_EQ(server.State().CheckAccessToken(row.objectId, row.accessToken), TokenCheck::Ok);
  // The clock stands still, so the token is now exactly one lifetime old, and that already counts
  // as expired.
  server.Clock().Advance(PlayerState::kTokenLifetimeMs);
  EXPECT_EQ(server.State().CheckAccessToken(row.objectId, row.accessToken), TokenCheck::Expired);

  server.Clock().UseWallClock();
  EXPECT_FALSE(server.Clock().IsSet());
  // The two clocks are read at slightly different moments, so a minute of difference is allowed.
  EXPECT_NEAR(static_cast<double>(server.Clock().NowMs()), static_cast<double>(WallClockMs()), 60000.0);
}

// The asset version: no list for a client on the current one, the list for
// any other, and -2002 for a request with a stale version header that does
// not ask to ignore it.
TEST(DevServer, AnswersByTheClientsAssetVersion) {
  const auto folder = std::filesystem::temp_directory_path() / ("devserver_assets_" + RandomHex(4));
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the list is complete on disk
  // before the server is built. The list's version 7 and the entry's version 2 are separate
  // numbers.
  std::ofstream(folder / "assets.json") << R"({"version":7,"context":{"MusicData":{"file":"m","version":2}}})";
  DevServerConfig config = Config();
  config.contentFolder = folder.string();
  DevServer server(config);
  // Call sends no asset version header, so the stale check lets these requests through and the
  // version in the parameters alone decides the answer.
  auto check = [&](int version) {
    return OpenAnswer(Call(server, R"({"class":"Platform","method":"checkAssetBundle","params":[)" +
                                       std::to_string(version) + "]}"));
  };
  EXPECT_TRUE(check(7)["result"].IsNull());
  EXPECT_EQ(check(6)["result"]["version"].GetInt(), 7);
  EXPECT_EQ(check(0)["result"]["context"]["MusicData"]["version"].GetInt(), 2);

  const std::string envelope = R"({"class":"Platform","method":"getTimestamp","params":[]})";
  auto code = [&](const std::string& version, const std::string& ignore) {
    return OpenAnswer(server.HandleGame(DevServer::GameHeaders{kIv, version, ignore}, *SealBody(kKey, kIv, envelope)))["code"]
        .GetInt();
  };
  // The header is compared as text with the list's version, "6" against "7", and a mismatch is
  // answered before the handler runs.
  EXPECT_EQ(code("6", "false"), kCodeRequiredUpdateAssetData);
  EXPECT_EQ(code("6", "true"), kCodeOk);
  EXPECT_EQ(code("7", "false"), kCodeOk);
  EXPECT_EQ(code("", ""), kCodeOk);  // no header, nothing to compare
  std::filesystem::remove_all(folder);
}

// With its flag, POST /test/sql runs its statements as one transaction: a
// failing one leaves the state as it was and answers why.
TEST(DevServer, TheTestSqlRunsItsStatementsAllOrNothing) {
  DevServerConfig config = Config();
  config.testSql = true;
  DevServer server(config);
  server.Start();
  const int64_t id = server.State().CreatePlayer().objectId;
  httplib::Client http("127.0.0.1", server.port());
  auto count = [&] {
    // Starts at -1 so that a query that cannot run, for instance because the table is missing, is
    // not mistaken for an empty table.
    int64_t n = -1;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(server.State().db(), "SELECT COUNT(*) FROM probe", -1, &stmt, nullptr);
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW) n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
  };
  // MAX without grouping yields one row, so the new table starts with exactly one.
  auto made = http.Post("/test/sql", "CREATE TABLE probe (owner INTEGER); INSERT INTO probe SELECT MAX(object_id) FROM player",
                        "text/plain");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->status, 200) << made->body;
  EXPECT_EQ(count(), 1);
  // The first insert is valid and runs; the second fails on a table that does not exist, and
  // SQLite's message names that table.
  auto refused = http.Post("/test/sql", "INSERT INTO probe VALUES (" + std::to_string(id) + "); INSERT INTO nowhere VALUES (1)",
                           "text/plain");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  EXPECT_NE(refused->body.find("nowhere"), std::string::npos) << refused->body;
  EXPECT_EQ(count(), 1) << "the first statement rolled back with the failing one";
}

}  // namespace
}  // namespace gn::devserver

namespace gn::devserver {
namespace {

// A guest creation hashes its new credential (a large share of a second at
// the real number of rounds; many rounds more here) with the command lock let
// go: another player's command is answered meanwhile, and the creation still
// ends with its one new row.
int64_t Players(DevServer& server) {
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(server.State().db(), "SELECT COUNT(*) FROM player", -1, &count, nullptr);
  sqlite3_step(count);
  const int64_t n = sqlite3_column_int64(count, 0);
  sqlite3_finalize(count);
  return n;
}

TEST(DevServerLock, AnotherCommandIsAnsweredWhileACredentialIsHashed) {
  DevServerConfig config = Config();
  // Over six times the default 600,000 rounds, so that the hash is still running after the pause
  // and the second command.
  config.passwordIterations = 4'000'000;
  DevServer server(config);
  const int64_t playersBefore = Players(server);
  auto creation = std::async(std::launch::async, [&] {
    return Call(server, R"({"class":"Account","method":"createAuthentication","params":[]})", "QRSTUVWXYZABCDEF");
  });
  while (server.requestCount() < 1) std::this_thread::yield();
  // The request count rises before the body is even deciphered, so reaching 1 does not show that
  // hashing has begun; the pause gives it time to.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the creation is hashing
  rapidjson::Document time = OpenAnswer(Call(server, R"({"class":"Platform","method":"getTimestamp","params":[]})"));
  // A zero wait that times out means the creation is still running, so the timestamp was answered
  // during the hash and not after it.
  EXPECT_EQ(creation.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
      << "the other command waited for the hash";
  EXPECT_EQ(time["code"].GetInt(), 1000);
  // get() waits for the creation to end, so the count below sees its row; its answer opens with
  // the IV it was sent under.
  rapidjson::Document made = OpenAnswer(creation.get(), "QRSTUVWXYZABCDEF");
  EXPECT_EQ(made["code"].GetInt(), 1000);
  EXPECT_EQ(Players(server), playersBefore + 1);
}

}  // namespace
}  // namespace gn::devserver
