#pragma once
// The information popup of the own player or of another player's ranking
// row: it fills the sections from the rows and the stored settings, carries
// out the settings and account actions, and when it closes after a change of
// the graphics quality (or of the inventory sort in the inventory scene)
// closed as X, opens the current scene again. Another player's card book is
// asked for before the popup opens. The account actions open the sign-up,
// the logins, the password change and the logout confirmation and act on
// their answers (a logout forgets the stored account and restarts the game
// softly, which returns to the title with no account).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "features/account/flows/info_login_assist.h"
#include "features/account/login/login_control.h"
#include "features/settings/info/info_popup.h"

namespace gn {

class Ranking;
class ArenaRanking;
class EditPopup;

class InfoAssist {
 public:
  using Callback = std::function<void(bool isOk)>;
  using CompleteCallback = std::function<void(bool isChangeScene)>;

  using RankingPtr = std::shared_ptr<const Ranking>;
  using ArenaRankingPtr = std::shared_ptr<const ArenaRanking>;

  // Opens the popup for the rows; a second Open while it shows answers the
  // earlier caller false and opens for the new one.
  static void Open(RankingPtr ranking, ArenaRankingPtr arenaRanking, InfoPopup::TYPE type, CompleteCallback callback);
  // The own weekly-league and arena rows.
  static void Open(InfoPopup::TYPE type, CompleteCallback callback);
  // A song ranking's row of another player.
  static void OpenMusicRanking(const Ranking& row, CompleteCallback callback);
  static const RankingPtr& ranking();
  static const ArenaRankingPtr& arenaRanking();
  static void Close();
  static bool IsOpened();
  // Flipped at each change of the inventory sort made in the inventory
  // scene; cleared when the popup has been built.
  static bool inventorySortChange;

  // The toggle each group shows on: 0 means on for the earphone, notice,
  // music-information and inventory groups, 1 for the two sound groups.
  static int32_t SelectedToggle(InfoPopup::EVENT group);

  // The providers of the sections.
  static const InfoBasicView::Param* OnInfoBasic(InfoBasicView& view, InfoPopup::TYPE type);
  static const InfoOfficialView::Param* OnInfoOfficial(InfoOfficialView& view, InfoPopup::TYPE type);
  static const InfoCardBookView::Param* OnInfoCardBook(InfoCardBookView& view);
  static const InfoRecordView::Param* OnInfoRecord(InfoRecordView& view);
  static const InfoSyncView::Param* OnInfoSync(InfoSyncView& view);
  static const InfoOptionView::Param* OnInfoOption(InfoOptionView& view);
  static const InfoSyncSimpleNoticeView::Param* OnInfoSyncSimpleNoticeOption(InfoSyncSimpleNoticeView& view);
  static const InfoMusicInventoryView::Param* OnInfoMusicInventoryOption(InfoMusicInventoryView& view);
  static const InfoSoundView::Param* OnInfoSound(InfoSoundView& view);
  static const InfoAccountView::Param* OnInfoAccount(InfoAccountView& view);

  // The profile edit, the league reward table, the record buttons and the
  // card-book button.
  static void OnEventEdit(InfoPopup* popup, int32_t index);
  static void OnEventRewardInfo(InfoPopup* popup, int32_t index);
  static void OnEventRecordButton(InfoPopup* popup, int32_t index);
  static void OnEventArenaRecordButton(InfoPopup* popup, int32_t index);
  static void OnEventCardBook(InfoPopup* popup, int32_t type);
  // The analytics label of the card-book button by popup kind; empty for
  // any other value.
  static std::string CardBookLabel(int32_t type);

  // The support mail: its "mailto:" address with the subject and the body
  // (the device facts, the nickname and the account code) percent-encoded.
  static void OnEventSupport(InfoPopup* popup, int32_t index);
  static std::string SupportMailUrl(const std::string& address, const std::string& subject, const std::string& intro,
                                    const std::string& os, const std::string& model, const std::string& version,
                                    const std::string& nickname, const std::string& userCode);
  // Percent-encoding of UTF-8 text: as a URI (reserved characters kept), and
  // as form data with spaces written "%20".
  static std::string EscapeUriString(const std::string& text);
  static std::string EscapeUrlBody(const std::string& text);

