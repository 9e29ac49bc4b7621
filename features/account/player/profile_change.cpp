/*
 * Asks the server to put a profile picture on and mirrors a yes in the client. With no player open
 * nothing is sent and the callback gets EXCEPT at once. On success the profile code is stored
 * before the callback runs, so the callback already reads the new picture.
 */
#include "features/account/player/profile_change.h"

#include <utility>

#include "client/command/account.h"
#include "client/response_code.h"
#include "features/account/player/profile_control.h"
#include "features/account/player/user_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {

void ProfileChange::ChangeProfileImage(int32_t code, std::function<void(int32_t code)> callback) {
  if (!UserControl::IsOpened()) {
    if (callback) callback(ResponseCode::EXCEPT);
    return;
  }
  Account::changeProfileImage(
      [code, callback = std::move(callback)](const Account::Handle& handle) {
        if (handle->isSucceed()) {
          UserControl::SetProfileCode(code);
          // Null for a code the table does not hold; the event below then carries an empty detail.
          const ProfileControl::Data* profile = ProfileControl::Find(code);
          TrackingControl::TrackEvent("02_information", "accountInfomation", {}, {}, "changeProfileImage", 1);
          TrackingControl::TrackEvent("02_information", "profileImgae", profile ? profile->AnalyticsData() : "", {},
                                      "quantity", 1);
        }
        if (callback) callback(handle->isSucceed() ? ResponseCode::OK : handle->code());
      },
      code);
}

}  // namespace gn
