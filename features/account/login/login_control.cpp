/*
 * Keeps the account stored on this device, logs it in to the server and then loads the player's
 * data step by step. A login enters through LoginAuto, Login or LoginSNS; an accepted answer goes
 * to OnLoginSucceeded, which starts a chain of callbacks at LoginStep1_DeleteNewsOld and ends in
 * LoginStepFinal. The steps run one after another, since later ones read what earlier ones opened
 * or fetched. The account's kind and code live in preferences, its token in the credential store,
 * and session flags with the rewards gathered during the chain in one in-memory state. Account
 * creation, changes and social links write that stored account only after the server has answered
 * with success.
 */
#include "features/account/login/login_control.h"

#include <charconv>
#include <chrono>
#include <utility>

#include "app/shell/network_control.h"
#include "app/shell/system_control.h"
#include "app/shell/version_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "client/command/account.h"
#include "client/command/platform.h"
#include "client/network_handler.h"
#include "client/response_code.h"
#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/cache_cleaner.h"
#include "data/locale_control.h"
#include "data/tuning_values.h"
#include "engine/device/preferences.h"
#include "engine/services/credential_store.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/point_reward_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/league_control.h"
#include "features/lobby/local_notice_control.h"
#include "features/lobby/notice/server_notice_control.h"
#include "features/mission/event/collect_event_control.h"
#include "features/mission/event/event_mission_control.h"
#include "features/mission/mission_control.h"
#include "features/settings/tutorial/tutorial_control.h"
#include "features/store/catalogue/recommend_store_control.h"
#include "features/store/store_control.h"
#include "foundation/debug_x.h"
#include "foundation/time_extension.h"
#include "native/audio/bgm_player.h"
#include "play/session/game_control.h"
#include "services/ad/ad_control.h"
#include "services/tracking/tracking_business_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

namespace P = engine;

// The part of the login state that lives only as long as the process. An unset `provideList` means
// that nothing was collected, which differs from a list that is set but empty.
struct LoginState {
  bool opened = false;
  bool resetCard = false;
  bool createdNow = false;
  DateTime createdAt = DateTime::MinValue;
  std::optional<LoginControl::ProvideList> provideList;
  int32_t gamePlayCount = 0;
};
// The state is built at the first call, so code that runs during static initialisation of another
// file can use it too. Each caller shares the same object, and nothing here locks it.
LoginState& S() {
  static LoginState state;
  return state;
}

// The whole text has to be a number. "12" gives 12, while "12a", " 12", an empty text and a value
// outside 64 bits all give the fallback.
int64_t ParseInt64(const std::string& text, int64_t fallback) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

const char* LanguageName(Language language) {
  switch (language) {
    case Language::koKR: return "koKR";
    case Language::enUS: return "enUS";
    case Language::esES: return "esES";
  }
  // Reached only by a value outside the three cases; the tracking cohort in LoginStepFinal then
  // gets an empty name.
  return "";
}

// Goes on with `next` only when the step answered 1000; else ends with -1000.
LoginControl::CodeCallback Then(LoginControl::LoginCallback callback,
                                void (*next)(LoginControl::LoginCallback)) {
  // The lambda owns the callback, because the answer can come after the step function has
  // returned. `next` points to a free function and needs no such care. The step's own error code
  // is not handed on, so a caller sees EXCEPT whichever step failed.
  return [callback = std::move(callback), next](int32_t code) {
    if (code == ResponseCode::OK) {
      next(callback);
    } else {
      LoginControl::LoginStepFinal(ResponseCode::EXCEPT, callback);
    }
  };
}

// Closes the chain and cannot fail the login, as both ways end with OK. The flag is cleared only
// after the server has taken the agreement date, so a failed upload leaves it set for a later run
// of the chain.
void StepKelma1(LoginControl::LoginCallback callback) {
  if (!NetworkControl::IsUpdatePolicyToServer()) return LoginControl::LoginStepFinal(ResponseCode::OK, callback);
  KelmaCmd::storeUserAgreedAt(
      [callback](const KelmaCmd::Handle& handle) {
        if (handle->isSucceed()) NetworkControl::SetIsUpdatePolicyToServer(false);
        LoginControl::LoginStepFinal(ResponseCode::OK, callback);
      },
      NetworkControl::TermsAndPolicyAcceptDate());
}
void Step21(LoginControl::LoginCallback callback) {
  StoreControl::GetPointRewardInfo(
      [callback](bool listed, std::vector<int32_t> points, std::vector<std::vector<std::string>> themes,
                 std::vector<int32_t> grades, std::vector<bool>) {
        // This information is optional. When `listed` is false, what PointRewardControl held
        // before stays as it is and the chain still goes on.
        if (listed) PointRewardControl::SetPointRewardInfo(std::move(points), std::move(themes), std::move(grades));
        StepKelma1(callback);
      },
      true);
}
// The answer carries no result code, so this step has no way to stop the chain.
void Step20(LoginControl::LoginCallback callback) {
  UserControl::ChangeADID([callback] { Step21(callback); });
}
void Step18(LoginControl::LoginCallback callback) {
  ArenaControl::GetRank([callback](int32_t code) {
    // An arena that is not in progress is a normal condition at login. Without this change to OK,
    // Then would turn the code into EXCEPT and end the whole login.
    if (code == ResponseCode::ARENA_IS_NOT_PROGRESS) {
      Ext::DebugX::LogWarning("LoginStep19 > ResponseCode.ARENA_IS_NOT_PROGRESS");
      code = ResponseCode::OK;
    }
    // The handler made by Then is called at once, which gives the corrected code the same
    // treatment as in the other steps.
    Then(callback, &Step20)(code);
  });
}
void Step17(LoginControl::LoginCallback callback) { MissionControl::GetMissionList(Then(callback, &Step18)); }
void Step16(LoginControl::LoginCallback callback) {
  EventMissionControl::GetEventMissionList(Then(callback, &Step17));
}
void Step15(LoginControl::LoginCallback callback) {
  CollectEventControl::GetCollectEventInfo(Then(callback, &Step16));
}
void Step14(LoginControl::LoginCallback callback) { UserControl::GetBuyProfileImage(Then(callback, &Step15)); }
void Step13(LoginControl::LoginCallback callback) { StoreControl::GetConsumableItemCount(Then(callback, &Step14)); }
void Step12(LoginControl::LoginCallback callback) { StoreControl::GetBuyCount(Then(callback, &Step13)); }
// Reads the cards held by InventoryControl, so it must stay behind Step2, which requests the card
// list and opens that control.
void Step11(LoginControl::LoginCallback callback) {
  CardBookControl::RegistWithCardItemMap(InventoryControl::Cards(), Then(callback, &Step12), true);
}
// StoreControl is opened before the chain's first request to it. Step12, Step13 and Step21 call it
// later, so moving one of them ahead of this step changes what they find.
void Step10(LoginControl::LoginCallback callback) {
  StoreControl::Open();
  StoreControl::GetPurchaseEvent(Then(callback, &Step11));
}
void Step9(LoginControl::LoginCallback callback) { GlintnovaLeagueControl::GetRank(Then(callback, &Step10)); }
void Step8(LoginControl::LoginCallback callback) { LeagueControl::GetRank(Then(callback, &Step9)); }
void Step7(LoginControl::LoginCallback callback) {
  UserControl::UpdateMyEffects(
      [callback](UserControl::UPDATE_MY_EFFECT_RESULT result, const std::vector<RecentProvide>* rewards) {
        // Then does not fit here because the answer is an enum and not a response code. Any result
        // other than Ok ends the login.
        if (result != UserControl::UPDATE_MY_EFFECT_RESULT::Ok)
          return LoginControl::LoginStepFinal(ResponseCode::EXCEPT, callback);
        // A null pointer means that the update brought no rewards. Otherwise they are added to the
        // shared list, which LoginStepFinal hands to the caller at the end of the chain.
        if (rewards != nullptr) {
          LoginControl::ProvideList list(rewards->begin(), rewards->end());
          LoginControl::AddProvideList(&list);
        }
        Step8(callback);
      });
}
// The answer has a second argument that the chain does not need, so a small lambda passes only the
// code to the handler from Then. The request uses the player's object id, which is there because
// OnLoginSucceeded opened UserControl before the chain began.
void Step4(LoginControl::LoginCallback callback) {
  CardBookControl::GetList(true, UserControl::ObjectID(),
                           [next = Then(callback, &Step7)](int32_t code, const CardBookControl::InfoPtr&) { next(code); });
}
void Step3(LoginControl::LoginCallback callback) { GameControl::GetStageStatus(Then(callback, &Step4)); }
void Step2(LoginControl::LoginCallback callback) {
  // Written out without Then, since InventoryControl has to be opened between the answer and the
  // next step. On a failure it is not opened.
  InventoryControl::GetCardList([callback](int32_t code) {
    if (code != ResponseCode::OK) return LoginControl::LoginStepFinal(ResponseCode::EXCEPT, callback);
    InventoryControl::Open();
    Step3(callback);
  });
}

