/*
 * Keeps the logged-in player in one shared state. Open replaces the player and opens the tables
 * and controls that depend on one; Close takes them down again. Most setters write a field and
 * then announce its key, so listeners can read the new value through the getters. Server commands
 * change the state when the answer arrives, and spending takes free currency before paid.
 * Recharged headphones are worked out from the time of the last charge whenever UpdateHeadphone
 * runs. Without a player the getters fall back to neutral values and the field setters do nothing.
 */
#include "features/account/player/user_control.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <utility>

#include "app/shell/time_control.h"
#include "app/shell/network_control.h"
#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/shell/version_control.h"
#include "client/client.h"
#include "client/command/account.h"
#include "client/command/account_tables.h"
#include "client/response_code.h"
#include "data/locale_control.h"
#include "data/tuning_values.h"
#include "engine/device/preferences.h"
#include "features/card/inventory_control.h"
#include "features/mission/attendance/attendance_system_control.h"
#include "features/result/rankings/music_ranking_control.h"
#include "features/result/records/record_control.h"
#include "features/reward/provide_control.h"
#include "features/settings/tutorial/tutorial_control.h"
#include "foundation/broadcast_keys.h"
#include "foundation/collection_exceptions.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"
#include "foundation/string_extension.h"
#include "foundation/system_extension.h"
#include "foundation/time_extension.h"
#include "services/ad/ad_control.h"
#include "features/account/login/login_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

namespace K = BroadcastKey;

// An empty `me` means that no player is open, and the functions below test for exactly that.
// `item` is not reset by Close but by the next Open.
struct UserState {
  std::optional<Player> me;
  PlayerItem item;
  std::set<int16_t> beginnerProducts;
  std::set<int32_t> ownProfiles;  // survives Close
  std::string keyBuffer;          // the per-user key, reused by every call
  // -1 until UpdateHeadphone has worked out a wait for this player.
  int64_t headphoneRemainingMs = -1;
};
// Built at the first call, so the state is ready no matter how early another part asks for it.
UserState& S() {
  static UserState state;
  return state;
}

void Notify(std::string_view key) { StringArrayTunnel::Notify(key, nullptr); }

// Stores a field of the held player and announces its key(s).
template <class T>
void Store(T Player::*field, T value, std::string_view key, std::string_view secondKey = {}) {
  auto& me = S().me;
  // Without a player the value is dropped and nothing is announced.
  if (!me) return;
  (*me).*field = value;
  // Comes after the assignment, so a listener that reads the field gets the new value. An
  // unchanged value is announced as well.
  Notify(key);
  if (!secondKey.empty()) Notify(secondKey);
}

// The fallback for the number fields is 0, which makes balances read as empty while no player is
// open.
template <class T>
T Read(T Player::*field, T fallback = T{}) {
  return S().me ? (*S().me).*field : fallback;
}

// Spends from copies of both balances and writes both back, even when they do not cover the
// amount: 10 from free 3 and paid 4 leaves 0 and 0 and returns false. A caller that must not empty
// the balances has to compare them first. Each setter announces, so listeners hear of one spending
// twice.
bool Decrease(int32_t amount, int32_t Player::*freeField, int32_t Player::*paidField,
              void (*setFree)(int32_t), void (*setPaid)(int32_t)) {
  int32_t free = Read(freeField);
  int32_t paid = Read(paidField);
  int32_t rest = amount;
  UserControl::CalcDecrease(rest, free, paid);
  setFree(free);
  setPaid(paid);
  return rest == 0;
}

const char* LanguageName(Language language) {
  switch (language) {
    case Language::koKR: return "koKR";
    case Language::enUS: return "enUS";
    case Language::esES: return "esES";
  }
  // Reached for a value outside the enumeration, which a cast from a number can produce.
  return "";
}

}  // namespace

// A period of 0 or less would divide by zero every frame: the default holds.
int64_t UserControl::HeadphoneChargeTermMs() {
  const int64_t term = ConfiguredHeadphoneChargeTermMs;
  return term > 0 ? term : kDefaultHeadphoneChargeTermMs;
}
int32_t UserControl::InitMaxCardInvenCount() { return TuningValues::Get<int32_t>("UserControl.InitMaxCardInvenCount"); }
int32_t UserControl::MaxCardInvenExpandCount() {
  return TuningValues::Get<int32_t>("UserControl.MaxCardInvenExpandCount");
}
int32_t UserControl::MaxRechagableHeadphone() { return ConfiguredMaxRechagableHeadphone; }
int32_t UserControl::NicknameChangeDiamondCost() {
  return TuningValues::Get<int32_t>("UserControl.NicknameChangeDiamondCost");
}

