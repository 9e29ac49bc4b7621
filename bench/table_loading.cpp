// Loading every sample master-data table from its cached file, stage by stage
// (read, gunzip, decipher, parse, bind, open), as the table loading does it.
// Reported: MB/s of table file, and each stage's share of the time. Beside it,
// the time `gzip -dc` takes to decompress the same files in the same run.
// The files are made from content/data with a test key.

#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/cipher_simple.h"
#include "client/model/protocol_enums.h"
#include "data/asset/asset_table_map.h"
#include "data/asset/table_decoder.h"
#include "data/asset/table_fetch.h"
#include "devserver/master_data.h"
#include "foundation/io/gzip_compressor.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct CachedTables {
  fs::path folder;
  std::vector<std::pair<std::string, fs::path>> files;  // server key, table file
  size_t totalBytes = 0;

  CachedTables() {
    setenv("GLINTNOVA_CIPHER_KEY", "0123456789abcdef0123456789ABCDEF", 1);  // test key only
    gn::CipherSimple::open();
    folder = fs::temp_directory_path() / ("gn-bench-tables-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path source = fs::path(GN_SOURCE_DIR) / "content" / "data";
    for (const auto& entry : fs::directory_iterator(source)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      // Times written as "now+Nd" become today's start moved by N days, as
      // the content tool writes them.
      rapidjson::Document doc;
      doc.Parse(text.str().c_str());
      std::string rows = text.str();
      if (!doc.HasParseError()) {
        gn::devserver::ResolveRelativeDays(doc);
        rapidjson::StringBuffer resolved;
        rapidjson::Writer<rapidjson::StringBuffer> writer(resolved);
        doc.Accept(writer);
        rows = resolved.GetString();
      }
      const auto file = gn::GZipCompressor::Compress(gn::CipherSimple::encrypt(rows));
      const fs::path out = folder / (entry.path().stem().string() + ".bin");
      gn::TableFiles::WriteAll(out.string(), file);
      files.emplace_back(entry.path().stem().string(), out);
      totalBytes += file.size();
    }
  }
  ~CachedTables() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

CachedTables& Tables() {
  static CachedTables tables;
  return tables;
}

void BM_LoadAllTablesFromCachedFiles(benchmark::State& state) {
  CachedTables& tables = Tables();
  auto map = gn::AssetTableMap::Build(gn::Channel::ANDROID);
  auto decryptor = gn::CipherSimple::createDecryptor();
  // read, gunzip, decipher, parse, bind, open
  double seconds[6] = {0, 0, 0, 0, 0, 0};
  for (auto _ : state) {
    for (const auto& [key, path] : tables.files) {
      const gn::ITableType* type = nullptr;
      for (const auto& e : map)
        if (e.serverKey == key) type = e.type.get();
      if (type == nullptr) continue;
      auto t0 = Clock::now();
      auto bytes = gn::TableFiles::ReadAll(path.string());
      auto t1 = Clock::now();
      seconds[0] += std::chrono::duration<double>(t1 - t0).count();
      gn::TableDecoder decoder(*type, std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)), *decryptor);
      for (int stage = 1; stage <= 5; ++stage) {
        auto s0 = Clock::now();
        decoder.Step();
        seconds[stage] += std::chrono::duration<double>(Clock::now() - s0).count();
      }
      if (decoder.Failed()) state.SkipWithError(("table failed: " + key).c_str());
    }
  }
  double total = 0;
  for (double s : seconds) total += s;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(tables.totalBytes));
  const char* names[6] = {"read%", "gunzip%", "decipher%", "parse%", "bind%", "open%"};
  for (int i = 0; i < 6; ++i) state.counters[names[i]] = total > 0 ? 100.0 * seconds[i] / total : 0;
  state.counters["tables"] = static_cast<double>(tables.files.size());
  state.counters["fileKB"] = static_cast<double>(tables.totalBytes) / 1024.0;
}
BENCHMARK(BM_LoadAllTablesFromCachedFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same files through the system's gzip, one process for all of them.
void BM_GzipDcSameFiles(benchmark::State& state) {
  CachedTables& tables = Tables();
  std::string command = "gzip -dc";
  for (const auto& [key, path] : tables.files) command += " '" + path.string() + "'";
  command += " > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("gzip -dc failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(tables.totalBytes));
}
BENCHMARK(BM_GzipDcSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
