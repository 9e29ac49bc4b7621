#pragma once
// Choosing a profile picture among one group's pictures: those owned and
// those within their sale window, in artist sections. A tap on an unlocked
// picture offers to put it on; on a locked one it offers the purchase, tells
// how an event picture is won, or says that nothing can be bought now. The
// chosen picture is sent to the server when the list closes.
//
// How to open it: ChangeProfileNewAssist::Open(groupCode, isCancelable,
// [](bool exit, int32_t groupCode) { ... }); exit is true when the player
// left with X (or the flow closed the list after putting a picture on or a
// purchase with leave set); groupCode is the group of the picture put on,
// -1 when nothing changed.

#include <cstdint>
#include <functional>
#include <vector>

#include "features/account/player/profile_control.h"

namespace gn {

class ChangeProfileNewAssist {
 public:
  using CompleteCallback = std::function<void(bool exit, int32_t groupCode)>;
  // The frame sprites of a picture in the list.
  enum class tier_sprite : int32_t { normal = 0, select = 1 };

  // The callback runs once. A second Open while one runs first answers the
  // earlier caller (false, -1).
  static void Open(int32_t groupCode, bool isCancelable, CompleteCallback callback);
  // Drops the flow without calling back.
  static void Close();
  static bool IsOpened();

  // The group's pictures that are owned or, not owned, within their sale
  // window now, in Index order.
  static std::vector<const ProfileControl::Data*> OfferedProfiles(int32_t groupCode);
  // Locked: an event picture or a sale item that is not owned.
  static bool IsLocked(const ProfileControl::Data& profile);
  // "yyyy-MM-dd" as "yyyy.MM.dd.".
  static std::string BirthdayText(const std::string& birthday);
};

}  // namespace gn
