#pragma once
// Reading the JSON of a request, which comes from outside: numbers are taken
// as their text and converted with std::from_chars (RapidJSON's own decimal
// conversion reads out of bounds on long mantissas and far exponents), and a
// text nested deeper than kRequestDepthLimit is refused.

#include <rapidjson/document.h>

#include <string_view>

namespace gn::devserver {

inline constexpr int kRequestDepthLimit = 64;

// Parses `text` into `doc`. On failure `doc` is null and false is returned.
bool ParseRequestJson(std::string_view text, rapidjson::Document& doc);

}  // namespace gn::devserver
