#pragma once
// The event-banner flow: fetches the news when due (a failure does not stop
// it), preloads the banner pictures and opens "Custom/Popup_EventBanners";
// its callback runs once, when the popup closes (or at once when the popup
// cannot be opened). An opening while the flow runs first completes the
// earlier caller.

#include <functional>

#include "features/lobby/news/event_banners_popup.h"

namespace gn {

class EventBannersAssist {
 public:
  using CompleteCallback = std::function<void()>;
  static void Open(CompleteCallback callback);
  // Forgets the flow without calling back.
  static void Close();
  static bool IsRunning();
  static EventBannersPopup::Params GetContantsData();
};

}  // namespace gn
