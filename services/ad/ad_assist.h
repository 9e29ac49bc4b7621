#pragma once
// One ad from the player's touch to the reward. Each flow starts on the next
// frame and calls its callback exactly once:
// - a rewarded video (every kind but the offerwall and the announcement):
//   the confirmation popup (its close, whichever button, starts the kind's
//   cool-down), the birth-date check, the load and the show; true only when
//   the video was watched to the end;
// - the offerwall: the birth-date check, the request and the show; true once
//   the content has been dismissed, false when the check is cancelled or no
//   content can be shown;
// - the announcement: the request and the show; true once shown.
// A failed video shows locale popup 18 and reports the failure to the crash
// reporter.

#include <cstdint>
#include <functional>

#include "app/ui/popup.h"
#include "client/model/protocol_enums.h"
#include "engine/core/object.h"

namespace gn {

class ADAssist {
 public:
  static constexpr int32_t kVideoErrorPopup = 18;
  static constexpr const char* kAdminRewardTag = "adminReward";

  // `popupCode` names the confirmation's popup texts (0 for the offerwall and
  // the announcement); `popup`, an open popup shown again after the
  // offerwall's birth-date check.
  static void Open(ADType type, int32_t popupCode, std::function<void(bool)> callback,
                   engine::Ref<Popup> popup = {});
  // Claims the server reward of a watched lobby or mail-box video and shows
  // it; the callback when the reward popups end or the claim failed.
  static void GetAdReward(ADType type, std::function<void()> callback);
  // Claims the last play's rewards again after the after-play video and
  // shows them; the callback when the reward popups end or the claim failed.
  static void GetAdRewardResult(std::function<void()> callback);
  static void Close() {}
  static void DestroyRewardVideo();
};

}  // namespace gn
