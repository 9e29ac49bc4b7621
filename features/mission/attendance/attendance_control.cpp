/*
 * Turns rows of the reward tables into display rows kept in three function-local states, one for
 * each control. Opening a control first drops its old state, then marks it open and reads the
 * table. The finders look only in that state, so a table replaced later has no effect until the
 * rows are read again. The daily rows and the milestone display list follow the month of the clock
 * and must be picked again when it turns; the comeback rows do not. Pointers handed out lead into
 * the state and die when it is rebuilt or closed.
 */
#include "features/mission/attendance/attendance_control.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "app/shell/time_control.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "data/storage/storage.h"
#include "data/tuning_values.h"
#include "features/select_music/catalogue/artist_control.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"

namespace gn {

// An unknown code and a resource that is no icon give the same null, so a caller can't tell the
// two apart.
PackageItem::PathPtr AttendanceIconPath(int16_t code) {
  const ExtraResourceControl::Data* entry = ExtraResourceControl::Find(code);
  if (entry == nullptr || !entry->IsIcon()) return nullptr;
  return entry->DownloadPath();
}

// Const because the cached path is mutable. The reference is to the item's own member, so it must
// not outlive the item.
const PackageItem::PathPtr& PackageItem::IconPath() const {
  if (!iconPath_ && Icon) iconPath_ = AttendanceIconPath(*Icon);
  return iconPath_;
}

// ---- daily rows

int16_t AttendanceControl::GiftBoxCode() { return TuningValues::Get<int16_t>("AttendanceControl.GiftBoxCode"); }

// The row must not be null: it is dereferenced at once. Update skips table nodes without a value
// before it builds one of these.
AttendanceControl::Data::Data(std::shared_ptr<const AttendanceData> row, DateTime now) : model(std::move(row)) {
  const AttendanceData& r = *model;
  const std::optional<int16_t> types[8] = {r.iconType1, r.iconType2, r.iconType3, r.iconType4,
                                           r.iconType5, r.iconType6, r.iconType7, r.iconType8};
  const std::optional<int16_t> icons[8] = {r.icon1, r.icon2, r.icon3, r.icon4, r.icon5, r.icon6, r.icon7, r.icon8};
  const std::optional<int32_t> quantities[8] = {r.quantity1, r.quantity2, r.quantity3, r.quantity4,
                                                r.quantity5, r.quantity6, r.quantity7, r.quantity8};
  Item.reserve(8);
  for (int slot = 0; slot < 8; ++slot) {
    PackageItem item(types[slot], icons[slot], quantities[slot]);
    // An incomplete slot is dropped and later ones close the gap, so a position in Item is not the
    // slot number of the table.
    if (item.IsValid()) Item.push_back(item);
  }
  // Only a birthday or a gift box brings its own header. Any other header type, or none, leaves
  // this true and the first item supplies the header.
  bool fromFirstItem = true;
  if (r.headerIconType) {
    const auto type = static_cast<gn::IconType>(*r.headerIconType);
    if (type == gn::IconType::BIRTH_DAY || type == gn::IconType::GIFT_BOX) {
      fromFirstItem = false;
      HeaderIconType = type;
      if (type == gn::IconType::BIRTH_DAY) {
        // The birthday field doubles as the header's icon code; a row without one gets 0.
        HeaderIcon = r.birthday.value_or(0);
        for (int16_t artist : r.birthdayName) {
          const ArtistControl::Data* found = ArtistControl::Find(artist);
          if (found == nullptr) {
            Ext::DebugX::LogWarning("ArtistControl.Code Error");
            continue;
          }
          // Names join in row order, and the empty check keeps a separator from leading: artists
          // 21, 99 and 22, with 99 unknown, give "Mia, Lea".
          birthdayName = birthdayName.empty() ? found->Name() : Format("{0}, {1}", birthdayName, found->Name());
        }
      } else {
        HeaderIcon = GiftBoxCode();
      }
      HeaderIconPath = AttendanceIconPath(HeaderIcon);
    }
  }
  // The dereferences below rely on the validity filter above. A row with no valid item keeps the
  // defaults: NORMAL, icon 0, quantity 0 and no path.
  if (fromFirstItem && !Item.empty()) {
    const PackageItem& first = Item.front();
    HeaderIconType = static_cast<gn::IconType>(*first.IconType);
    HeaderIcon = *first.Icon;
    HeaderQuantity = *first.Quantity;
    HeaderIconPath = first.IconPath();
  }
  // A row for 29 February is dated 28 February in a common year.
  const int32_t month = std::clamp<int32_t>(r.months, 1, 12);
  // Update passes only days that exist in the current month, so for its rows both clamps change
  // nothing; they matter to a row constructed directly.
  const int32_t day = std::clamp<int32_t>(r.days, 1, DateTime::DaysInMonth(now.Year(), month));
  monthAndDay = DateTime(now.Year(), month, day);
}

namespace {

// The flag is separate from the map because an open control may have no rows.
struct DailyState {
  bool opened = false;
  std::map<int32_t, AttendanceControl::Data> map;
};
DailyState& Daily() {
  static DailyState state;
  return state;
}

}  // namespace

void AttendanceControl::Open() {
  Close();
  // Set before Update, which returns at once while the control is closed.
  Daily().opened = true;
  Update();
}

void AttendanceControl::Close() {
  if (!Daily().opened) return;
  Daily() = DailyState{};
}

bool AttendanceControl::IsOpened() { return Daily().opened; }

void AttendanceControl::Update() {
  DailyState& s = Daily();
  if (!s.opened) return;
  // Emptied before the table check, so an open control whose table is closed ends with no rows
  // instead of last month's.
  s.map.clear();
  using Table = Storage<int16_t, AttendanceData>;
  if (!Table::IsOpened()) return;
  // Read once for the whole pass, so that midnight falling inside the loop cannot mix two months.
  const DateTime now = TimeControl::CurrentTime();
  const int32_t length = DateTime::DaysInMonth(now.Year(), now.Month());
  // Rows of the month serve it in every year; of two rows for one day the
  // current year's wins, else the first in table order.
  for (const auto* node = Table::First(); node != nullptr; node = node->Next()) {
    if (!node->Value || node->Value->months != now.Month()) continue;
    const int32_t day = node->Value->days;
    if (day < 1 || day > length) continue;
    auto found = s.map.find(day);
    if (found != s.map.end()) {
      // In 2027, a 2019 row for day 2 gives way to a 2027 row, while a later 2019 row cannot
      // displace either.
      if (found->second.Years() == now.Year() || node->Value->years != now.Year()) continue;
      // The old row has to go first, since emplace leaves an existing key untouched.
      s.map.erase(found);
    }
    s.map.emplace(day, Data(node->Value, now));
  }
}

const AttendanceControl::Data* AttendanceControl::Find(int32_t day) {
  const DailyState& s = Daily();
  auto found = s.map.find(day);
  return found == s.map.end() ? nullptr : &found->second;
}

int32_t AttendanceControl::Count() { return static_cast<int32_t>(Daily().map.size()); }

// ---- consecutive milestones

namespace {

// The display list points into rows, and the index holds positions in it, so rows must not change
// once the list is built.
struct ConsecutiveState {
  bool opened = false;
  std::vector<AttendanceConsecutiveControl::Data> rows;
  std::unordered_map<int32_t, size_t> index;
  std::vector<const AttendanceConsecutiveControl::Data*> display;
};
ConsecutiveState& Consecutive() {
  static ConsecutiveState state;
  return state;
}

}  // namespace

void AttendanceConsecutiveControl::Open() {
  Close();
  ConsecutiveState& s = Consecutive();
  s.opened = true;
  using Table = Storage<int16_t, AttendanceConsecutiveData>;
  if (Table::IsOpened()) {
    s.rows.reserve(static_cast<size_t>(Table::Count()));
    for (const auto* node = Table::First(); node != nullptr; node = node->Next()) {
      if (!node->Value) continue;
      // Taken before the row is added, so the size is the position the row is about to get.
      s.index.emplace(node->Key, s.rows.size());
      s.rows.emplace_back(node->Value);
    }
  }
  // Runs after the loop, when rows has stopped growing; pointers taken earlier could dangle after
  // a reallocation.
  UpdateDisplayList();
}

void AttendanceConsecutiveControl::Close() {
  if (!Consecutive().opened) return;
  Consecutive() = ConsecutiveState{};
}

bool AttendanceConsecutiveControl::IsOpened() { return Consecutive().opened; }

void AttendanceConsecutiveControl::UpdateDisplayList() {
  ConsecutiveState& s = Consecutive();
  if (!s.opened) return;
  const int32_t month = TimeControl::CurrentTime().Month();
  s.display.clear();
  for (const Data& row : s.rows)
    if (row.Months() == month) s.display.push_back(&row);
  // Ascending order is what lets LastConsecutive read the largest count from the back. Equal
  // counts stay in table order.
  std::stable_sort(s.display.begin(), s.display.end(),
                   [](const Data* a, const Data* b) { return a->Consecutive() < b->Consecutive(); });
}

const std::vector<const AttendanceConsecutiveControl::Data*>& AttendanceConsecutiveControl::DisplayList() {
  return Consecutive().display;
}

const AttendanceConsecutiveControl::Data* AttendanceConsecutiveControl::Find(int32_t code) {
  const ConsecutiveState& s = Consecutive();
  auto found = s.index.find(code);
  return found == s.index.end() ? nullptr : &s.rows[found->second];
}

int32_t AttendanceConsecutiveControl::LastConsecutive() {
  const ConsecutiveState& s = Consecutive();
  return s.display.empty() ? 0 : s.display.back()->Consecutive();
}

// ---- comeback rows

ComebackAttendanceControl::Data::Data(std::shared_ptr<const ComebackAttendanceData> row) : model(std::move(row)) {
  const ComebackAttendanceData& r = *model;
  // Incomplete slots stay in, unlike in the daily rows, so index d - 1 is day d whatever the row
  // leaves out.
  Item = {PackageItem(r.iconType1, r.icon1, r.quantity1, r.localeName1),
          PackageItem(r.iconType2, r.icon2, r.quantity2, r.localeName2),
          PackageItem(r.iconType3, r.icon3, r.quantity3, r.localeName3),
          PackageItem(r.iconType4, r.icon4, r.quantity4, r.localeName4),
          PackageItem(r.iconType5, r.icon5, r.quantity5, r.localeName5),
          PackageItem(r.iconType6, r.icon6, r.quantity6, r.localeName6),
          PackageItem(r.iconType7, r.icon7, r.quantity7, r.localeName7)};
}

namespace {

struct ComebackState {
  bool opened = false;
  std::unordered_map<int32_t, ComebackAttendanceControl::Data> map;
};
ComebackState& Comeback() {
  static ComebackState state;
  return state;
}

}  // namespace

void ComebackAttendanceControl::Open() {
  Close();
  ComebackState& s = Comeback();
  s.opened = true;
  using Table = Storage<int16_t, ComebackAttendanceData>;
  if (!Table::IsOpened()) return;
  for (const auto* node = Table::First(); node != nullptr; node = node->Next())
    if (node->Value) s.map.emplace(node->Key, Data(node->Value));
}

void ComebackAttendanceControl::Close() {
  if (!Comeback().opened) return;
  Comeback() = ComebackState{};
}

bool ComebackAttendanceControl::IsOpened() { return Comeback().opened; }

const ComebackAttendanceControl::Data* ComebackAttendanceControl::Find(int32_t code) {
  const ComebackState& s = Comeback();
  auto found = s.map.find(code);
  return found == s.map.end() ? nullptr : &found->second;
}

}  // namespace gn
