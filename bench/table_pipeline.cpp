// The whole master-data pipeline on large generated table files, beside the
// system's `gzip -dc` of the same file in the same run: file to typed records
// (read, gunzip, decipher, parse and bind), and the JSON parse and bind on
// one thread beside a bare RapidJSON DOM parse of the same text. Two shapes of table: string-heavy
// (locale texts) and mixed (numbers and strings), each as a 35 MB and a 50 MB
// file. Every iteration times the reference and the pipeline back to back; the
// ratios use the fastest run of each (the machine is shared), and a ratio of
// 1 or more means the pipeline is at least as fast as its reference.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "client/cipher_simple.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_decoder.h"
#include "data/asset/table_fetch.h"
#include "foundation/format.h"
#include "foundation/io/gzip_compressor.h"
#include "bench/bench_support.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

enum Shape { kStrings = 0, kMixed = 1 };

// A word of 3 to 12 letters from a fixed pseudo-random sequence.
std::string Word(std::mt19937& random) {
  std::string w;
  const size_t n = 3 + random() % 10;
  for (size_t i = 0; i < n; ++i) w.push_back(static_cast<char>('a' + random() % 26));
  return w;
}

std::string Sentence(std::mt19937& random, int words) {
  std::string s;
  for (int i = 0; i < words; ++i) s += (i ? " " : "") + Word(random);
  return s;
}

// The JSON array of about `bytes` bytes of one shape.
std::string Rows(Shape shape, size_t bytes) {
  std::mt19937 random(11);
  std::string json = "[";
  for (int32_t code = 1; json.size() < bytes; ++code) {
    if (code > 1) json += ',';
    if (shape == kStrings) {
      json += gn::Format(R"({{"code":{0},"koKR":"{1}","enUS":"{2}","esES":"{3}","ptPT":"{4}","arAR":"{5}",)"
                         R"("trTR":"{6}","idID":"{7}"}})",
                         code, Sentence(random, 4), Sentence(random, 6), Sentence(random, 5), Sentence(random, 5),
                         Sentence(random, 3), Sentence(random, 4), "\\u00e9 " + Sentence(random, 2));
    } else {
      json += gn::Format(R"({{"code":{0},"groupID":{1},"artistID":{2},"profileImage":"profile_{0}_{3}",)"
                         R"("eventType":{4},"profileType":{5},"purchase":{6},"paymentType":{7},"price":{8},)"
                         R"("eventCode":"EV{9}","analyticsData":"{3}","startAt":{10},"endAt":{11},"orderIndex":{12}}})",
                         code, random() % 300, random() % 2000, Word(random), random() % 5, random() % 3,
                         random() % 2, random() % 4, random() % 100000, random() % 1000,
                         1600000000000LL + static_cast<int64_t>(random() % 100000000),
                         1700000000000LL + static_cast<int64_t>(random() % 100000000), random() % 30000);
    }
  }
  json += ']';
  return json;
}

struct GeneratedTable {
  fs::path path;
  size_t fileBytes = 0;
  size_t jsonBytes = 0;
};

// The table files, made once per shape and size in a folder of this process.
const GeneratedTable& Table(Shape shape, int megabytes) {
  static std::map<std::pair<int, int>, GeneratedTable> tables;
  static const fs::path folder = [] {
    setenv("GLINTNOVA_CIPHER_KEY", "0123456789abcdef0123456789ABCDEF", 1);  // test key only
    gn::CipherSimple::open();
    fs::path f = fs::temp_directory_path() / ("gn-bench-pipeline-" + std::to_string(getpid()));
    fs::create_directories(f);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("gn-bench-pipeline-" + std::to_string(getpid())), ec);
    });
    return f;
  }();
  auto& t = tables[{shape, megabytes}];
  if (t.fileBytes == 0) {
    // The file is about as large as the JSON text: Base64 adds a third, gzip
    // takes about a quarter of that away again.
    const size_t target = static_cast<size_t>(megabytes) * 1000 * 1000;
    std::string json = Rows(shape, target);
    auto file = gn::GZipCompressor::Compress(gn::CipherSimple::encrypt(json));
    if (file.size() < target * 98 / 100) {  // texts of numbers shrink more: scale once
      json = Rows(shape, static_cast<size_t>(static_cast<double>(json.size()) * target / file.size()));
      file = gn::GZipCompressor::Compress(gn::CipherSimple::encrypt(json));
    }
    t.path = folder / (std::string(shape == kStrings ? "strings" : "mixed") + std::to_string(megabytes) + ".bin");
    gn::TableFiles::WriteAll(t.path.string(), file);
    t.fileBytes = file.size();
    t.jsonBytes = json.size();
  }
  return t;
}

// The file sizes in MB; the test build's run makes one file of each shape,
// still large enough to be read in slices.
std::vector<int64_t> TableSizes() { return benchsupport::Smoke() ? std::vector<int64_t>{9} : std::vector<int64_t>{35, 50}; }

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

