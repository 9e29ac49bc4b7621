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
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/model/account_records.h"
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

  // Tuning values, from the configuration (defaults when it names none).
  static int64_t HeadphoneChargeTermMs();
  static int32_t InitMaxCardInvenCount();
  static int32_t MaxCardInvenExpandCount();
  static int32_t MaxRechagableHeadphone();
  static int32_t NicknameChangeDiamondCost();
  static constexpr int32_t MaxHeadphone = 9999;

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
  static void UpdatePlayerInfo(UserDataUpdateCallback callback);
  static void ChangeADID(std::function<void()> callback);
  static void UpdateMyEffects(UpdateMyEffectsCallback callback);
  static const std::set<int16_t>& AvaliableBeginnerProducts();

  // The milliseconds left to the next free headphone on the server clock:
  // from the last charge and the charge term; 0 at or above the maximum.
  static int64_t HeadphoneRemainingMs();
  // The play-energy regeneration, run every frame outside the play.
  static void UpdateHeadphone();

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

  // The profile pictures the player owns (kept across logouts).
  static void AddOwnProfile(int32_t code);
  static bool IsOwnProfile(int32_t code);
  static void GetBuyProfileImage(ResultCallback callback);

  // The held select tickets of a kind (SELECT_CARD, SELECT_ARTIST or
  // SELECT_GROUP) and code; 0 when none.
  static int64_t FindSelectCardCount(PaymentCategory category, int32_t code);

  static int32_t GetMembershipRewardCount();
  // The reward at an index; null past the end.
  static const MembershipReward* GetMembershipReward(int32_t index);
  static void ClearMembershipRewards();
  static void AddMembershipReward(MembershipReward reward);
  // The preference "aapjqltfqtkxmx" + product: the ticks as decimal text.
  static constexpr std::string_view kLastTimeMembershipKey = "aapjqltfqtkxmx";
  static void SetLastTimeMembership(std::string_view product, int64_t ticks);
};

}  // namespace gn
