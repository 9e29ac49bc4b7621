// Arbitrary text as a page's bridge payload and as a colour text: the
// decoder answers an array or none (a decoded array encodes back to a
// payload that decodes to the same array), and a colour is always in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/test_support.h"
#include "services/webview/webview_protocol.h"
#include "services/webview/webview_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using gn::WebviewProtocol;
  static const auto protocol = WebviewProtocol::Create([](WebviewProtocol& p) {
    p.Add("plain");
    p.AddReqRes("keyed", [] { return gn::test::TestKey(); }, [] { return gn::test::TestKey(); });
  });
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* channel : {"plain", "keyed"}) {
    const auto array = protocol->ThatToStringArray(text, channel);
    if (!array) continue;
    if (protocol->ThatToStringArray(protocol->StringArrayToThat(*array, channel), channel) != array) std::abort();
  }
  const engine::Color c = gn::WebviewExtention::HexToColor(text);
  for (float v : {c.r, c.g, c.b, c.a})
    if (!(v >= 0 && v <= 1)) std::abort();
  return 0;
}
