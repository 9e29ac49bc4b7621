#include "features/card/card_control.h"

#include <algorithm>
#include <string>

#include "data/asset/asset_path_control.h"
#include "features/card/theme_control.h"

namespace gn {
namespace {

std::map<int16_t, std::vector<int16_t>>& Rehearsals() {
  static std::map<int16_t, std::vector<int16_t>> map;
  return map;
}

}  // namespace

CardControlData::CardControlData(std::shared_ptr<CardData> record) : TableData(std::move(record)) {
  const std::string code = std::to_string(model->code);
  SmallImagePath = std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(model->cardImageSmall, AssetPathControl::PATH_FOLDER_IMAGE_CARD(), code, "_s"));
  LargeImagePath = std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(model->cardImageLarge, AssetPathControl::PATH_FOLDER_IMAGE_CARD(), code, "_l"));
}

void CardControl::Open() {
  TableControl::Open();
  auto& rehearsals = Rehearsals();
  rehearsals.clear();
  for (const Data& card : List()) {
    const ThemeControl::Data* theme = ThemeControl::Find(card.model->theme);
    if (!theme || !theme->model->rehearsalTheme) continue;
    std::vector<int16_t>& codes = rehearsals[card.model->group];
    if (std::find(codes.begin(), codes.end(), card.model->code) == codes.end()) codes.push_back(card.model->code);
  }
}

const std::map<int16_t, std::vector<int16_t>>& CardControl::RehearsalMAP() { return Rehearsals(); }

}  // namespace gn
