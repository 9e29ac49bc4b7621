#pragma once
// The weekly league's class table: one row per class with its name, colour,
// tip picture, promotion and relegation counts and bonus lines. Rebuilt at
// each master-data opening, before the reward table that reads it.

#include <cstdint>
#include <memory>
#include <string>

#include "data/asset/records/store_event_records.h"
#include "data/asset/table_control.h"
#include "engine/core/math.h"

namespace gn {

class LeagueWeeklyInfoControlData : public TableData<LeagueWeeklyInfoData> {
 public:
  // The colour is read once; a text that is no RRGGBBAA number reads as
  // transparent black, with one warning naming the class.
  explicit LeagueWeeklyInfoControlData(std::shared_ptr<LeagueWeeklyInfoData> record);

  std::string ClassName() const;
  engine::Color32 ClassColor() const { return classColor_; }
  const std::string& TipImageUrl() const { return model->tipImage; }
  int16_t Degrade() const { return model->degrade; }
  int16_t Promote() const { return model->promote; }
  double ScoreRate() const { return model->scoreRate; }
  std::string BonusReward() const;
  std::string BonusText() const;

 private:
  engine::Color32 classColor_{0, 0, 0, 0};
};

class LeagueWeeklyInfoControl
    : public TableControl<LeagueWeeklyInfoControl, LeagueWeeklyInfoData, LeagueWeeklyInfoControlData> {};

}  // namespace gn
