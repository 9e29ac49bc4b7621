#pragma once
// The stand-in game server on a loopback port. Its game-server endpoint
// (POST kGamePath) reads the IV header, deciphers the Base64 AES-256-CBC body
// with the shared key, dispatches the envelope {"class","method","params"} to
// its command table and answers {"code","result","invoke"}, enciphered with
// the request's IV (or in clear when answers are not enciphered).
//
// Tests start one in-process: DevServer server({.key = ...}); server.Start();
// then post to server.GameUrl(). Rows may be added to Commands() before Start.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devserver/card_module.h"
#include "devserver/fail_reports.h"
#include "devserver/rankings.h"
#include "devserver/cdn.h"
#include "devserver/command_table.h"
#include "devserver/master_data.h"
#include "devserver/replay_cache.h"
#include "devserver/server_clock.h"

namespace httplib {
class Server;
}

namespace gn::devserver {

class PlayerState;
class LoginQueue;

struct DevServerConfig {
  std::string host = "127.0.0.1";
  int port = 0;              // 0: a free port
  std::string dataFolder;    // empty: state in memory
  std::string key;           // the 32-byte cipher key text
  bool encryptAnswers = true;
  std::string contentFolder;  // the CDN's files; empty: every CDN path is 404
  std::string mediaFolder;    // shared media files the CDN also serves; empty: none
  int32_t passwordIterations = 600000;  // of the guest credential's hash; lowered only by tests
  // The card-pack draw's random seed (tests); none: from the secure source.
  std::optional<uint64_t> cardSeed;
  std::string masterFolder;   // the content tool's source tables; empty: none
  std::string rivalsFile;     // sample rival players seeded at the first start; empty: none
  bool leagueRivals = false;  // the sample rivals join the first league group formed each week
  std::string playersFile;    // sample members with their cards, seeded at the first start; empty: none
  bool testClock = false;     // offer the clock at /test/clock (tests only)
  // Offer POST /test/sql, whose body's statements run on the SQLite file in
  // one transaction (tests and scripted runs only, which set a road's state).
  bool testSql = false;
  int64_t queueAdmissionMs = 1000;  // the login queue's wait per ticket ahead
  bool queueRefuse = false;         // tests only: every queue enter answers 503
  int64_t signUpDiamonds = 50;      // the free diamonds a sign-up grants, once per account
  std::string callLogFile;          // one "class/method" line per command call; empty: no log
  std::string cdnLogFile;           // one path line per CDN request; empty: no log
  // Tests only: one "class/method iv body" line per game request the server
  // handled (the body as sent, enciphered), so that a test can send it again.
  std::string requestLogFile;
  std::string signInKey;            // the test sign-in key; empty: from its setting (sns_commands.h)
};

// The cipher key from the shared setting: the environment variable
// GLINTNOVA_CIPHER_KEY, else "GLINTNOVA_CIPHER_KEY=..." in settings.conf of the
// data folder. Empty when neither holds one.
std::string ReadKeySetting(const std::string& dataFolder);

class DevServer {
 public:
  static constexpr const char* kGamePath = "/api";
  // A request body longer than this is refused with the failure answer.
  static constexpr size_t kBodyLimit = 4 * 1024 * 1024;
  // Each read and write of a connection gives up after this many seconds.
  static constexpr time_t kReadTimeoutSec = 5;
  // Connections served at once; more wait for a free thread.
  static constexpr size_t kMaxConnectionThreads = 256;

  explicit DevServer(DevServerConfig config);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  CommandTable& Commands() { return commands_; }
  PlayerState& State() { return *state_; }
  // The players' cards: the test interface seeds them here, in process.
  CardModule& Cards() { return *cards_; }
  // The plays and the rankings made from them.
  Rankings& Plays() { return *rankings_; }
  // The failed-play reports posted to "/add".
  FailReports& Reports() { return *failReports_; }
  Cdn& Content() { return cdn_; }
  // The server's clock; tests set and advance it.
  ServerClock& Clock() { return clock_; }
  LoginQueue& Queue() { return *queue_; }
  // The source tables read at construction (empty without masterFolder).
  const MasterData& Master() const { return master_; }
  std::string CdnUrl() const { return BaseUrl() + Cdn::kPathPrefix; }

  // Binds and serves on a thread of its own. Throws std::runtime_error when
  // the key is not 32 bytes or the port cannot be bound.
  void Start();
  void Stop();
  int port() const { return port_; }
  std::string BaseUrl() const;
  std::string GameUrl() const { return BaseUrl() + kGamePath; }

  // The answer to one request of the game endpoint (also used by tests that
  // need no socket): the IV header's value and the body as received.
  struct Reply {
    int status = 200;
    std::string body;
    bool changedState = false;  // the call changed the server's state
    std::string command = {};   // "class/method" of the call, when one was dispatched
  };
  Reply HandleGame(const std::string& iv, const std::string& body);
  // The failure answer to a request whose body passed kBodyLimit.
  Reply RefuseGame(const std::string& iv);
  // The same with the request's headers, of which the asset-version pair is
  // checked: a stale asset version without the ignore flag answers -2002.
  struct GameHeaders {
    std::string iv;
    std::string assetVersion;  // empty: not sent
    std::string assetIgnore;
  };
  Reply HandleGame(const GameHeaders& headers, const std::string& body);
  // The endpoint's way in: a state-changing request resent byte for byte (the
  // same IV and body) within ReplayCache::kWindowMs gets the answer it got the
  // first time and changes nothing again.
  Reply HandleResendable(const GameHeaders& headers, const std::string& body);

  // The manifest served at /manifest/...; "{base}" in it becomes BaseUrl().
  // Empty: the default (this server's endpoint, nothing else set).
  void SetManifestText(std::string text);

  // Number of game requests answered so far.
  int requestCount() const;
  // The header names of the last game request as they came on the wire.
  std::vector<std::string> LastGameHeaderNames() const;

 private:
  CommandAnswer Dispatch(const std::string& plain, const GameHeaders& headers, std::string& command);
  Reply AnswerGame(const std::string& iv, const CommandAnswer& answer);
  bool IsStaleAsset(const GameHeaders& headers) const;

  DevServerConfig config_;
  CommandTable commands_;
  Cdn cdn_;
  ServerClock clock_;
  MasterData master_;
  std::unique_ptr<PlayerState> state_;
  std::unique_ptr<CardModule> cards_;
  std::unique_ptr<Rankings> rankings_;
  std::unique_ptr<FailReports> failReports_;
  std::unique_ptr<LoginQueue> queue_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  int port_ = 0;
  ReplayCache replays_;
  // The resendable requests being answered (IV and body): an identical one
  // waits for the first one's answer instead of running again.
  std::set<std::string> inFlight_;
  std::condition_variable inFlightDone_;
  // One command at a time; a command lets it go while it hashes a credential.
  mutable std::mutex mutex_;
  int requests_ = 0;
  std::vector<std::string> lastHeaderNames_;
  std::string manifestText_;
};

}  // namespace gn::devserver
