/*
 * Turns a profile record into an entry with a sort index and an image path, and answers whether
 * its sale runs. The constructor looks the artist up, so the artist table must be open before the
 * profiles are built.
 */
#include "features/account/player/profile_control.h"

#include <string>

#include "app/shell/time_control.h"
#include "data/asset/asset_path_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "foundation/debug_x.h"
#include "foundation/time_extension.h"

namespace gn {

ProfileControlData::ProfileControlData(std::shared_ptr<ProfileData> record) : TableData(std::move(record)) {
  artistData = ArtistControl::Find(model->artistCode);
  Index = model->index;
  if (artistData) {
    // Artist order 2 and record order 3 give 203. Artists stay in separate blocks while record
    // orders stay below 100.
    Index += 100 * artistData->Index();
  } else {
    Ext::DebugX::LogWarning("ProfileControl: profile " + std::to_string(model->code32) + " names the artist " +
                            std::to_string(model->artistCode) + ", which is not in the artist table");
  }
  path_ = std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
      model->profileImage, AssetPathControl::PATH_FOLDER_IMAGE_PROFILE(), std::to_string(model->code32)));
}

bool ProfileControlData::WithinPeriod() const { return WithinPeriod(TimeControl::CurrentTime()); }

bool ProfileControlData::WithinPeriod(DateTime now) const {
  // A missing end reads as 0, which would otherwise count as long past.
  if (EndAt() == 0) return true;
  return TimeExtension::MsToDateTime(StartAt()) < now && now < TimeExtension::MsToDateTime(EndAt());
}

int32_t ProfileControlData::CompareTo(const ProfileControlData* other) const {
  return other ? Index - other->Index : 1;
}

}  // namespace gn
