#pragma once
// The logged-in player's state: the player record of the login answer, its
// paid and free currency pairs (spent free units first), play energy,
// nickname, profile picture, card-room limits and tutorial step. Every setter
// stores the value unchanged and announces its key on the string bus with no
// value; with no player held the getters answer their defaults and the
// setters do nothing.
//
// Also the player's own preference keys ("{objectID}_{key}"), the age flag
// with the birth-date check, the item collections and the account calls that
// change the held state (language, nickname, refetch, advertising id).
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/scene_type.h"
#include "client/model/account_records.h"
#include "client/model/grant_records.h"
#include "client/model/language.h"
#include "client/model/recent_provide.h"
#include "foundation/date_time.h"

namespace gn {

class UserControl {
 public:
  using ResultCallback = std::function<void(int32_t code)>;
  using UserDataUpdateCallback = std::function<void(bool ok)>;
  enum class UPDATE_MY_EFFECT_RESULT : int32_t { Ok = 0, Except = 1 };
  using UpdateMyEffectsCallback = std::function<void(UPDATE_MY_EFFECT_RESULT, const std::vector<RecentProvide>*)>;

  // Tuning values, from the configuration (defaults when it names none). The
  // two play-energy values are kept here, read every frame.
  static inline int64_t ConfiguredHeadphoneChargeTermMs = 300000;
  static inline int32_t ConfiguredMaxRechagableHeadphone = 5;
  static int64_t HeadphoneChargeTermMs();
  static int32_t InitMaxCardInvenCount();
  static int32_t MaxCardInvenExpandCount();
  static int32_t MaxRechagableHeadphone();
  static int32_t NicknameChangeDiamondCost();
  static constexpr int32_t MaxHeadphone = 9999;
  static constexpr int64_t kDefaultHeadphoneChargeTermMs = 300000;

  static void Open(Player player);
  static void Close();
  static bool IsOpened();
  static const std::optional<Player>& Me();
  static PlayerItem& Item();

  static int64_t ObjectID();
  static const std::string& Nickname();
  static void SetNickname(const std::string& nickname);
  static int32_t ProfileCode();
  static void SetProfileCode(int32_t code);
  // The leader card of the player's own profile; a finished play sets it.
  static void SetLeaderCard(const LeaderCard& card);
  static int16_t MySpecialUserType();
  static std::optional<Channel> ChannelType();
  static std::optional<gn::Language> Language();
  // An absent value means the build language; always becomes the display
  // language, and with a player held the record's language too.
  static void SetLanguage(std::optional<gn::Language> language);
  static DateTime LastLoginTime();
  static int32_t TutorialStepValue();
  static void SetTutorialStepValue(int32_t step);
  static int32_t CardInvenMaxCount();
  static void SetCardInvenMaxCount(int32_t count);
  static int32_t CardInvenExpandCount();
  static void SetCardInvenExpandCount(int32_t count);

  static int32_t PaidDiamond();
  static int32_t FreeDiamond();
  static void SetPaidDiamond(int32_t v);
  static void SetFreeDiamond(int32_t v);
  static int32_t Diamond() { return PaidDiamond() + FreeDiamond(); }
  static int32_t PaidRhythmPoint();
  static int32_t FreeRhythmPoint();
  static void SetPaidRhythmPoint(int32_t v);
  static void SetFreeRhythmPoint(int32_t v);
  static int32_t RhythmPoint() { return PaidRhythmPoint() + FreeRhythmPoint(); }
  static int32_t PaidVintreCoin();
  static int32_t FreeVintreCoin();
  static void SetPaidVintreCoin(int32_t v);
  static void SetFreeVintreCoin(int32_t v);
  static int32_t VintreCoin() { return PaidVintreCoin() + FreeVintreCoin(); }
  static int32_t PaidHeadphone();
  static int32_t FreeHeadphone();
  static void SetPaidHeadphone(int32_t v);
  static void SetFreeHeadphone(int32_t v);
  static int32_t Headphone() { return PaidHeadphone() + FreeHeadphone(); }
  static int32_t NicknameChanger();
  static void SetNicknameChanger(int32_t v);
  static int32_t ThemeChanger();
  static void SetThemeChanger(int32_t v);

  static void NotifyUserData();

  // Free units first, then paid ones; true when the whole amount was paid.
  static bool DecreaseDiamond(int32_t amount);
  static bool DecreaseRhythmPoint(int32_t amount);
  static bool DecreaseVintreCoin(int32_t amount);
  static void CalcDecrease(int32_t& amount, int32_t& free, int32_t& paid);