// The player comes by value, so even a copy of the one now held survives the Close in the first
// line. Closing first keeps the tables and controls of an earlier player from carrying over.
void UserControl::Open(Player player) {
  Close();
  S().me = std::move(player);
  S().item = PlayerItem{};
  AccountTables::Records().Open({});
  AccountTables::Cards().Open({});
  AccountTables::Messages().Open({});
  ProvideControl::Open();
  MusicRankingControl::Open();
  TutorialControl::Open();
  AttendanceSystemControl::Open();
  // Runs before the general announcement, so recharges that fell due while the player was away are
  // already counted in it.
  UpdateHeadphone();
  NotifyUserData();
  // The language set in the app wins over the one in the player's record, and the server is told.
  // There is nobody to hear the result here, so the callback is null.
  if (LocaleControl::LanguageCode() != static_cast<int16_t>(S().me->language))
    ChangeLanguage(LocaleControl::LanguageCode(), nullptr);
}

void UserControl::Close() {
  // Makes a second Close harmless, and also the one that Open makes when no player was held.
  if (!S().me) return;
  // The player goes first: while the controls below close, IsOpened is already false and the
  // setters no longer write.
  S().me.reset();
  S().headphoneRemainingMs = -1;
  TutorialControl::Close();
  MusicRankingControl::Close();
  InventoryControl::Close();
  ProvideControl::Close();
  AttendanceSystemControl::Close();
  RecordControl::Close();
  AccountTables::Close();
  S().beginnerProducts.clear();
}

bool UserControl::IsOpened() { return S().me.has_value(); }
const std::optional<Player>& UserControl::Me() { return S().me; }
PlayerItem& UserControl::Item() { return S().item; }

int64_t UserControl::ObjectID() { return S().me ? S().me->objectID : -1; }
const std::string& UserControl::Nickname() {
  // The function returns a reference, so the empty name has to outlive the call.
  static const std::string empty;
  return S().me ? S().me->nickname : empty;
}
void UserControl::SetNickname(const std::string& nickname) {
  if (!S().me) return;
  S().me->nickname = nickname;
  Notify(K::kAccountUserNickname);
}
// -1 stands for both no player and no picture chosen.
int32_t UserControl::ProfileCode() { return S().me && S().me->profileCode ? *S().me->profileCode : -1; }
// Stored without an announcement, unlike the name and the picture.
void UserControl::SetLeaderCard(const LeaderCard& card) {
  if (S().me) S().me->leaderCard = card;
}

void UserControl::SetProfileCode(int32_t code) {
  if (!S().me) return;
  S().me->profileCode = code;
  Notify(K::kAccountUserProfile);
}
int16_t UserControl::MySpecialUserType() { return S().me ? S().me->specialUserCode : 0; }
std::optional<Channel> UserControl::ChannelType() {
  return S().me ? std::optional<Channel>(S().me->channel) : std::nullopt;
}
std::optional<Language> UserControl::Language() {
  return S().me ? std::optional<gn::Language>(S().me->language) : std::nullopt;
}
// No value means the language of the build. The locale changes even without a player, so the
// language can be set before login; the record and its announcement need an open player.
void UserControl::SetLanguage(std::optional<gn::Language> language) {
  const gn::Language value = language.value_or(VersionControl::BuildLanguage());
  LocaleControl::SetLanguageCode(value);
  if (!S().me) return;
  S().me->language = value;
  Notify(K::kAccountUserLanguage);
}
DateTime UserControl::LastLoginTime() {
  if (!S().me) return Ext::SystemExtension::DateNone;
  return TimeExtension::MsToDateTime(S().me->lastLogin);
}
int32_t UserControl::TutorialStepValue() { return S().me ? static_cast<int32_t>(S().me->tutorialStep) : -1; }
void UserControl::SetTutorialStepValue(int32_t step) {
  if (S().me) S().me->tutorialStep = static_cast<TutorialStep>(step);
}
int32_t UserControl::CardInvenMaxCount() { return Read(&Player::maxCardInvenCount); }
void UserControl::SetCardInvenMaxCount(int32_t v) { Store(&Player::maxCardInvenCount, v, K::kInventoryCardCount); }
int32_t UserControl::CardInvenExpandCount() { return Read(&Player::cardInvenExpandCount); }
void UserControl::SetCardInvenExpandCount(int32_t v) {
  Store(&Player::cardInvenExpandCount, v, K::kAccountUserCardInvenExpand);
}

