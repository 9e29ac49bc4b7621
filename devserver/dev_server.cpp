#include "devserver/login_queue.h"
#include "devserver/dev_server.h"
#include "devserver/arena_commands.h"
#include "devserver/league_week_end.h"

#include <sqlite3.h>

#include "devserver/attendance_commands.h"
#include "devserver/collect_event_commands.h"
#include "devserver/boot_routes.h"
#include "devserver/command_rows.h"
#include "devserver/event_mission_commands.h"
#include "devserver/mission_commands.h"
#include "devserver/sample_players.h"

#include <httplib.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <optional>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <vector>

#include "devserver/player_state.h"
#include "devserver/nova_league_commands.h"
#include "devserver/point_reward_commands.h"
#include "devserver/post_box_commands.h"
#include "devserver/request_json.h"
#include "devserver/reward_settings.h"
#include "devserver/select_item_commands.h"
#include "devserver/sns_commands.h"
#include "devserver/web_pages.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {

namespace {

constexpr const char* kKeySetting = "GLINTNOVA_CIPHER_KEY";

// The command lock this thread holds while it answers a game request, and
// the changes other commands made to the database while it let the lock go.
struct HeldCommandLock {
  std::unique_lock<std::mutex>* lock = nullptr;
  int64_t foreignChanges = 0;
};
thread_local HeldCommandLock tHeld;

// The clock for tests of a server run as its own process: GET /test/clock
// answers the time in milliseconds; POST /test/clock?set=MS sets it,
// ?advance=MS moves it, ?shift=MS runs it on the wall clock moved by MS,
// ?wall=1 returns it to the wall clock.
void RegisterTestClock(httplib::Server& server, ServerClock& clock) {
  server.Get("/test/clock", [&clock](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::to_string(clock.NowMs()), "text/plain");
  });
  server.Post("/test/clock", [&clock](const httplib::Request& req, httplib::Response& res) {
    auto number = [&](const char* name) -> std::optional<int64_t> {
      if (!req.has_param(name)) return std::nullopt;
      const std::string text = req.get_param_value(name);
      int64_t value = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
      return value;
    };
    if (auto ms = number("set")) {
      clock.Set(*ms);
    } else if (auto by = number("advance")) {
      clock.Advance(*by);
    } else if (auto shift = number("shift")) {
      clock.Shift(*shift);
    } else if (req.has_param("wall")) {
      clock.UseWallClock();
    } else {
      res.status = 400;
      return;
    }
    res.set_content(std::to_string(clock.NowMs()), "text/plain");
  });
}

// A scripted road's set-up of the state it plays on: the body's statements
// run in one transaction under the command lock, so that no command sees
// half of them; any error rolls all of them back and answers 400 with it.
void RegisterTestSql(httplib::Server& server, PlayerState& state, std::mutex& mutex) {
  server.Post("/test/sql", [&state, &mutex](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    sqlite3* db = state.db();
    char* error = nullptr;
    const bool done = sqlite3_exec(db, "BEGIN", nullptr, nullptr, &error) == SQLITE_OK &&
                      sqlite3_exec(db, req.body.c_str(), nullptr, nullptr, &error) == SQLITE_OK &&
                      sqlite3_exec(db, "COMMIT", nullptr, nullptr, &error) == SQLITE_OK;
    if (done) {
      res.set_content(std::to_string(sqlite3_total_changes(db)), "text/plain");
      return;
    }
    const std::string why = error ? error : "the statements did not run";
    sqlite3_free(error);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    res.status = 400;
    res.set_content(why, "text/plain");
  });
}

