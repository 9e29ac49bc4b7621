/*
 * Builds each card from its record and the catalogues opened earlier, then derives the rehearsal
 * map and the filtered lists from the finished table. Theme and theme type are held by shared
 * pointer, whereas group and artist are remembered as flags and looked up again at each call.
 */
#include "features/card/card_control.h"

#include <algorithm>
#include <string>

#include "app/shell/time_control.h"
#include "data/asset/asset_path_control.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

// Lives apart from the card table, which is why closing the catalogue leaves it filled.
std::map<int16_t, std::vector<int16_t>>& Rehearsals() {
  static std::map<int16_t, std::vector<int16_t>> map;
  return map;
}

// Keeps a closed catalogue (no value) apart from an open one without a match (an empty list).
template <class Pred>
std::optional<std::vector<CardControl::Entry>> Select(Pred pred) {
  if (!CardControl::IsOpened()) return std::nullopt;
  std::vector<CardControl::Entry> out;
  for (const auto& card : CardControl::List())
    if (pred(*card)) out.push_back(card);
  return out;
}

}  // namespace

CardControlData::CardControlData(std::shared_ptr<CardData> record) : TableData(std::move(record)) {
  // A material card skips the lookups even if its record names a group, artist or theme.
  if (!IsMaterial()) {
    if (const GroupControl::Data* group = GroupControl::Find(model->group)) {
      hasGroup_ = true;
      groupName_ = group->Name();
      groupIndex_ = group->Index();
    }
    hasArtist_ = ArtistControl::Find(model->artist) != nullptr;
    theme_ = ThemeControl::FindShared(model->theme);
    if (theme_) themeType_ = ThemeTypeControl::FindShared(theme_->ThemeTypeCode());
  }
  const std::string code = std::to_string(model->code);
  smallImagePath_ = std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(model->cardImageSmall, AssetPathControl::PATH_FOLDER_IMAGE_CARD(), code, "_s"));
  largeImagePath_ = std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(model->cardImageLarge, AssetPathControl::PATH_FOLDER_IMAGE_CARD(), code, "_l"));
}

// Looked up anew because a raw pointer kept from construction could outlive the group's entry;
// null if the group has gone since.
const GroupControl::Data* CardControlData::Group() const {
  return hasGroup_ ? GroupControl::Find(model->group) : nullptr;
}
const ArtistControl::Data* CardControlData::Artist() const {
  return hasArtist_ ? ArtistControl::Find(model->artist) : nullptr;
}

Term CardControlData::DisplayTerm() const { return Term(model->timeStartAt, model->timeEndAt, 5, -5); }

bool CardControlData::WithinPeriod() const {
  // Without an end the start is not looked at, so a card whose start is still to come counts as
  // within its period.
  if (EndAt() == 0) return true;
  const DateTime now = TimeControl::CurrentTime();
  return TimeExtension::MsToDateTime(StartAt()) < now && now < TimeExtension::MsToDateTime(EndAt());
}

int32_t CardControlData::CompareTo(const CardControlData* other) const {
  if (!other) return 1;
  const ArtistControl::Data* mine = Artist();
  const ArtistControl::Data* theirs = other->Artist();
  // Index 1 with theme 1 against index 0 with theme 2 gives 1 * 10000 - 1 = 9999. The artist
  // decides as long as theme codes lie less than 10000 apart.
  if (mine && theirs)
    return (mine->Index() - theirs->Index()) * 10000 + (model->theme - other->model->theme);
  if (mine) return -1;
  if (theirs) return 1;
  return model->code - other->model->code;
}

void CardControl::Open() {
  // Has to come first, as the loop below reads the new list.
  SharedTableControl::Open();
  auto& rehearsals = Rehearsals();
  rehearsals.clear();
  for (const Entry& card : List()) {
    const auto& theme = card->Theme();
    if (!theme || !theme->RehearsalTheme()) continue;
    std::vector<int16_t>& codes = rehearsals[card->model->group];
    // The search keeps the first place of a repeated code, so the order stays that of the table.
    if (std::find(codes.begin(), codes.end(), card->model->code) == codes.end()) codes.push_back(card->model->code);
  }
}

const std::map<int16_t, std::vector<int16_t>>& CardControl::RehearsalMAP() { return Rehearsals(); }

std::optional<std::vector<CardControl::Entry>> CardControl::FindToCardList(int32_t groupCode) {
  return Select([groupCode](const Data& card) { return card.model->group == groupCode; });
}

std::optional<std::vector<CardControl::Entry>> CardControl::FindThemeToCardList(int16_t themeCode) {
  return Select([themeCode](const Data& card) { return card.model->theme == themeCode; });
}

}  // namespace gn
