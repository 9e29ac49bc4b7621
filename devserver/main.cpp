// glintnova-devserver: the stand-in game server on a loopback port.
//   --port N        port to serve on (0 picks a free one; the port is printed)
//   --data DIR      folder of its SQLite file and content
//   --key-file F    file holding the 32-byte cipher key text (else the setting
//                   GLINTNOVA_CIPHER_KEY from the environment or DIR/settings.conf)
//   --master DIR    the content tool's source tables (content/data), read at start
//   --rivals FILE   sample rival players (content/rivals/rivals.json), seeded once
//   --league-rivals the seeded rivals join the first weekly-league group formed each week
//   --players FILE  sample members with their cards (content/players/players.json), seeded once
//   --queue-interval-ms N  the login queue's wait per ticket ahead (default 1000)
//   --queue-refuse  tests only: the login queue's enter answers 503
//   --test-clock    tests only: the clock can be read, set and moved at /test/clock
//   --test-sql      tests and scripted runs only: POST /test/sql runs its body's
//                   statements on the server's SQLite file, to set up a road's state
//   --card-seed N   tests only: the card-pack draw's random seed (else the secure source)
//   --signup-diamonds N  the free diamonds a sign-up grants once per account (default 50)
//   --password-iterations N  tests only: the PBKDF2 rounds of new credential hashes (default 600000)
//   --plain         answer in clear (a manifest without the cipher flag)
//   --manifest F    serve the text of F as the manifest ("{base}" in it becomes
//                   the server's address); else a manifest naming this server
//   --call-log F    append one "class/method" line per command call to F
//   --request-log F tests only: append one "class/method iv body" line per game
//                   request handled (its enciphered body as sent), to send it again
// The game finds the server through GLINTNOVA_MANIFEST_URL=http://127.0.0.1:N/manifest/
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "devserver/dev_server.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) { gStop = 1; }

int Usage() {
  std::cerr << "usage: glintnova-devserver [--port N] [--data DIR] [--content DIR] [--media DIR] [--key-file FILE] [--master DIR] [--rivals FILE] [--league-rivals] [--players FILE] [--queue-interval-ms N] [--queue-refuse] [--test-clock] [--test-sql] [--card-seed N] [--plain] [--manifest FILE] [--call-log FILE] [--request-log FILE] [--cdn-log FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  gn::devserver::DevServerConfig config;
  std::string keyFile;
  std::string manifestText;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--port") {
      const char* v = next();
      if (v == nullptr) return Usage();
      config.port = std::atoi(v);
    } else if (arg == "--data") {
      const char* v = next();
      if (v == nullptr) return Usage();
      config.dataFolder = v;
    } else if (arg == "--content") {
      const char* v = next();
      if (v == nullptr) return Usage();
      config.contentFolder = v;
    } else if (arg == "--cdn-log") {
      const char* v = next();
      if (v == nullptr) return Usage();
      config.cdnLogFile = v;
    } else if (arg == "--media") {
      const char* v = next();
      if (v == nullptr) return Usage();
      config.mediaFolder = v;
    } else if (arg == "--key-file") {
      const char* v = next();
      if (v == nullptr) return Usage();
      keyFile = v;
    } else if (arg == "--manifest") {
      const char* v = next();
      if (v == nullptr) return Usage();
      std::ifstream in(v, std::ios::binary);
      if (!in) return Usage();
      manifestText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else if (arg == "--master") {
      const char* v = next();
      if (v == nullptr) return Usage();
      config.masterFolder = v;
    } else if (arg == "--rivals") {
      const char* v = next();
      if (v == nullptr) return Usage();
      config.rivalsFile = v;
    } else if (arg == "--players") {
      const char* v = next();
      if (v == nullptr) return Usage();
      config.playersFile = v;
    } else if (arg == "--queue-interval-ms") {
      const char* v = next();
      char* end = nullptr;
      if (v == nullptr) return Usage();
      const long long ms = std::strtoll(v, &end, 10);
      if (end == v || *end != '\0' || ms < 0) return Usage();
      config.queueAdmissionMs = ms;
    } else if (arg == "--signup-diamonds") {
      const char* v = next();
      char* end = nullptr;
      if (v == nullptr) return Usage();
      const long long diamonds = std::strtoll(v, &end, 10);
      if (end == v || *end != '\0' || diamonds < 0) return Usage();
      config.signUpDiamonds = diamonds;
    } else if (arg == "--password-iterations") {
      const char* v = next();
      char* end = nullptr;
      if (v == nullptr) return Usage();
      const long long iterations = std::strtoll(v, &end, 10);
      if (end == v || *end != '\0' || iterations < 1 || iterations > 10000000) return Usage();
      config.passwordIterations = static_cast<int32_t>(iterations);
    } else if (arg == "--queue-refuse") {
      config.queueRefuse = true;
    } else if (arg == "--league-rivals") {
      config.leagueRivals = true;
    } else if (arg == "--test-clock") {
      config.testClock = true;
    } else if (arg == "--test-sql") {
      config.testSql = true;
    } else if (arg == "--card-seed") {
      const char* v = next();
      char* end = nullptr;
      if (v == nullptr) return Usage();
      const unsigned long long seed = std::strtoull(v, &end, 10);
      if (end == v || *end != '\0') return Usage();
      config.cardSeed = static_cast<uint64_t>(seed);
    } else if (arg == "--call-log") {
      const char* v = next();
      if (v == nullptr) return Usage();
      config.callLogFile = v;
    } else if (arg == "--request-log") {
      const char* v = next();
      if (v == nullptr) return Usage();
      config.requestLogFile = v;
    } else if (arg == "--plain") {
      config.encryptAnswers = false;
    } else {
      return Usage();
    }
  }
  if (!keyFile.empty()) {
    std::ifstream in(keyFile);
    std::getline(in, config.key);
    while (!config.key.empty() && (config.key.back() == '\r' || config.key.back() == ' ')) config.key.pop_back();
  } else {
    config.key = gn::devserver::ReadKeySetting(config.dataFolder);
  }
  try {
    gn::devserver::DevServer server(config);
    server.SetManifestText(manifestText);
    server.Start();
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
  } catch (const std::exception& e) {
    std::cerr << "glintnova-devserver: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
