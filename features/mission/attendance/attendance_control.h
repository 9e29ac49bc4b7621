#pragma once
// The attendance reward tables turned into display rows: the daily rewards of
// the current month (keyed by day), the consecutive-attendance milestones of
// the month, and the seven-day comeback attendances. The server decides and
// grants; these only describe the rewards. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/asset/records/store_event_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"
#include "foundation/date_time.h"

namespace gn {

// The kind of a reward icon, which decides how its quantity is shown.
enum class IconType : int16_t { NORMAL = 0, CARD = 1, CARD_PACK = 2, GIFT_BOX = 3, BIRTH_DAY = 4 };

// One reward icon of the attendance tables.
class PackageItem {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;
  PackageItem(std::optional<int16_t> iconType, std::optional<int16_t> icon, std::optional<int32_t> quantity,
              int32_t localeName = 0)
      : IconType(iconType), Icon(icon), Quantity(quantity), LocaleName(localeName) {}

  bool IsValid() const { return IconType && Icon && Quantity; }
  // The icon's download path when the code is an extra resource that is an
  // icon; kept once found, looked up again while missing.
  const PathPtr& IconPath() const;

  std::optional<int16_t> IconType;
  std::optional<int16_t> Icon;
  std::optional<int32_t> Quantity;
  int32_t LocaleName = 0;

 private:
  mutable PathPtr iconPath_;
};

// The extra-resource icon path of a code; none outside the icon codes.
PackageItem::PathPtr AttendanceIconPath(int16_t code);

class AttendanceControl {
 public:
  // The gift box header's icon code: 215 unless the game configuration says otherwise.
  static int16_t GiftBoxCode();

  // One day's display row.
  class Data {
   public:
    explicit Data(std::shared_ptr<const AttendanceData> row, DateTime now);
    int16_t Code() const { return model->code; }
    int16_t Years() const { return model->years; }
    int16_t Months() const { return model->months; }
    int16_t Days() const { return model->days; }
    std::optional<int16_t> Birthday() const { return model->birthday; }

    std::shared_ptr<const AttendanceData> model;
    std::vector<PackageItem> Item;
    gn::IconType HeaderIconType = gn::IconType::NORMAL;
    int16_t HeaderIcon = 0;
    int32_t HeaderQuantity = 0;
    PackageItem::PathPtr HeaderIconPath;
    std::string birthdayName;
    DateTime monthAndDay;
  };

  static void Open();
  static void Close();
  static bool IsOpened();
  // Re-picks the rows of the current month of the server clock.
  static void Update();
  static const Data* Find(int32_t day);
  // The number of days of the current month that have a row.
  static int32_t Count();
};

class AttendanceConsecutiveControl {
 public:
  struct Data {
    explicit Data(std::shared_ptr<const AttendanceConsecutiveData> row)
        : model(std::move(row)), Item(model->iconType, model->icon, model->quantity) {}
    int16_t Code() const { return model->code; }
    int16_t Months() const { return model->months; }
    int16_t Consecutive() const { return model->consecutive; }
    std::shared_ptr<const AttendanceConsecutiveData> model;
    PackageItem Item;
  };

  static void Open();
  static void Close();
  static bool IsOpened();
  // The current month's milestones by consecutive count, smallest first.
  static void UpdateDisplayList();
  static const std::vector<const Data*>& DisplayList();
  static const Data* Find(int32_t code);
  // The month's largest milestone; 0 without one or while closed.
  static int32_t LastConsecutive();
};

class ComebackAttendanceControl {
 public:
  struct Data {
    explicit Data(std::shared_ptr<const ComebackAttendanceData> row);
    int16_t Code() const { return model->code; }
    std::shared_ptr<const ComebackAttendanceData> model;
    std::vector<PackageItem> Item;  // the seven days in order
  };

  static void Open();
  static void Close();
  static bool IsOpened();
  static const Data* Find(int32_t code);
};

}  // namespace gn