int32_t UserControl::PaidDiamond() { return Read(&Player::diamond); }
int32_t UserControl::FreeDiamond() { return Read(&Player::freeDiamond); }
void UserControl::SetPaidDiamond(int32_t v) { Store(&Player::diamond, v, K::kAccountUserDiamond); }
void UserControl::SetFreeDiamond(int32_t v) { Store(&Player::freeDiamond, v, K::kAccountUserDiamond); }
int32_t UserControl::PaidRhythmPoint() { return Read(&Player::rhythmPoint); }
int32_t UserControl::FreeRhythmPoint() { return Read(&Player::freeRhythmPoint); }
void UserControl::SetPaidRhythmPoint(int32_t v) { Store(&Player::rhythmPoint, v, K::kAccountUserRhythmPoint); }
void UserControl::SetFreeRhythmPoint(int32_t v) { Store(&Player::freeRhythmPoint, v, K::kAccountUserRhythmPoint); }
int32_t UserControl::PaidVintreCoin() { return Read(&Player::vintreCoin); }
int32_t UserControl::FreeVintreCoin() { return Read(&Player::freeVintreCoin); }
void UserControl::SetPaidVintreCoin(int32_t v) { Store(&Player::vintreCoin, v, K::kAccountUserVintreCoin); }
void UserControl::SetFreeVintreCoin(int32_t v) { Store(&Player::freeVintreCoin, v, K::kAccountUserVintreCoin); }
int32_t UserControl::PaidHeadphone() { return Read(&Player::headphone); }
int32_t UserControl::FreeHeadphone() { return Read(&Player::freeHeadphone); }
// Headphones are announced under two keys, one for the account and one for the store.
void UserControl::SetPaidHeadphone(int32_t v) {
  Store(&Player::headphone, v, K::kAccountUserHeadphone, K::kStoreUserHeadphone);
}
void UserControl::SetFreeHeadphone(int32_t v) {
  Store(&Player::freeHeadphone, v, K::kAccountUserHeadphone, K::kStoreUserHeadphone);
}
int32_t UserControl::NicknameChanger() { return Read(&Player::nicknameChanger); }
void UserControl::SetNicknameChanger(int32_t v) {
  Store(&Player::nicknameChanger, v, K::kAccountUserNicknameChanger);
}
int32_t UserControl::ThemeChanger() { return Read(&Player::themeChanger); }
void UserControl::SetThemeChanger(int32_t v) { Store(&Player::themeChanger, v, K::kInventoryThemeExchangeRefresh); }

// Changes nothing itself. It is for the moments when the whole player was replaced and single
// setters did not run.
void UserControl::NotifyUserData() {
  for (std::string_view key : {K::kAccountUserProfile, K::kAccountUserNickname, K::kAccountUserLeague,
                               K::kAccountUserEmblem, K::kAccountUserDiamond, K::kAccountUserRhythmPoint,
                               K::kAccountUserVintreCoin, K::kAccountUserHeadphone, K::kAccountUserRemainingTime})
    Notify(key);
}

// Takes from free first, then from paid, and leaves in `amount` what neither could cover. Amount
// 10 with free 3 and paid 20 becomes 7 after the free part, then 0 with paid 13. If free covers
// everything, the paid step subtracts 0. Balances of 0 or less are left as they are. The amount
// must not be negative, since subtracting it would raise the balance.
void UserControl::CalcDecrease(int32_t& amount, int32_t& free, int32_t& paid) {
  if (free > 0) {
    if (free >= amount) {
      free -= amount;
      amount = 0;
    } else {
      amount -= free;
      free = 0;
    }
  }
  if (paid > 0) {
    if (paid < amount) {
      amount -= paid;
      paid = 0;
    } else {
      paid -= amount;
      amount = 0;
    }
  }
}

