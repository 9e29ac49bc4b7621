/*
 * Splits the recommended rows into a shown and a hidden list and tells the store screens when that
 * split is out of date. Each row parses its link list once, when it is wrapped; whether it is
 * shown depends on the time and on the purchase counts StoreControl holds. The lists are a
 * snapshot: they change only in UpdateDisplayList and Close, while IsUpdateDisplayList tests the
 * hidden rows afresh.
 */
#include "features/store/catalogue/recommend_store_control.h"

#include <rapidjson/document.h>

#include "app/shell/time_control.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/media_download.h"
#include "data/locale_control.h"
#include "features/store/store_control.h"

namespace gn {

namespace {

// Close empties the two lists only; version and updates keep their values across a reopening.
struct Lists {
  std::vector<RecommendStoreControl::DataPtr> display;
  std::vector<RecommendStoreControl::DataPtr> hide;
  int32_t version = 0;
  int32_t updates = 0;
};
Lists& L() {
  static Lists lists;
  return lists;
}

// Text "[2,7]" gives {2, 7}; empty text and "[]" both give none, which means no link condition.
// What it throws ends the opening at this row.
std::optional<std::vector<int16_t>> ParseLinks(const std::string& text, int32_t code) {
  if (text.empty()) return std::nullopt;
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  if (doc.HasParseError() || !doc.IsArray())
    throw CatalogueError("the link list of row " + std::to_string(code) + " is no JSON array");
  std::vector<int16_t> codes;
  for (const auto& v : doc.GetArray()) {
    // The range is checked before the cast, since 40000 would otherwise wrap to -25536 and pass
    // for another code.
    if (!v.IsInt() || v.GetInt() < INT16_MIN || v.GetInt() > INT16_MAX)
      throw CatalogueError("the link list of row " + std::to_string(code) + " holds a value that is no code");
    codes.push_back(static_cast<int16_t>(v.GetInt()));
  }
  if (codes.empty()) return std::nullopt;
  return codes;
}

}  // namespace

RecommendStoreControlData::RecommendStoreControlData(std::shared_ptr<RecommendStoreData> record)
    : StoreRowData(std::move(record)),
      image_(&AssetPathControl::PATH_FOLDER_IMAGE_STORE_RECOMMNEND, "_ja", "_zh"),
      small_(&AssetPathControl::PATH_FOLDER_IMAGE_STORE_RECOMMNEND, "_ja_s", "_zh_s") {
  // Reads model, not record, because record has been moved into the base by now.
  linkCodes_ = ParseLinks(model->linkData, Code());
}

std::string RecommendStoreControlData::Description() const { return LocaleControl::GetString(model->description); }

bool RecommendStoreControlData::IsDisplayed(DateTime now) const {
  if (!DisplayTerm().Contains(now)) return false;
  if (!linkCodes_) return true;
  for (int16_t code : *linkCodes_)
    if (StoreControl::FindCount(code) > 0) return true;
  return false;
}

void RecommendStoreControlData::RegisterDownloads() {
  MediaDownload::AddDownloadPath(ProductImagePath());
  MediaDownload::AddDownloadPath(ProductSmallImagePath());
}

// The lists share ownership of the wrappers, so clearing the map alone would keep them alive.
void RecommendStoreControl::Close() {
  Base::Close();
  L().display.clear();
  L().hide.clear();
}

int32_t RecommendStoreControl::Version() { return IsOpened() ? L().version : -1; }
void RecommendStoreControl::SetVersion(int32_t version) {
  if (IsOpened()) L().version = version;
}

void RecommendStoreControl::UpdateDisplayList() {
  if (!IsOpened()) return;
  // Taken once, so that one rebuild judges every row at the same instant.
  const DateTime now = TimeControl::CurrentTime();
  RebuildDisplayLists(
      Map(), [](const Data&) { return true; }, [now](const Data& d) { return d.IsDisplayed(now); }, L().display,
      &L().hide);
  ++L().updates;
}

const std::vector<RecommendStoreControl::DataPtr>& RecommendStoreControl::DisplayList() { return L().display; }
const std::vector<RecommendStoreControl::DataPtr>& RecommendStoreControl::HideList() { return L().hide; }
int32_t RecommendStoreControl::UpdateCount() { return L().updates; }

bool RecommendStoreControl::IsUpdateDisplayList() {
  if (!IsOpened()) return false;
  const DateTime now = TimeControl::CurrentTime();
  for (const DataPtr& d : L().hide)
    if (d->IsDisplayed(now)) return true;
  return false;
}

}  // namespace gn
