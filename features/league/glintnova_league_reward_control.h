#pragma once
// The nova league's reward table ("nlr.bin"), by code: each row a place
// range or a percentage range with up to five reward icons and values.
// Rebuilt at each master-data opening.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/asset/records/store_event_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"
#include "foundation/json/json.h"

namespace gn {

class GlintnovaLeagueRewardData : public TableData<VintreStageRewardData> {
 public:
  struct RewardItemInfo {
    int32_t id = 0;
    int32_t quantity = 0;
    bool enable = false;
    GN_JSON_BIND(RewardItemInfo) {
      GN_JSON_FIELD(id);
      GN_JSON_FIELD(quantity);
      GN_JSON_FIELD(enable);
    }
  };
  // Reads `rewardItem`; a text that is no JSON array reads as none, with one
  // warning naming the row.
  explicit GlintnovaLeagueRewardData(std::shared_ptr<VintreStageRewardData> record);

  int16_t Code() const { return model->code; }
  int32_t GradeMin() const { return model->gradeMin.value_or(0); }
  int32_t GradeMax() const { return model->gradeMax.value_or(0); }
  int32_t RangeMin() const { return model->rangeMin.value_or(0); }
  int32_t RangeMax() const { return model->rangeMax.value_or(0); }
  int32_t LocaleName() const { return model->localeName; }
  int32_t GetItemCount() const { return rewardItemInfo ? static_cast<int32_t>(rewardItemInfo->size()) : 0; }
  // The icon of slot 0..4 (code 0 for an absent field, and for any other
  // index); none when no such resource exists.
  std::shared_ptr<WWWFile::DownloadPath> GetIconPath(int32_t index) const;
  // The value of slot 0..4, 0 when absent or for any other index.
  int32_t GetRewardValue(int32_t index) const;

  std::optional<std::vector<RewardItemInfo>> rewardItemInfo;
};

class GlintnovaLeagueRewardControl
    : public TableControl<GlintnovaLeagueRewardControl, VintreStageRewardData, GlintnovaLeagueRewardData> {};

}  // namespace gn