  // The nickname and profile-picture changes the edit popup starts; each
  // calls back once with whether the change was made.
  static void OpenChangeNickname(std::function<void(bool isSuccess)> callback);
  static void OpenChangeProfile(std::function<void(bool isSuccess)> callback);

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

  // The account section's buttons.
  static void OnEventLogin(InfoPopup* popup, int32_t index);
  static void OnEventSignup(InfoPopup* popup, int32_t index);
  static void OnEventRegularSignup(InfoPopup* popup, int32_t index);
  static void OnEventChangeEmail(InfoPopup* popup, int32_t index);
  static void OnEventChangePassword(InfoPopup* popup, int32_t index);
  static void OnEventAnotherLogin(InfoPopup* popup, int32_t index);
  static void OnEventLeave(InfoPopup* popup, int32_t index);
  static void OnEventLogout(InfoPopup* popup, int32_t index);
  // The popup of a linked account that asks to unlink before leaving.
  static constexpr const char* kGoogleSignState = "Custom/Popup_GoogleSignState_1Btn";
  static constexpr const char* kFacebookSignState = "Custom/Popup_FacebookSignState_1Btn";
  static constexpr const char* kAppleSignState = "Custom/Popup_AppleSignState_1Btn";

  // Binds an account of a social kind to the account in use; true once bound.
  static void OpenConnectSNS(InfoLoginPopup::ACCOUNT_LOGIN_TYPE type, Callback callback);

  // The social sign-in (from the sign-in choice) and sign-up (from the
  // sign-up choice or the panel's buttons) of the account section: the
  // platform's sign-in, then the binding of its identity, each hiding the
  // popup while its own popups run.
  static void OnEventRegularGoogleSignup(InfoPopup* popup, int32_t index);
  static void OnEventRegularFacebookSignup(InfoPopup* popup, int32_t index);
  static void OnEventRegularAppleSignup(InfoPopup* popup, int32_t index);
  static void OnEventRegularSNS(InfoPopup* popup, SNSPlatformType platform, bool isSignUp);
  // What follows the binding's answer: 1000 the success notice and a
  // refresh; -3104 the restart notice after a sign-in (the account
  // forgotten, the platform's connect step 2, a soft restart) or the choice
  // of popup text 50 after a sign-up; -3103 for Google the server-error
  // notice, a sign-out and a fresh token demanded; any other code that
  // notice and a sign-out.
  static void OnConnectResult(InfoPopup* popup, SNSPlatformType platform, bool isSignUp, int32_t code);
  // Unlinking a social identity: popup text 38, then 39; OK signs out of the
  // platform and unlinks on the server, refreshing the popup on success.
  static void OnEventGoogleSignout(InfoPopup* popup, int32_t index);
  static void OnEventFacebookSignout(InfoPopup* popup, int32_t index);
  static void OnEventAppleSignout(InfoPopup* popup, int32_t index);
  static constexpr const char* kGoogleSignOut = "Custom/Popup_GoogleSign_Out";
  static constexpr const char* kFacebookSignOut = "Custom/Popup_FacebookSign_Out";
  static constexpr const char* kAppleSignOut = "Custom/Popup_AppleSign_Out";
  static constexpr const char* kSignOutCheck = "Custom/Popup_2Text_2Btn";
  // The sign-up flow; true once the account became a member.
  static void OpenSignUp(Callback callback);
  // A member's e-mail change; true once the server took the new address.
  static void OpenChangeEmail(Callback callback);
  // A member's password change; true once the server took the new one.
  static void OpenChangePassword(Callback callback);
  // The member login to another account, restarting on success.
  static void OpenAnotherLogin(Callback callback);
  // Leaving: the member or the guest popup; true once the account is deleted.
  static void OpenLeave(bool isRegular, Callback callback);
  // The logout confirmation; OK signs out of the account's platform, forgets
  // the stored account and restarts softly; not OK changes nothing.
  static void Logout(Callback callback);
};

}  // namespace gn
