#pragma once
// The catalogues sold for one currency each, by code: diamond packs (this
// channel's) with their purchase events, rhythm points, headphones, card
// packs, and the steps of the card-inventory expansion (keyed by the number
// of expansions bought before). Their lists reflect the server time of the
// master-data opening; rows are listed from 5 s after their start until 5 s
// before their end.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/model/language.h"
#include "client/model/payment_category.h"
#include "data/asset/records/store_event_records.h"
#include "features/store/catalogue/channel_filter.h"
#include "features/store/catalogue/store_catalogue.h"
#include "features/store/catalogue/store_image.h"
#include "features/store/catalogue/store_row_data.h"

namespace gn {

// ---- purchase events of the diamond packs

class CashPurchaseEventDataControlData : public StoreRowData<CashPurchaseEventData, 0, 0> {
 public:
  explicit CashPurchaseEventDataControlData(std::shared_ptr<CashPurchaseEventData> record);
  int16_t DiamondStoreCode() const { return model->diamondStoreCode; }
  int16_t BuyCount() const { return model->buyCount; }
  // The count the event has reached, as the server reports it.
  int32_t PaymentCount() const { return paymentCount_; }
  void SetPaymentCount(int32_t count) { paymentCount_ = count; }
  // In its term and not yet at its count.
  bool IsValid(DateTime time) const { return DisplayTerm().Contains(time) && paymentCount_ < model->buyCount; }
  StoreImage::PathPtr ProductImagePath() const { return image_.Path(model->productImage, Code()); }
  void RegisterDownloads();

 private:
  int32_t paymentCount_ = 0;
  StoreImage image_;
};

class CashPurchaseEventDataControl
    : public StoreCatalogue<CashPurchaseEventDataControl, CashPurchaseEventData, CashPurchaseEventDataControlData> {
 public:
  static constexpr const char* CLASSNAME = "CashPurchaseEventDataControl";
  // None for a code below 1, an unknown code or a closed catalogue.
  static Data* GetData(int16_t code) { return code < 1 ? nullptr : Find(code); }
  // None for a negative code or a closed catalogue; else the pack's events in map order.
  static std::optional<std::vector<DataPtr>> GetDataWithDiamondCode(int16_t diamondCode);
};

// ---- diamond packs

class DiamondStoreControlData : public StoreRowData<DiamondStoreData, 5, -5> {
 public:
  explicit DiamondStoreControlData(std::shared_ptr<DiamondStoreData> record);
  double Price() const { return model->price; }
  int32_t Quantity() const { return model->quantity; }
  int32_t BonusQuantity() const { return model->bonusQuantity; }
  const std::optional<std::vector<CashPurchaseEventDataControl::DataPtr>>& Events() const { return events_; }
  bool IsEvent(DateTime time) const;
  StoreImage::PathPtr ProductImagePath() const { return image_.Path(model->productImage, Code()); }
  void RegisterDownloads();

 private:
  std::optional<std::vector<CashPurchaseEventDataControl::DataPtr>> events_;
  StoreImage image_;
};

// ---- sold for an in-game currency

template <class V>
class GameMoneyRowData : public StoreRowData<V, 5, -5> {
 public:
  using StoreRowData<V, 5, -5>::StoreRowData;
  int32_t Price() const { return this->model->price; }
  int32_t Quantity() const { return this->model->quantity; }
  int32_t BonusQuantity() const { return this->model->bonusQuantity; }
  const std::string& EventCode() const { return this->model->eventCode; }
  const std::string& AnalyticsData() const { return this->model->analyticsData; }
};

class RhythmPointStoreControlData : public GameMoneyRowData<RhythmPointStoreData> {
 public:
  explicit RhythmPointStoreControlData(std::shared_ptr<RhythmPointStoreData> record);
  StoreImage::PathPtr ProductImagePath() const { return image_.Path(model->productImage, Code()); }
  void RegisterDownloads();

 private:
  StoreImage image_;
};

class HeadphoneStoreControlData : public GameMoneyRowData<HeadphoneStoreData> {
 public:
  explicit HeadphoneStoreControlData(std::shared_ptr<HeadphoneStoreData> record);
  PaymentCategory Product() const { return static_cast<PaymentCategory>(model->itemCategory); }
  StoreImage::PathPtr ProductImagePath() const { return image_.Path(model->productImage, Code()); }
  void RegisterDownloads();

