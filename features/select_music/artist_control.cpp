/*
 * Makes an artist's image paths on demand and finds the birthday anniversary that applies now.
 * Both results are kept in mutable members, so const getters can fill them.
 */
#include "features/select_music/artist_control.h"

#include <string>

#include "data/asset/asset_path_control.h"
#include "data/locale_control.h"
#include "features/select_music/catalogue/anniversary.h"
#include "play/game_control.h"

namespace gn {

const ArtistControlData::PathPtr& ArtistControlData::ArtistNameImagePath() const {
  // Later calls return the same shared object; the URL and code are read from the record only
  // once.
  if (!nameImagePath_)
    nameImagePath_ = std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
        model->nameImage, AssetPathControl::PATH_FOLDER_IMAGE_ARTIST_NAME(), std::to_string(model->code)));
  return nameImagePath_;
}

const ArtistControlData::PathPtr& ArtistControlData::LargeEmptyImagePath() const {
  if (!largeEmptyImagePath_)
    largeEmptyImagePath_ = std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
        model->emptyImageLarge, AssetPathControl::PATH_FOLDER_IMAGE_ARTIST_EMPTY(), std::to_string(model->code), "_l"));
  return largeEmptyImagePath_;
}

std::string ArtistControlData::Birthday() const { return LocaleControl::GetString(model->birthday); }

DateTime ArtistControlData::BirthdayAnniversaryDate(DateTime now, DateTime birthday) const {
  // Each call overwrites the stored date, so a call that matches nothing also wipes an earlier
  // match back to the default date.
  anniversaryBirthdayDate_ = Anniversary::Match(now, birthday, GameControl::BirthdayBonusDays()).value_or(DateTime());
  return anniversaryBirthdayDate_;
}

}  // namespace gn
