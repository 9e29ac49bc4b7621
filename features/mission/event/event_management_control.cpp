/*
 * Gives registry rows their texts, pictures and time tests, and keeps one shared, sorted list of
 * the rows to show now. Two time tests are in use: IsRunning also counts the item period after an
 * event's end, the display window does not, so an event can run without being listed.
 * UpdateDisplayList takes the listing as a snapshot, and DisplayList only hands out the last one.
 */
#include "features/mission/event/event_management_control.h"

#include <algorithm>

#include "app/shell/time_control.h"
#include "data/asset/asset_path_control.h"
#include "data/locale_control.h"
#include "foundation/debug_x.h"
#include "foundation/time_extension.h"

namespace gn {

namespace {

// Keeps the low 32 bits of the code: 501 stays 501, while 4294967295 becomes -1.
std::string Text(int64_t code) { return LocaleControl::GetString(static_cast<int32_t>(static_cast<uint32_t>(code))); }

// The pointers lead into the table's own rows, so Open and Close, which replace or drop those
// rows, must also empty this list.
struct Extra {
  std::vector<const EventManagementControl::Data*> displayList;
};
Extra& X() {
  static Extra extra;
  return extra;
}

// Suffixes by picture kind: [kind][0] the language esES, [kind][1] the others.
constexpr const char* kSuffix[4][2] = {{"_zh", "_ja"}, {"_h_zh", "_h_ja"}, {"_t_zh", "_t_ja"}, {"_t_bg_zh", "_t_bg_ja"}};


}  // namespace

EventManagementControlData::EventManagementControlData(std::shared_ptr<EventManagementData> record)
    : TableData(std::move(record)) {
  // Only warns: the row stays usable, and Path leaves the pointer null for the language whose
  // entry is missing.
  if (model->eventImageMain.size() < 2)
    Ext::DebugX::LogWarning("EventManagementControl: event " + std::to_string(model->code) +
                       " lacks a banner picture for one of its two image languages");
}

std::string EventManagementControlData::EventName() const { return Text(model->eventNameLocale); }
std::string EventManagementControlData::HelpDesc() const { return Text(model->helpDescLocale); }

// Both comparisons are strict. On 2026-12-26 a row that ended on 12-20 but has items until
// 2027-01-05 still runs.
bool EventManagementControlData::IsRunning(DateTime now) const {
  if (!(TimeExtension::MsToDateTime(StartAt()) < now)) return false;
  return now < TimeExtension::MsToDateTime(EndAt()) || now < TimeExtension::MsToDateTime(EventItemEndAt());
}

// Returns a reference to a field of the row, so raw pointers taken from it hold as long as the row
// does. Each language has its own field, so a language change needs no clearing.
const EventManagementControlData::PathPtr& EventManagementControlData::Path(Kind kind) const {
  const bool second = LocaleControl::LanguageBuiltInType() == Language::esES;
  PathPtr* const fields[4][2] = {{&eventMainPathKo, &eventMainPathEn},
                                 {&eventMainHeadKo, &eventMainHeadEn},
                                 {&eventTailPathKo, &eventTailPathEn},
                                 {&eventTailBgPathKo, &eventTailBgPathEn}};
  const int column = second ? 0 : 1;
  PathPtr& field = *fields[kind][column];
  // Two bits per kind: the tail picture (kind 2) in esES (column 0) has bit 4, value 16. The
  // largest, kind 3 and column 1, is bit 7 and still fits the byte.
  const uint8_t bit = static_cast<uint8_t>(1u << (kind * 2 + column));
  if (built_ & bit) return field;
  // Set before the list is looked at, so a missing picture is remembered as null and not tried
  // again.
  built_ |= bit;
  const std::vector<std::string>* lists[4] = {&model->eventImageMain, &model->eventImageHead, &model->eventImageTail,
                                              &model->eventImageTailbg};
  const std::vector<std::string>& images = *lists[kind];
  const size_t entry = second ? 1 : 0;
  if (entry < images.size())
    field = std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
        images[entry], AssetPathControl::PATH_FOLDER_IMAGE_EVENT_MISSION(), std::to_string(model->code),
        kSuffix[kind][column]));
  return field;
}

// Builds paths not yet made as a side effect and leaves out the null ones, so the result holds
// zero to four entries.
std::vector<EventManagementControlData::PathPtr> EventManagementControlData::DownloadPaths() const {
  std::vector<PathPtr> out;
  for (const PathPtr* p : {&EventMainPath(), &EventHeadPath(), &EventTailPath(), &EventTailBgPath()})
    if (*p) out.push_back(*p);
  return out;
}

void EventManagementControl::Open() {
  Base::Open();
  X().displayList.clear();
}

void EventManagementControl::Close() {
  Base::Close();
  X().displayList.clear();
}

// Can be true while no row is listed, when only an item period is still running.
bool EventManagementControl::IsEvent() {
  const DateTime now = TimeControl::CurrentTime();
  for (const Data& d : List())
    if (d.IsRunning(now)) return true;
  return false;
}

const EventManagementControl::Data* EventManagementControl::GetLatestData() {
  const DateTime now = TimeControl::CurrentTime();
  const Data* pick = nullptr;
  for (const Data& d : List()) {
    if (!d.IsRunning(now)) continue;
    if (pick == nullptr || pick->EndAt() < d.EndAt() || pick->EndAt() < d.EventItemEndAt()) pick = &d;
  }
  return pick;
}

// With several running collect rows, the first in table order wins, whatever its index.
const EventManagementControl::Data* EventManagementControl::GetOpenCollect() {
  const DateTime now = TimeControl::CurrentTime();
  for (const Data& d : List())
    if (d.EventType() == EventManagementType::COLLECT && d.IsRunning(now)) return &d;
  return nullptr;
}

const EventManagementControl::Data* EventManagementControl::FindMission(int16_t eventCode) {
  for (const Data& d : List())
    if (d.EventType() == EventManagementType::MISSION && d.EventCode() == eventCode) return &d;
  return nullptr;
}

// Refills the shared vector in place: references from DisplayList see the new content, and indexes
// kept from before may mean another event. While the registry is closed it changes nothing.
void EventManagementControl::UpdateDisplayList() {
  if (!IsOpened()) return;
  std::vector<const Data*>& list = X().displayList;
  list.clear();
  // Read once, so that all rows are judged at the same moment.
  const DateTime now = TimeControl::CurrentTime();
  for (const Data& d : List())
    if (d.DisplayTerm().Contains(now)) list.push_back(&d);
  // Stable, so that rows of equal index keep their table order from one listing to the next.
  std::stable_sort(list.begin(), list.end(), [](const Data* a, const Data* b) { return a->Index() < b->Index(); });
}

const std::vector<const EventManagementControl::Data*>& EventManagementControl::DisplayList() {
  return X().displayList;
}

}  // namespace gn
