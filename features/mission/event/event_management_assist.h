#pragma once
// The flow of the lobby's event button: lists the events showing now
// ("Custom/Popup_MissionEvent"), opens a collect event's box popup from its
// row and the event's help text from its help button, and calls back once
// with whether the list ended with OK. One flow at a time: a second Open
// completes the earlier caller with false first.

#include <functional>
#include <vector>

#include "features/mission/event/mission_event_popup.h"

namespace gn {

class EventManagementAssist {
 public:
  static constexpr int32_t kPopupMissionEvent = 63;
  static constexpr int32_t kPopupMissionEventDesc = 65;

  // `notice` is not read.
  static void Open(std::function<void(bool isOk)> callback, bool notice);
  // The lobby's form: called back once, whatever the result.
  static void Open(std::function<void()> callback, bool notice);
  // Refreshes the open list's rows.
  static void RefreshPopup();
  static void Close();
  static bool IsOpened();
  static MissionEventPopup* ShownPopup();
  // The rows of the events listed now, in list order.
  static std::vector<MissionEventItem::Param> Rows();
};

}  // namespace gn
