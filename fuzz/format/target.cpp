// Feeds arbitrary patterns and format items to the composite formatter: it
// must never throw, crash or read past its arguments.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  static const std::vector<gn::FormatArg> args = {
      gn::FormatArg(int64_t(-1234567)),
      gn::FormatArg(std::numeric_limits<uint64_t>::max()),
      gn::FormatArg(1234.5678),
      gn::FormatArg(0.1f),
      gn::FormatArg(std::string("text \xF0\x9F\x98\x80")),
      gn::FormatArg(true),
      gn::FormatArg(),
      gn::FormatArg(std::numeric_limits<double>::quiet_NaN()),
      gn::FormatArg(-1e300),
      gn::FormatArg(std::numeric_limits<int64_t>::min()),
  };
  std::string out = gn::FormatArgs(input, args);
  // The input used as one format item for every kind of value.
  for (const gn::FormatArg& arg : args) out += gn::FormatValue(arg, input);
  return out.size() == size_t(-1);  // keeps the work from being optimised away
}
