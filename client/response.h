#pragma once
// The answer of a server call and its decoding: {"code":..,"result":..,
// "invoke":[{"method":..,"params":[..]},..]}, optionally enciphered with the
// request's IV.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/json/json.h"

namespace gn {

// One pushed invocation.
struct Invoke {
  std::string method;
  Json::RawJson paramz;  // always a JSON array once decoded

  GN_JSON_BIND(Invoke) {
    GN_JSON_FIELD(method);
    GN_JSON_KEY(paramz, "params");
  }
};

struct Response {
  int32_t code = 0;
  Json::RawJson result;  // empty for null or absent
  std::optional<std::vector<Invoke>> invoke;

  GN_JSON_BIND(Response) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(result);
    GN_JSON_FIELD(invoke);
  }

  // Indented JSON for logs, every credential masked.
  std::string ToString() const;
};

// The outcome of decoding one answer body.
struct DecodedAnswer {
  enum class Kind {
    Parsed,      // a Response
    Unreadable,  // undecipherable or empty: the made-up code -2003
    NotResponse  // readable text, but not a Response (JSON null among others)
  };
  Kind kind = Kind::NotResponse;
  Response response;  // Parsed: the answer; Unreadable: the made-up one
  std::string error;  // why, for the log (never holds the body)
};

class AnswerDecoder {
 public:
  // Deciphers the body with the IV when `decipher` is set, then parses it.
  // Never throws.
  static DecodedAnswer Decode(std::span<const uint8_t> body, std::span<const uint8_t> iv, bool decipher);
};

}  // namespace gn
