#pragma once
// The login control, as far as the shell, the master-data loader and the
// popups use it, with the stored account's login id and authentication object
// id (kept in the preferences; read when asked, written when set) and the paid
// diamonds the client knows of.

#include <cstdint>
#include <string>

namespace gn {

class LoginControl {
 public:
  static void Open();
  static bool IsOpened();
  // A login has succeeded since the app started (the player state is open).
  static bool IsLogined();

  static std::string AccountCode();
  static void SetAccountCode(const std::string& code);
  // 0 when none is stored or the stored text is no number.
  static int64_t AuthObjectId();
  static void SetAuthObjectId(int64_t id);
  // An account is stored on the device.
  static bool IsAccountExists();
  // The stored account may log in automatically.
  static bool IsLoginAvailable();
  // The group order of the music list (a GroupSortType, device preference
  // "rmfnqthxldr", 200 ALPHABET when absent).
  static int32_t GroupSorting();
  static void SetGroupSorting(int32_t sortType);
  // Per-user: favourites first ("zyvaxavarryz", any non-zero value is on) and
  // the listing by music 0 or by group 1 ("fewafiawvafxawef").
  static bool IsFavoriteSort();
  static void SetIsFavoriteSort(bool value);
  static int32_t SortType();
  static void SetSortType(int32_t option);
  static int64_t LocalPaidDiamond();
  static void SetLocalPaidDiamond(int64_t count);
};

}  // namespace gn
