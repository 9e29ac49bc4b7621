#pragma once
// The nova league rewards, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/store_event_records.h"

namespace gn {

class GlintnovaLeagueRewardControl : public TableControl<GlintnovaLeagueRewardControl, VintreStageRewardData> {};

}  // namespace gn
