#include "client/model/account_records.h"

#include <charconv>
#include <string_view>

#include "foundation/time_extension.h"

namespace gn {
namespace {

// A decimal integer with optional surrounding spaces and sign, as the
// server writes counts in text.
std::optional<int64_t> ParseDecimal(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

DateTime ServerDateOrMin(int64_t ms) { return ms > 0 ? TimeExtension::MsToDateTime(ms) : DateTime::MinValue; }

bool MembershipReward::HasRemainingReward() const {
  const auto counted = ParseDecimal(code);
  const auto total = ParseDecimal(totalCount);
  // Compared rather than subtracted: the difference of two 64-bit values can overflow.
  return counted && total && *total >= *counted;
}

}  // namespace gn