bool UserControl::DecreaseDiamond(int32_t amount) {
  return Decrease(amount, &Player::freeDiamond, &Player::diamond, &SetFreeDiamond, &SetPaidDiamond);
}
bool UserControl::DecreaseRhythmPoint(int32_t amount) {
  return Decrease(amount, &Player::freeRhythmPoint, &Player::rhythmPoint, &SetFreeRhythmPoint, &SetPaidRhythmPoint);
}
bool UserControl::DecreaseVintreCoin(int32_t amount) {
  return Decrease(amount, &Player::freeVintreCoin, &Player::vintreCoin, &SetFreeVintreCoin, &SetPaidVintreCoin);
}

void UserControl::ChangeLanguage(int16_t code, ResultCallback callback) {
  // Wraps the callback so that null is allowed here. ValidNickname, ChangeNickname and Leave call
  // theirs directly and need one.
  auto done = [callback](int32_t result) {
    if (callback) callback(result);
  };
  if (!IsOpened()) return done(ResponseCode::EXCEPT);
  Account::changeLanguage(
      [done, code](const Account::Handle& handle) {
        if (!handle->isSucceed()) return done(handle->code());
        // Switches the locale as well as the record, so a refusal by the server leaves the old
        // language in place.
        SetLanguage(static_cast<gn::Language>(code));
        TrackingControl::SetCustomCohort(4, LanguageName(LocaleControl::LanguageBuiltInType()));
        TrackingControl::SetTargetingData("Language", std::to_string(code));
        done(ResponseCode::OK);
      },
      code);
}

void UserControl::ValidNickname(const std::string& nickname, ResultCallback callback) {
  if (!IsOpened()) return callback(ResponseCode::EXCEPT);
  Account::isValidNickname(
      [callback](const Account::Handle& handle) { callback(handle->isSucceed() ? ResponseCode::OK : handle->code()); },
      nickname);
}

void UserControl::ChangeNickname(const std::string& nickname, ResultCallback callback) {
  if (!IsOpened()) return callback(ResponseCode::EXCEPT);
  Account::changeNickname(
      [callback, nickname](const Account::Handle& handle) {
        if (!handle->isSucceed()) return callback(handle->code());
        SetNickname(nickname);
        // The answer is read for success alone, so the price is taken from the local balances
        // here. With 2 changers one is used and 1 stays; with none the diamonds pay.
        if (NicknameChanger() < 1) {
          const int32_t cost = NicknameChangeDiamondCost();
          DecreaseDiamond(cost);
          TrackingControl::TrackEvent("01_economy", "05_useDiamond", "normal", {}, "quantity", cost,
                                      "buyNicknameChanger", cost);
        } else {
          SetNicknameChanger(NicknameChanger() - 1);
        }
        TrackingControl::TrackEvent("02_information", "changeNickname", {}, {}, "quantity", 1);
        callback(ResponseCode::OK);
      },
      nickname);
}

void UserControl::Leave(bool isRegular, const std::string& credential, ResultCallback callback) {
  (void)isRegular;  // both kinds send the stored provider and account code
  Account::leave(
      [callback](const Account::Handle& handle) {
        if (!handle->isSucceed()) return callback(handle->code());
        // Runs after the server's yes; a refusal returns above and keeps the player and the stored
        // account. The account is cleared after the player is closed, and the request already took
        // its provider and code when it was sent.
        Close();
        LoginControl::ClearAccount();
        TrackingControl::TrackEvent("02_information", "accountInfomation", {}, {}, "deleteAccount", 1);
        callback(ResponseCode::OK);
      },
      LoginControl::Provider(), LoginControl::AccountCode(), credential);
}

void UserControl::UpdatePlayerInfo(UserDataUpdateCallback callback) {
  if (!IsOpened()) return callback(false);
  Account::getUserData([callback](const Account::Handle& handle, const std::optional<Player>& player) {
    // The player may have been closed while the request was under way. Without the last test a
    // late answer would bring a player back with the tables still closed.
    if (!handle->isSucceed() || !player || !IsOpened()) return callback(false);
    // Replaces the whole record, including fields changed locally since the request. The items and
    // the open tables stay.
    S().me = *player;
    NotifyUserData();
    callback(true);
  });
}

