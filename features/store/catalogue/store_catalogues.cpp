/*
 * Builds the parts of each store catalogue that callers read after an opening: picture paths for
 * its rows, one sorted display list for each of four catalogues, and the totals and first step of
 * the inventory expansion. Diamond rows collect their purchase events while being constructed, so
 * the event catalogue has to be open before the diamond one. A display list changes only when
 * UpdateDisplayList runs again or the catalogue closes. The card-pack preview and the expansion
 * figures live in function-local statics shared by all callers.
 */
#include "features/store/catalogue/store_catalogues.h"

#include "app/shell/time_control.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/media_download.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"

namespace gn {

using P = AssetPathControl;

// ---- purchase events

CashPurchaseEventDataControlData::CashPurchaseEventDataControlData(std::shared_ptr<CashPurchaseEventData> record)
    : StoreRowData(std::move(record)), image_(&P::PATH_FOLDER_IMAGE_CASH_PURCHASE_EVENT, "_jp", "_zh") {}

// The path is resolved for the language chosen at this moment, so one call registers one variant.
// A row without a name for that variant makes this throw CatalogueError.
void CashPurchaseEventDataControlData::RegisterDownloads() { MediaDownload::AddDownloadPath(ProductImagePath()); }

std::optional<std::vector<CashPurchaseEventDataControl::DataPtr>> CashPurchaseEventDataControl::GetDataWithDiamondCode(
    int16_t diamondCode) {
  if (diamondCode < 0 || !IsOpened()) return std::nullopt;
  std::vector<DataPtr> events;
  // An open catalogue without a match gives an empty vector, which callers can tell apart from
  // nullopt.
  for (const DataPtr& d : Map())
    if (d->DiamondStoreCode() == diamondCode) events.push_back(d);
  return events;
}

// ---- diamonds

DiamondStoreControlData::DiamondStoreControlData(std::shared_ptr<DiamondStoreData> record)
    : StoreRowData(std::move(record)), image_(&P::PATH_FOLDER_IMAGE_STORE_DIAMOND, "_ja", "_zh") {
  // Taken once: if this yields nullopt, the row stays without events even when their catalogue
  // opens later. The event wrappers are shared, so a later SetPaymentCount still reaches IsEvent.
  events_ = CashPurchaseEventDataControl::GetDataWithDiamondCode(model->code);
}

// One valid event is enough. With a buyCount of 3, an event in its term counts at a payment count
// of 2 but no longer at 3.
bool DiamondStoreControlData::IsEvent(DateTime time) const {
  if (!events_) return false;
  for (const auto& e : *events_)
    if (e->IsValid(time)) return true;
  return false;
}

void DiamondStoreControlData::RegisterDownloads() { MediaDownload::AddDownloadPath(ProductImagePath()); }

// ---- rhythm points, headphones, card packs, expansions

RhythmPointStoreControlData::RhythmPointStoreControlData(std::shared_ptr<RhythmPointStoreData> record)
    : GameMoneyRowData(std::move(record)), image_(&P::PATH_FOLDER_IMAGE_STORE_RHYTHM_POINT, "_ja", "_zh") {}
void RhythmPointStoreControlData::RegisterDownloads() { MediaDownload::AddDownloadPath(ProductImagePath()); }

HeadphoneStoreControlData::HeadphoneStoreControlData(std::shared_ptr<HeadphoneStoreData> record)
    : GameMoneyRowData(std::move(record)), image_(&P::PATH_FOLDER_IMAGE_STORE_HEADPHONE, "_jp", "_zh") {}
void HeadphoneStoreControlData::RegisterDownloads() { MediaDownload::AddDownloadPath(ProductImagePath()); }

CardStoreControlData::CardStoreControlData(std::shared_ptr<CardStoreData> record)
    : GameMoneyRowData(std::move(record)), image_(&P::PATH_FOLDER_IMAGE_STORE_CARD, "_jp", "_zh") {}
void CardStoreControlData::RegisterDownloads() { MediaDownload::AddDownloadPath(ProductImagePath()); }

StoreImage::PathPtr CardStoreControlData::IconPath() const {
  // A null result is not kept as an answer, so the next call searches again.
  if (!iconPath_) iconPath_ = ExtraResourceControl::FindPath(model->iconImage);
  return iconPath_;
}

// Only the large picture is reversed: outside esES it needs a second name in productImage, while
// the small one needs just the first name in productSmallImage.
CardInvenExpandStoreControlData::CardInvenExpandStoreControlData(std::shared_ptr<CardInvenExpandStoreData> record)
    : GameMoneyRowData(std::move(record)),
      image_(&P::PATH_FOLDER_IMAGE_STORE_CARD_INVEN_EXPAND, "_ja", "_zh", true),
      small_(&P::PATH_FOLDER_IMAGE_STORE_CARD_INVEN_EXPAND, "_ja_s", "_zh_s") {}
void CardInvenExpandStoreControlData::RegisterDownloads() {
  MediaDownload::AddDownloadPath(ProductImagePath());
  MediaDownload::AddDownloadPath(ProductSmallImagePath());
}

template <class Self, class V, class D>
void ListedCatalogue<Self, V, D>::UpdateDisplayList() {
  // While closed, the list is left as it was, not emptied.
  if (!Self::IsOpened()) return;
  const DateTime now = TimeControl::CurrentTime();
  // All rows are judged against the same `now`. With no hide list, rows outside their term are
  // simply left out.
  RebuildDisplayLists(
      Self::Map(), [](const D&) { return true; }, [now](const D& d) { return d.IsDisplayed(now); }, List(), nullptr);
}

// The template body is in this source file, so a new ListedCatalogue needs its own instantiation
// here or it will not link.
template class ListedCatalogue<DiamondStoreControl, DiamondStoreData, DiamondStoreControlData>;
template class ListedCatalogue<RhythmPointStoreControl, RhythmPointStoreData, RhythmPointStoreControlData>;
template class ListedCatalogue<HeadphoneStoreControl, HeadphoneStoreData, HeadphoneStoreControlData>;
template class ListedCatalogue<CardStoreControl, CardStoreData, CardStoreControlData>;

namespace {
struct Preview {
  StoreImage::PathPtr path;
  // The initial language has no effect, since an empty path already forces the first build.
  Language lastLanguage = Language::koKR;
};
Preview& ThePreview() {
  static Preview preview;
  return preview;
}

struct Expansion {
  int32_t displayCount = 0;
  int32_t maxExpandCount = 0;
  CardInvenExpandStoreControl::DataPtr first;
};
Expansion& TheExpansion() {
  static Expansion expansion;
  return expansion;
}
}  // namespace

// Hides the inherited AfterOpen, so it must build the display list itself. A std::exception from
// the preview is logged and does not stop the opening.
void CardStoreControl::AfterOpen() {
  UpdateDisplayList();
  try {
    if (auto path = PreviewPath()) MediaDownload::AddDownloadPath(path);
  } catch (const std::exception& e) {
    Ext::DebugX::LogError(std::string("CardStoreControl.Open: no preview picture: ") + e.what());
  }
}

StoreImage::PathPtr CardStoreControl::PreviewPath() {
  Preview& p = ThePreview();
  const Language language = LocaleControl::LanguageBuiltInType();
  if (p.path && p.lastLanguage == language) return p.path;
  p.lastLanguage = language;
  p.path = std::make_shared<WWWFile::DownloadPath>(
      P::ToImagePath(LocaleControl::GetString(100704011), P::PATH_FOLDER_IMAGE_STORE(), "100704011"));
  return p.path;
}

void CardInvenExpandStoreControl::AfterOpen() {
  Expansion& e = TheExpansion();
  e.maxExpandCount = 0;
  // Bonus slots count too: steps of 5 + 1 and 10 + 0 give 16.
  for (const DataPtr& d : Map()) e.maxExpandCount += d->Quantity() + d->BonusQuantity();
  e.displayCount = Map().empty() ? 0 : 1;
  e.first = nullptr;
  if (!Map().empty()) {
    // Stays null when the table has steps but none with a count of 0.
    for (const DataPtr& d : Map())
      if (d->CurrentExpandCount() == 0) e.first = d;
  }
}

void CardInvenExpandStoreControl::Close() {
  Base::Close();
  // This pointer would otherwise keep a row alive after its catalogue has closed.
  TheExpansion().first = nullptr;
}

int32_t CardInvenExpandStoreControl::DisplayCount() { return TheExpansion().displayCount; }
CardInvenExpandStoreControl::Data* CardInvenExpandStoreControl::First() { return TheExpansion().first.get(); }
int32_t CardInvenExpandStoreControl::MaxExpandCount() { return TheExpansion().maxExpandCount; }

}  // namespace gn
