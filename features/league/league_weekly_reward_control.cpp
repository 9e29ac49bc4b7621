/*
 * Builds the reward rows of the league classes and answers lookups on them. Open walks the table
 * once: rows with codes below 1000 and grade 0 enter a map by class, and running bonus rows of the
 * same payment category are added to their class's sum. The map points into the row list, so it is
 * emptied and refilled by Open and emptied by Close. Texts and colour come from the class table,
 * looked up when asked for.
 */
#include "features/league/league_weekly_reward_control.h"

#include <algorithm>

#include "app/shell/time_control.h"
#include "app/shell/type_utility.h"
#include "data/locale_control.h"

namespace gn {
namespace {

constexpr int32_t kClassNameFirst = 10600216;
constexpr int32_t kTierNameFirst = 10600232;

std::map<int16_t, LeagueWeeklyRewardControl::Data*>& Classes() {
  static std::map<int16_t, LeagueWeeklyRewardControl::Data*> classes;
  return classes;
}

}  // namespace

// The sum starts as the row's own quantity; Open raises it for base rows only.
LeagueWeeklyRewardControlData::LeagueWeeklyRewardControlData(std::shared_ptr<LeagueWeeklyRewardData> record)
    : TableData(std::move(record)), sumQuantity_(model->quantity) {}

Term LeagueWeeklyRewardControlData::DisplayTerm() const { return TypeUtility::ToTerm(*model, 5, -5); }

bool LeagueWeeklyRewardControlData::IsBase() const {
  return model->code < LeagueWeeklyRewardControl::cutlineCodeNumber && model->grade == 0;
}

const LeagueWeeklyInfoControlData* LeagueWeeklyRewardControlData::infoData() const {
  // Asked on each call, so no pointer into the class table is kept across its reopening.
  return IsBase() ? LeagueWeeklyInfoControl::Find(static_cast<int16_t>(model->leagueClass)) : nullptr;
}

std::string LeagueWeeklyRewardControlData::BonusReward() const {
  const auto* info = infoData();
  return info ? info->BonusReward() : std::string();
}

std::string LeagueWeeklyRewardControlData::BonusText() const {
  const auto* info = infoData();
  return info ? info->BonusText() : std::string();
}

engine::Color32 LeagueWeeklyRewardControlData::ClassColor() const {
  const auto* info = infoData();
  return info ? info->ClassColor() : engine::Color32(0, 0, 0, 0);
}

void LeagueWeeklyRewardControl::Open() {
  Base::Open();
  auto& classes = Classes();
  classes.clear();
  const DateTime now = TimeControl::CurrentTime();
  auto& rows = MutableList();
  // One pass is enough because a base row is expected before its bonus rows: a bonus row whose
  // class is not in the map yet is skipped.
  for (Data& row : rows) {
    if (row.Grade() != 0) continue;
    if (row.model->code < cutlineCodeNumber) {
      // emplace keeps the first base row of a class; a later duplicate does not replace it.
      classes.emplace(static_cast<int16_t>(row.LeagueClass()), &row);
      row.sumQuantity_ = row.Quantity();
      continue;
    }
    // The trimmed window is tested once, here: with a base of 100 and a bonus of 50 starting in 3
    // s, the sum stays 100 until another Open.
    if (!row.DisplayTerm().Contains(now)) continue;
    auto base = classes.find(static_cast<int16_t>(row.LeagueClass()));
    if (base == classes.end() || base->second->PaymentCat() != row.PaymentCat()) continue;
    base->second->sumQuantity_ += row.Quantity();
  }
}

void LeagueWeeklyRewardControl::Close() {
  Base::Close();
  Classes().clear();
}

const std::map<int16_t, LeagueWeeklyRewardControl::Data*>& LeagueWeeklyRewardControl::ClassMap() {
  return Classes();
}

const LeagueWeeklyRewardControl::Data* LeagueWeeklyRewardControl::FindClass(int16_t leagueClass) {
  if (!IsOpened()) return nullptr;
  auto found = Classes().find(leagueClass);
  return found == Classes().end() ? nullptr : found->second;
}

const LeagueWeeklyRewardControl::Data* LeagueWeeklyRewardControl::FindDetailInfo(LeagueWeeklyClass leagueClass,
                                                                                int32_t rank) {
  if (!IsOpened()) return nullptr;
  for (const Data& row : List())
    if (row.LeagueClass() == leagueClass && row.Grade() == rank) return &row;
  return nullptr;
}

void LeagueWeeklyRewardControl::GetLeagueData(int16_t leagueClass, std::vector<const Data*>& list) {
  list.clear();
  // Code 1000 itself is left out here, though Open counts it as a bonus row.
  for (const Data& row : List())
    if (row.model->code > cutlineCodeNumber && static_cast<int16_t>(row.LeagueClass()) == leagueClass)
      list.push_back(&row);
}

// Three classes make a tier and the division rounds down: 15 classes give 5, 14 give 4.
int32_t LeagueWeeklyRewardControl::GetTotalTierCount() { return static_cast<int32_t>(Classes().size()) / 3; }

std::vector<int16_t> LeagueWeeklyRewardControl::GetAllClassIndex(bool isReverse) {
  std::vector<int16_t> keys;
  keys.reserve(Classes().size());
  for (const auto& [key, row] : Classes()) keys.push_back(key);
  if (isReverse) std::reverse(keys.begin(), keys.end());
  return keys;
}

std::string LeagueWeeklyRewardControl::GetTierName(LeagueWeeklyClass leagueClass) {
  // Class 14 gives tier 4 and so id 10600236; class 15 gives tier 5 and an empty text.
  const int32_t tier = static_cast<int32_t>(leagueClass) / 3;
  return tier >= 0 && tier <= 4 ? LocaleControl::GetString(kTierNameFirst + tier) : std::string();
}

std::string LeagueWeeklyRewardControl::GetClassName(LeagueWeeklyClass leagueClass) {
  const int32_t c = static_cast<int32_t>(leagueClass);
  return c >= 0 && c <= 14 ? LocaleControl::GetString(kClassNameFirst + c) : std::string();
}

}  // namespace gn
