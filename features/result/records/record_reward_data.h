#pragma once
// What the world-record and monthly-record rows share: a time window, up to
// five reward slots (an extra-resource picture and a quantity each) and the
// period text. Refers to its row; the reward count is worked out once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/type_utility.h"
#include "data/cdn/download_path.h"
#include "foundation/date_time.h"
#include "foundation/term.h"

namespace gn {

namespace record_reward {
// The reward slots' picture of an extra-resource code.
std::shared_ptr<WWWFile::DownloadPath> IconPath(const std::optional<int16_t>& icon);
// The start and the end, each written with the date pattern of the locale,
// in the period pattern of the locale; an absent end writes nothing.
std::string PeriodText(const std::optional<int64_t>& startAt, const std::optional<int64_t>& endAt);
// A time written with a locale date pattern; empty without a time, and a
// pattern the date writer cannot read is shown as it stands.
std::string DateText(const std::optional<int64_t>& ms, const std::string& pattern);
// The row's date, the minimum date when absent.
DateTime ToDate(const std::optional<int64_t>& ms);
}  // namespace record_reward

template <class V>
class RecordRewardData {
 public:
  explicit RecordRewardData(std::shared_ptr<V> row) : model(std::move(row)) {}
  std::shared_ptr<V> model;

  int16_t Code() const { return model->code; }
  DateTime StartAt() const { return record_reward::ToDate(model->timeStartAt); }
  Term DisplayTerm() const { return TypeUtility::ToTerm(*model, 0, 0); }
  bool IsDisplayed(DateTime now) const { return DisplayTerm().Contains(now); }

  std::shared_ptr<WWWFile::DownloadPath> Icon1() const { return record_reward::IconPath(model->icon1); }
  std::shared_ptr<WWWFile::DownloadPath> Icon2() const { return record_reward::IconPath(model->icon2); }
  std::shared_ptr<WWWFile::DownloadPath> Icon3() const { return record_reward::IconPath(model->icon3); }
  std::shared_ptr<WWWFile::DownloadPath> Icon4() const { return record_reward::IconPath(model->icon4); }
  std::shared_ptr<WWWFile::DownloadPath> Icon5() const { return record_reward::IconPath(model->icon5); }
  int32_t Quantity1() const { return model->quantity1.value_or(0); }
  int32_t Quantity2() const { return model->quantity2.value_or(0); }
  int32_t Quantity3() const { return model->quantity3.value_or(0); }
  int32_t Quantity4() const { return model->quantity4.value_or(0); }
  int32_t Quantity5() const { return model->quantity5.value_or(0); }

  // The slots with a picture code.
  int16_t RewardCount() const {
    if (*rewardCount < 0) {
      *rewardCount = static_cast<int16_t>(model->icon1.has_value() + model->icon2.has_value() +
                                          model->icon3.has_value() + model->icon4.has_value() +
                                          model->icon5.has_value());
    }
    return *rewardCount;
  }
  std::string PeriodText() const { return record_reward::PeriodText(model->timeStartAt, model->timeEndAt); }

 private:
  // Shared so that copies of the entry keep one count.
  std::shared_ptr<int16_t> rewardCount = std::make_shared<int16_t>(int16_t{-1});
};

}  // namespace gn
