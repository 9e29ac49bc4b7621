// Parsing and binding a 5 MB JSON array of master-data-like records, beside
// RapidJSON's bare DOM parse of the same text. Bytes per second are reported
// for each, so the cost of the binding reads as the gap between them.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/json/json.h"

namespace {

struct SongRecord {
  int16_t code = 0;
  bool isLocked = false;
  std::optional<int16_t> linkedMusic;
  int32_t localeName = 0;
  std::string composer;
  std::string album;
  std::string sound;
  std::string image;
  std::string qsvEasy;
  std::string qsvNormal;
  std::string qsvHard;
  bool isHidden = false;
  int16_t index = 0;
  int16_t group = 0;
  float oneStarMaxMiss = 0;
  float twoStarMaxMiss = 0;
  std::optional<int64_t> releaseDate;
  std::vector<int32_t> tags;
  GN_JSON_BIND(SongRecord) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(isLocked);
    GN_JSON_FIELD(linkedMusic);
    GN_JSON_FIELD(localeName);
    GN_JSON_FIELD(composer);
    GN_JSON_FIELD(album);
    GN_JSON_FIELD(sound);
    GN_JSON_FIELD(image);
    GN_JSON_FIELD(qsvEasy);
    GN_JSON_FIELD(qsvNormal);
    GN_JSON_FIELD(qsvHard);
    GN_JSON_FIELD(isHidden);
    GN_JSON_KEY(index, "orderIndex");
    GN_JSON_KEY(group, "groupData");
    GN_JSON_FIELD(oneStarMaxMiss);
    GN_JSON_FIELD(twoStarMaxMiss);
    GN_JSON_FIELD(releaseDate);
    GN_JSON_FIELD(tags);
  }
};

const std::string& Text() {
  static const std::string text = [] {
    std::string t = "[";
    for (int i = 0; t.size() < 5 * 1024 * 1024; ++i) {
      t += gn::Format(
          R"({{"code":{0},"isLocked":false,"linkedMusic":null,"localeName":{1},"composer":"Composer {0}",)"
          R"("album":"Album {2}","sound":"https://cdn.example/sound/{0}.a.bytes","image":"{3}",)"
          R"("qsvEasy":"qsv/{0}_e.qsv","qsvNormal":"qsv/{0}_n.qsv","qsvHard":"qsv/{0}_h.qsv","isHidden":true,)"
          R"("orderIndex":{4},"groupData":{5},"oneStarMaxMiss":0.25,"twoStarMaxMiss":0.125,)"
          R"("releaseDate":{6},"tags":[1,2,{0}],"unknownKey":"ignored"}},)",
          i % 30000, 10000000 + i, i % 97, 5000 + i, i % 500, i % 40, 1600000000000LL + i);
    }
    t.back() = ']';
    return t;
  }();
  return text;
}

void BM_RapidJsonDomParse(benchmark::State& state) {
  const std::string& text = Text();
  for (auto _ : state) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    benchmark::DoNotOptimize(doc.IsArray());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RapidJsonDomParse)->Unit(benchmark::kMillisecond);

// The parse the binding uses: iterative, trailing commas, full-precision
// numbers, UTF-8 validation.
void BM_ParseDocument(benchmark::State& state) {
  const std::string& text = Text();
  for (auto _ : state) {
    rapidjson::Document doc;
    benchmark::DoNotOptimize(gn::Json::ParseDocument(text, doc));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);

void BM_ParseAndBind(benchmark::State& state) {
  const std::string& text = Text();
  size_t rows = 0;
  for (auto _ : state) {
    std::vector<SongRecord> records;
    if (!gn::Json::TryRead(text, records)) state.SkipWithError("the sample did not bind");
    rows = records.size();
    benchmark::DoNotOptimize(records.data());
  }
  state.counters["records"] = static_cast<double>(rows);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseAndBind)->Unit(benchmark::kMillisecond);

}  // namespace
