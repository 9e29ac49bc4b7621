#pragma once
// The login control, as far as the shell, the master-data loader and the
// popups use it, with the stored account's login id and authentication object
// id (kept in the preferences; read when asked, written when set) and the paid
// diamonds the client knows of.

#include <cstdint>
#include <functional>
#include <string>

#include "client/model/protocol_enums.h"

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
  // The stored account's provider (kept in the preferences; guest when none
  // is stored) and its credential, which is held in memory only.
  static AuthProvider AccountProvider();
  static void SetAccount(AuthProvider provider, const std::string& accountCode, const std::string& credential);
  // The stored account is a guest account.
  static bool IsGuest();
  // After a duplicate login: closes the player state, stores an empty guest
  // account and forgets the session's user.
  static void ClearAccount();
  // Logs in again with the stored account for a new access token; answers
  // 1000 or -1000 (at once, without a request, when no account is stored or
  // nobody is logged in). A failed login closes the player state.
  static void UpdateAccessToken(std::function<void(int32_t code)> callback);

  // The group order of the music list (a GroupSortType, device preference
  // "rmfnqthxldr", 200 ALPHABET when absent).
  static int32_t GroupSorting();
  static void SetGroupSorting(int32_t sortType);
  // The song order of the music list (a MusicSortType, device preference
  // "abwlrthxlda", 0 NEW_SONG when absent).
  static int32_t MusicSorting();
  static void SetMusicSorting(int32_t sortType);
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
