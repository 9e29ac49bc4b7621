// The stand-in server under load: 64 clients for 60 seconds against one
// server on loopback, with the real number of hashing rounds. The clients
// arrive over the first eight seconds; each makes a guest, logs in with it, then
// asks for its data and the server time four times a second as a playing
// client does, and logs in again every fifteen seconds. Reported: the slowest answer and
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
#include <cstdio>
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

// A fresh IV per request, as the client sends: the server keeps the answer
// of an identical request (the same IV and body) for a resend.
std::string FreshIv() {
  static std::atomic<uint64_t> counter{0};
  std::string iv(16, 'A');
  for (uint64_t n = counter++, i = 0; n > 0 && i < iv.size(); n /= 26, ++i) iv[i] = static_cast<char>('A' + n % 26);
  return iv;
}

int Setting(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

struct Results {
  std::mutex mutex;
  std::vector<double> seconds;  // every answer's time
  std::vector<double> hashing;   // the times of the answers that hash a credential (creations, logins)
  std::vector<double> ordinary;  // the others
  std::vector<int64_t> made;    // the object ids of the guests made
  std::atomic<int> failures{0};
};

// One request; its answer's document (null on any failure) and its time.
rapidjson::Document Post(httplib::Client& http, const std::string& envelope, Results& results, bool hashes = false) {
  rapidjson::Document doc;
  const std::string iv = FreshIv();
  const auto start = Clock::now();
  auto res = http.Post(gn::devserver::DevServer::kGamePath, {{"X-GlintNova-AES-IV", iv}},
                       *gn::devserver::SealBody(kKey, iv, envelope), "text/plain");
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  {
    std::lock_guard lock(results.mutex);
    results.seconds.push_back(took);
    (hashes ? results.hashing : results.ordinary).push_back(took);
  }
  std::optional<std::string> plain;
  if (res && res->status == 200) plain = gn::devserver::OpenBody(kKey, iv, res->body);
  if (plain) doc.Parse(plain->c_str());
  if (!doc.IsObject() || !doc.HasMember("code") || doc["code"].GetInt() != 1000) {
    if (results.failures++ < 3)
      std::fprintf(stderr, "failed (%s, %.3f s): %s\n", res ? std::to_string(res->status).c_str() : "no answer", took,
                   plain ? plain->substr(0, 120).c_str() : "");
    doc.SetNull();
  }
  return doc;
}

void Client(int port, Clock::time_point arrive, Clock::time_point end, Results& results) {
  std::this_thread::sleep_until(arrive);
  httplib::Client http("127.0.0.1", port);
  http.set_read_timeout(30, 0);
  rapidjson::Document auth =
      Post(http, R"({"class":"Account","method":"createAuthentication","params":[]})", results, true);
  if (auth.IsNull()) return;
  const std::string userId = auth["result"]["userID"].GetString();
  const std::string password = auth["result"]["localPassword"].GetString();
  {
    std::lock_guard lock(results.mutex);
    results.made.push_back(auth["result"]["userObjectID"].GetInt64());
  }
  const std::string login = R"({"class":"Account","method":"login","params":[0,")" + userId + R"(",")" + password +
                            R"(",1,"1.4.11",false]})";
  auto next = Clock::now();
  auto nextLogin = next;
  while (Clock::now() < end) {
    if (Clock::now() >= nextLogin) {
      Post(http, login, results, true);
      nextLogin += std::chrono::seconds(15);
    } else {
      Post(http, R"({"class":"Platform","method":"getTimestamp","params":[]})", results);
    }
    next += std::chrono::milliseconds(250);
    std::this_thread::sleep_until(next);
  }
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
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
      const auto arrive = start + std::chrono::milliseconds(8000 * i / clients);  // over eight seconds
      threads.emplace_back(Client, server.port(), arrive, end, std::ref(results));
    }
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
    std::sort(results.hashing.begin(), results.hashing.end());
    std::sort(results.ordinary.begin(), results.ordinary.end());
    const double slowest = results.seconds.empty() ? 0 : results.seconds.back();
    state.counters["requests"] = static_cast<double>(results.seconds.size());
    state.counters["slowest_s"] = slowest;
    state.counters["slowest_hashing_s"] = results.hashing.empty() ? 0 : results.hashing.back();
    state.counters["slowest_other_s"] = results.ordinary.empty() ? 0 : results.ordinary.back();
    state.counters["median_s"] = results.seconds.empty() ? 0 : results.seconds[results.seconds.size() / 2];
    state.counters["failures"] = results.failures.load();
    state.counters["guests"] = static_cast<double>(results.made.size());
    state.counters["rows"] = static_cast<double>(rows);
    std::fprintf(stderr, "hashing requests %zu, slowest %.3f s; others %zu, slowest %.3f s\n", results.hashing.size(),
                 results.hashing.empty() ? 0 : results.hashing.back(), results.ordinary.size(),
                 results.ordinary.empty() ? 0 : results.ordinary.back());
    std::fprintf(stderr, "requests %zu, slowest %.3f s, median %.3f s, failures %d, guests %zu (%zu distinct), rows %lld (%lld distinct)\n",
                 results.seconds.size(), slowest, results.seconds.empty() ? 0 : results.seconds[results.seconds.size() / 2],
                 results.failures.load(), results.made.size(), ids.size(), static_cast<long long>(rows),
                 static_cast<long long>(distinct));
    if (slowest > 2.0) state.SkipWithError("an answer took more than 2 s");
    if (results.failures > 0) state.SkipWithError("a request failed");
    if (rows != static_cast<int64_t>(results.made.size()) || distinct != rows ||
        ids.size() != results.made.size() || static_cast<int>(ids.size()) != clients)
      state.SkipWithError("a guest's row is missing or doubled");
  }
}
BENCHMARK(BM_DevServerUnderLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
