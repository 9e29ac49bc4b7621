/*
 * Builds three lists from the special store's rows: the ones to draw, all shown rows but the large
 * ones, and the hidden ones. Opening builds them for every kind with nothing folded out; later
 * calls of UpdateDisplayList replace all three with another choice of kind and parent. They stay
 * as they are until the next such call, even when a row's term starts or ends.
 */
#include "features/store/catalogue/special_store_control.h"

#include "app/shell/time_control.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/media_download.h"
#include "data/locale_control.h"

namespace gn {

namespace {

struct Lists {
  std::vector<SpecialStoreControl::DataPtr> display, all, hide;
};
Lists& L() {
  static Lists lists;
  return lists;
}

bool IsLarge(PaymentCategory kind) {
  return kind == PaymentCategory::SELECT_CARD_SELECTED_ARTIST_LARGE ||
         kind == PaymentCategory::SELECT_CARD_SELECTED_GROUP_LARGE ||
         kind == PaymentCategory::SELECT_CARD_SELECTED_CARD_LARGE;
}

}  // namespace

SpecialStoreControlData::SpecialStoreControlData(std::shared_ptr<SpecialStoreData> record)
    : StoreRowData(std::move(record)),
      image_(&AssetPathControl::PATH_FOLDER_IMAGE_STORE_VINTRE_COIN, "_ja", "_zh"),
      small_(&AssetPathControl::PATH_FOLDER_IMAGE_STORE_VINTRE_COIN, "_ja_s", "_zh_s") {
  // Changes the record itself, not a copy held by the wrapper.
  if (!model->parentsID) model->parentsID = -1;
}

std::string SpecialStoreControlData::Description() const {
  return LocaleControl::GetString(Required(model->description, "description"));
}

void SpecialStoreControlData::RegisterDownloads() { MediaDownload::AddDownloadPath(ProductImagePath()); }

void SpecialStoreControl::Close() {
  Base::Close();
  L() = Lists{};
}

void SpecialStoreControl::UpdateDisplayList(PaymentCategory onlyCategory, bool small, int32_t parents) {
  if (!IsOpened()) return;
  std::vector<DataPtr> rows;
  rows.reserve(Map().size());
  for (const DataPtr& d : Map())
    if (onlyCategory == PaymentCategory::MAX || d->PaymentCat() == onlyCategory) rows.push_back(d);
  // Stable, so rows with the same index keep their map order.
  std::stable_sort(rows.begin(), rows.end(), [](const DataPtr& a, const DataPtr& b) { return a->Index() < b->Index(); });
  const DateTime now = TimeControl::CurrentTime();
  Lists& l = L();
  l = Lists{};
  for (const DataPtr& d : rows) {
    // A row that throws here is passed over and the rest are still sorted into the lists.
    try {
      if (!d->IsDisplayed(now)) {
        l.hide.push_back(d);
        continue;
      }
      // Parents play no part here: a folded row is in this list even while the display list leaves
      // it out.
      if (!IsLarge(d->PaymentCat())) l.all.push_back(d);
      // With small set and parents 51, a row under 51 joins the top-level rows and a row under 52
      // stays out.
      if (d->ParentsID() == -1 || (small && parents != -1 && d->ParentsID() == parents)) l.display.push_back(d);
    } catch (const std::exception&) {
    }
  }
}

const std::vector<SpecialStoreControl::DataPtr>& SpecialStoreControl::DisplayList() { return L().display; }
const std::vector<SpecialStoreControl::DataPtr>& SpecialStoreControl::DisplayListAll() { return L().all; }
const std::vector<SpecialStoreControl::DataPtr>& SpecialStoreControl::HideList() { return L().hide; }

bool SpecialStoreControl::IsUpdateDisplayList() {
  if (!IsOpened()) return false;
  const DateTime now = TimeControl::CurrentTime();
  // The hidden list holds only the kind of the last rebuild, so a row of another kind that becomes
  // due is not reported.
  for (const DataPtr& d : L().hide)
    if (d->IsDisplayed(now)) return true;
  return false;
}

int32_t SpecialStoreControl::GetSelectMapKey(PaymentCategory type) {
  // Searches the whole map, including hidden rows and kinds the lists were narrowed away from.
  for (const DataPtr& d : Map())
    if (d->PaymentCat() == type) return d->Code();
  return -1;
}

bool SpecialStoreControl::IsSpecialStoreProduct(PaymentCategory kind) { return !IsLarge(kind); }

}  // namespace gn
