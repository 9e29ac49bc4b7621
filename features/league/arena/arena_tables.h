#pragma once
// The arena's two tables: when an arena runs, who may enter it, its fees,
// entry gifts and help texts; and the reward per place range. The master-data
// loading opens neither in this system; every lookup answers none while
// closed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/model/protocol_enums.h"
#include "data/asset/records/store_event_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"
#include "foundation/date_time.h"

namespace gn {

class ArenaInfoControlData : public TableData<ArenaInfoData> {
 public:
  using TableData::TableData;
  int16_t EntryLeague() const { return model->entryLeague; }
  LeagueWeeklyClass EntryLeagueClass() const { return static_cast<LeagueWeeklyClass>(model->entryLeague); }
  std::string ArenaLocale() const;
  std::shared_ptr<WWWFile::DownloadPath> ArenaIcon() const;
  std::shared_ptr<WWWFile::DownloadPath> entryFeeIcon1() const;
  std::shared_ptr<WWWFile::DownloadPath> entryFeeIcon2() const;
  std::shared_ptr<WWWFile::DownloadPath> EntryRewardIcon1() const;
  std::shared_ptr<WWWFile::DownloadPath> EntryRewardIcon2() const;
  int32_t EntryFeeValue1() const { return model->entryFeeValue1; }
  int32_t EntryFeeValue2() const { return model->entryFeeValue2; }
  int16_t Payment1() const { return model->payment1; }
  int16_t Payment2() const { return model->payment2; }
  int32_t EntryRewardValue1() const { return model->entryRewardValue1; }
  int32_t EntryRewardValue2() const { return model->entryRewardValue2; }
  // The help text of 1..6; empty otherwise.
  std::string HelpLocale(int32_t n) const;
  // The minimum date when absent.
  DateTime ArenaStartTime() const;
  DateTime ArenaEndTime() const;
};

class ArenaInfoControl : public TableControl<ArenaInfoControl, ArenaInfoData, ArenaInfoControlData> {
 public:
  // The first row of that class running now (start at or before now, end
  // after now).
  static const Data* FindArenaDataOpen(std::optional<LeagueWeeklyClass> entryLeague);
  // The last row of that class, running or not.
  static const Data* FindArenaData(std::optional<LeagueWeeklyClass> league);
  // The earliest start after now of that class; the maximum date for none.
  static DateTime FindNextArenaTime(int32_t league);
};

class ArenaRewardControlData : public TableData<ArenaRewardData> {
 public:
  using TableData::TableData;
  int32_t GradeMin() const { return model->gradeMin; }
  int32_t GradeMax() const { return model->gradeMax.value_or(-1); }
  int16_t ItemCategory() const { return model->itemCategory; }
  int32_t RewardItem() const { return model->rewardItem; }
  int32_t RewardValue() const { return model->rewardValue; }
  std::string RankingLocale() const;
};

class ArenaRewardControl : public TableControl<ArenaRewardControl, ArenaRewardData, ArenaRewardControlData> {
 public:
  static int32_t TotalCount();
  // The row of a place from 0: the first whose upper bound is above it, or
  // the open-ended row from its lower bound on.
  static const Data* FindDetailInfo(int32_t rank);
};

}  // namespace gn