// The steps after every successful login answer (the social road stores its
// account itself, before this).
void OnLoginSucceeded(const Player& player, DateTime createdAt, int64_t authObjectId,
                      LoginControl::LoginCallback callback) {
  // All of this runs before the first loading step, because the steps work with the opened player.
  // It is shared by the plain and the social login; UpdateAccessToken repeats only the few lines
  // that concern the login's identity.
  LocalNoticeControl::Open();
  ServerNoticeControl::Open();
  LoginControl::SetAuthObjectId(authObjectId);
  // Each login request sends this flag as it stands at the time of the call. CreateAuthentication
  // sets it, the first login afterwards carries it as true, and clearing it here makes the
  // following ones send false.
  S().createdNow = false;
  S().createdAt = createdAt;
  RecommendStoreControl::UpdateDisplayList();
  // IsLogined() reports true from this point, before the chain has loaded anything. LoginStepFinal
  // does not close the player again when a later step fails, so a caller has to judge by the code
  // it receives.
  UserControl::Open(player);
  VersionControl::CheckDateOfBirth(NetworkControl::VersionOfDateOfBirth());
  ADControl::SetTapjoyUserId(player.objectID);
  LoginControl::LoginStep1_DeleteNewsOld(std::move(callback));
}

// Ends a login that the server has answered. Going through LoginStepFinal also takes out and
// resets the collected rewards, so none remain for the next login. Failures found before any login
// request call the callback directly with no list.
void EndWith(int32_t code, const LoginControl::LoginCallback& callback) { LoginControl::LoginStepFinal(code, callback); }

}  // namespace

// Applies the stored sound switches to the player at once, so the choice from an earlier run holds
// from the start.
void LoginControl::Open() {
  S().opened = true;
  SetBgmSound();
  SetEffectSound();
}
// Changes only the flag. The stored account, the player and the collected rewards stay;
// ClearAccount is what removes those.
void LoginControl::Close() { S().opened = false; }
bool LoginControl::IsOpened() { return S().opened; }
int32_t LoginControl::GamePlayCount() { return S().gamePlayCount; }
void LoginControl::SetGamePlayCount(int32_t count) { S().gamePlayCount = count; }
// Passes the stored switch on to BgmPlayer. SetIsPlayBgmSound only stores the value, so a changed
// setting takes effect in the player after a call to this method. The effect sound works in the
// same way.
void LoginControl::SetBgmSound() { BgmPlayer::SetIsBgmSound(IsPlayBgmSound()); }
void LoginControl::SetEffectSound() { BgmPlayer::SetIsEffectSound(IsPlayEffectSound()); }

// The limits here and below are looked up in TuningValues at each call and are not kept, so there
// is no copy in this class to refresh.
int32_t LoginControl::NicknameMinLength() { return TuningValues::Get<int32_t>("LoginControl.Instance.NicknameMinLength"); }
int32_t LoginControl::NicknameMaxLength() { return TuningValues::Get<int32_t>("LoginControl.Instance.NicknameMaxLength"); }
int32_t LoginControl::PasswordMinLength() { return TuningValues::Get<int32_t>("LoginControl.Instance.PasswordMinLength"); }
int32_t LoginControl::PasswordMaxLength() { return TuningValues::Get<int32_t>("LoginControl.Instance.PasswordMaxLength"); }
int32_t LoginControl::sequentialLoginPopupSkipTime() {
  return TuningValues::Get<int32_t>("LoginControl.Instance.sequentialLoginPopupSkipTime");
}