// The desktop is no mobile platform: no advertising id to send.
void UserControl::ChangeADID(std::function<void()> callback) {
  if (callback) callback();
}

void UserControl::UpdateMyEffects(UpdateMyEffectsCallback callback) {
  S().beginnerProducts.clear();
  // The callback is handed over as a parameter because a coroutine copies its parameters into its
  // own frame. A capture would live in the temporary lambda, which is gone before the task
  // resumes.
  const auto handle = CoroutineTaskManager::AddTask([](UpdateMyEffectsCallback cb) -> engine::Task {
    // Waiting a frame means the caller has returned from UpdateMyEffects before its callback runs.
    co_await engine::NextFrame{};
    if (cb) cb(UPDATE_MY_EFFECT_RESULT::Ok, nullptr);
  }(callback));
  // Without a task host the answer cannot wait a frame; it still comes once.
  if (!handle && callback) callback(UPDATE_MY_EFFECT_RESULT::Ok, nullptr);
}

const std::set<int16_t>& UserControl::AvaliableBeginnerProducts() { return S().beginnerProducts; }

int64_t UserControl::LastHeadphoneChargeMs() { return Read(&Player::lastHeadphoneCharge); }
void UserControl::SetLastHeadphoneChargeMs(int64_t ms) {
  if (S().me) S().me->lastHeadphoneCharge = ms;
}
// 0 without a player, but -1 with one whose wait has not been worked out yet.
int64_t UserControl::HeadphoneRemainingTimeMs() { return S().me ? S().headphoneRemainingMs : 0; }
void UserControl::SetHeadphoneRemainingTimeMs(int64_t ms) {
  if (!S().me) return;
  S().headphoneRemainingMs = ms;
  Notify(K::kAccountUserRemainingTime);
}
DateTime UserControl::HeadphoneRemainingTime() {
  if (!S().me) return Ext::SystemExtension::DateNone;
  return TimeExtension::MsToDateTime(S().headphoneRemainingMs);
}

void UserControl::UpdateHeadphone() { UpdateHeadphone(SceneControl::SceneId(), TimeControl::CurrentTimeMs()); }

// Grants the headphones that fell due since the last charge and sets the wait for the next one.
// Scene and time are parameters, so the result does not depend on the running app's clock.
void UserControl::UpdateHeadphone(SCENE_TYPE scene, int64_t now) {
  auto& me = S().me;
  if (!me) return;
  // Nothing is granted in these scenes. The last charge stays as it was, so the time spent there
  // counts at the next call from another scene.
  switch (scene) {
    case SCENE_TYPE::Ingame:
    case SCENE_TYPE::IngameLoading:
    case SCENE_TYPE::Entry:
    case SCENE_TYPE::Title:
      return;
    default:
      break;
  }
  const int32_t level = MaxRechagableHeadphone();
  // At the limit or above it there is nothing to recharge, and the remaining time keeps its last
  // value.
  if (Headphone() >= level) return;
  const int64_t term = HeadphoneChargeTermMs();
  const int64_t last = me->lastHeadphoneCharge;
  const int64_t next = last + term;
  // A last charge stamped ahead of the clock still leaves at most one term
  // to wait for the next one.
  SetHeadphoneRemainingTimeMs(std::min(next - now, term));
  // Before the first clock synchronisation the time is -1: nothing falls due.
  if (now < 0 || now < next) return;
  // With a term of 10, a last charge at 100 and the clock at 125, 25 have passed: 2 units are due
  // and 5 are left over.
  const int64_t elapsed = now - last;
  const int64_t units = elapsed / term;
  // Added in 64 bits, because a long absence can give more units than 32 bits hold. In this branch
  // the units are below the limit, so the narrowing further down keeps their value.
  if (static_cast<int64_t>(Headphone()) + units < level) {
    // Moves the stamp to 120 in that example, so the 5 already waited count towards the next unit.
    // It is set before the headphones, whose setter announces, so listeners find both in step.
    me->lastHeadphoneCharge = now - elapsed % term;
    SetFreeHeadphone(FreeHeadphone() + static_cast<int32_t>(units));
  } else {
    // Full again: the leftover time is dropped and a later term does not start from an old stamp.
    me->lastHeadphoneCharge = now;
    // Paid headphones count towards the limit but are not touched: limit 5 with 2 paid gives 3
    // free.
    SetFreeHeadphone(level - PaidHeadphone());
  }
}

