// Downloaded table files reach GZipCompressor first: any input either decodes
// or throws GZipException, and the decoded text matches the stream form.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <sstream>
#include <string>

#include "foundation/io/gzip_compressor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  std::string text;
  bool decoded = false;
  try {
    gn::GZipCompressor::Decompress(input, text);
    decoded = true;
  } catch (const gn::GZipException&) {
  }
  if (decoded) {
    std::ostringstream stream;
    gn::GZipCompressor::Decompress(stream, input);
    if (stream.str() != text) std::abort();
  }
  return 0;
}
