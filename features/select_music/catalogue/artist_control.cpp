/*
 * Turns an artist record into names, picture paths and birthday dates. The constructor fixes the
 * group name and the paths, while Name and Birthday ask the locale at each call.
 * BirthdayAnniversaryDate stores its match, and AnniversaryPeriod reads it, so the period follows
 * the latest call.
 */
#include "features/select_music/catalogue/artist_control.h"

#include <string>

#include "data/asset/asset_path_control.h"
#include "data/locale_control.h"
#include "features/select_music/catalogue/anniversary.h"
#include "play/session/game_control.h"

namespace gn {

namespace {

ArtistControlData::PathPtr PicturePath(const std::string& url, FolderBuilder& folder, int16_t code,
                                       const char* suffix = "") {
  return std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(url, folder, std::to_string(code), suffix));
}

}  // namespace

ArtistControlData::ArtistControlData(std::shared_ptr<ArtistData> record) : TableData(std::move(record)) {
  // The storage is asked only when open; with it closed or the group unknown, the name stays empty
  // and the artist is still usable.
  if (Storage<int16_t, GroupData>::IsOpened()) {
    if (const std::shared_ptr<GroupData> group = Storage<int16_t, GroupData>::Find(model->group))
      groupName_ = LocaleControl::GetString(group->localeName);
  }
  // The accessors pick pictures by position, so this order must not change. Both placeholders
  // share a folder and a code, and only "_s" and "_l" keep their files apart.
  paths_ = {PicturePath(model->nameImage, AssetPathControl::PATH_FOLDER_IMAGE_ARTIST_NAME(), model->code),
            PicturePath(model->profileImage, AssetPathControl::PATH_FOLDER_IMAGE_ARTIST_PROFILE(), model->code),
            PicturePath(model->emptyImageSmall, AssetPathControl::PATH_FOLDER_IMAGE_ARTIST_EMPTY(), model->code, "_s"),
            PicturePath(model->emptyImageLarge, AssetPathControl::PATH_FOLDER_IMAGE_ARTIST_EMPTY(), model->code, "_l")};
}

std::string ArtistControlData::Name() const { return LocaleControl::GetString(model->localeName); }

std::string ArtistControlData::Birthday() const { return LocaleControl::GetString(model->birthday); }

DateTime ArtistControlData::BirthdayAnniversaryDate(DateTime now, DateTime birthday) const {
  anniversaryBirthdayDate_ = Anniversary::Match(now, birthday, GameControl::BirthdayBonusDays).value_or(DateTime());
  return anniversaryBirthdayDate_;
}

std::string ArtistControlData::AnniversaryPeriod() const {
  // Before a match the stored date is the calendar's minimum, where the backward move of Period
  // stops.
  return Anniversary::Period(anniversaryBirthdayDate_, GameControl::BirthdayBonusDays);
}

}  // namespace gn
