/*
 * Turns the optional times and picture codes of a reward row into what the screen shows. An absent
 * value becomes an empty text, a null path or the minimum date, so callers need no check of their
 * own. PeriodText fetches both locale patterns and writes each end through DateText.
 */
#include "features/result/records/record_reward_data.h"

#include <exception>

#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "foundation/format.h"
#include "foundation/time_extension.h"

namespace gn::record_reward {
namespace {
constexpr int32_t kPeriodPattern = 100102004;
constexpr int32_t kDatePattern = 100102005;
}  // namespace

std::string DateText(const std::optional<int64_t>& ms, const std::string& pattern) {
  if (!ms) return "";
  try {
    return TimeExtension::MsToDateTime(*ms).ToString(pattern);
  } catch (const std::exception&) {
    return pattern;
  }
}

std::shared_ptr<WWWFile::DownloadPath> IconPath(const std::optional<int16_t>& icon) {
  if (!icon) return nullptr;
  return ExtraResourceControl::FindPath(*icon);
}

std::string PeriodText(const std::optional<int64_t>& startAt, const std::optional<int64_t>& endAt) {
  const std::string date = LocaleControl::GetString(kDatePattern);
  // With a start but no end, the second argument is an empty text and the period pattern is still
  // written.
  return Format(LocaleControl::GetString(kPeriodPattern), DateText(startAt, date), DateText(endAt, date));
}

DateTime ToDate(const std::optional<int64_t>& ms) {
  return ms ? TimeExtension::MsToDateTime(*ms) : DateTime::MinValue;
}

}  // namespace gn::record_reward
