#pragma once
// The two catalogues of the pop-up store table: the lobby's package store
// (this channel's packages, with the player's remaining count from the
// server and a once-a-day close), and the special pop-up store, whose offers
// are made once a player's actions of one kind on one screen reach a count
// (counts per day, kept in the player's preferences). Rows are listed from
// 5 s after their start until 5 s before their end.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/asset/records/store_event_records.h"
#include "features/store/catalogue/channel_filter.h"
#include "features/store/catalogue/store_catalogue.h"
#include "features/store/catalogue/store_image.h"
#include "features/store/catalogue/store_row_data.h"

namespace gn {

class PopupListStoreControlData : public StoreRowData<PopupStoreData, 5, -5> {
 public:
  explicit PopupListStoreControlData(std::shared_ptr<PopupStoreData> record);
  int32_t orderIndex() const { return model->index; }
  int32_t Quantity() const { return model->quantity; }
  int32_t BonusQuantity() const { return model->bonusQuantity; }
  std::string Subject() const;
  std::string Description() const;
  std::string DetailDescription() const;
  PrintSight PrintSight_() const { return model->printSight; }
  ActionType ActionType_() const { return model->actionType; }
  int16_t MaxActionCount() const { return model->actionCount; }
  int16_t MaxDayCount() const { return model->dayCount; }
  int16_t TotalBuyCount() const { return model->buyCount; }
  // The player's remaining count, from the server; 0 until then.
  int32_t BuyCount() const { return buyCount_; }
  void SetBuyCount(int32_t count) { buyCount_ = count; }
  bool IsAvailable() const { return buyCount_ > 0; }
  bool IsValid() const { return true; }
  StoreImage::PathPtr ProductImagePath() const { return image_.Path(model->productImage, Code()); }
  void RegisterDownloads();

 private:
  int32_t buyCount_ = 0;
  StoreImage image_;
};

class PopupListStoreControl
    : public StoreCatalogue<PopupListStoreControl, PopupStoreData, PopupListStoreControlData> {
 public:
  static constexpr const char* CLASSNAME = "PopupListStoreControl";
  static constexpr const char* DAYCHECK_KEY = "Close_AutoPopupStore";
  using Base = StoreCatalogue<PopupListStoreControl, PopupStoreData, PopupListStoreControlData>;

  static bool Keep(const PopupStoreData& row) { return IsOfferedOnThisChannel(row); }
  static void AfterOpen();
  static void Close();
  // The packages sorted by display order.
  static const std::vector<DataPtr>& datas();
  // None while closed; else the packages shown now whose limit is above 0.
  static std::optional<std::vector<DataPtr>> GetDisplayList();
  // True while closed; else whether the store was closed for today.
  static bool SameTodayCheck();
  static void TodayCheckSave();
};

class PopupStoreControlData : public StoreRowData<PopupStoreData, 5, -5> {
 public:
  explicit PopupStoreControlData(std::shared_ptr<PopupStoreData> record);
  std::string Subject() const;
  std::string Description() const;
  std::string DetailDescription() const;
  PrintSight PrintSight_() const { return model->printSight; }
  ActionType ActionType_() const { return model->actionType; }
  int16_t MaxActionCount() const { return model->actionCount; }
  int16_t MaxDayCount() const { return model->dayCount; }
  const std::string& AnalyticsData() const { return model->analyticsData; }
  int32_t ActionCount() const { return actionCount_; }
  void SetActionCount(int32_t count) { actionCount_ = count; }
  // The day the counting started: the stored one, else now.
  DateTime OpenTime();
  void SetOpenTime(DateTime time);
  int32_t DayCount() const;
  void SetDayCount(int32_t count);
  // True only when the stored value is exactly 1 (absent counts as 1).
  bool IsAvailable() const;
  void SetIsAvailable(bool available);
  bool IsValid() const { return DayCount() < model->dayCount && actionCount_ >= model->actionCount; }
  StoreImage::PathPtr ProductImagePath() const { return image_.Path(model->productImage, Code()); }
  void RegisterDownloads();

 private:
  int32_t actionCount_ = 0;
  std::optional<DateTime> openTime_;
  StoreImage image_;
};

class PopupStoreControl : public StoreCatalogue<PopupStoreControl, PopupStoreData, PopupStoreControlData> {
 public:
  static constexpr const char* CLASSNAME = "PopupStoreControl";
  static constexpr const char* DAYCHECK_KEY = "Close_AutoPopupStore";
  using Base = StoreCatalogue<PopupStoreControl, PopupStoreData, PopupStoreControlData>;

  static void AfterOpen() { UpdateDisplayList(); }
  static void UpdateDisplayList();
  static const std::vector<DataPtr>& DisplayList();
  // Counts one action on a screen; a new calendar day restarts the count.
  static void Increase(PrintSight sight, ActionType actionType);
  // None while closed; else the valid shown offers by screen, action and code.
  static std::optional<std::vector<DataPtr>> GetDataList();
};

}  // namespace gn
