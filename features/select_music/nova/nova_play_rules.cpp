/*
 * Turns the nova league's common values into prices, shortages and display texts. FromCommon
 * copies the values, so an existing object does not follow later changes. A paid price runs from
 * the day's plays through PriceStep and PriceAt to Price, which PaidShortage and StartButtonFor
 * both use, so the price shown is the price checked.
 */
#include "features/select_music/nova/nova_play_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/common_control.h"
#include "foundation/string_extension.h"

namespace gn {
namespace {

// The price at `index` of a list whose last price repeats; 0 for none.
int32_t PriceAt(const std::vector<int32_t>& prices, int32_t index) {
  // An empty list must leave here: its last index would be -1, and std::clamp is undefined when
  // the upper bound is below the lower.
  if (prices.empty()) return 0;
  const auto last = static_cast<int32_t>(prices.size()) - 1;
  return prices[static_cast<size_t>(std::clamp(index, 0, last))];
}

// A count of zero or less gives an empty list, which PriceAt prices at 0.
std::vector<int32_t> Prices(CommonCodes code, int32_t count) {
  std::vector<int32_t> prices;
  for (int32_t i = 0; i < count; ++i) prices.push_back(CommonControl::GetValue(code, i));
  return prices;
}

}  // namespace

NovaPlayRules NovaPlayRules::FromCommon() {
  NovaPlayRules rules;
  rules.freeCount = CommonControl::GetValue(CommonCodes::NOVALEAGUE_PLAY_FREE_COUNT, 0);
  rules.feeType = CommonControl::GetValue(CommonCodes::NOVALEAGUE_PLAY_FEE_TYPE, 0);
  rules.headphoneUse = CommonControl::GetValue(CommonCodes::NOVALEAGUE_HEADPHONE_USE, 0);
  rules.feeCosts = Prices(CommonCodes::NOVALEAGUE_PLAY_FEE_COST,
                          CommonControl::GetValue(CommonCodes::NOVALEAGUE_PLAY_FEE_COST_NUMBER, 0));
  rules.changeCosts = Prices(CommonCodes::NOVALEAGUE_MUSIC_CHANGE_COST,
                             CommonControl::GetValue(CommonCodes::NOVALEAGUE_MUSIC_CHANGE_COST_NUMBER, 0));
  return rules;
}

int32_t NovaPlayRules::PriceStep(int32_t playsToday) const {
  const auto steps = static_cast<int32_t>(feeCosts.size());
  if (steps == 0) return 0;
  // With 2 free plays and 3 steps, 3 plays give step 1, while 5 plays reach the limit of 5 and
  // stay on step 2.
  const int32_t step = playsToday < freeCount + steps ? playsToday - freeCount : steps - 1;
  // While free plays remain the difference is negative, so it is raised to the first step.
  return std::max(step, 0);
}

int32_t NovaPlayRules::Price(int32_t playsToday) const { return PriceAt(feeCosts, PriceStep(playsToday)); }

int32_t NovaPlayRules::ChangePrice(int32_t changeCount) const { return PriceAt(changeCosts, changeCount); }

bool NovaPlayRules::HasEnergyForFreePlay(int64_t headphone) const {
  return headphoneUse < 1 || headphone >= headphoneUse;
}

// Free plays are not considered here: the first step's price is compared even while some remain. A
// balance equal to the price is enough.
NovaPlayRules::Shortage NovaPlayRules::PaidShortage(int32_t playsToday, int64_t rhythmPoint, int64_t diamond) const {
  const int32_t price = Price(playsToday);
  if (IsRhythmPointFee()) return rhythmPoint < price ? Shortage::RhythmPoint : Shortage::None;
  return diamond < price ? Shortage::Diamond : Shortage::None;
}

NovaPlayRules::StartButton NovaPlayRules::StartButtonFor(int32_t playsToday) const {
  StartButton button;
  if (IsFree(playsToday)) {
    button.text = std::to_string(freeCount - playsToday) + "/" + std::to_string(freeCount);
    return button;
  }
  button.showPriceIcon = true;
  button.text = "     " + std::to_string(Price(playsToday));
  button.priceSprite = IsRhythmPointFee() ? 1 : 0;
  return button;
}

std::string NovaPlayRules::TotalScoreText(double totalScore) {
  // A score outside the 64-bit range (or not a number) is shown at its bound.
  int64_t whole = 0;
  // Casting NaN or an out-of-range double to an integer is undefined, so those cases are settled
  // before the cast.
  if (std::isnan(totalScore)) {
    whole = 0;
  } else if (totalScore >= 9.2e18) {
    whole = std::numeric_limits<int64_t>::max();
  } else if (totalScore <= -9.2e18) {
    whole = std::numeric_limits<int64_t>::min();
  } else {
    whole = static_cast<int64_t>(totalScore);
  }
  return Ext::String::StringExtension::ToCommaSeparatedStringL(whole, 3);
}

bool NovaPlayRules::IsChangeRefused(TimeSpan timeLeft) {
  // Once the time has run out, nothing is refused here.
  if (timeLeft.Ticks() <= 0) return false;
  // Whole days are ignored: 1 day and 20 minutes counts as 20 and is refused, 1 day and 2 hours
  // counts as 120 and is allowed.
  return timeLeft.Hours() * 60 + timeLeft.Minutes() < kChangeClosingMinutes;
}

}  // namespace gn
