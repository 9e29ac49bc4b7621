#pragma once
// The player's state in the open collect event: tickets, today's premium
// openings and the last premium opening, fetched from the server and updated
// after each box opening; the cool-down and daily-cap rules of the free
// premium box; and what a play reads of it (collect notes per difficulty, the
// ticket picture). Only the server adds tickets. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "client/model/event_records.h"
#include "client/model/protocol_enums.h"
#include "client/model/recent_provide.h"
#include "data/cdn/download_path.h"
#include "features/mission/event/collect_event_data_control.h"
#include "foundation/date_time.h"

namespace gn {

class CollectEventControl {
 public:
  using GotchaCallback = std::function<void(int32_t, const std::optional<std::vector<RecentProvide>>&)>;

  // Collect notes in a play by difficulty (easy, normal, hard); set by the
  // server's configuration (keys 3001 to 3003), 0 until then.
  static int32_t NoteCount[3];

  static void Open();
  // Drops the state; the note counts are configuration and stay.
  static void Close();
  static bool IsOpened();

  static const std::optional<CollectEventInfo>& eventData();
  // The open event's row, set with the state; null before or without one.
  static const CollectEventDataControl::Data* WrapperData();
  // Server time at which the state was last stored; DateNone before.
  static DateTime LastRequestTime();

  // The collect-event row of the open collect event; null when none is open,
  // its code has no row, or the code does not fit the 16 bits the fetch sends.
  static const CollectEventDataControl::Data* GetOpenCollectEventData();
  static bool IsEvent();
  // An open collect event and no rehearsal play selected.
  static bool IsItemCollectTime();
  // During collect time without a state: a zeroed state, and true.
  static bool CheckEventData();
  static void ClearData();
  static void SetData(const std::optional<CollectEventInfo>& info);

  static std::shared_ptr<WWWFile::DownloadPath> IconPath();
  static int32_t TicketCount();
  static void SetTicketCount(int32_t count);
  static int32_t PremiumBoxOpenCount();
  static DateTime GetItemEndTime();
  static DateTime GetEndTime();
  static bool CheckExceedBoxOpenCount();
  static void AddTicketCount(int32_t n);
  static DateTime GetPremiumBoxLastOpenTime();
  static DateTime GetPremiumBoxNextOpenTime();
  static bool GetPremiumBoxOpenAvailable();
  static void SetPremiumBoxLastOpenTime();
  static void AddPremiumBoxOpenCount();
  static void ResetDateAndOpenCount();

  // Without an open collect event: 1000 at once, nothing sent. Otherwise
  // fetches the state; 1000 stores it, any other code keeps it.
  static void GetCollectEventInfo(std::function<void(int32_t)> callback);
  // Opens a box on the server under the loading indicator; on 1000 a premium
  // opening counts toward the cap and starts the cool-down, and the tickets
  // become the server's count. Callback: the code and the box's contents
  // (none on failure).
  static void PlayGotcha(int64_t code, CollectEventBoxOpenType type, GotchaCallback callback);
};

}  // namespace gn
