#pragma once
// The profile pictures a player may choose, by code in table order. Each
// entry sorts by its artist's display order, then its own order, and has its
// picture registered for the bulk media download. Rebuilt at each
// master-data opening (after the artists).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/www_file.h"
#include "foundation/date_time.h"

namespace gn {

class ArtistControlData;

class ProfileControlData : public TableData<ProfileData> {
 public:
  explicit ProfileControlData(std::shared_ptr<ProfileData> record);

  int32_t Code() const { return model->code32; }
  int16_t GroupCode() const { return model->groupCode; }
  int16_t ArtistCode() const { return model->artistCode; }
  int16_t EventType() const { return model->eventType; }
  int16_t ProfileType() const { return model->profileType; }
  int16_t SaleItem() const { return model->saleItem; }
  int16_t PaymentType() const { return model->paymentType.value_or(0); }
  int32_t Price() const { return model->price; }
  const std::string& EventCode() const { return model->eventCode; }
  const std::string& AnalyticsData() const { return model->analyticsData; }
  int64_t StartAt() const { return model->timeStartAt.value_or(0); }
  int64_t EndAt() const { return model->timeEndAt.value_or(0); }
  // The record's order plus 100 times its artist's display order (the
  // record's order alone when the artist is not in the table).
  int32_t Index = 0;
  const ArtistControlData* artistData = nullptr;

  // Whether the sale runs at `now`: always without an end; else strictly
  // after the start (none: the base date) and strictly before the end.
  bool WithinPeriod() const;
  bool WithinPeriod(DateTime now) const;
  // Ascending Index; any entry sorts after none.
  int32_t CompareTo(const ProfileControlData* other) const;
  const std::shared_ptr<WWWFile::DownloadPath>& ProfileImagePath() const { return path_; }
  std::array<std::shared_ptr<WWWFile::DownloadPath>, 1> DownloadPaths() const { return {path_}; }

 private:
  std::shared_ptr<WWWFile::DownloadPath> path_;
};

class ProfileControl : public TableControl<ProfileControl, ProfileData, ProfileControlData> {
 public:
  // The picture of a profile code; none for a negative or unknown code.
  static std::shared_ptr<WWWFile::DownloadPath> ImagePathOf(int32_t code) {
    const Data* profile = code < 0 ? nullptr : Find(code);
    return profile ? profile->ProfileImagePath() : nullptr;
  }
};

}  // namespace gn
