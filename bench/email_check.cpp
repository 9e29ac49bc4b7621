// The e-mail check on 10,000-character texts that made its former pattern
// backtrack: dotted labels whose last one is a character too long, a long
// quoted local part with an escaped closing quote, and a long plain local
// part ending in a sign. Each must stay well under a millisecond.
#include <benchmark/benchmark.h>

#include <string>

#include "app/shell/regex_utilities.h"

namespace {

constexpr size_t kLength = 10000;

std::string Labels() {
  std::string text = "js@";
  while (text.size() + 5 < kLength - 25) text += "abcd.";
  return text + std::string(25, 'a');
}

std::string QuotedLocalPart() {
  return "\"" + std::string(kLength - 20, 'q') + "\\\"@example.com";
}

std::string PlainLocalPart() {
  std::string text;
  while (text.size() + 2 < kLength - 12) text += "a.";
  return text + "*@example.com";
}

void Check(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(gn::RegexUtilities::IsValidEmail(text));
  state.SetLabel(std::to_string(text.size()) + " characters");
}

void BM_EmailDottedLabels(benchmark::State& state) { Check(state, Labels()); }
void BM_EmailQuotedLocalPart(benchmark::State& state) { Check(state, QuotedLocalPart()); }
void BM_EmailPlainLocalPart(benchmark::State& state) { Check(state, PlainLocalPart()); }

BENCHMARK(BM_EmailDottedLabels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmailQuotedLocalPart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmailPlainLocalPart)->Unit(benchmark::kMicrosecond);

}  // namespace