// A stored provider above 1 is an old form: rewritten as guest.
AuthProvider LoginControl::Provider() {
  // Reading can write. A stored 3 becomes 0 here and comes back as GUEST, while 0 and 1 are
  // returned as they are. LoginAuto must therefore look for the old 3 before anything calls this,
  // or the sign of a Google account is lost.
  const int32_t stored = P::Preferences::GetInt("adkjsad", 0);
  if (stored <= 1) return static_cast<AuthProvider>(stored);
  P::Preferences::SetInt("adkjsad", 0);
  return AuthProvider::GUEST;
}
void LoginControl::SetProvider(AuthProvider provider) {
  P::Preferences::SetInt("adkjsad", static_cast<int32_t>(provider));
}
SNSPlatformType LoginControl::SNSPlatform() {
  return static_cast<SNSPlatformType>(P::Preferences::GetInt("dptmdpsdptm", -1));
}
void LoginControl::SetSNSPlatform(SNSPlatformType platform) {
  P::Preferences::SetInt("dptmdpsdptm", static_cast<int32_t>(platform));
}
std::string LoginControl::AccountCode() { return P::Preferences::GetString("vjckkjd"); }
// An account is split over two stores: code, kind and ids in the preferences, the token in the
// credential store. Both must accept writes for it to be kept. The result names the first one that
// does not, preferences before credentials, and is unset when both can be written.
std::optional<std::string> LoginControl::AccountStorageFailure() {
  if (!P::Preferences::Store().CanWrite()) return std::string(P::Preferences::kFileName);
  if (!P::CredentialStore::Current().CanWrite()) return std::string("credentials");
  return std::nullopt;
}
void LoginControl::SetAccountCode(const std::string& code) { P::Preferences::SetString("vjckkjd", code); }
// Kept as text because the id has 64 bits and the integer preferences are used with 32-bit values.
// A missing or unreadable entry gives 0, which IsLoginAvailable and CanChangeAccount take as no
// id.
int64_t LoginControl::AuthObjectId() { return ParseInt64(P::Preferences::GetString("gsdkln23r8yu9", "0"), 0); }
void LoginControl::SetAuthObjectId(int64_t id) { P::Preferences::SetString("gsdkln23r8yu9", std::to_string(id)); }
// An absent entry reads as an empty token, so callers need not tell a deleted token from one that
// was never stored.
std::string LoginControl::LoginAccessToken() {
  return P::CredentialStore::Current().Read(kCredentialEntry).value_or(std::string());
}
void LoginControl::SetLoginAccessToken(const std::string& token) {
  // An empty token removes the entry and leaves no blank one behind. LoginAccessToken gives an
  // empty string afterwards.
  if (token.empty()) {
    P::CredentialStore::Current().Delete(kCredentialEntry);
  } else {
    P::CredentialStore::Current().Write(kCredentialEntry, token);
  }
}
int32_t LoginControl::MemberofProvider() { return P::Preferences::GetInt("ynhklop", -1); }
void LoginControl::SetMemberofProvider(int32_t provider) { P::Preferences::SetInt("ynhklop", provider); }
int32_t LoginControl::ConnectingGoogleStep() { return P::Preferences::GetInt("rnfmrfrhdmsl", 0); }
void LoginControl::SetConnectingGoogleStep(int32_t step) { P::Preferences::SetInt("rnfmrfrhdmsl", step); }
int32_t LoginControl::ConnectingFacebookStep() { return P::Preferences::GetInt("vpdltmqnrtmxpq", 0); }
void LoginControl::SetConnectingFacebookStep(int32_t step) { P::Preferences::SetInt("vpdltmqnrtmxpq", step); }
int32_t LoginControl::ConnectingAppleStep() { return P::Preferences::GetInt("dovmftmxpq", 0); }
void LoginControl::SetConnectingAppleStep(int32_t step) { P::Preferences::SetInt("dovmftmxpq", step); }
// With nothing stored the sound is on. Only the exact value 1 counts as on.
bool LoginControl::IsPlayBgmSound() { return P::Preferences::GetInt("dftkmvoiusso", 1) == 1; }
void LoginControl::SetIsPlayBgmSound(bool on) { P::Preferences::SetInt("dftkmvoiusso", on ? 1 : 0); }
bool LoginControl::IsPlayEffectSound() { return P::Preferences::GetInt("zswwlkmjvhdf", 1) == 1; }
void LoginControl::SetIsPlayEffectSound(bool on) { P::Preferences::SetInt("zswwlkmjvhdf", on ? 1 : 0); }
int32_t LoginControl::GroupSorting() { return P::Preferences::GetInt("rmfnqthxldr", 200); }
void LoginControl::SetGroupSorting(int32_t sort) { P::Preferences::SetInt("rmfnqthxldr", sort); }
int32_t LoginControl::MusicSorting() { return P::Preferences::GetInt("abwlrthxlda", 0); }
void LoginControl::SetMusicSorting(int32_t sort) { P::Preferences::SetInt("abwlrthxlda", sort); }
int64_t LoginControl::LocalPaidDiamond() { return P::Preferences::GetInt("addlqmrnjejwe", 0); }
void LoginControl::SetLocalPaidDiamond(int64_t count) {
  P::Preferences::SetInt("addlqmrnjejwe", static_cast<int32_t>(count));
}
// Does not use ParseInt64, because the id is unsigned. An id above 9223372036854775807 fits here
// but would fall outside the signed range and come back as the fallback. Text that is not entirely
// a number gives 0.
uint64_t LoginControl::SequentialLoginID() {
  const std::string text = P::Preferences::GetString("qkwnvn34kmewk321a", "0");
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}
void LoginControl::SetSequentialLoginID(uint64_t id) {
  P::Preferences::SetString("qkwnvn34kmewk321a", std::to_string(id));
}

// From here to LastSendTime the values go through UserControl::Prefs and not through the
// preferences used above. Keep a key in its group, since the two classes need not read the same
// place.
int32_t LoginControl::SortType() { return UserControl::Prefs::GetInt("fewafiawvafxawef", 0); }
void LoginControl::SetSortType(int32_t type) { UserControl::Prefs::SetInt("fewafiawvafxawef", type); }
// Parses the stored text at each call and returns a new map. A change to that map has no effect
// until it is given to SetMusicFavoriteList.
std::map<int16_t, bool> LoginControl::MusicFavoriteList() {
  return ParseFavorites(UserControl::Prefs::GetString("xgchlxwvndmathkb"));
}
// Replaces the whole stored list. To toggle one entry, read the current map, change it and pass
// all of it back; entries left out are dropped.
void LoginControl::SetMusicFavoriteList(const std::map<int16_t, bool>& map) {
  UserControl::Prefs::SetString("xgchlxwvndmathkb", FavoritesText(map), true);
}
std::map<int16_t, bool> LoginControl::GroupFavoriteList() {
  return ParseFavorites(UserControl::Prefs::GetString("bpvjsdccxvjuijoo"));
}
void LoginControl::SetGroupFavoriteList(const std::map<int16_t, bool>& map) {
  UserControl::Prefs::SetString("bpvjsdccxvjuijoo", FavoritesText(map), true);
}
bool LoginControl::IsFavoriteSort() { return UserControl::Prefs::GetInt("zyvaxavarryz", 0) != 0; }
void LoginControl::SetIsFavoriteSort(bool on) { UserControl::Prefs::SetInt("zyvaxavarryz", on ? 1 : 0); }
// The fallback of -1 stands for never sent. LoginStepFinal then finds many days between it and the
// present and sends its statistics.
int64_t LoginControl::LastSendTime() { return ParseInt64(UserControl::Prefs::GetString("last_send_time", "-1"), -1); }
void LoginControl::SetLastSendTime(int64_t unixMs) {
  UserControl::Prefs::SetString("last_send_time", std::to_string(unixMs));
}

// Writes code and flag in turn, ordered by code because the map is sorted. {7: false, 3: true}
// becomes "3,1,7,0", and an empty map becomes an empty text. ParseFavorites is the reverse, so the
// two have to change together.
std::string LoginControl::FavoritesText(const std::map<int16_t, bool>& map) {
  std::string text;
  for (const auto& [code, flag] : map) {
    if (!text.empty()) text += ',';
    text += std::to_string(code);
    text += flag ? ",1" : ",0";
  }
  return text;
}

