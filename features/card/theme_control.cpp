/*
 * Turns a theme record into what the screens read. The constructor decodes the mark codes, pairs
 * each with an image path and a badge flag, then makes the two name image paths. These results are
 * stored, so extra resources opened afterwards do not reach themes already built, while Name()
 * asks the locale at each call.
 */
#include "features/card/theme_control.h"

#include <algorithm>

#include "data/asset/asset_path_control.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "features/card_book/card_book_control.h"
#include "foundation/debug_x.h"
#include "foundation/json/json.h"

namespace gn {
namespace {

// A missing or empty text has no codes; a text that is no JSON array of
// 16-bit codes has none either, with a warning naming the theme.
std::vector<int16_t> MarkCodes(const ThemeData& theme) {
  std::vector<int16_t> codes;
  if (theme.cardbookMarkCode.empty()) return codes;
  std::string error;
  if (!Json::TryRead(theme.cardbookMarkCode, codes, &error)) {
    Ext::DebugX::LogWarning("ThemeData " + std::to_string(theme.code) + " cardbookMarkCode: " + error);
    // Whatever the failed read left behind is dropped.
    codes.clear();
  }
  return codes;
}

}  // namespace

ThemeControlData::ThemeControlData(std::shared_ptr<ThemeData> record) : TableData(std::move(record)) {
  // The first theme built while no list is there parses it, and later ones reuse it.
  if (!CardBookControl::BadgeGoList()) CardBookControl::ParseBadgeGoList();
  const std::vector<int16_t>& badges = *CardBookControl::BadgeGoList();
  for (int16_t code : MarkCodes(*model)) {
    // A missing path is still pushed, so both lists keep one slot per code.
    cardBookMarkList_.push_back(ExtraResourceControl::FindPath(code));
    cardBookGoList_.push_back(std::find(badges.begin(), badges.end(), code) != badges.end());
  }
  const std::string code = std::to_string(model->code);
  smallNameImagePath_ = std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(model->nameImageSmall, AssetPathControl::PATH_FOLDER_IMAGE_THEME_NAME(), code, "_s"));
  largeNameImagePath_ = std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(model->nameImageLarge, AssetPathControl::PATH_FOLDER_IMAGE_THEME_NAME(), code, "_l"));
}

std::string ThemeControlData::Name() const { return LocaleControl::GetString(model->localeName); }

}  // namespace gn