std::string TrimBlanks(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// Parses a JSON text into `into` (allocator of `doc`); throws on bad JSON.
rapidjson::Value ParseInto(rapidjson::Document& doc, const std::string& json) {
  rapidjson::Document part(&doc.GetAllocator());
  part.Parse(json.c_str(), json.size());
  if (part.HasParseError()) throw std::runtime_error("a handler answered text that is not JSON");
  return rapidjson::Value(part, doc.GetAllocator());
}

std::string AnswerText(const CommandAnswer& answer) {
  rapidjson::Document doc;
  doc.SetObject();
  auto& a = doc.GetAllocator();
  doc.AddMember("code", answer.code, a);
  doc.AddMember("result", ParseInto(doc, answer.resultJson), a);
  if (!answer.invoke.empty()) {
    rapidjson::Value list(rapidjson::kArrayType);
    for (const Invocation& inv : answer.invoke) {
      rapidjson::Value item(rapidjson::kObjectType);
      item.AddMember("method", rapidjson::Value(inv.method.c_str(), a), a);
      item.AddMember("params", ParseInto(doc, inv.paramsJson), a);
      list.PushBack(item, a);
    }
    doc.AddMember("invoke", list, a);
  }
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> w(out);
  doc.Accept(w);
  return out.GetString();
}

// A name of the command table: printable ASCII only (no NUL or other control
// character that could cut it short or reach a log).
bool IsPlainName(const rapidjson::Value& v) {
  if (!v.IsString() || v.GetStringLength() == 0) return false;
  const std::string_view name(v.GetString(), v.GetStringLength());
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
  return true;
}

// Connections are served on threads that are added as connections come, up to
// kMaxConnectionThreads: a client that trickles its request holds one thread
// until its reads time out, never the ones the next clients need.
class ConnectionThreads final : public httplib::TaskQueue {
 public:
  ~ConnectionThreads() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(fn));
    // A waiting thread for every waiting connection, while the cap allows.
    if (jobs_.size() > idle_ && threads_.size() < DevServer::kMaxConnectionThreads)
      threads_.emplace_back([this] { Work(); });
    wake_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    while (true) {
      ++idle_;
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      --idle_;
      if (jobs_.empty()) return;  // stopping, nothing left
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace

std::string ReadKeySetting(const std::string& dataFolder) {
  if (const char* env = std::getenv(kKeySetting); env != nullptr && *env != '\0') return env;
  if (dataFolder.empty()) return {};
  std::ifstream in(dataFolder + "/settings.conf");
  std::string line, found;
  const std::string name = kKeySetting;
  while (std::getline(in, line)) {
    line = TrimBlanks(line);
    if (line.empty() || line[0] == '#' || line.compare(0, name.size(), name) != 0) continue;
    std::string rest = TrimBlanks(line.substr(name.size()));
    if (rest.empty() || rest[0] != '=') continue;
    found = TrimBlanks(rest.substr(1));
  }
  return found;
}

DevServer::DevServer(DevServerConfig config) : config_(std::move(config)), cdn_(config_.contentFolder, config_.mediaFolder) {
  std::string dbPath;
  if (!config_.dataFolder.empty()) {
    std::filesystem::create_directories(config_.dataFolder);
    dbPath = config_.dataFolder + "/devserver.db";
  }
  if (!config_.masterFolder.empty()) master_ = MasterData::Load(config_.masterFolder);
  state_ = std::make_unique<PlayerState>(dbPath, &clock_, config_.passwordIterations);
  // A credential's hash (a large share of a second) is made with the command
  // lock let go, so that it delays no other player's command.
  state_->SetUnlocker([db = state_->db()](const std::function<void()>& work) {
    std::unique_lock<std::mutex>* lock = tHeld.lock;
    if (lock == nullptr || !lock->owns_lock()) return work();
    const int64_t before = sqlite3_total_changes64(db);
    lock->unlock();
    try {
      work();
    } catch (...) {
      lock->lock();
      throw;
    }
    lock->lock();
    tHeld.foreignChanges += sqlite3_total_changes64(db) - before;
  });
  cards_ = std::make_unique<CardModule>(*state_, master_, cdn_, clock_, config_.cardSeed);
  rankings_ = std::make_unique<Rankings>(*state_, master_);
  failReports_ = std::make_unique<FailReports>(*state_);
  if (!config_.rivalsFile.empty()) rankings_->SeedRivals(config_.rivalsFile);
  if (!config_.playersFile.empty()) SeedSamplePlayers(*cards_, *rankings_, config_.playersFile);
  queue_ = std::make_unique<LoginQueue>(state_->db(), config_.queueAdmissionMs);
  LoadServerContent(*state_, config_.contentFolder);
  AddAllCommands(commands_);
  AddRecordCommands(commands_, *rankings_);
  const RewardSettings rewards = LoadRewardSettings(config_.contentFolder);
  AddPlayCommands(commands_, *rankings_, *cards_, rewards);
  AddLeagueCommands(commands_, *rankings_, config_.leagueRivals);
  AddPostBoxCommands(commands_, *cards_);
  AddCardCommands(commands_, *cards_);
  AddTutorialCommands(commands_, *cards_);
  AddCardBookCommands(commands_, *cards_);
  AddAdCommands(commands_, *cards_);
  AddStoreCommands(commands_, *cards_);
  AddSelectItemCommands(commands_, *cards_);
  // Wraps the mail's select-item take above: the point reward's queued
  // choice (mail id -1) is its own; every other mail goes on to the ticket take.
  AddPointRewardCommands(commands_, *cards_);
  AddMembershipCommands(commands_, *cards_, rewards, config_.signUpDiamonds);
  AddSnsCommands(commands_, config_.signInKey.empty() ? ReadSignInKeySetting(config_.dataFolder) : config_.signInKey);
  AddMissionCommands(commands_, LoadMissionRewards(config_.contentFolder));
  AddEventMissionCommands(commands_, LoadMissionRewards(config_.contentFolder, "event_mission_rewards.json"));
  AddAttendanceCommands(commands_, *cards_);
  AddCollectEventCommands(commands_, *cards_);
  AddLeagueWeekEndCommands(commands_, *rankings_, *cards_);
  AddArenaCommands(commands_);
  AddNovaLeagueCommands(commands_, *rankings_, *cards_);
}

DevServer::~DevServer() { Stop(); }

std::string DevServer::BaseUrl() const { return "http://" + config_.host + ":" + std::to_string(port_); }

void DevServer::SetManifestText(std::string text) {
  std::lock_guard lock(mutex_);
  manifestText_ = std::move(text);
}

int DevServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void DevServer::Start() {
  if (config_.key.size() != 32) throw std::runtime_error("devserver: the cipher key must be a 32-byte text");
  if (http_) return;
  http_ = std::make_unique<httplib::Server>();
  // One request per connection, so that stopping never waits on an idle
  // kept-alive connection.
  http_->set_keep_alive_max_count(1);
  // Bodies are bounded (a longer declared length is skipped, not stored; a
  // chunked or compressed one is cut at the limit), and every read times out.
  http_->set_payload_max_length(kBodyLimit);
  http_->set_read_timeout(kReadTimeoutSec, 0);
  http_->set_write_timeout(kReadTimeoutSec, 0);
  http_->new_task_queue = [] { return new ConnectionThreads; };
  http_->Post(kGamePath, [this](const httplib::Request& req, httplib::Response& res,
                                const httplib::ContentReader& read) {
    {
      std::lock_guard lock(mutex_);
      lastHeaderNames_.clear();
      for (const auto& [name, value] : req.headers) {
        // The server library adds the peer's addresses as headers of its own.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
        lastHeaderNames_.push_back(name);
      }
    }
    std::string body;
    bool tooLarge = false;
    const bool whole = read([&](const char* data, size_t length) {
      if (body.size() + length > kBodyLimit) return !(tooLarge = true);
      body.append(data, length);
      return true;
    });
    const GameHeaders headers{req.get_header_value("X-GlintNova-AES-IV"),
                              req.get_header_value("X-GlintNova-Asset-Version"),
                              req.get_header_value("X-GlintNova-Asset-Ignore")};
    Reply reply = whole ? HandleResendable(headers, body)
                  : (tooLarge || res.status == 413) ? RefuseGame(headers.iv)
                                                    : Reply{400, ""};
    res.status = reply.status;
    res.set_content(reply.body, "text/plain");
  });
  AddBootRoutes(*http_, {[this] { return BaseUrl(); },
                         [this] {
                           std::lock_guard lock(mutex_);
                           return manifestText_;
                         },
                         config_.encryptAnswers});
  cdn_.SetRequestLog(config_.cdnLogFile);
  cdn_.Register(*http_);
  rankings_->Register(*http_, mutex_);
  failReports_->Register(*http_, mutex_);
  AddWebPages(*http_, {[this] { return BaseUrl(); }, config_.key, &master_, state_.get(), &mutex_});
  AddLoginQueueRoutes(*http_, *queue_, config_.queueRefuse, [this] { return std::unique_lock(mutex_); });
  if (config_.testClock) RegisterTestClock(*http_, clock_);
  if (config_.testSql) RegisterTestSql(*http_, *state_, mutex_);
  // A port is this server's alone: the library's default would let a second
  // server bind a port in use and share its requests with the first.
  http_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  if (config_.port == 0) {
    port_ = http_->bind_to_any_port(config_.host);
  } else {
    port_ = http_->bind_to_port(config_.host, config_.port) ? config_.port : -1;
  }
  if (port_ <= 0) {
    http_.reset();
    throw std::runtime_error("devserver: the port cannot be bound");
  }
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // Stopping before the listen loop runs would leave it running for ever.
  while (!http_->is_running()) std::this_thread::yield();
}

void DevServer::Stop() {
  if (!http_) return;
  http_->stop();
  if (thread_.joinable()) thread_.join();
  http_.reset();
}

std::vector<std::string> DevServer::LastGameHeaderNames() const {
  std::lock_guard lock(mutex_);
  return lastHeaderNames_;
}

DevServer::Reply DevServer::HandleGame(const std::string& iv, const std::string& body) {
  return HandleGame(GameHeaders{iv, {}, {}}, body);
}

bool DevServer::IsStaleAsset(const GameHeaders& headers) const {
  if (headers.assetVersion.empty() || headers.assetIgnore == "true") return false;
  const std::optional<int32_t> current = cdn_.AssetListVersion();
  return current && headers.assetVersion != std::to_string(*current);
}

DevServer::Reply DevServer::HandleGame(const GameHeaders& headers, const std::string& body) {
  const std::string& iv = headers.iv;
  {
    std::lock_guard lock(mutex_);
    ++requests_;
  }
  if (!IsValidIv(iv)) return {400, ""};
  // Deciphering needs only the key: no lock.
  std::optional<std::string> plain = OpenBody(config_.key, iv, body);
  if (!plain) return {400, ""};
  std::string command;
  CommandAnswer answer;
  int64_t own = 0;
  {
    std::unique_lock lock(mutex_);
    struct Held {
      HeldCommandLock outer = tHeld;
      explicit Held(std::unique_lock<std::mutex>& lock) { tHeld = HeldCommandLock{&lock, 0}; }
      ~Held() { tHeld = outer; }
    } held(lock);
    const int64_t before = sqlite3_total_changes64(state_->db());
    answer = Dispatch(*plain, headers, command);
    own = sqlite3_total_changes64(state_->db()) - before - tHeld.foreignChanges;
  }
  Reply reply = AnswerGame(iv, answer);
  reply.changedState = own != 0;
  reply.command = std::move(command);
  return reply;
}

DevServer::Reply DevServer::HandleResendable(const GameHeaders& headers, const std::string& body) {
  const std::string key = headers.iv + '\n' + body;
  {
    std::unique_lock state(mutex_);
    // A resend of a request already answered changes nothing again; one
    // still being answered is waited for.
    inFlightDone_.wait(state, [&] { return inFlight_.count(key) == 0; });
    if (auto kept = replays_.Find(headers.iv, body, clock_.NowMs())) {
      ++requests_;
      return {kept->status, kept->body};
    }
    inFlight_.insert(key);
  }
  Reply reply;
  try {
    reply = HandleGame(headers, body);
  } catch (...) {
    std::lock_guard state(mutex_);
    inFlight_.erase(key);
    inFlightDone_.notify_all();
    throw;
  }
  std::lock_guard state(mutex_);
  inFlight_.erase(key);
  inFlightDone_.notify_all();
  if (!config_.requestLogFile.empty() && !reply.command.empty() && body.find_first_of(" \r\n") == std::string::npos)
    std::ofstream(config_.requestLogFile, std::ios::app) << reply.command << " " << headers.iv << " " << body << "\n";
  // Only calls that changed the server's state are kept for a resend.
  if (reply.status == 200 && reply.changedState)
    replays_.Keep(headers.iv, body, {reply.status, reply.body}, clock_.NowMs());
  return reply;
}

DevServer::Reply DevServer::AnswerGame(const std::string& iv, const CommandAnswer& answer) {
  std::string text;
  try {
    text = AnswerText(answer);
  } catch (const std::exception&) {
    text = AnswerText(CommandAnswer{kCodeExcept, "null", {}});
  }
  if (!config_.encryptAnswers) return {200, text};
  std::optional<std::string> sealed = SealBody(config_.key, iv, text);
  if (!sealed) return {500, ""};
  return {200, *sealed};
}

DevServer::Reply DevServer::RefuseGame(const std::string& iv) {
  {
    std::lock_guard lock(mutex_);
    ++requests_;
  }
  if (!IsValidIv(iv)) return {400, ""};
  const std::string text = AnswerText(CommandAnswer{kCodeExcept, "null", {}});
  if (!config_.encryptAnswers) return {200, text};
  std::optional<std::string> sealed = SealBody(config_.key, iv, text);
  if (!sealed) return {500, ""};
  return {200, *sealed};
}

CommandAnswer DevServer::Dispatch(const std::string& plain, const GameHeaders& headers, std::string& command) {
  rapidjson::Document envelope;
  if (!ParseRequestJson(plain, envelope) || !envelope.IsObject()) return CommandAnswer{kCodeExcept, "null", {}};
  auto cls = envelope.FindMember("class");
  auto method = envelope.FindMember("method");
  auto params = envelope.FindMember("params");
  if (cls == envelope.MemberEnd() || !IsPlainName(cls->value) || method == envelope.MemberEnd() ||
      !IsPlainName(method->value) || params == envelope.MemberEnd() || !params->value.IsArray())
    return CommandAnswer{kCodeExcept, "null", {}};
  const std::string clazz(cls->value.GetString(), cls->value.GetStringLength());
  const std::string name(method->value.GetString(), method->value.GetStringLength());
  // The call log names the command only: parameters may carry credentials.
  if (!config_.callLogFile.empty()) std::ofstream(config_.callLogFile, std::ios::app) << clazz << "/" << name << "\n";
  command = clazz + "/" + name;
  const CommandTable::Handler* handler = commands_.Find(clazz, name);
  if (handler == nullptr) return CommandAnswer{kCodeExcept, "null", {}};
  // A client on an old asset list updates it before anything else.
  if (IsStaleAsset(headers)) return CommandAnswer{kCodeRequiredUpdateAssetData, "null", {}};
  try {
    return (*handler)(CommandCall{clazz, name, params->value, *state_, &cdn_, &master_});
  } catch (const CommandError& e) {
    return CommandAnswer{e.code(), "null", {}};
  } catch (const std::exception&) {
    return CommandAnswer{kCodeExcept, "null", {}};
  }
}

}  // namespace gn::devserver
