#pragma once
// The mission popup of one event: opened from the event list or by a link,
// it lists the event's missions under a tab per group, claims a completed
// mission's reward and follows an unfinished mission's link. One flow runs
// at a time; it answers its caller once, and the link that opened it once
// (Cancel, unless a mission's own link took that answer over).

#include <cstdint>
#include <functional>

#include "services/uri/uri_execute_control.h"

namespace gn {

class MissionEventDetailPopup;

class EventMissionAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk)>;
  using CloseCallback = UriExecuteControl::ResultCallback;

  // Opens the popup of an event; a second opening answers the earlier
  // caller (false, and Cancel to its link) first. An event without a
  // registry entry or without missions even after a fetch opens nothing and
  // answers false and Cancel.
  static void Open(int16_t eventCode, CompleteCallback callback, CloseCallback closecallback);
  // Clears IsChanged at once, fetches the event missions under the loading
  // indicator and calls back when the answer arrives, whatever its code.
  static void GetEventMissionList(std::function<void()> callback);
  // Drops the running flow without answering (a scene change ends it).
  static void Close();
  static bool IsChanged();
  static void SetIsChanged(bool value);

  static bool IsOpened();
  static MissionEventDetailPopup* ShownPopup();
  // The selected tab: 0 all missions, 1 ... groupSize a group, above the closing tab.
  static int32_t GroupCode();
  static int32_t GroupSize();
  // Lists the missions of a tab; without force the tab already shown changes nothing (false).
  static bool RefreshItems(MissionEventDetailPopup* popup, int32_t groupCode, bool force);
};

}  // namespace gn