// Pairs from the start; a lone last element is ignored, and a pair with a
// piece that is no number is skipped.
std::map<int16_t, bool> LoginControl::ParseFavorites(const std::string& text) {
  // For "3,1,7" the parts are 3, 1 and 7, and the result is {3: true}. For "3,1,x,1,7,0" the pair
  // with x drops out and {3: true, 7: false} remains.
  std::map<int16_t, bool> map;
  if (text.empty()) return map;
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    // The last piece has no comma behind it and takes the rest of the text. A trailing comma gives
    // one more, empty piece: "3,1," splits into three parts and so counts as odd.
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  bool skipped = parts.size() % 2 != 0;
  // Comparing i + 1 with the size leaves a lone last element out without subtracting from an
  // unsigned value.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    int16_t code = 0;
    int32_t flag = 0;
    const auto& c = parts[i];
    const auto& f = parts[i + 1];
    // The target type limits the code as well: "40000" does not fit 16 bits and is reported as an
    // error. The end pointer is compared too, since from_chars stops quietly at the first foreign
    // character and would read "3x" as 3.
    const auto rc = std::from_chars(c.data(), c.data() + c.size(), code);
    const auto rf = std::from_chars(f.data(), f.data() + f.size(), flag);
    if (rc.ec != std::errc() || rc.ptr != c.data() + c.size() || rf.ec != std::errc() ||
        rf.ptr != f.data() + f.size()) {
      skipped = true;
      continue;
    }
    // Any number other than 1 counts as off. When a code appears twice, the later pair wins.
    map[code] = flag == 1;
  }
  // One line per reading: the text is stored clean again at the next toggle.
  if (skipped)
    Ext::DebugX::LogWarning("LoginControl: stored favourite changes partly unreadable; " +
                            std::to_string(map.size()) + " kept of \"" + text.substr(0, 64) + "\"");
  return map;
}

bool LoginControl::IsAccountExists() { return !AccountCode().empty(); }
bool LoginControl::IsLoginAvailable() { return AuthObjectId() != 0; }
// Guest and social accounts share AuthProvider::GUEST and differ only by the stored platform, so
// both values must be tested. SetupAccount writes the two together in this form.
bool LoginControl::IsGuest() { return Provider() == AuthProvider::GUEST && SNSPlatform() == SNSPlatformType::NONE; }
bool LoginControl::IsMembership() { return Provider() == AuthProvider::MEMBERSHIP; }
bool LoginControl::IsGoogle() { return Provider() == AuthProvider::GUEST && SNSPlatform() == SNSPlatformType::GOOGLE; }
bool LoginControl::IsFacebook() {
  return Provider() == AuthProvider::GUEST && SNSPlatform() == SNSPlatformType::FACEBOOK;
}
bool LoginControl::IsAppleAccount() {
  return Provider() == AuthProvider::GUEST && SNSPlatform() == SNSPlatformType::APPLE;
}
// Tells whether a player is open in this run, not whether an account is stored. IsAccountExists
// answers the latter.
bool LoginControl::IsLogined() { return UserControl::IsOpened(); }

bool LoginControl::ResetCard() { return S().resetCard; }
void LoginControl::SetResetCard(bool on) { S().resetCard = on; }
bool LoginControl::isCreatedNow() { return S().createdNow; }
void LoginControl::SetIsCreatedNow(bool on) { S().createdNow = on; }
DateTime LoginControl::CreatedAt() { return S().createdAt; }
// The reference leads to the live state. LoginStepFinal empties it, so copy the list if it is
// needed beyond the end of a login.
const std::optional<LoginControl::ProvideList>& LoginControl::LoginProvideList() { return S().provideList; }
// Appends to what is already collected and does not merge equal entries. A null pointer changes
// nothing, while an empty list still turns the unset state into a set one.
void LoginControl::AddProvideList(const ProvideList* list) {
  if (list == nullptr) return;
  if (!S().provideList) S().provideList.emplace();
  S().provideList->insert(S().provideList->end(), list->begin(), list->end());
}

// For a social platform the given provider is ignored: MEMBERSHIP with GOOGLE is stored as GUEST
// with GOOGLE. For other values the provider is kept and the platform becomes NONE. With
// `isUpdateData` false only the kind changes, while account code and token stay as stored.
void LoginControl::SetupAccount(AuthProvider provider, SNSPlatformType snsPlatform, const std::string& accountCode,
                                const std::string& accessToken, bool isUpdateData) {
  if (snsPlatform == SNSPlatformType::GOOGLE || snsPlatform == SNSPlatformType::FACEBOOK ||
      snsPlatform == SNSPlatformType::APPLE) {
    SetProvider(AuthProvider::GUEST);
    SetSNSPlatform(snsPlatform);
  } else {
    SetProvider(provider);
    SetSNSPlatform(SNSPlatformType::NONE);
  }
  if (!isUpdateData) return;
  SetAccountCode(accountCode);
  SetLoginAccessToken(accessToken);
}

// Closes the player and returns the account to an empty guest. The last argument of SetupAccount
// has to be true, as otherwise the old code and token would survive. Sound and sorting settings,
// the creation time and the play count are not touched.
void LoginControl::ClearAccount() {
  UserControl::Close();
  TutorialControl::SetStep(-1);
  SetupAccount(AuthProvider::GUEST, SNSPlatformType::NONE, {}, {}, true);
  S().resetCard = false;
  SetAuthObjectId(0);
  S().provideList.reset();
  S().createdNow = false;
  Client::SetUserObjectID(0);
}

void LoginControl::LoginAuto(LoginCallback callback) {
  // An old stored form of a Google account.
  if (P::Preferences::HasKey("adkjsad") && P::Preferences::GetInt("adkjsad", 0) == 3) {
    SetSNSPlatform(SNSPlatformType::GOOGLE);
    SetProvider(AuthProvider::GUEST);
  }
  // Read after the conversion above, so that a converted account already takes the Google way
  // below.
  const SNSPlatformType platform = SNSPlatform();
  // The platform's sign-in comes first, and only its success leads to a server login. It goes on
  // as an automatic login, so a success does not store the account anew, while a failed answer
  // closes the player.
  auto onSignIn = [platform, callback](const SNSLoginResult& result) {
    const bool ok = (platform == SNSPlatformType::GOOGLE && result.google && result.google->isSuccess) ||
                    (platform == SNSPlatformType::FACEBOOK && result.facebook && result.facebook->isSuccess) ||
                    (platform == SNSPlatformType::APPLE && result.apple && result.apple->isSuccess);
    if (ok) return LoginSNS(platform, result, true, callback);
    if (platform == SNSPlatformType::APPLE && result.apple && result.apple->error == "NEED_IOS13") {
      // The login's answer waits for the popup. Which choice was made there does not matter, as
      // the result is EXCEPT either way.
      ViewControl::OpenLocalePopup(1002, [callback](bool) { callback(ResponseCode::EXCEPT, std::nullopt); });
      return;
    }
    callback(ResponseCode::EXCEPT, std::nullopt);
  };
  switch (platform) {
    // The automatic way asks Google for a silent sign-in and passes true to Apple. ReloginSNS uses
    // OnSignIn and false in the same places.
    case SNSPlatformType::GOOGLE: return GoogleSignInControl::OnSignInSilently(onSignIn);
    case SNSPlatformType::FACEBOOK: return FacebookControl::OnSignIn(onSignIn, false);
    case SNSPlatformType::APPLE: return AppleLoginControl::Open(onSignIn, true);
    case SNSPlatformType::NONE: break;
  }
  // With no stored code there is nothing to log in with, so it ends without a request to the
  // server.
  if (AccountCode().empty()) return callback(ResponseCode::EXCEPT, std::nullopt);
  Login(Provider(), platform, AccountCode(), LoginAccessToken(), true, std::move(callback));
}

