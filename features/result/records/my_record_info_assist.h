#pragma once
// The flows of the monthly-record screens of the selected song: the records
// popup (the best score of each month of a year, paging through the years,
// opening the world-record popup and the reward list) and the reward list of
// the ranges valid now. Both are single instances kept once made; each
// answers its caller once, and one opened again while it runs answers the
// earlier caller first.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/model/language.h"
#include "features/result/records/my_record_info_popup.h"
#include "features/result/records/record_control.h"

namespace gn {

class MyRecordInfoAssist {
 public:
  using CompleteCallback = std::function<void()>;

  static MyRecordInfoAssist* Instance();
  // The callback runs once the records popup has closed (or at once when it
  // cannot open).
  static void Open(CompleteCallback callback);
  static void Close();
  void Complete();

  // The twelve month cells of the month list, January first.
  static std::vector<MyRecordInfoCellView::Param> SetRecordsParam(const std::vector<RecordControl::MyRecordInfo>& months,
                                                                  std::optional<Language> language);
  // "ja-JP" followed by "月" for enUS, else "zh-TW" alone.
  static std::string MonthText(int32_t month, std::optional<Language> language);
  const std::vector<MyRecordInfoCellView::Param>& RecordsParam() const { return recordsParam_; }

 private:
  void Start(CompleteCallback callback);
  void OpenPopup(int32_t flow);
  void OnYear(int32_t flow, MyRecordInfoPopup* popup, int32_t pageIndex, bool left);
  void OnSubPopup(int32_t flow, MyRecordInfoPopup* popup, bool world);

  CompleteCallback completeCallback_;
  std::vector<MyRecordInfoCellView::Param> recordsParam_;
  std::vector<std::string> years_;
  int16_t musicCode_ = -1;
  int32_t flow_ = 0;
};

class MyRecordRewardAssist {
 public:
  using CompleteCallback = std::function<void(bool isAll)>;

  static MyRecordRewardAssist* Instance();
  static void Open(CompleteCallback callback);
  static void Close();
  void Start(CompleteCallback callback);
  void Complete(bool isAll);

  // One cell per row valid now, from the last row to the first.
  static std::vector<MyRecordRewardInfoCellView::Param> GetRewardsParam();

 private:
  CompleteCallback completeCallback_;
  int32_t flow_ = 0;
};

// "songs achieved / songs in the catalogue" in locale text 100102010.
std::string MonthlyAchievementValue();

}  // namespace gn
