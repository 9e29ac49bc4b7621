// Arbitrary text as an address: links opened by other apps and pages (their
// query split by both readers, decoded or not), server addresses made safe,
// and file addresses rebuilt. A key given twice is refused with ArgumentError;
// nothing else may escape, and a server address always goes out as https
// unless it names this machine.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/errors.h"
#include "foundation/uri_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using gn::Ext::String::UriQuery;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int reader = 0; reader < 3; ++reader) {
    try {
      if (reader == 0) (void)UriQuery::Parse(text);
      if (reader == 1) (void)UriQuery::Parse(text, true);
      if (reader == 2) (void)UriQuery::ExtractKeyValues(text);
    } catch (const gn::ArgumentError&) {
    }
  }
  (void)UriQuery::ExtractHeadText(text);
  (void)UriQuery::UnescapeDataString(text);
  const std::string server = gn::SecureServerAddress(text);
  if (!server.starts_with("https://") && !gn::IsLoopbackHttpUrl(server)) std::abort();
  (void)gn::MakeFileUrl::Rebuild(text, true);
  (void)gn::MakeFileUrl::Rebuild(text, false);
  return 0;
}