void LoginControl::Login(AuthProvider provider, SNSPlatformType snsPlatform, const std::string& accountCode,
                         const std::string& accessToken, bool isAutoLogin, LoginCallback callback) {
  // A login starts a new session whose token the answer pushes; a token held
  // from an earlier session (another account made or logged in during this
  // run) would make its confirmation name the wrong token.
  Client::SetAccessToken({});
  // The lambda copies its captures, the string references among them, because the answer can
  // arrive after the caller's strings are gone.
  Account::login(
      [=](const Account::Handle& handle, const std::optional<Player>& player, DateTime createdAt,
          std::optional<int64_t> authObjectId) {
        // An answer that reports success but lacks the player or the id is treated as a failure
        // and gets EXCEPT, since its own code would look like a success.
        if (!handle->isSucceed() || !player || !authObjectId) {
          // A failed automatic login closes the player. A failed manual attempt leaves an open
          // player and the stored account alone.
          if (isAutoLogin) UserControl::Close();
          const int32_t code = handle->isSucceed() ? ResponseCode::EXCEPT : handle->code();
          if (code == ResponseCode::NOT_EXIST_USER) {
            // Only the automatic login of the stored account proves that
            // account gone; a manual login leaves it as it was.
            if (isAutoLogin) SetAuthObjectId(0);
            return EndWith(ResponseCode::NOT_EXIST_USER, callback);
          }
          // For these two codes an automatic login clears the whole stored account, whereas
          // NOT_EXIST_USER above resets only the auth id and keeps code and token. The caller gets
          // NOT_EXIST_USER in both cases and has one code to handle.
          if (code == ResponseCode::NOT_EXIST_AUTH_INFO || code == ResponseCode::INVALID_EMAIL_EXPRESSION) {
            if (isAutoLogin) ClearAccount();
            return EndWith(ResponseCode::NOT_EXIST_USER, callback);
          }
          return EndWith(code, callback);
        }
        // Stored only now that the server has accepted the data, so a mistyped manual login does
        // not overwrite the account kept so far. An automatic login used the stored values and has
        // nothing to write.
        if (!isAutoLogin) SetupAccount(provider, snsPlatform, accountCode, accessToken, true);
        OnLoginSucceeded(*player, createdAt, *authObjectId, callback);
      },
      provider, accountCode, accessToken, VersionControl::VersionString(),
      static_cast<Channel>(VersionControl::TargetDevice()), S().createdNow, false, false);
}

namespace {

// Tests only the result that belongs to the given platform. When it returns true, that platform's
// member is present and can be used without another check, which OnSnsAnswer and
// SignInAndConnectSNS rely on.
bool SnsSucceeded(SNSPlatformType platform, const SNSLoginResult& result) {
  return (platform == SNSPlatformType::GOOGLE && result.google && result.google->isSuccess) ||
         (platform == SNSPlatformType::FACEBOOK && result.facebook && result.facebook->isSuccess) ||
         (platform == SNSPlatformType::APPLE && result.apple && result.apple->isSuccess);
}

// The answer of a social login (Account.loginSNS, or Account.login for
// Apple): failures by the social answer table, success stores the social
// account (manual logins only) and runs the chain.
void OnSnsAnswer(SNSPlatformType platform, const SNSLoginResult& result, bool isAutoLogin,
                 const LoginControl::LoginCallback& callback, const Account::Handle& handle,
                 const std::optional<Player>& player, DateTime createdAt, std::optional<int64_t> authObjectId) {
  if (!handle->isSucceed() || !player || !authObjectId) {
    if (isAutoLogin) UserControl::Close();
    const int32_t code = handle->isSucceed() ? ResponseCode::EXCEPT : handle->code();
    // Both ends belong to the range: -3108 and -3117 lead to a new Apple sign-in, -3118 goes on to
    // the switch below. The callback travels with ReloginSNS and is answered by that new attempt,
    // not here.
    if (code <= -3108 && code >= -3117) {
      AppleLoginControl::Close();
      return LoginControl::ReloginSNS(platform, callback);
    }
    switch (code) {
      case ResponseCode::FACEBOOK_INPUT_TOKEN_EXPIRED:
        // Signing out drops the expired Facebook session. Unlike the Google case there is no new
        // attempt here; the caller gets EXCEPT.
        FacebookControl::OnSignOut();
        return EndWith(ResponseCode::EXCEPT, callback);
      case ResponseCode::GOOGLE_ID_TOKEN_EXPIRED:
        GoogleSignInControl::OnSignOut();
        // Must be set before ReloginSNS, which starts the sign-in, so that the request for a fresh
        // token is in place by then.
        GoogleSignInControl::SetForceRefresh(true);
        return LoginControl::ReloginSNS(platform, callback);
      case ResponseCode::FACEBOOK_INPUT_TOKEN_VERIFT_FAIL:
      case ResponseCode::GOOGLE_INVALID_ID_TOKEN:
      case ResponseCode::GOOGLE_ID_TOKEN_VERIFY_FAIL:
      case ResponseCode::UNKNOWN_SNS_CHANNEL_TYPE:
        // The server has refused the token itself. In an automatic login that token belongs to the
        // stored account, which is therefore cleared; a manual attempt leaves the stored account
        // as it was.
        if (isAutoLogin) LoginControl::ClearAccount();
        return EndWith(code, callback);
      default: return EndWith(code, callback);
    }
  }
  if (!isAutoLogin) {
    switch (platform) {
      case SNSPlatformType::APPLE:
        LoginControl::SetupAccount(AuthProvider::GUEST, platform, result.apple->accountCode, result.apple->token, true);
        break;
      case SNSPlatformType::FACEBOOK:
        // The email is the account code, and the Facebook id takes its place when no email came
        // with the result. SignInAndConnectSNS picks in the same way, so both store the same code
        // for one user.
        LoginControl::SetupAccount(AuthProvider::GUEST, platform,
                                   result.facebook->email.empty() ? result.facebook->id : result.facebook->email,
                                   result.facebook->accessToken, true);
        break;
      case SNSPlatformType::GOOGLE:
        LoginControl::SetupAccount(AuthProvider::GUEST, platform, result.google->email, result.google->idToken, true);
        break;
      case SNSPlatformType::NONE:
        Ext::DebugX::LogError("LoginSNS. check SNSPlatformType. > " + std::to_string(static_cast<int32_t>(platform)));
        break;
    }
  }
  OnLoginSucceeded(*player, createdAt, *authObjectId, callback);
}

// Apple accounts log in through Account::login as a guest with code and token, not through
// loginSNS. The answer still goes to OnSnsAnswer, so the social failure rules apply. The lambda
// keeps a copy of `result`, from which a manual login stores code and token.
void AppleLogin(SNSLoginResult result, bool isAutoLogin, const LoginControl::LoginCallback& callback) {
  result.apple->SetCodeNToken(result.apple->accountCode, result.apple->token);
  const std::string code = result.apple->accountCode;
  const std::string token = result.apple->token;
  Client::SetAccessToken({});
  Account::login(
      [result, isAutoLogin, callback](const Account::Handle& handle, const std::optional<Player>& player,
                                      DateTime createdAt, std::optional<int64_t> authObjectId) {
        OnSnsAnswer(SNSPlatformType::APPLE, result, isAutoLogin, callback, handle, player, createdAt, authObjectId);
      },
      AuthProvider::GUEST, code, token, VersionControl::VersionString(),
      static_cast<Channel>(VersionControl::TargetDevice()), LoginControl::isCreatedNow(), false, false);
}

}  // namespace

