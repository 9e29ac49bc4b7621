// The stand-in server under load: 64 clients for 60 seconds against one
// server on loopback, with the real number of hashing rounds. Each client
// makes a guest, logs in with it, then asks the server time again and again,
// logging in once more every tenth request. Reported: the slowest answer and
// the median, the requests answered, and whether every guest made is in the
// database once (no row lost or doubled). The run fails when an answer took
// more than two seconds or a row is missing or doubled.
//   build/bench/bin/bench_devserver_load  (GN_LOAD_SECONDS and GN_LOAD_CLIENTS change the run)
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wire_crypto.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "ABCDEFGHIJKLMNOP";

int Setting(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

struct Results {
  std::mutex mutex;
  std::vector<double> seconds;  // every answer's time
  std::vector<int64_t> made;    // the object ids of the guests made
  std::atomic<int> failures{0};
};

// One request; its answer's document (null on any failure) and its time.
rapidjson::Document Post(httplib::Client& http, const std::string& envelope, Results& results) {
  rapidjson::Document doc;
  const auto start = Clock::now();
  auto res = http.Post(gn::devserver::DevServer::kGamePath, {{"X-GlintNova-AES-IV", kIv}},
                       *gn::devserver::SealBody(kKey, kIv, envelope), "text/plain");
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  {
    std::lock_guard lock(results.mutex);
    results.seconds.push_back(took);
  }
  std::optional<std::string> plain;
  if (res && res->status == 200) plain = gn::devserver::OpenBody(kKey, kIv, res->body);
  if (plain) doc.Parse(plain->c_str());
  if (!doc.IsObject() || !doc.HasMember("code") || doc["code"].GetInt() != 1000) {
    ++results.failures;
    doc.SetNull();
  }
  return doc;
}

void Client(int port, Clock::time_point end, Results& results) {
  httplib::Client http("127.0.0.1", port);
  http.set_read_timeout(30, 0);
  rapidjson::Document auth = Post(http, R"({"class":"Account","method":"createAuthentication","params":[]})", results);
  if (auth.IsNull()) return;
  const std::string userId = auth["result"]["userID"].GetString();
  const std::string password = auth["result"]["localPassword"].GetString();
  {
    std::lock_guard lock(results.mutex);
    results.made.push_back(auth["result"]["userObjectID"].GetInt64());
  }
  const std::string login = R"({"class":"Account","method":"login","params":[0,")" + userId + R"(",")" + password +
                            R"(",1,"1.4.11",false]})";
  for (int i = 0; Clock::now() < end; ++i)
    Post(http, i % 10 == 0 ? login : R"({"class":"Platform","method":"getTimestamp","params":[]})", results);
}

void BM_DevServerUnderLoad(benchmark::State& state) {
  const int clients = Setting("GN_LOAD_CLIENTS", 64);
  const int seconds = Setting("GN_LOAD_SECONDS", 60);
  for (auto _ : state) {
    gn::devserver::DevServerConfig config;
    config.key = kKey;  // the real hashing rounds: the default
    gn::devserver::DevServer server(config);
    server.Start();
    Results results;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) threads.emplace_back(Client, server.port(), end, std::ref(results));
    for (auto& t : threads) t.join();
    server.Stop();

    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(server.State().db(), "SELECT COUNT(*), COUNT(DISTINCT user_id) FROM player", -1, &count, nullptr);
    sqlite3_step(count);
    const int64_t rows = sqlite3_column_int64(count, 0);
    const int64_t distinct = sqlite3_column_int64(count, 1);
    sqlite3_finalize(count);
    const std::set<int64_t> ids(results.made.begin(), results.made.end());

    std::sort(results.seconds.begin(), results.seconds.end());
    const double slowest = results.seconds.empty() ? 0 : results.seconds.back();
    state.counters["requests"] = static_cast<double>(results.seconds.size());
    state.counters["slowest_s"] = slowest;
    state.counters["median_s"] = results.seconds.empty() ? 0 : results.seconds[results.seconds.size() / 2];
    state.counters["failures"] = results.failures.load();
    state.counters["guests"] = static_cast<double>(results.made.size());
    state.counters["rows"] = static_cast<double>(rows);
    if (slowest > 2.0) state.SkipWithError("an answer took more than 2 s");
    if (results.failures > 0) state.SkipWithError("a request failed");
    if (rows != static_cast<int64_t>(results.made.size()) || distinct != rows ||
        ids.size() != results.made.size() || static_cast<int>(ids.size()) != clients)
      state.SkipWithError("a guest's row is missing or doubled");
  }
}
BENCHMARK(BM_DevServerUnderLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
