#pragma once
// The world-record popup's flow for the selected song: the player's entry in
// an event from the server, the song's summary ranking of that event, and
// the paging through the events of the last years. A page moves only after
// its data and pictures have arrived; a failed page leaves it where it was.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/model/play_records.h"
#include "features/result/rankings/music_ranking_control.h"
#include "features/result/records/world_record_popup.h"

namespace gn {

class WorldRecordAssist {
 public:
  // isAll: left with the close-all button.
  using CompleteCallback = std::function<void(bool isAll)>;

  static WorldRecordAssist* Instance();
  // A flow still running answers its caller false first.
  static void Open(CompleteCallback callback);
  static void Close();
  void Complete(bool isAll);

  // The steps of a page.
  void SetMyRecord(const std::optional<MyRecord>& own, int32_t rank, int32_t userCount, bool isPeriod);
  // Calls back once the row is set, or at once when the load cannot start;
  // never after a scene change.
  void SetWorldRecord(std::function<void()> callback, int16_t code, std::optional<MyRecord> own);
  void SetRewardParams(int16_t code);
  void SetPeriod(int16_t code);
  // Reward pictures, then emblem, profile, card photo and tier of the two rows.
  std::vector<RankingItem::PathPtr> GetPreloadTexturePath() const;

  static WorldRecordItemView::Params GetMyRecordViewData(const std::optional<MyRecord>& own, const Record* stored,
                                                         int32_t rank, int32_t userCount, bool isPeriod,
                                                         const MusicControl::Data* music);
  static WorldRecordItemView::Params GetWorldRecordItemParam(const MusicRankingControl::MusicRanking* top,
                                                             int16_t code, const std::optional<MyRecord>& own,
                                                             const Record* stored);
  // The pages: the events that may be looked at, -1 appended when there is
  // none or no event runs now; the last one is shown first.
  static std::vector<int16_t> PageCodes(int16_t current);

  const WorldRecordItemView::Params& WorldRecordParam() const { return worldRecordParam_; }
  const WorldRecordItemView::Params& MyRecordParam() const { return myRecordParam_; }
  const std::vector<MyRecordRewardInfoItemView::Params>& RewardParams() const { return rewardParams_; }
  const std::string& MinScore() const { return minScore_; }
  const std::string& Period() const { return period_; }

 private:
  void Start(CompleteCallback callback);
  void OpenWorldRecordPopup(int32_t flow, int16_t current);
  void OnPage(int32_t flow, WorldRecordPopup* popup, int32_t pageIndex, bool left);
  void LoadPage(int32_t flow, int16_t code, std::function<void()> done);
  bool Current(int32_t flow) const { return flow == flow_; }

  CompleteCallback completeCallback_;
  std::shared_ptr<MusicControl::Data> musicData_;
  std::vector<int16_t> codes_;
  WorldRecordItemView::Params worldRecordParam_, myRecordParam_;
  std::vector<MyRecordRewardInfoItemView::Params> rewardParams_;
  std::string minScore_, period_;
  engine::Ref<WorldRecordPopup> popup_;  // the popup of this flow once open
  int32_t flow_ = 0;
};

}  // namespace gn