void LoginControl::LoginSNS(SNSPlatformType snsPlatform, const SNSLoginResult& result, bool isAutoLogin,
                            LoginCallback callback) {
  if (snsPlatform == SNSPlatformType::NONE) return;
  if (!SnsSucceeded(snsPlatform, result)) return callback(ResponseCode::SNS_PLATFORM_LOGIN_FAIL, std::nullopt);
  if (snsPlatform == SNSPlatformType::APPLE) {
    SNSLoginResult apple = result;
    // Login data is looked for in three places in turn: the sign-in result, the stored account,
    // and last an exchange of the authorization code with the server. The work is done on a copy,
    // because `result` is const.
    if (!apple.apple->HasLoginInfo()) apple.apple->SetCodeNToken(AccountCode(), LoginAccessToken());
    if (apple.apple->HasLoginInfo()) return AppleLogin(std::move(apple), isAutoLogin, callback);
    const std::string authorizationCode = apple.apple->GetAuthorizationCode();
    if (authorizationCode.empty()) return callback(ResponseCode::SNS_PLATFORM_LOGIN_FAIL, std::nullopt);
    LoadingIndicator::Active();
    Account::checkAppleID(
        [apple, isAutoLogin, callback](const Account::Handle& handle, const std::string& userId,
                                       const std::string& password) mutable {
          // Called before the answer is examined, so the indicator goes off on the failing way as
          // well.
          LoadingIndicator::Complete();
          if (!handle->isSucceed() || userId.empty() || password.empty())
            return callback(ResponseCode::SNS_PLATFORM_LOGIN_FAIL, std::nullopt);
          // The id and password from the server take the place of the missing login data. The
          // lambda is mutable so that it can change its own copy and then move it on.
          apple.apple->SetCodeNToken(userId, password);
          AppleLogin(std::move(apple), isAutoLogin, callback);
        },
        authorizationCode);
    return;
  }
  // Only Google and Facebook reach this line, as the other two have returned above. That is why
  // the second branch can read the Facebook result.
  const std::string token =
      snsPlatform == SNSPlatformType::GOOGLE ? result.google->idToken : result.facebook->accessToken;
  // A login starts a new session whose token the answer pushes.
  Client::SetAccessToken({});
  Account::loginSNS(
      [snsPlatform, result, isAutoLogin, callback](const Account::Handle& handle, const std::optional<Player>& player,
                                                   DateTime createdAt, std::optional<int64_t> authObjectId) {
        OnSnsAnswer(snsPlatform, result, isAutoLogin, callback, handle, player, createdAt, authObjectId);
      },
      token, VersionControl::VersionString(), static_cast<Channel>(VersionControl::TargetDevice()),
      static_cast<int32_t>(snsPlatform));
}

// Starts the sign-in again after a token was refused. A success goes to LoginSNS as a manual login
// even if the first attempt was automatic, and for that reason the renewed token gets stored.
void LoginControl::ReloginSNS(SNSPlatformType snsPlatform, LoginCallback callback) {
  auto onSignIn = [snsPlatform, callback](const SNSLoginResult& result) {
    const bool ok = (snsPlatform == SNSPlatformType::GOOGLE && result.google && result.google->isSuccess) ||
                    (snsPlatform == SNSPlatformType::FACEBOOK && result.facebook && result.facebook->isSuccess) ||
                    (snsPlatform == SNSPlatformType::APPLE && result.apple && result.apple->isSuccess);
    if (ok) return LoginSNS(snsPlatform, result, false, callback);
    callback(ResponseCode::EXCEPT, std::nullopt);
  };
  switch (snsPlatform) {
    case SNSPlatformType::GOOGLE: return GoogleSignInControl::OnSignIn(onSignIn);
    case SNSPlatformType::FACEBOOK: return FacebookControl::OnSignIn(onSignIn, false);
    case SNSPlatformType::APPLE: return AppleLoginControl::Open(onSignIn, false);
    case SNSPlatformType::NONE: break;
  }
  Ext::DebugX::LogError("Provider Error! > " + std::to_string(static_cast<int32_t>(snsPlatform)));
}

// Keeps the server's count on the device for LocalPaidDiamond. After a failure the last stored
// count remains and the server's code is passed on.
void LoginControl::GetPaidDiamond(CodeCallback callback, const std::string& /*accountCode*/) {
  Account::getPaidDiamonds([callback](const Account::Handle& handle, int32_t count) {
    if (!handle->isSucceed()) return callback(handle->code());
    SetLocalPaidDiamond(count);
    callback(ResponseCode::OK);
  });
}

void LoginControl::CreateAuthentication(AuthProvider provider, SNSPlatformType snsPlatform,
                                        const std::string& idToken, const std::string& nickname,
                                        int16_t languageCode, CodeCallback callback) {
  // The new account starts from fresh credentials, kept at once: the device
  // holds them even when the account's creation then fails.
  ClearAccount();
  Account::createAuthentication(
      [=](const Account::Handle& handle, const std::optional<Authentication>& auth) {
        if (!handle->isSucceed() || !auth) return callback(handle->isSucceed() ? ResponseCode::EXCEPT : handle->code());
        // The new user's id names the token confirmation of its first login.
        Client::SetUserObjectID(auth->userObjectID);
        // Has to come before the account is created below: CreateAccount and CreateSNSAccount take
        // no credentials as arguments but read the code and token from the store.
        SetupAccount(auth->provider, snsPlatform, auth->userID, auth->localPassword, true);
        LocaleControl::SetLanguageCode(languageCode);
        // ClearAccount above reset this flag, so it can only be set afterwards. The first login of
        // the new account sends it to the server.
        S().createdNow = true;
        const bool social = snsPlatform == SNSPlatformType::GOOGLE || snsPlatform == SNSPlatformType::FACEBOOK ||
                            snsPlatform == SNSPlatformType::APPLE;
        if (social) return CreateSNSAccount(snsPlatform, idToken, nickname, languageCode, callback);
        CreateAccount(provider, nickname, languageCode, callback);
      });
}

namespace {

// A made account reports its kind as the member targeting value.
LoginControl::CodeCallback AsMember(LoginControl::CodeCallback callback) {
  return [callback = std::move(callback)](int32_t code) {
    // The kind is stored first and then read back for tracking, so both hold the same value. Any
    // other code passes through to the callback with nothing stored.
    if (code == ResponseCode::OK) {
      LoginControl::SetMemberofProvider(static_cast<int32_t>(LoginControl::Provider()));
      TrackingControl::SetTargetingData("Member", std::to_string(LoginControl::MemberofProvider()));
    }
    callback(code);
  };
}

void AnswerMade(const LoginControl::CodeCallback& callback, const Account::Handle& handle) {
  callback(handle->isSucceed() ? ResponseCode::OK : handle->code());
}

}  // namespace

