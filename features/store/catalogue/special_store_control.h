#pragma once
// The special store (bought with coins and the other currencies), by code.
// Its large rows (kinds 51 to 53) fold out to show the rows listed under
// them; the lists can be narrowed to one kind of item.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/model/payment_category.h"
#include "data/asset/records/store_event_records.h"
#include "features/store/catalogue/store_catalogue.h"
#include "features/store/catalogue/store_image.h"
#include "features/store/catalogue/store_row_data.h"

namespace gn {

class SpecialStoreControlData : public StoreRowData<SpecialStoreData, 0, 0> {
 public:
  // A row without a parent is a top-level row: its parent becomes -1.
  explicit SpecialStoreControlData(std::shared_ptr<SpecialStoreData> record);

  PaymentCategory PaymentCat() const { return model->paymentCategory; }
  // The readers of fields the row must carry throw CatalogueError without them.
  std::string Description() const;
  int32_t ItemDetailCode() const { return Required(model->itemDetailCode, "itemDetailCode"); }
  int16_t Quantity() const { return Required(model->quantity, "quantity"); }
  int16_t BonusQuantity() const { return Required(model->bonusQuantity, "bonusQuantity"); }
  std::optional<int16_t> Payment1() const { return model->payment1; }
  std::optional<int16_t> Payment2() const { return model->payment2; }
  std::optional<int32_t> Price1() const { return model->price1; }
  std::optional<int32_t> Price2() const { return model->price2; }
  bool IsInventoryItem() const { return model->inventory; }
  int16_t ParentsID() const { return model->parentsID.value_or(-1); }
  const std::string& AnalyticsData() const { return model->analyticsData; }
  bool IsTimeLimit() const { return DisplayTerm().EndAt() != DateTime::MaxValue; }

  StoreImage::PathPtr ProductImagePath() const { return image_.Path(model->productImage, Code()); }
  StoreImage::PathPtr ProductSmallImagePath() const { return small_.Path(model->productSmallImage, Code()); }
  void RegisterDownloads();

 private:
  template <class T>
  T Required(const std::optional<T>& v, const char* name) const {
    if (!v) throw CatalogueError("special row " + std::to_string(Code()) + " has no " + name);
    return *v;
  }
  StoreImage image_;
  StoreImage small_;
};

class SpecialStoreControl
    : public StoreCatalogue<SpecialStoreControl, SpecialStoreData, SpecialStoreControlData, int32_t> {
 public:
  static constexpr const char* CLASSNAME = "SpecialStoreControl";
  using Base = StoreCatalogue<SpecialStoreControl, SpecialStoreData, SpecialStoreControlData, int32_t>;

  static void AfterOpen() { UpdateDisplayList(PaymentCategory::MAX, false, -1); }
  static void Close();

  // The rows of one kind (every kind for MAX) from the current server time:
  // top-level rows, plus with `small` the rows listed under the large kind
  // `parents`; DisplayListAll holds every shown row but the large ones.
  static void UpdateDisplayList(PaymentCategory onlyCategory, bool small, int32_t parents);
  static const std::vector<DataPtr>& DisplayList();
  static const std::vector<DataPtr>& DisplayListAll();
  static const std::vector<DataPtr>& HideList();
  static bool IsUpdateDisplayList();
  // The key of the first row of the kind in map order; -1 when none.
  static int32_t GetSelectMapKey(PaymentCategory type);
  static bool IsSpecialStoreProduct(PaymentCategory kind);
};

}  // namespace gn
