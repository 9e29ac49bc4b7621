#pragma once
// The weekly league rewards, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/store_event_records.h"

namespace gn {

class LeagueWeeklyRewardControl : public TableControl<LeagueWeeklyRewardControl, LeagueWeeklyRewardData> {};

}  // namespace gn