// Needs the credentials that CreateAuthentication has stored. It answers with a code only; no
// player is opened here, so a login still has to follow.
void LoginControl::CreateAccount(AuthProvider provider, const std::string& nickname, int16_t languageCode,
                                 CodeCallback callback) {
  Account::createAccount([done = AsMember(std::move(callback))](const Account::Handle& h) { AnswerMade(done, h); },
                         provider, AccountCode(), LoginAccessToken(), nickname, languageCode,
                         static_cast<Channel>(VersionControl::TargetDevice()), false);
}

void LoginControl::CreateSNSAccount(SNSPlatformType snsPlatform, const std::string& idToken,
                                    const std::string& nickname, int16_t languageCode, CodeCallback callback) {
  // Provider() is read from the store, where SetupAccount has written GUEST for a social platform.
  // The social identity goes along as platform number and token.
  Account::createSNSAccount([done = AsMember(std::move(callback))](const Account::Handle& h) { AnswerMade(done, h); },
                            Provider(), AccountCode(), LoginAccessToken(), static_cast<int32_t>(snsPlatform), idToken,
                            nickname, languageCode, static_cast<Channel>(VersionControl::TargetDevice()), false);
}

namespace {

// The change requests name the account by its auth id. That id is stored after a login answer and
// reset by ClearAccount, so a stored code alone is not enough.
bool CanChangeAccount() { return !LoginControl::AccountCode().empty() && LoginControl::AuthObjectId() != 0; }

// Reads the provider from the store, so SetupAccount must have run before it. Called earlier, it
// would report the kind the account had before the change.
void MarkMember() {
  TrackingControl::SetCustomCohort(2, "Regular");
  LoginControl::SetMemberofProvider(static_cast<int32_t>(LoginControl::Provider()));
  TrackingControl::SetTargetingData("Member", std::to_string(LoginControl::MemberofProvider()));
}

}  // namespace

void LoginControl::ChangeAuth(AuthProvider provider, SNSPlatformType snsPlatform, const std::string& id,
                              const std::string& accessToken, GrantsCallback callback) {
  if (!CanChangeAccount()) return callback(ResponseCode::EXCEPT, {});
  // The request carries the stored token next to the new provider, id and token. The stored
  // account is replaced only on success, so a refused change leaves the old login usable.
  Account::changeAuthentication(
      [=](const Account::Handle& handle, const std::optional<std::vector<RecentProvide>>& grants) {
        if (!handle->isSucceed()) return callback(handle->code(), {});
        SetupAccount(provider, snsPlatform, id, accessToken, true);
        MarkMember();
        // A success without grants is answered with an empty list, so the caller need not tell the
        // two apart.
        callback(ResponseCode::OK, grants.value_or(std::vector<RecentProvide>{}));
      },
      AuthObjectId(), LoginAccessToken(), provider, id, accessToken,
      static_cast<Channel>(VersionControl::TargetDevice()));
}

void LoginControl::ConnectSNS(SNSPlatformType snsPlatform, const std::string& email, const std::string& idToken,
                              CodeCallback callback) {
  LoadingIndicator::Active();
  Account::connectSNS(
      [=](const Account::Handle& handle) {
        LoadingIndicator::Complete();
        if (!handle->isSucceed()) return callback(handle->code());
        // For Apple the token argument is a one-time authorization code and no email is passed, so
        // neither is stored. Only the platform changes, and the account keeps its present code and
        // token. The other platforms replace both.
        if (snsPlatform == SNSPlatformType::APPLE)
          SetupAccount(AuthProvider::GUEST, SNSPlatformType::APPLE, {}, {}, false);
        else
          SetupAccount(AuthProvider::GUEST, snsPlatform, email, idToken, true);
        MarkMember();
        callback(ResponseCode::OK);
      },
      idToken, static_cast<int32_t>(snsPlatform));
}

void LoginControl::SignInAndConnectSNS(SNSPlatformType snsPlatform, CodeCallback callback) {
  auto signedIn = [snsPlatform, callback](const SNSLoginResult& result) {
    // Checked first because the branches below read the platform's member directly.
    if (!SnsSucceeded(snsPlatform, result)) return callback(ResponseCode::SNS_PLATFORM_LOGIN_FAIL);
    switch (snsPlatform) {
      case SNSPlatformType::GOOGLE:
        return ConnectSNS(snsPlatform, result.google->email, result.google->idToken, callback);
      case SNSPlatformType::FACEBOOK:
        return ConnectSNS(snsPlatform, result.facebook->email.empty() ? result.facebook->id : result.facebook->email,
                          result.facebook->accessToken, callback);
      case SNSPlatformType::APPLE:
        return ConnectSNS(snsPlatform, {}, result.apple->GetAuthorizationCode(), callback);
      case SNSPlatformType::NONE: break;
    }
  };
  switch (snsPlatform) {
    case SNSPlatformType::GOOGLE: return GoogleSignInControl::OnSignIn(signedIn);
    case SNSPlatformType::FACEBOOK: return FacebookControl::OnSignIn(signedIn, false);
    case SNSPlatformType::APPLE: return AppleLoginControl::Open(signedIn, false);
    case SNSPlatformType::NONE: break;
  }
  // Reached only when the switch has started no sign-in; each of the three platforms returns from
  // inside it. The caller so gets an answer for NONE as well.
  callback(ResponseCode::SNS_PLATFORM_LOGIN_FAIL);
}

void LoginControl::DisconnectSNS(std::function<void(bool)> callback) {
  // The indicator stays on between the two steps.
  LoadingIndicator::Active();
  Account::disconnectSNSBegin([callback](const Account::Handle& handle, const std::optional<DisconnectResponse>& begin) {
    if (!handle->isSucceed() || !begin) {
      LoadingIndicator::Complete();
      return callback(false);
    }
    // The first answer holds the code and token the account will have once it is unlinked. They
    // are copied into the lambda and stored only after the confirmation succeeds; if it fails, the
    // stored social account is unchanged.
    Account::disconnectSNSConfirm([callback, kept = *begin](const Account::Handle& confirm) {
      LoadingIndicator::Complete();
      if (!confirm->isSucceed()) return callback(false);
      // Comes before the tracking lines, which read Provider() from the store. MarkMember is not
      // used here because the cohort name differs.
      SetupAccount(AuthProvider::GUEST, SNSPlatformType::NONE, kept.accountCode, kept.accessToken, true);
      TrackingControl::SetCustomCohort(2, "Member");
      SetMemberofProvider(static_cast<int32_t>(Provider()));
      TrackingControl::SetTargetingData("Member", std::to_string(MemberofProvider()));
      callback(true);
    });
  });
}

// The same password is sent as the present and the new one, so only the account code changes, and
// only that is stored after success.
void LoginControl::ChangeEmail(const std::string& email, const std::string& password, CodeCallback callback) {
  if (!CanChangeAccount()) return callback(ResponseCode::EXCEPT);
  Account::changeAuthentication(
      [=](const Account::Handle& handle, const std::optional<std::vector<RecentProvide>>&) {
        if (!handle->isSucceed()) return callback(handle->code());
        SetAccountCode(email);
        TrackingControl::TrackEvent("02_information", "accountInfomation", {}, {}, "changeEmail", 1);
        callback(ResponseCode::OK);
      },
      AuthObjectId(), password, Provider(), email, password, static_cast<Channel>(VersionControl::TargetDevice()));
}

