// Arbitrary text as a page's bridge message, as a bridge payload and as a
// colour text: the message reader answers pairs or refuses a repeated key,
// the decoder answers an array or none (a decoded array encodes back to a
// payload that decodes to the same array), and a colour is always in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "client/test_support.h"
#include "foundation/errors.h"
#include "foundation/uri_helpers.h"
#include "services/webview/webview_protocol.h"
#include "services/webview/webview_view.h"

namespace {
using gn::WebviewProtocol;

void CheckDecode(const WebviewProtocol& protocol, const std::string& payload, const std::string& channel) {
  const auto array = protocol.ThatToStringArray(payload, channel);
  if (array && protocol.ThatToStringArray(protocol.StringArrayToThat(*array, channel), channel) != array) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto protocol = WebviewProtocol::Create([](WebviewProtocol& p) {
    p.Add("plain");
    p.AddReqRes("keyed", [] { return gn::test::TestKey(); }, [] { return gn::test::TestKey(); });
  });
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::string& channel : protocol->nameList()) CheckDecode(*protocol, text, channel);

  // The text as a page message: its query's pairs, each channel's value decoded.
  std::map<std::string, std::string> pairs;
  const size_t q = text.find('?');
  try {
    gn::Ext::String::UriQuery::ParseQueryText(
        q == std::string::npos ? std::string_view{} : std::string_view(text).substr(q + 1), pairs);
    for (const std::string& channel : protocol->nameList())
      if (const auto it = pairs.find(channel); it != pairs.end()) CheckDecode(*protocol, it->second, channel);
  } catch (const gn::ArgumentError&) {
  }

  const engine::Color c = gn::WebviewExtention::HexToColor(text);
  for (float v : {c.r, c.g, c.b, c.a})
    if (!(v >= 0 && v <= 1)) std::abort();
  return 0;
}
