#pragma once
// The weekly league's reward table: each class's base row (code below 1000),
// timed bonus rows that raise a class's shown reward while their window
// holds, and rows naming the reward of one place. The shown sums are taken
// once, when the table is opened. Rebuilt at each master-data opening, after
// the class table.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/asset/records/store_event_records.h"
#include "data/asset/table_control.h"
#include "engine/core/math.h"
#include "features/league/league_weekly_info_control.h"
#include "foundation/term.h"

namespace gn {

class LeagueWeeklyRewardControlData : public TableData<LeagueWeeklyRewardData> {
 public:
  explicit LeagueWeeklyRewardControlData(std::shared_ptr<LeagueWeeklyRewardData> record);

  int32_t Grade() const { return model->grade; }
  LeagueWeeklyClass LeagueClass() const { return model->leagueClass; }
  int32_t Quantity() const { return model->quantity; }
  PaymentCategory PaymentCat() const { return model->paymentCategory; }
  int32_t ItemType() const { return model->itemType; }
  // For a base row its quantity and the bonus rows running at the opening.
  int32_t SumQuantity() const { return sumQuantity_; }
  // What the place of a place lookup is paid: first place (the class's base
  // row) the class's summed reward, as the week's end grants it; any other
  // row its own quantity.
  int32_t PlaceQuantity() const { return IsBase() ? sumQuantity_ : Quantity(); }
  // The row's window, opened 5 s late and closed 5 s early.
  Term DisplayTerm() const;
  bool IsBase() const;
  // The class row, for base rows only.
  const LeagueWeeklyInfoControlData* infoData() const;
  std::string BonusReward() const;
  std::string BonusText() const;
  // Transparent black without a class row.
  engine::Color32 ClassColor() const;

 private:
  friend class LeagueWeeklyRewardControl;
  int32_t sumQuantity_ = 0;
};

class LeagueWeeklyRewardControl
    : public TableControl<LeagueWeeklyRewardControl, LeagueWeeklyRewardData, LeagueWeeklyRewardControlData> {
 public:
  using Base = TableControl<LeagueWeeklyRewardControl, LeagueWeeklyRewardData, LeagueWeeklyRewardControlData>;
  static constexpr int32_t cutlineCodeNumber = 1000;

  // Builds the rows and sums the bonus rows running now (server time).
  static void Open();
  static void Close();
  // The base row of each class, by class.
  static const std::map<int16_t, Data*>& ClassMap();
  static const Data* FindClass(int16_t leagueClass);
  // The first row in table order with that class and grade.
  static const Data* FindDetailInfo(LeagueWeeklyClass leagueClass, int32_t rank);
  // The rows with codes above 1000 of a class, in table order.
  static void GetLeagueData(int16_t leagueClass, std::vector<const Data*>& list);
  static int32_t GetTotalTierCount();
  static std::vector<int16_t> GetAllClassIndex(bool isReverse);
  static std::string GetTierName(LeagueWeeklyClass leagueClass);
  static std::string GetClassName(LeagueWeeklyClass leagueClass);
};

}  // namespace gn
