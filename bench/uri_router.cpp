// The link router and the page bridge: cleaning, parsing and dispatching a
// 200-character link with six arguments (target: at most 5 µs), and decoding
// a 4 KB enciphered bridge payload (target: at most 100 µs).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "services/uri/uri_execute_control.h"
#include "services/webview/webview_protocol.h"

namespace {

std::string SixArgumentLink() {
  std::string link = "gn://inventory?team=12&a=alpha%20one&b=\"bravo\"&c=charlie&d=delta&padding=";
  link += std::string(200 - link.size() - 4, 'x');
  return link + "&e=1";
}

void BM_RouteSixArgumentLink(benchmark::State& state) {
  gn::UriTargets& t = gn::UriExecuteControl::Targets();
  const gn::UriTargets saved = t;
  t.selectInventoryGroup = [](int16_t) {};
  t.openScene = [](gn::SCENE_TYPE, gn::UriTargets::Done d) { d(); };
  const std::string link = SixArgumentLink();
  int answered = 0;
  for (auto _ : state) gn::UriExecuteControl::OpenUri(link, false, [&answered](auto) { ++answered; });
  benchmark::DoNotOptimize(answered);
  t = saved;
  state.SetLabel(std::to_string(link.size()) + " characters");
}

void BM_DecodeBridgePayload(benchmark::State& state) {
  const std::string key = "0123456789abcdef0123456789ABCDEF";  // a test key
  auto protocol = gn::WebviewProtocol::Create([&key](gn::WebviewProtocol& p) {
    p.AddReqRes("bench", [&key] { return key; }, [&key] { return key; });
  });
  std::vector<std::string> array;
  while (protocol->StringArrayToThat(array, "bench").size() < 4096) array.push_back("gn://selectmusic?music=101");
  const std::string payload = protocol->StringArrayToThat(array, "bench");
  for (auto _ : state) benchmark::DoNotOptimize(protocol->ThatToStringArray(payload, "bench"));
  state.SetLabel(std::to_string(payload.size()) + " bytes");
}

BENCHMARK(BM_RouteSixArgumentLink)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeBridgePayload)->Unit(benchmark::kMicrosecond);

}  // namespace