void UserControl::UseHeadphone(int32_t count) {
  const int32_t total = Headphone();
  // Callers must check for a headphone first; using one from an empty stock throws instead of
  // being ignored.
  if (total <= 0)
    throw Ext::Collection::InvalidOperationException("BAD LOGIC: UserControl.UseMyTicket = " + std::to_string(total));
  // At exactly the limit no recharge was running and the stamp may be old, so the term starts now.
  // Without this the next update could hand the used headphone straight back. Below the limit the
  // running term goes on.
  if (total == MaxRechagableHeadphone()) SetLastHeadphoneChargeMs(TimeControl::CurrentTimeMs());
  DecreaseHeadphone(count);
}

bool UserControl::DecreaseHeadphone(int32_t amount) {
  return Decrease(amount, &Player::freeHeadphone, &Player::headphone, &SetFreeHeadphone, &SetPaidHeadphone);
}

// Puts the user's id before the key, so accounts on one device keep separate values: id 42 and key
// "x" give "42_x". The result refers to the shared buffer and lasts until the next call, so pass
// it on at once. The key must not point into that buffer, which is cleared first.
const std::string& UserControl::Prefs::ConvertKey(std::string_view key) {
  std::string& buffer = S().keyBuffer;
  buffer.clear();
  // A 64-bit number takes at most 20 characters with its sign, so the conversion fits and its
  // error can be ignored.
  char digits[24];
  // The client's own id steps in while the player's is not positive.
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, ObjectID() > 0 ? ObjectID() : Client::userObjectID());
  (void)error;
  buffer.append(digits, end);
  buffer.push_back('_');
  buffer.append(key);
  return buffer;
}

// Without a player the Prefs getters give the default and the setters drop the value, so nothing
// is stored under a key that belongs to nobody.
int32_t UserControl::Prefs::GetInt(std::string_view key, int32_t defaultValue) {
  return IsOpened() ? engine::Preferences::GetInt(ConvertKey(key), defaultValue) : defaultValue;
}
void UserControl::Prefs::SetInt(std::string_view key, int32_t value, bool saveNow) {
  if (!IsOpened()) return;
  engine::Preferences::SetInt(ConvertKey(key), value);
  if (saveNow) engine::Preferences::Save();
}
float UserControl::Prefs::GetFloat(std::string_view key, float defaultValue) {
  return IsOpened() ? engine::Preferences::GetFloat(ConvertKey(key), defaultValue) : defaultValue;
}
void UserControl::Prefs::SetFloat(std::string_view key, float value, bool saveNow) {
  if (!IsOpened()) return;
  engine::Preferences::SetFloat(ConvertKey(key), value);
  if (saveNow) engine::Preferences::Save();
}
std::string UserControl::Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return IsOpened() ? engine::Preferences::GetString(ConvertKey(key), defaultValue) : std::string(defaultValue);
}
void UserControl::Prefs::SetString(std::string_view key, std::string_view value, bool saveNow) {
  if (!IsOpened()) return;
  engine::Preferences::SetString(ConvertKey(key), value);
  if (saveNow) engine::Preferences::Save();
}
bool UserControl::Prefs::HasKey(std::string_view key) {
  return IsOpened() && engine::Preferences::HasKey(ConvertKey(key));
}
void UserControl::Prefs::DeleteKey(std::string_view key) {
  if (IsOpened()) engine::Preferences::DeleteKey(ConvertKey(key));
}

// Stored under the plain key without a user id, so the flag is shared by all accounts on the
// device and can be read before login.
bool UserControl::IsAgeLimit() { return engine::Preferences::GetInt("age_limit", 0) == 1; }
void UserControl::SetIsAgeLimit(int32_t value) { engine::Preferences::SetInt("age_limit", value); }

