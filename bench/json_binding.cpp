// Parsing and binding a 5 MB JSON array of master-data-like records, beside
// RapidJSON's bare DOM parse of the same text. Bytes per second are reported
// for each, so the cost of the binding reads as the gap between them. The
// ratio benchmarks time both on the same text in each iteration and print
// "speed_ratio": the parse-and-bind speed over the bare DOM parse's, for a
// mixed table and for a table of long texts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/json/json.h"

namespace {

// One row of the mixed table, with small integers, flags, floats, optionals, short strings and a
// nested array. Its fields mirror the keys Text() writes, so a key changed there must change in
// the binding list too. The rows also carry "unknownKey", which no field binds, so reading past a
// foreign key is part of the measured work.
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
    // These two members are named differently from their JSON keys, so the key is spelled out:
    // "orderIndex" fills index and "groupData" fills group.
    GN_JSON_KEY(index, "orderIndex");
    GN_JSON_KEY(group, "groupData");
    GN_JSON_FIELD(oneStarMaxMiss);
    GN_JSON_FIELD(twoStarMaxMiss);
    GN_JSON_FIELD(releaseDate);
    GN_JSON_FIELD(tags);
  }
};

// Built once, on the first call, and shared by reference. Callers fetch it before their timing
// loop, so generating the text is never measured and the benchmarks using it parse identical
// bytes.
const std::string& Text() {
  static const std::string text = [] {
    std::string t = "[";
    // The size is checked before a row is added, so the text passes 5 MiB by less than one row and
    // the row count follows from the row length.
    for (int i = 0; t.size() < 5 * 1024 * 1024; ++i) {
      // The values are chosen to fit the record: i % 30000 stays below the int16_t limit of 32767,
      // while releaseDate starts at 1600000000000 and needs 64 bits. Doubled braces come out as
      // single literal ones.
      t += gn::Format(
          R"({{"code":{0},"isLocked":false,"linkedMusic":null,"localeName":{1},"composer":"Composer {0}",)"
          R"("album":"Album {2}","sound":"https://cdn.example/sound/{0}.a.bytes","image":"{3}",)"
          R"("qsvEasy":"qsv/{0}_e.qsv","qsvNormal":"qsv/{0}_n.qsv","qsvHard":"qsv/{0}_h.qsv","isHidden":true,)"
          R"("orderIndex":{4},"groupData":{5},"oneStarMaxMiss":0.25,"twoStarMaxMiss":0.125,)"
          R"("releaseDate":{6},"tags":[1,2,{0}],"unknownKey":"ignored"}},)",
          i % 30000, 10000000 + i, i % 97, 5000 + i, i % 500, i % 40, 1600000000000LL + i);
    }
    // Every row ends in a comma, so the last one is overwritten to close the array. This relies on
    // the loop having added at least one row.
    t.back() = ']';
    return t;
  }();
  return text;
}

// A table of long texts (names, descriptions, addresses), a few numbers.
struct NoticeRecord {
  int32_t code = 0;
  std::string title;
  std::string body;
  std::string linkUrl;
  std::string imageUrl;
  std::string footer;
  GN_JSON_BIND(NoticeRecord) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(title);
    GN_JSON_FIELD(body);
    GN_JSON_FIELD(linkUrl);
    GN_JSON_FIELD(imageUrl);
    GN_JSON_FIELD(footer);
  }
};

// Same scheme as Text(), but most bytes sit inside strings, so string scanning and copying
// outweigh number conversion.
const std::string& StringText() {
  static const std::string text = [] {
    std::string t = "[";
    for (int i = 0; t.size() < 5 * 1024 * 1024; ++i) {
      t += gn::Format(
          R"({{"code":{0},"title":"Notice number {0}: the season's new songs and cards",)"
          R"("body":"Play the new songs of week {1} and collect \"{2}\" cards; the event ends on the last day of the month.\nRewards are sent to the mailbox.",)"
          R"("linkUrl":"https://www.glintnova.example/notice/{0}.html?lang=en&from=title",)"
          R"("imageUrl":"https://cdn.glintnova.example/image/notice/banner_{0}_large.png",)"
          R"("footer":"Glint Nova operations team \u2014 thank you for playing"}},)",
          i, i % 52, i % 7);
    }
    t.back() = ']';
    return t;
  }();
  return text;
}

// Record must have a JSON binding that matches the rows of text. Timing both parses back to back
// in one iteration lets slow drifts in machine speed touch both sums alike.
template <class Record>
void SpeedRatio(benchmark::State& state, const std::string& text) {
  using Clock = std::chrono::steady_clock;
  Clock::duration dom{}, bind{};
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      // The inner block destroys the document before the middle clock reading, so freeing the DOM
      // counts as DOM time. The block below does the same for the records.
      rapidjson::Document doc;
      doc.Parse(text.c_str(), text.size());
      benchmark::DoNotOptimize(doc.IsArray());
    }
    const auto middle = Clock::now();
    {
      std::vector<Record> records;
      if (!gn::Json::TryRead(text, records)) state.SkipWithError("the sample did not bind");
      benchmark::DoNotOptimize(records.data());
    }
    bind += Clock::now() - middle;
    dom += middle - start;
  }
  // Both sides read the same bytes, so the speed ratio is the inverse of the time ratio: 10 ms for
  // the DOM and 20 ms for the binding give 0.5. Summing first weights the result by time instead
  // of averaging single ratios.
  state.counters["speed_ratio"] = std::chrono::duration<double>(dom).count() / std::chrono::duration<double>(bind).count();
}

void BM_SpeedRatioMixed(benchmark::State& state) { SpeedRatio<SongRecord>(state, Text()); }
BENCHMARK(BM_SpeedRatioMixed)->Unit(benchmark::kMillisecond);

void BM_SpeedRatioStrings(benchmark::State& state) { SpeedRatio<NoticeRecord>(state, StringText()); }
BENCHMARK(BM_SpeedRatioStrings)->Unit(benchmark::kMillisecond);

void BM_RapidJsonDomParse(benchmark::State& state) {
  const std::string& text = Text();
  for (auto _ : state) {
    // A new document in each iteration keeps its allocation and release in the figure, as in the
    // two benchmarks below.
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    benchmark::DoNotOptimize(doc.IsArray());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RapidJsonDomParse)->Unit(benchmark::kMillisecond);

// The parse the binding uses: iterative, trailing commas, numbers from their
// text, UTF-8 validation, nesting limit.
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
  // Kept outside the loop because the records die with each iteration; it holds the last
  // iteration's count for the counter.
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