// The present password comes from the caller and not from the store, so the server decides whether
// it is right. The account code is sent unchanged, and the stored token is replaced only after
// success.
void LoginControl::ChangePassword(const std::string& password, const std::string& passwordNew, CodeCallback callback) {
  if (!CanChangeAccount()) return callback(ResponseCode::EXCEPT);
  Account::changeAuthentication(
      [=](const Account::Handle& handle, const std::optional<std::vector<RecentProvide>>&) {
        if (!handle->isSucceed()) return callback(handle->code());
        SetLoginAccessToken(passwordNew);
        callback(ResponseCode::OK);
      },
      AuthObjectId(), password, Provider(), AccountCode(), passwordNew,
      static_cast<Channel>(VersionControl::TargetDevice()));
}

// Renews the login of a player who is already open, without opening UserControl again or running
// the loading steps. A failed renewal closes the player, so IsLogined() is false afterwards, and
// it is reported as EXCEPT whatever the server's code was. The callback may be empty.
void LoginControl::UpdateAccessToken(CodeCallback callback) {
  if (!IsAccountExists() || !IsLogined()) {
    if (callback) callback(ResponseCode::EXCEPT);
    return;
  }
  // The callback moves into this lambda, so nothing further down may use the outer variable.
  auto answer = [callback = std::move(callback)](const Account::Handle& handle, const std::optional<Player>& player,
                                                 DateTime createdAt, std::optional<int64_t> authObjectId) {
    if (!handle->isSucceed() || !player || !authObjectId) {
      UserControl::Close();
      if (callback) callback(ResponseCode::EXCEPT);
      return;
    }
    // The renewed login's identity; the player state and the loading chain
    // stay as they are.
    SetAuthObjectId(*authObjectId);
    S().createdNow = false;
    S().createdAt = createdAt;
    RecommendStoreControl::UpdateDisplayList();
    if (callback) callback(ResponseCode::OK);
  };
  const SNSPlatformType platform = SNSPlatform();
  Account::Handle handle;
  // Apple is left to the other branch, because its accounts log in with code and token, as
  // AppleLogin does.
  if (platform == SNSPlatformType::GOOGLE || platform == SNSPlatformType::FACEBOOK) {
    // A social account renews with its stored token; a token the server no
    // longer accepts ends the renewal like any failure.
    handle = Account::loginSNS(std::move(answer), LoginAccessToken(), VersionControl::VersionString(),
                               static_cast<Channel>(VersionControl::TargetDevice()), static_cast<int32_t>(platform));
  } else {
    handle = Account::login(std::move(answer), Provider(), AccountCode(), LoginAccessToken(),
                            VersionControl::VersionString(), static_cast<Channel>(VersionControl::TargetDevice()),
                            isCreatedNow(), true, false);
  }
  // The renewal reports its own failure: no routing popup for it.
  if (handle) handle->setExternalOption(1);
}

// First step of the chain. It removes cached news and notice images by the number of days
// SystemControl gives. No result is looked at, so the clean-up does not hold up the login.
void LoginControl::LoginStep1_DeleteNewsOld(LoginCallback callback) {
  const int32_t days = SystemControl::SaveNewsFile();
  for (FolderBuilder* folder : {&AssetPathControl::PATH_FOLDER_IMAGE_NEWS(),
                                &AssetPathControl::PATH_FOLDER_IMAGE_UPDATE_NOTICE(),
                                &AssetPathControl::PATH_FOLDER_IMAGE_CASH_PURCHASE_EVENT(),
                                &AssetPathControl::PATH_FOLDER_IMAGE_STORE_RECOMMNEND()})
    CacheCleaner::DeleteFilePeriod(folder->ToString(), days);
  Step2(std::move(callback));
}

void LoginControl::LoginStepFinal(int32_t result, LoginCallback callback) {
  // Moving from an optional leaves it set with a moved-from list inside. The reset is therefore
  // needed: without it the next login would start with a list that looks collected.
  std::optional<ProvideList> list = std::move(S().provideList);
  S().provideList.reset();
  if (result == ResponseCode::OK) {
    // The class is read here because Step8 has asked for the league rank by now. Only a fully
    // successful chain reports to tracking.
    const auto leagueClass = static_cast<int32_t>(LeagueControl::LeagueClass());
    TrackingControl::SetUserLevel(leagueClass);
    TrackingControl::SetCustomCohort(4, LanguageName(LocaleControl::LanguageBuiltInType()));
    TrackingControl::SetTargetingData("Language", std::to_string(LocaleControl::LanguageCode()));
    TrackingControl::SetTargetingData("LeagueClass", std::to_string(leagueClass));
    // Milliseconds since 1970 by the system clock, the same unit that SetLastSendTime stores.
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    constexpr int64_t kDayMs = 24LL * 3600 * 1000;
    // Whole days by integer division. 25 hours after the last sending is 90000000 / 86400000 = 1
    // and sends; 23 hours gives 0 and does not. The measure is the elapsed time, not the change of
    // the calendar date.
    if ((now - LastSendTime()) / kDayMs > 0) {
      // Stamped before the values go out, so another login within the next 24 hours does not send
      // them again.
      SetLastSendTime(now);
      using T = TrackingBusinessControl;
      T::SendDiamond("06_propertyDiamond", UserControl::Diamond(), "06_1_propertyPaidDiamond",
                     UserControl::PaidDiamond(), "06_2_propertyFreeDiamond", UserControl::FreeDiamond());
      T::SendRhythmPoint("03_propertyRhythmPoint", UserControl::RhythmPoint(), "03_1_propertyPaidRhythmPoint",
                         UserControl::PaidRhythmPoint(), "03_2_propertyFreeRhythmPoint", UserControl::FreeRhythmPoint());
      T::SendHeadphone("09_propertyHeadphone", UserControl::Headphone(), "09_1_propertyPaidHeadphone",
                       UserControl::PaidHeadphone(), "09_2_propertyFreeHeadphone", UserControl::FreeHeadphone());
      T::SendVintreCoin("14_propertyVintreCoin", UserControl::VintreCoin(), "14_1_propertyPaidVintreCoin",
                        UserControl::PaidVintreCoin(), "14_2_propertyFreeVintreCoin", UserControl::FreeVintreCoin());
      // Sends the number of free places, not the size: with a maximum of 200 and 150 cards held it
      // reports 50.
      T::SendExpasionInventory(UserControl::CardInvenMaxCount() - InventoryControl::CardMapCount());
      T::SendHaveCard("haveCard", InventoryControl::CardMapCount());
      T::SendHaveCard_R();
      T::SendHaveCard_S();
      T::SendCardBook();
    }
  }
  // The last action, after the shared list has been emptied, so a callback that starts another
  // login meets a fresh state. Rewards collected before a failing step are handed over too,
  // whatever the result is.
  if (callback) callback(result, list);
}

}  // namespace gn
