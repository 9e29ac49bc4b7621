#pragma once
// The recommended items of this channel (the store's first tab), by code.
// A row with linked codes is shown only once the player has bought one of
// the linked items; the version is that of the table in the asset list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/model/payment_category.h"
#include "data/asset/records/store_event_records.h"
#include "features/store/catalogue/channel_filter.h"
#include "features/store/catalogue/store_catalogue.h"
#include "features/store/catalogue/store_image.h"
#include "features/store/catalogue/store_row_data.h"

namespace gn {

class RecommendStoreControlData : public StoreRowData<RecommendStoreData, 0, 0> {
 public:
  // Parses the link list; throws CatalogueError when it is no JSON array of
  // 16-bit numbers.
  explicit RecommendStoreControlData(std::shared_ptr<RecommendStoreData> record);

  std::string Description() const;
  int32_t ProductCode() const { return model->product.value_or(0); }
  PaymentCategory PaymentCat() const { return model->paymentCategory.value_or(PaymentCategory::CARD_PACK_SPECIAL); }
  int32_t PaymentType() const { return model->paymentType; }
  int16_t SellType() const { return model->sellType; }
  int16_t BuyCount() const { return model->buyCount; }
  int16_t TotalBuyCount() const { return model->totalBuyCount.value_or(0); }
  int16_t PointRewardCode() const { return model->pointReward.value_or(-1); }
  int32_t GetPoint() const { return model->getPoint.value_or(0); }
  double Price() const { return model->price; }
  int32_t Quantity() const { return model->quantity; }
  int32_t BonusQuantity() const { return model->bonusQuantity; }
  const std::string& AnalyticsData() const { return model->analyticsData; }
  const std::optional<std::vector<int16_t>>& LinkCodes() const { return linkCodes_; }
  int64_t StartAt() const { return model->timeStartAt.value_or(0); }
  int64_t EndAt() const { return model->timeEndAt.value_or(0); }
  void SetStartAt(int64_t ms) { model->timeStartAt = ms; }
  void SetEndAt(int64_t ms) { model->timeEndAt = ms; }
  bool IsTimeLimit() const { return DisplayTerm().EndAt() != DateTime::MaxValue; }
  // In its term, and without links or with a linked code bought at least once.
  bool IsDisplayed(DateTime now) const;

  StoreImage::PathPtr ProductImagePath() const { return image_.Path(model->productImage, Code()); }
  StoreImage::PathPtr ProductSmallImagePath() const { return small_.Path(model->productSmallImage, Code()); }
  void RegisterDownloads();

 private:
  std::optional<std::vector<int16_t>> linkCodes_;
  StoreImage image_;
  StoreImage small_;
};

class RecommendStoreControl
    : public StoreCatalogue<RecommendStoreControl, RecommendStoreData, RecommendStoreControlData> {
 public:
  static constexpr const char* CLASSNAME = "RecommendStoreControl";
  using Base = StoreCatalogue<RecommendStoreControl, RecommendStoreData, RecommendStoreControlData>;

  static bool Keep(const RecommendStoreData& row) { return IsOfferedOnThisChannel(row); }
  static void AfterOpen() { UpdateDisplayList(); }
  static void Close();

  // -1 while closed; setting is ignored while closed.
  static int32_t Version();
  static void SetVersion(int32_t version);

  // Rebuilds both lists from the current server time; nothing while closed.
  static void UpdateDisplayList();
  static const std::vector<DataPtr>& DisplayList();
  static const std::vector<DataPtr>& HideList();
  // A hidden row is now shown (the store screen then rebuilds).
  static bool IsUpdateDisplayList();
  // Rebuilds so far (the store screens refresh when it changes).
  static int32_t UpdateCount();
};

}  // namespace gn
