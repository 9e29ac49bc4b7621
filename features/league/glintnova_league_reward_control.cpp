/*
 * Makes a row of the nova league's reward table readable by slot. The constructor parses the row's
 * item text once into rewardItemInfo, while the getters pick one of five optional icon codes or
 * values straight from the record.
 */
#include "features/league/glintnova_league_reward_control.h"

#include <string>
#include <utility>

#include "data/extra_resource_control.h"
#include "foundation/debug_x.h"

namespace gn {

GlintnovaLeagueRewardData::GlintnovaLeagueRewardData(std::shared_ptr<VintreStageRewardData> record)
    : TableData(std::move(record)) {
  // Read through `model`, since `record` has been moved into the base.
  if (model->rewardItem.empty()) return;
  // Parsed into a local first, so a failed read leaves rewardItemInfo unset and GetItemCount at 0.
  std::vector<RewardItemInfo> items;
  std::string error;
  if (Json::TryRead(model->rewardItem, items, &error)) {
    rewardItemInfo = std::move(items);
  } else {
    Ext::DebugX::LogWarning("GlintnovaLeagueRewardControl: the row " + std::to_string(model->code) +
                            " has no readable rewardItem: " + error);
  }
}

std::shared_ptr<WWWFile::DownloadPath> GlintnovaLeagueRewardData::GetIconPath(int32_t index) const {
  const std::optional<int16_t> codes[] = {model->iconCode1, model->iconCode2, model->iconCode3, model->iconCode4,
                                          model->iconCode5};
  // The range is tested before the array is touched: index 7 gives code 0, which is still looked
  // up.
  const int16_t code = index >= 0 && index < 5 ? codes[index].value_or(int16_t{0}) : int16_t{0};
  return ExtraResourceControl::FindPath(code);
}

int32_t GlintnovaLeagueRewardData::GetRewardValue(int32_t index) const {
  const std::optional<int32_t> values[] = {model->itemValue1, model->itemValue2, model->itemValue3, model->itemValue4,
                                           model->itemValue5};
  return index >= 0 && index < 5 ? values[index].value_or(0) : 0;
}

}  // namespace gn
