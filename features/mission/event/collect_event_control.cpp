/*
 * Keeps one process-wide record of the player's collect-event progress and derives from it whether
 * the premium box may be opened. The event registry says which event is open, and the collect
 * table supplies its row with the cool-down and maximum. A fetched or zeroed state enters through
 * SetData, which ties it to that row; the setters and box answers then change it in place. Without
 * a state the getters fall back to zero, null, false or DateNone.
 */
#include "features/mission/event/collect_event_control.h"

#include <algorithm>
#include <limits>

#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "client/command/post_box.h"
#include "client/response_code.h"
#include "features/mission/event/event_management_control.h"
#include "foundation/debug_x.h"
#include "foundation/time_extension.h"
#include "play/session/game_control.h"

namespace gn {

int32_t CollectEventControl::NoteCount[3] = {0, 0, 0};

namespace {

struct State {
  bool opened = false;
  std::optional<CollectEventInfo> eventData;
  // Set together with eventData in SetData. The row is held by code and looked up again at each
  // read, so no row pointer is kept here.
  std::optional<int64_t> wrapperCode;
  DateTime lastRequestTime = DateTime::DateNone;
  // Limits the wide-code warning to one per state, since IsEvent and other queries repeat the
  // check; Close clears it with the rest.
  bool warnedWideCode = false;
};

State& S() {
  static State state;
  return state;
}

// A millisecond count from the server as a date; DateNone when it lies
// outside the date range.
DateTime MsToDate(int64_t ms) {
  try {
    return TimeExtension::MsToDateTime(ms);
  } catch (const TimeRangeError&) {
    return DateTime::DateNone;
  }
}

}  // namespace

void CollectEventControl::Open() {
  // Must come first: Close replaces the whole state, including the flag set next.
  Close();
  S().opened = true;
}

void CollectEventControl::Close() { S() = State{}; }
bool CollectEventControl::IsOpened() { return S().opened; }

const std::optional<CollectEventInfo>& CollectEventControl::eventData() { return S().eventData; }

const CollectEventDataControl::Data* CollectEventControl::WrapperData() {
  return S().wrapperCode ? CollectEventDataControl::GetData(*S().wrapperCode) : nullptr;
}

DateTime CollectEventControl::LastRequestTime() { return S().lastRequestTime; }

const CollectEventDataControl::Data* CollectEventControl::GetOpenCollectEventData() {
  const EventManagementControl::Data* open = EventManagementControl::GetOpenCollect();
  if (open == nullptr) return nullptr;
  const CollectEventDataControl::Data* row = CollectEventDataControl::GetData(open->EventCode());
  if (row == nullptr) return nullptr;
  const int64_t code = row->Code();
  // The fetch sends 16 bits, so a wider code would name a different event: 40000 would go out as
  // -25536.
  if (code < std::numeric_limits<int16_t>::min() || code > std::numeric_limits<int16_t>::max()) {
    if (!S().warnedWideCode) {
      S().warnedWideCode = true;
      Ext::DebugX::LogWarning("CollectEventControl: collect event " + std::to_string(code) +
                         " does not fit 16 bits and is not opened");
    }
    return nullptr;
  }
  return row;
}

bool CollectEventControl::IsEvent() { return GetOpenCollectEventData() != nullptr; }

// Asks the registry only, so unlike IsEvent it can be true for an event without a table row.
bool CollectEventControl::IsItemCollectTime() {
  return EventManagementControl::GetOpenCollect() != nullptr && !GameControl::RehearsalModeState();
}

bool CollectEventControl::CheckEventData() {
  // A complete state needs both parts. SetTicketCount can leave eventData without wrapperCode, and
  // that case passes through here to have the row attached.
  if (!IsItemCollectTime() || (S().eventData && S().wrapperCode)) return false;
  // A bare state (a count the server sent before any state was held) keeps its count.
  if (S().eventData)
    SetData(S().eventData);
  else
    ClearData();
  return true;
}

void CollectEventControl::ClearData() {
  CollectEventInfo info;
  info.ticketCount = 0;
  info.premiumBoxOpenCount = 0;
  // DateNone is stored as a millisecond value and reads back as DateNone, whose date differs from
  // today's, so a cleared state has its box free at once.
  info.premiumBoxLastOpenTime = TimeExtension::DateTimeToUnixTimeMs(DateTime::DateNone);
  SetData(info);
}

void CollectEventControl::SetData(const std::optional<CollectEventInfo>& info) {
  if (!info) return;
  // The row is resolved before any field changes, so a failed lookup leaves the previous state
  // whole. CheckEventData may pass the held state itself; that self-assignment leaves it
  // unchanged.
  const CollectEventDataControl::Data* row = GetOpenCollectEventData();
  if (row == nullptr) {
    Ext::DebugX::LogWarning("CollectEventControl: no open collect event with a table row; the state is not stored");
    return;
  }
  S().lastRequestTime = TimeControl::CurrentTime();
  S().eventData = info;
  S().wrapperCode = row->Code();
}

std::shared_ptr<WWWFile::DownloadPath> CollectEventControl::IconPath() {
  const CollectEventDataControl::Data* row = WrapperData();
  return S().eventData && row ? row->EventItemImagePath() : nullptr;
}

int32_t CollectEventControl::TicketCount() { return S().eventData ? S().eventData->ticketCount : 0; }

void CollectEventControl::SetTicketCount(int32_t count) {
  // The server's count is kept even before a state is held (a bare state
  // without its row until the next fetch or CheckEventData).
  if (!S().eventData) S().eventData.emplace();
  S().eventData->ticketCount = count;
}

int32_t CollectEventControl::PremiumBoxOpenCount() { return S().eventData ? S().eventData->premiumBoxOpenCount : 0; }

DateTime CollectEventControl::GetItemEndTime() {
  const EventManagementControl::Data* open = EventManagementControl::GetOpenCollect();
  return open ? MsToDate(open->EventItemEndAt()) : DateTime::DateNone;
}

DateTime CollectEventControl::GetEndTime() {
  const EventManagementControl::Data* open = EventManagementControl::GetOpenCollect();
  return open ? MsToDate(open->EndAt()) : DateTime::DateNone;
}

// Reaching the maximum already counts: 3 of 3 gives true. The date plays no part, so this can hold
// on a new day while GetPremiumBoxOpenAvailable is true as well.
bool CollectEventControl::CheckExceedBoxOpenCount() {
  const CollectEventDataControl::Data* row = WrapperData();
  return S().eventData && row && S().eventData->premiumBoxOpenCount >= row->PremiunBoxOpenMaxCount();
}

void CollectEventControl::AddTicketCount(int32_t n) {
  if (S().eventData) S().eventData->ticketCount += n;
}

DateTime CollectEventControl::GetPremiumBoxLastOpenTime() {
  if (!S().eventData || !S().eventData->premiumBoxLastOpenTime) return DateTime::DateNone;
  return MsToDate(*S().eventData->premiumBoxLastOpenTime);
}

DateTime CollectEventControl::GetPremiumBoxNextOpenTime() {
  const CollectEventDataControl::Data* row = WrapperData();
  if (row == nullptr) return DateTime::DateNone;
  return GetPremiumBoxLastOpenTime().AddHours(row->PremiumBoxOpenCooltime());
}

bool CollectEventControl::GetPremiumBoxOpenAvailable() {
  const CollectEventDataControl::Data* row = WrapperData();
  if (!S().eventData || row == nullptr) return false;
  const DateTime now = TimeControl::CurrentTime();
  const DateTime last = GetPremiumBoxLastOpenTime();
  // A new calendar date frees the box whatever the count.
  if (last.Date() != now.Date()) return true;
  // On the same date both limits apply. With a 4-hour cool-down, a maximum of 3 and an opening at
  // 10:00, the box is free at 14:00 with a count of 2 but not with 3.
  if (now >= GetPremiumBoxNextOpenTime()) return S().eventData->premiumBoxOpenCount < row->PremiunBoxOpenMaxCount();
  return false;
}

void CollectEventControl::SetPremiumBoxLastOpenTime() {
  if (S().eventData) S().eventData->premiumBoxLastOpenTime = TimeControl::CurrentTimeMs();
}

void CollectEventControl::AddPremiumBoxOpenCount() {
  const CollectEventDataControl::Data* row = WrapperData();
  if (!S().eventData) return;
  int32_t& count = S().eventData->premiumBoxOpenCount;
  count += 1;
  // Keeps the count at the maximum when the server permits a further opening: at 3 of 3 it goes to
  // 4 and back to 3. Without a row there is no maximum to apply.
  if (row && count > row->PremiunBoxOpenMaxCount()) count = row->PremiunBoxOpenMaxCount();
}

void CollectEventControl::ResetDateAndOpenCount() {
  if (!S().eventData) return;
  S().eventData->premiumBoxOpenCount = 0;
  S().eventData->premiumBoxLastOpenTime = TimeExtension::DateTimeToUnixTimeMs(DateTime::DateNone);
}

void CollectEventControl::GetCollectEventInfo(std::function<void(int32_t)> callback) {
  const CollectEventDataControl::Data* row = GetOpenCollectEventData();
  if (row == nullptr) {
    if (callback) callback(ResponseCode::OK);
    return;
  }
  // After the range check the cast loses nothing: 21 stays 21, and -1 passes through 0xFFFF back
  // to -1.
  const auto code16 = static_cast<int16_t>(static_cast<uint64_t>(row->Code()) & 0xFFFF);
  Promotion::getCollectEventInfo(
      [callback = std::move(callback)](const Client::Handle& h, const std::optional<CollectEventInfo>& info) {
        const int32_t code = h ? h->code() : ResponseCode::EXCEPT;
        if (code == ResponseCode::OK) {
          // A rejected or absent record still reports OK to the callback while the previous state
          // stays. SetData looks up the open event again, so an answer arriving after the event
          // has closed is not stored.
          if (info && (info->ticketCount < 0 || info->premiumBoxOpenCount < 0))
            Ext::DebugX::LogWarning("CollectEventControl: a collect-event state with a negative count is not stored");
          else
            SetData(info);
        }
        // Runs after the store, so the callback can read the new state.
        if (callback) callback(code);
      },
      code16);
}

void CollectEventControl::PlayGotcha(int64_t code, CollectEventBoxOpenType type, GotchaCallback callback) {
  LoadingIndicator::Active();
  Promotion::playGotcha(
      [type, callback = std::move(callback)](const Client::Handle& h, const std::optional<gn::PlayGotcha>& answer) {
        // Comes before the result is examined, so a failed opening ends the indicator too, and the
        // callback runs after it.
        LoadingIndicator::Complete();
        const int32_t code = h ? h->code() : ResponseCode::EXCEPT;
        if (code != ResponseCode::OK) {
          if (callback) callback(code, std::nullopt);
          return;
        }
        // The server has opened the box: its count and cool-down hold even
        // when the answer lacks the contents.
        if (type != CollectEventBoxOpenType::GeneralBox) {
          AddPremiumBoxOpenCount();
          SetPremiumBoxLastOpenTime();
        }
        // Success hands over a list even when it is empty; nullopt is kept for failures, so
        // callers can tell the two apart.
        std::vector<RecentProvide> items;
        if (answer) {
          if (answer->ticketCount >= 0)
            SetTicketCount(answer->ticketCount);
          else
            Ext::DebugX::LogWarning("CollectEventControl: a box answer with a negative ticket count; the count is kept");
          items = answer->receiveItem;
        } else {
          Ext::DebugX::LogWarning("CollectEventControl: a box answer without its record; no contents delivered");
        }
        if (callback) callback(ResponseCode::OK, items);
      },
      static_cast<int32_t>(code), type);
}

}  // namespace gn