bool UserControl::CheckDateOfBirth(const std::string& text) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0. The date is the device's local one.
  return CheckDateOfBirth(text, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Accepts eight digits as year, month and day, and changes the stored state after all checks have
// passed. A refused text leaves the earlier answer in place.
bool UserControl::CheckDateOfBirth(const std::string& text, int32_t todayYear, int32_t todayMonth, int32_t todayDay) {
  if (text.size() != 8) return false;
  // Digits are checked before the conversions, because std::stoi would accept a sign or leading
  // blanks and throws on text without a number.
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  const int32_t year = std::stoi(text.substr(0, 4));
  const int32_t month = std::stoi(text.substr(4, 2));
  const int32_t day = std::stoi(text.substr(6, 2));
  static constexpr int32_t kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  // The table allows 29 days in February, so the leap year is tested apart: 20240229 passes,
  // 20230229 does not. 2000 was a leap year, 1900 was not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return false;
  if (year < 1900 || todayYear < year) return false;
  // Month and day matter for a birth in the current year alone; earlier years cannot lie in the
  // future.
  if (todayYear == year) {
    if (month > todayMonth || (month == todayMonth && day > todayDay)) return false;
    SetIsAgeLimit(0);
  } else {
    // Counts calendar years without looking at month or day: in 2024, a birth in 2011 gives 13 and
    // stores 1, one in 2012 gives 12 and stores 0.
    SetIsAgeLimit(todayYear - year > 12 ? 1 : 0);
  }
  // What is passed on is the version number, not the date that was typed in.
  VersionControl::SetDateOfBirth(NetworkControl::VersionOfDateOfBirth());
  ADControl::SetPlacement();
  return true;
}

// True if SaveDayCheck stored today's number under the key. A stamp of another day is replaced by
// an empty one, so later calls end at the first test.
bool UserControl::SameDayCheck(std::string_view key) {
  const std::string stamp = Prefs::GetString(key);
  if (stamp.empty()) return false;
  int64_t day = 0;
  // A stamp that is not a number is as stale as one of another day.
  if (Ext::String::StringExtension::TryParseInteger(stamp, day)) {
    // A stored 0 means no day and is left as it is.
    if (day == 0) return false;
    if (day == TimeControl::CurrentDay()) return true;
  }
  Prefs::SetString(key, "");
  return false;
}

void UserControl::SaveDayCheck(std::string_view key) { Prefs::SetString(key, std::to_string(TimeControl::CurrentDay())); }

void UserControl::AddOwnProfile(int32_t code) {
  // -1 is the code for no picture, as ProfileCode returns it. Codes already in the set change
  // nothing.
  if (code != -1) S().ownProfiles.insert(code);
}
void UserControl::AddProfile(const std::vector<ProfileContext>& list) {
  for (const ProfileContext& entry : list) AddOwnProfile(entry.profileCode);
}
bool UserControl::IsOwnProfile(int32_t code) { return S().ownProfiles.count(code) != 0; }

void UserControl::GetBuyProfileImage(ResultCallback callback) {
  Account::getBuyProfileImage(
      [callback](const Account::Handle& handle, const std::optional<std::vector<int32_t>>& codes) {
        // An answer empties the set before its success is looked at, so after a refusal no picture
        // counts as owned. This also drops what an earlier player left, since Close keeps the set.
        S().ownProfiles.clear();
        if (!handle->isSucceed()) return callback(handle->code());
        if (codes)
          for (int32_t code : *codes) AddOwnProfile(code);
        callback(ResponseCode::OK);
      });
}

// Gives a pointer into the shared state, or null for a kind that has no counted map. It does not
// test for an open player; the callers below do.
std::map<int32_t, ConsumableItemCount>* UserControl::GetItemDic(PaymentCategory kind) {
  switch (kind) {
    case PaymentCategory::SELECT_CARD: return &S().item.selectCard;
    case PaymentCategory::SELECT_ARTIST: return &S().item.selectArtistCard;
    case PaymentCategory::SELECT_GROUP: return &S().item.selectGroupCard;
    default: return nullptr;
  }
}

int64_t UserControl::FindSelectCardCount(PaymentCategory kind, int32_t code) {
  if (!IsOpened()) return 0;
  const auto* map = GetItemDic(kind);
  if (!map) return 0;
  const auto found = map->find(code);
  return found == map->end() ? 0 : found->second.count;
}

void UserControl::AddSelectCardCount(PaymentCategory kind, int32_t code, int32_t count) {
  if (!IsOpened()) return;
  auto* map = GetItemDic(kind);
  if (!map) return;
  const auto found = map->find(code);
  if (found == map->end()) {
    map->emplace(code, ConsumableItemCount(kind, code, count));
    return;
  }
  // The count stops at 0: 2 held and -5 added gives 0.
  found->second.count = std::max<int64_t>(0, found->second.count + count);
}

int64_t UserControl::FindJumpUpTicketCount() { return IsOpened() ? S().item.jumpUpTicket.count : 0; }
void UserControl::AddJumpUpTicketCount(int32_t code, int64_t count) {
  // A ticket with another code is left alone; the overload without a code adds to whichever ticket
  // is held.
  if (IsOpened() && S().item.jumpUpTicket.code == code) S().item.jumpUpTicket.count += count;
}
void UserControl::AddJumpUpTicketCount(int64_t count) {
  if (IsOpened()) S().item.jumpUpTicket.count += count;
}

void UserControl::ClearMembershipReward() { S().item.membershipReward.clear(); }
void UserControl::AddMembershipReward(MembershipReward reward) {
  // The time of receipt is kept because IsRemainMembership later compares its day with today.
  S().item.membershipReward.push_back(MembershipInfo{TimeControl::CurrentTime(), std::move(reward)});
}

// The first entry with the product's number decides: if it has no reward left the answer is null,
// and later entries are not tried. Entries whose product is not a number are skipped. The pointer
// leads into the list and ends with its next change.
const MembershipReward* UserControl::FindMembershipReward(int32_t product) {
  for (const MembershipInfo& info : S().item.membershipReward) {
    int32_t code = 0;
    if (!Ext::String::StringExtension::TryParseInt32(info.membership.product, code) || code != product) continue;
    return info.membership.HasRemainingReward() ? &info.membership : nullptr;
  }
  return nullptr;
}

int32_t UserControl::GetMembershipRewardCount() {
  int32_t count = 0;
  for (const MembershipInfo& info : S().item.membershipReward)
    if (info.membership.HasRemainingReward()) ++count;
  return count;
}

// The index counts entries with a reward left, so 0 up to GetMembershipRewardCount() - 1 are
// valid. If the first of three has none left, index 1 is the third. Past the end the answer is
// null.
const MembershipReward* UserControl::GetMembershipReward(int32_t index) {
  if (index < 0) return nullptr;
  for (const MembershipInfo& info : S().item.membershipReward) {
    if (!info.membership.HasRemainingReward()) continue;
    if (index-- == 0) return &info.membership;
  }
  return nullptr;
}

// More than a question: when no membership remains, the list is cleared and the change announced,
// even if it was empty before. Pointers from the lookups above must not be kept across this call.
bool UserControl::IsRemainMembership() {
  const auto readOrZero = [](const std::string& text) {
    int32_t value = 0;
    return Ext::String::StringExtension::TryParseInt32(text, value) ? value : 0;
  };
  const DateTime today = TimeControl::CurrentTime();
  for (const MembershipInfo& info : S().item.membershipReward) {
    const int32_t code = readOrZero(info.membership.code);
    const int32_t total = readOrZero(info.membership.totalCount);
    // Total 30 with code 29 still runs. At 30 and 30 it counts as remaining on the day the entry
    // was received and no longer. Unreadable texts read as 0.
    if (total > code) return true;
    if (total == code && info.setTime.Year() == today.Year() && info.setTime.Month() == today.Month() &&
        info.setTime.Day() == today.Day())
      return true;
  }
  ClearMembershipReward();
  Notify(K::kAccountUserMembership);
  return false;
}

// Each product has its own key, the shared prefix plus the product. A missing or unreadable value
// gives 0.
int64_t UserControl::GetLastTimeMembership(std::string_view product) {
  std::string key(kLastTimeMembershipKey);
  key.append(product);
  int64_t value = 0;
  return Ext::String::StringExtension::TryParseInteger(Prefs::GetString(key, "0"), value) ? value : 0;
}

void UserControl::SetLastTimeMembership(std::string_view product, int64_t value) {
  std::string key(kLastTimeMembershipKey);
  key.append(product);
  // Kept as text because the integer preference holds 32 bits and the value has 64.
  Prefs::SetString(key, std::to_string(value));
}

}  // namespace gn