  static void ChangeLanguage(int16_t code, ResultCallback callback);
  static void ValidNickname(const std::string& nickname, ResultCallback callback);
  static void ChangeNickname(const std::string& nickname, ResultCallback callback);
  // Deletes the account on the server with the given credential (a member's
  // password, a guest's stored credential); on success the player state is
  // closed and the stored account forgotten. Answers 1000 or the code.
  static void Leave(bool isRegular, const std::string& credential, ResultCallback callback);
  static void UpdatePlayerInfo(UserDataUpdateCallback callback);
  static void ChangeADID(std::function<void()> callback);
  static void UpdateMyEffects(UpdateMyEffectsCallback callback);
  static const std::set<int16_t>& AvaliableBeginnerProducts();

  // Play energy. The last charge is the moment the current regeneration
  // period counts from; the remaining time (kept outside the record) is the
  // countdown to the next unit.
  static int64_t LastHeadphoneChargeMs();
  static void SetLastHeadphoneChargeMs(int64_t ms);
  static int64_t HeadphoneRemainingTimeMs();
  static void SetHeadphoneRemainingTimeMs(int64_t ms);
  static DateTime HeadphoneRemainingTime();
  // One regeneration step, run every frame outside the play, its loading,
  // the entry and the title scenes. The overload takes the scene and the
  // server time the step would read.
  static void UpdateHeadphone();
  static void UpdateHeadphone(SCENE_TYPE scene, int64_t nowMs);
  // Spends the count for a play, free units first. With no play energy it
  // throws InvalidOperationException and spends nothing.
  static void UseHeadphone(int32_t count);
  static bool DecreaseHeadphone(int32_t amount);

  // The player's own preferences: every key is "{objectID}_{key}". With no
  // player the getters answer their defaults and the setters do nothing.
  class Prefs {
   public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value, bool saveNow = false);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value, bool saveNow = false);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value, bool saveNow = false);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // The per-user key, built in one buffer that every call reuses.
    static const std::string& ConvertKey(std::string_view key);
  };

  // The device-wide age flag "age_limit": true when it holds 1.
  static bool IsAgeLimit();
  static void SetIsAgeLimit(int32_t value);
  // "yyyyMMdd", year 1900 or later, not after today's device date; a valid
  // date sets the age flag, marks the check done for the manifest's version
  // and answers true. `today` is the device's local date.
  static bool CheckDateOfBirth(const std::string& text);
  static bool CheckDateOfBirth(const std::string& text, int32_t todayYear, int32_t todayMonth, int32_t todayDay);

  // Once-a-day stamps: the server day as decimal text under a per-user key.
  // A stamp of another day reads false and is cleared.
  static bool SameDayCheck(std::string_view key);
  static void SaveDayCheck(std::string_view key);

  // The profile pictures the player owns (kept across logouts; never -1).
  static void AddOwnProfile(int32_t code);
  static void AddProfile(const std::vector<ProfileContext>& list);
  static bool IsOwnProfile(int32_t code);
  // Reloads the owned set from the server; the set is emptied first whatever
  // the answer.
  static void GetBuyProfileImage(ResultCallback callback);

  // Selectable-card tickets by kind (SELECT_CARD, SELECT_ARTIST,
  // SELECT_GROUP); none for any other kind.
  static std::map<int32_t, ConsumableItemCount>* GetItemDic(PaymentCategory kind);
  static int64_t FindSelectCardCount(PaymentCategory kind, int32_t code);
  // A new code takes the count as given (a negative one too); a present sum
  // is clamped at 0.
  static void AddSelectCardCount(PaymentCategory kind, int32_t code, int32_t count);
  static int64_t FindJumpUpTicketCount();
  // Adds only when the code is the held ticket's code.
  static void AddJumpUpTicketCount(int32_t code, int64_t count);
  static void AddJumpUpTicketCount(int64_t count);

  // Membership rewards; an entry is current while totalCount - code >= 0.
  static void ClearMembershipReward();
  static void AddMembershipReward(MembershipReward reward);
  // The first entry of the product when it is current; null otherwise.
  static const MembershipReward* FindMembershipReward(int32_t product);
  static int32_t GetMembershipRewardCount();
  // The index-th current entry; null past the end.
  static const MembershipReward* GetMembershipReward(int32_t index);
  // Whether a reward still runs today; when none does the list is emptied
  // and the membership key announced.
  static bool IsRemainMembership();
  // The per-user preference "aapjqltfqtkxmx" + product: a number as text.
  static constexpr std::string_view kLastTimeMembershipKey = "aapjqltfqtkxmx";
  static int64_t GetLastTimeMembership(std::string_view product);
  static void SetLastTimeMembership(std::string_view product, int64_t value);
};

}  // namespace gn
