// Arbitrary answer bodies through the answer decoder: read in clear, and
// deciphered under a fixed IV with a test key. Whatever the bytes, decoding
// answers one of its three outcomes and never crashes; a parsed answer's log
// form is written too.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "client/cipher.h"
#include "client/response.h"

namespace {

bool Setup() {
  setenv("GLINTNOVA_CIPHER_KEY", "fuzzfuzzfuzzfuzzfuzzfuzzfuzzfuzz", 1);  // test key only
  gn::Cipher::open();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  (void)ready;
  static const std::string iv = "FUZZINGTHEANSWER";
  std::span<const uint8_t> body(data, size);
  std::span<const uint8_t> ivBytes(reinterpret_cast<const uint8_t*>(iv.data()), iv.size());
  for (bool decipher : {false, true}) {
    gn::DecodedAnswer answer = gn::AnswerDecoder::Decode(body, ivBytes, decipher);
    if (answer.kind == gn::DecodedAnswer::Kind::Parsed) {
      std::string text = answer.response.ToString();
      if (text.empty()) std::abort();
    }
    if (answer.kind == gn::DecodedAnswer::Kind::Unreadable && answer.response.code != -2003) std::abort();
  }
  return 0;
}