 private:
  StoreImage image_;
};

class CardStoreControlData : public GameMoneyRowData<CardStoreData> {
 public:
  explicit CardStoreControlData(std::shared_ptr<CardStoreData> record);
  PaymentCategory PaymentCat() const { return model->paymentCategory; }
  int16_t CardPackCode() const { return model->cardPackCode; }
  // The locale code itself.
  int32_t Description() const { return model->description; }
  // The extra resource of the pack's icon; kept once found.
  StoreImage::PathPtr IconPath() const;
  StoreImage::PathPtr ProductImagePath() const { return image_.Path(model->productImage, Code()); }
  void RegisterDownloads();

 private:
  StoreImage image_;
  mutable StoreImage::PathPtr iconPath_;
};

class CardInvenExpandStoreControlData : public GameMoneyRowData<CardInvenExpandStoreData> {
 public:
  explicit CardInvenExpandStoreControlData(std::shared_ptr<CardInvenExpandStoreData> record);
  PaymentCategory PaymentCat() const { return model->paymentCategory; }
  int32_t CurrentExpandCount() const { return model->currentExpandCount; }
  // The large picture takes its names the other way round.
  StoreImage::PathPtr ProductImagePath() const { return image_.Path(model->productImage, Code()); }
  StoreImage::PathPtr ProductSmallImagePath() const { return small_.Path(model->productSmallImage, Code()); }
  void RegisterDownloads();

 private:
  StoreImage image_;
  StoreImage small_;
};

// A catalogue with one display list, built at opening.
template <class Self, class V, class D>
class ListedCatalogue : public StoreCatalogue<Self, V, D> {
 public:
  using Base = StoreCatalogue<Self, V, D>;
  using DataPtr = typename Base::DataPtr;
  static void AfterOpen() { Self::UpdateDisplayList(); }
  static void Close() {
    Base::Close();
    List().clear();
  }
  static void UpdateDisplayList();
  static const std::vector<DataPtr>& DisplayList() { return List(); }

 private:
  static std::vector<DataPtr>& List() {
    static std::vector<DataPtr> list;
    return list;
  }
};

class DiamondStoreControl : public ListedCatalogue<DiamondStoreControl, DiamondStoreData, DiamondStoreControlData> {
 public:
  static constexpr const char* CLASSNAME = "DiamondStoreControl";
  static bool Keep(const DiamondStoreData& row) { return IsOfferedOnThisChannel(row); }
};

class RhythmPointStoreControl
    : public ListedCatalogue<RhythmPointStoreControl, RhythmPointStoreData, RhythmPointStoreControlData> {
 public:
  static constexpr const char* CLASSNAME = "RhythmPointStoreControl";
};

class HeadphoneStoreControl
    : public ListedCatalogue<HeadphoneStoreControl, HeadphoneStoreData, HeadphoneStoreControlData> {
 public:
  static constexpr const char* CLASSNAME = "HeadphoneStoreControl";
};

class CardStoreControl : public ListedCatalogue<CardStoreControl, CardStoreData, CardStoreControlData> {
 public:
  static constexpr const char* CLASSNAME = "CardStoreControl";
  static void AfterOpen();
  // The card-pack tab's preview picture, made again after a change of language.
  static StoreImage::PathPtr PreviewPath();
};

class CardInvenExpandStoreControl
    : public StoreCatalogue<CardInvenExpandStoreControl, CardInvenExpandStoreData, CardInvenExpandStoreControlData,
                            int32_t> {
 public:
  static constexpr const char* CLASSNAME = "CardInvenExpandStoreControl";
  using Base = StoreCatalogue<CardInvenExpandStoreControl, CardInvenExpandStoreData, CardInvenExpandStoreControlData,
                              int32_t>;
  static int32_t KeyOf(const CardInvenExpandStoreData& row) { return row.currentExpandCount; }
  static void AfterOpen();
  // Drops First; DisplayCount and MaxExpandCount stay until the next opening.
  static void Close();
  // 1 when a step exists, else 0.
  static int32_t DisplayCount();
  // The step offered before any expansion; none without.
  static Data* First();
  // The most slots all steps together add.
  static int32_t MaxExpandCount();
};

}  // namespace gn
