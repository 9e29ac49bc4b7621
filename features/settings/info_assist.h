#pragma once
// The information and settings popup: for the own player it shows the
// settings (sync, earphones, notices, music information, inventory sort,
// graphics, sound, language, cache clearing) and carries out their actions;
// when it closes after a change of the graphics quality (or of the inventory
// sort in the inventory scene) closed as X, the current scene opens again.
// The account actions open the sign-up, the login to another account and the
// logout confirmation and act on their answers (a logout forgets the stored
// account and restarts the game softly, which returns to the title with no
// account). The profile, record, card-book and account sections are not built.

#include <cstdint>
#include <functional>

#include "features/settings/info/info_popup.h"

namespace gn {

class InfoAssist {
 public:
  using Callback = std::function<void(bool isOk)>;
  using CompleteCallback = std::function<void(bool isChangeScene)>;

  // Opens the popup; a second Open while it shows answers the earlier
  // caller false and opens for the new one.
  static void Open(InfoPopup::TYPE type, CompleteCallback callback);
  static void Close();
  static bool IsOpened();
  // Flipped at each change of the inventory sort made in the inventory
  // scene; cleared when the popup has been built.
  static bool inventorySortChange;

  // The toggle each group shows on: 0 means on for the earphone, notice,
  // music-information and inventory groups, 1 for the two sound groups.
  static int32_t SelectedToggle(InfoPopup::EVENT group);

  // The handlers of the popup's toggles (the index read from the toggle's
  // name) and buttons.
  static void OnEventBgmSync(InfoPopup* popup, int32_t index);
  static void OnEventTouchSync(InfoPopup* popup, int32_t index);
  static void OnEventGraphic(InfoPopup* popup, int32_t index);
  static void OnEventBgm(InfoPopup* popup, int32_t index);
  static void OnEventEffect(InfoPopup* popup, int32_t index);
  static void OnEventLanguage(InfoPopup* popup, int32_t index);
  static void RequestChangeLanguage(InfoPopup* popup, int16_t language);
  static void OnBluetoothEarphones(InfoPopup* popup, int32_t index);
  static void OnBluetoothEarphonesConfig(InfoPopup* popup, int32_t index);
  static void OnSimpleNotice(InfoPopup* popup, int32_t index);
  static void OnMusicInfo(InfoPopup* popup, int32_t index);
  static void OnInventorySort(InfoPopup* popup, int32_t index);
  static void OnEventClearCache(InfoPopup* popup, int32_t index);

  // The sign-up flow; true once the account became a member.
  static void OpenSignUp(Callback callback);
  // A member's password change; true once the server took the new one.
  static void OpenChangePassword(Callback callback);
  // The member login to another account, restarting on success.
  static void OpenAnotherLogin(Callback callback);
  // The logout confirmation; OK signs out of the account's platform, forgets
  // the stored account and restarts softly; not OK changes nothing.
  static void Logout(Callback callback);
};

}  // namespace gn