const gn::ITableType& TypeOf(Shape shape) {
  static const gn::TableType<int32_t, gn::LocaleData> locale("LocaleData", [](const gn::LocaleData& r) { return r.code32; });
  static const gn::TableType<int32_t, gn::ProfileData> profile("ProfileData",
                                                              [](const gn::ProfileData& r) { return r.code32; });
  return shape == kStrings ? static_cast<const gn::ITableType&>(locale) : profile;
}

// File to typed records against `gzip -dc` of the same file.
void BM_TablePipelineVsGzipDc(benchmark::State& state) {
  const Shape shape = static_cast<Shape>(state.range(0));
  const GeneratedTable& table = Table(shape, static_cast<int>(state.range(1)));
  const gn::ITableType& type = TypeOf(shape);
  auto decryptor = gn::CipherSimple::createDecryptor();
  const std::string command = "gzip -dc '" + table.path.string() + "' > /dev/null";
  double bestPipeline = 1e9;
  double bestGzip = 1e9;
  // read, gunzip, decipher, parse and bind, and the rest (filter) of the fastest run
  double stages[5] = {};
  size_t rows = 0;
  for (auto _ : state) {
    auto g0 = Clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("gzip -dc failed");
    bestGzip = std::min(bestGzip, Seconds(g0));

    double s[5];
    auto t0 = Clock::now();
    auto bytes = gn::TableFiles::ReadAll(table.path.string());
    s[0] = Seconds(t0);
    gn::TableDecoder decoder(type, std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)), *decryptor);
    for (int stage = 1; stage <= 4; ++stage) {
      auto s0 = Clock::now();
      decoder.Step();
      s[stage] = Seconds(s0);
    }
    const double total = Seconds(t0);
    if (decoder.Failed() || decoder.Stage() != gn::TableStage::Open) state.SkipWithError(decoder.Error().c_str());
    rows = decoder.RowCount();
    state.SetIterationTime(total);
    if (total < bestPipeline) {
      bestPipeline = total;
      std::copy(s, s + 5, stages);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(table.fileBytes));
  state.counters["file_MB"] = static_cast<double>(table.fileBytes) / 1e6;
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["pipeline_ms"] = bestPipeline * 1e3;
  state.counters["gzip_dc_ms"] = bestGzip * 1e3;
  state.counters["speed_vs_gzip_dc"] = bestGzip / bestPipeline;
  const char* names[5] = {"read_ms", "gunzip_ms", "decipher_ms", "parse_bind_ms", "release_ms"};
  for (int i = 0; i < 5; ++i) state.counters[names[i]] = stages[i] * 1e3;
}
BENCHMARK(BM_TablePipelineVsGzipDc)
    ->ArgNames({"mixed", "MB"})
    ->ArgsProduct({{kStrings, kMixed}, TableSizes()})
    ->Iterations(benchsupport::Repeats(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The JSON parse and bind of the deciphered text on one thread, in the one
// pass the pipeline makes over a slice, against a bare RapidJSON DOM parse
// of the same text.
void BM_ParseAndBindVsDomParse(benchmark::State& state) {
  const Shape shape = static_cast<Shape>(state.range(0));
  const GeneratedTable& table = Table(shape, static_cast<int>(state.range(1)));
  const gn::ITableType& type = TypeOf(shape);
  auto decryptor = gn::CipherSimple::createDecryptor();
  gn::TextBuffer text;
  std::string error;
  const auto bytes = gn::TableFiles::ReadAll(table.path.string());
  if (!gn::TableStages::Gunzip(*bytes, text, &error) || !gn::TableStages::DecipherInPlace(text, *decryptor, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double bestOurs = 1e9;
  double bestDom = 1e9;
  for (auto _ : state) {
    {
      auto d0 = Clock::now();
      rapidjson::Document doc;
      doc.Parse(text.data(), text.size());
      benchmark::DoNotOptimize(doc.Size());
      bestDom = std::min(bestDom, Seconds(d0));
    }
    auto t0 = Clock::now();
    auto rows = gn::TableStages::ReadRows(type, text, 1);
    if (!rows) state.SkipWithError("the text did not read");
    const double ours = Seconds(t0);
    state.SetIterationTime(ours);
    bestOurs = std::min(bestOurs, ours);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["json_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["parse_bind_ms"] = bestOurs * 1e3;
  state.counters["dom_parse_ms"] = bestDom * 1e3;
  state.counters["speed_vs_dom_parse"] = bestDom / bestOurs;
}
BENCHMARK(BM_ParseAndBindVsDomParse)
    ->ArgNames({"mixed", "MB"})
    ->ArgsProduct({{kStrings, kMixed}, TableSizes()})
    ->Iterations(benchsupport::Repeats(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
