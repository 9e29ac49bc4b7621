/*
 * Drives the static player state through open, set, spend, regenerate and close, then checks the
 * balances, preferences and bus keys that result. Because that state is static, a test opens its
 * own player record and the fixture closes it again. A key recorder subscribes to chosen keys and
 * lists the announcements, so a test creates or clears it after its setup to count just the step
 * it checks. The play-energy fixture adds a server clock held still, which makes elapsed periods
 * exact. Commands go to a test server and their effects are read after the queue has gone idle.
 */
#include "features/account/player/user_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/command/account_tables.h"
#include "client/command/command_test_support.h"
#include "data/locale_control.h"
#include "data/tuning_values.h"
#include "app/shell/time_control.h"
#include "engine/device/preferences.h"
#include "engine/time/clock.h"
#include "foundation/collection_exceptions.h"
#include "foundation/broadcast_keys.h"

namespace gn {
namespace {

// Records, in order, the keys announced on the string bus.
class KeyRecorder {
 public:
  // The bus receives the address of each element, so the full capacity is reserved first; a
  // reallocation during push_back would move the elements and leave the earlier receivers
  // dangling. Each element also points at this object's heard list, so a recorder must stay where
  // it was built and not be copied.
  explicit KeyRecorder(std::vector<std::string_view> keys) {
    ears_.reserve(keys.size());
    for (auto key : keys) {
      ears_.push_back(Ear{std::string(key), &heard});
      StringArrayTunnel::Add(key, StringArrayTunnel::Receiver::Of<&Ear::On>(&ears_.back()));
    }
  }
  // Unsubscribes before ears_ is destroyed, since the receivers point into it. Removal passes just
  // the key, not the receiver, so avoid keeping two recorders on the same key alive together.
  ~KeyRecorder() {
    for (auto& ear : ears_) StringArrayTunnel::RemoveAllByKey(ear.key);
  }
  size_t Count(std::string_view key) const { return static_cast<size_t>(std::count(heard.begin(), heard.end(), key)); }
  // Repeats are kept, so the size is the number of announcements and not of distinct keys.
  std::vector<std::string> heard;

 private:
  // The receiver is handed the announced values but not the key, so each subscription carries its
  // own copy of the key to write down.
  struct Ear {
    std::string key;
    std::vector<std::string>* out;
    void On(const BroadcastArray&) { out->push_back(key); }
  };
  std::vector<Ear> ears_;
};

class UserControlTest : public test::CommandTest {
 protected:
  // The player state outlives the fixture object, so it is closed here, before the base fixture is
  // taken down, and the next test does not start with this player.
  void TearDown() override {
    UserControl::Close();
    CommandTest::TearDown();
  }
  // Takes the language in use at the time of the call, so opening this record gives no language
  // difference to report to the server. Tests that want one must change the field themselves.
  static Player APlayer() {
    Player p;
    p.objectID = test::kUser;
    p.nickname = "Mina";
    p.language = static_cast<Language>(LocaleControl::LanguageCode());
    return p;
  }
};

TEST_F(UserControlTest, WithNoPlayerEveryGetterAnswersItsDefaultAndSettersDoNothing) {
  UserControl::Close();
  // Recording starts after Close, so an empty list shows that the two setters return before
  // announcing anything.
  KeyRecorder keys({BroadcastKey::kAccountUserDiamond, BroadcastKey::kAccountUserNickname});
  UserControl::SetFreeDiamond(5);
  UserControl::SetNickname("x");
  EXPECT_TRUE(keys.heard.empty());
  EXPECT_EQ(UserControl::ObjectID(), -1);
  EXPECT_EQ(UserControl::ProfileCode(), -1);
  EXPECT_EQ(UserControl::TutorialStepValue(), -1);
  EXPECT_EQ(UserControl::Nickname(), "");
  EXPECT_EQ(UserControl::Diamond() + UserControl::RhythmPoint() + UserControl::VintreCoin() +
                UserControl::Headphone(),
            0);
  EXPECT_FALSE(UserControl::Language().has_value());
  UserControl::Prefs::SetInt("k", 3);
  EXPECT_EQ(UserControl::Prefs::GetInt("k", 9), 9);
}

TEST_F(UserControlTest, SpendingTakesFreeUnitsFirst) {
  struct Case {
    int32_t amount, free, paid;
    int32_t freeAfter, paidAfter;
    bool whole;
  };
  // First case: 30 takes all 20 free units and the remaining 10 from paid, 50 to 40. Second case:
  // only 15 units are held, both balances drop to 0 and the answer is false, so a failed spend is
  // not rolled back and a caller that wants all or nothing must compare the total first.
  const Case cases[] = {
      {30, 20, 50, 0, 40, true},
      {30, 10, 5, 0, 0, false},
      {0, 7, 8, 7, 8, true},
      {10, -3, 20, -3, 10, true},  // a negative free count is skipped
  };
  UserControl::Open(APlayer());
  for (const Case& c : cases) {
    UserControl::SetFreeDiamond(c.free);
    UserControl::SetPaidDiamond(c.paid);
    // Created after the two setters, which announce the same key themselves. The two notices
    // counted below then come from the spend alone, and they come even for an amount of 0.
    KeyRecorder keys({BroadcastKey::kAccountUserDiamond});
    EXPECT_EQ(UserControl::DecreaseDiamond(c.amount), c.whole) << c.amount;
    const size_t fired = keys.heard.size();
    EXPECT_EQ(UserControl::FreeDiamond(), c.freeAfter) << c.amount;
    EXPECT_EQ(UserControl::PaidDiamond(), c.paidAfter) << c.amount;
    EXPECT_EQ(fired, 2u) << "the key fires for free and paid alike";
  }
}

TEST_F(UserControlTest, HeadphoneSettersAnnounceBothKeysAndNotifyUserDataItsNineInOrder) {
  UserControl::Open(APlayer());
  // Serves both as the subscription list and as the expected order of NotifyUserData. The store
  // key has to stay last, because the final check drops it with end() - 1.
  const std::vector<std::string_view> keys = {
      BroadcastKey::kAccountUserProfile,   BroadcastKey::kAccountUserNickname,  BroadcastKey::kAccountUserLeague,
      BroadcastKey::kAccountUserEmblem,    BroadcastKey::kAccountUserDiamond,   BroadcastKey::kAccountUserRhythmPoint,
      BroadcastKey::kAccountUserVintreCoin, BroadcastKey::kAccountUserHeadphone, BroadcastKey::kAccountUserRemainingTime,
      BroadcastKey::kStoreUserHeadphone};
  KeyRecorder recorder(keys);
  UserControl::SetFreeHeadphone(3);
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"com.vintrebask.account.user.headphone",
                                             "com.vintrebask.store.user.headphone"}));
  recorder.heard.clear();
  UserControl::NotifyUserData();
  EXPECT_EQ(recorder.heard, std::vector<std::string>(keys.begin(), keys.end() - 1));
}

TEST_F(UserControlTest, OpenAgainDisposesTheAccountTablesAndTellsTheServerADifferentLanguageOnce) {
  RouteFailuresToCallers();
  int changes = 0;
  server_.Commands().Add("Account", "changeLanguage", [&changes](const devserver::CommandCall&) {
    ++changes;
    return devserver::CommandAnswer{};
  });
  UserControl::Open(APlayer());
  AccountTables::Cards().Open({Card{}});
  Player other = APlayer();
  // Picks a language other than the current one: code 1 gives esES, any other code gives enUS.
  other.language = LocaleControl::LanguageCode() == 1 ? Language::esES : Language::enUS;
  UserControl::Open(other);
  EXPECT_EQ(AccountTables::Cards().Count(), 0u) << "the previous player's cards are gone";
  EXPECT_TRUE(AccountTables::Cards().IsOpened());
  // The change is sent as a command, so the counter is read only once the queue is idle. The
  // second wait below gives an unwanted command the same chance to show up.
  ASSERT_TRUE(Idle());
  EXPECT_EQ(changes, 1);
  UserControl::Open(APlayer());  // the same language: nothing to tell
  ASSERT_TRUE(Idle());
  EXPECT_EQ(changes, 1);
}

TEST_F(UserControlTest, PrefsKeysArePrivateToThePlayer) {
  UserControl::Open(APlayer());
  UserControl::Prefs::SetString("last_send_time", "5");
  EXPECT_TRUE(engine::Preferences::HasKey("77_last_send_time"));
  EXPECT_EQ(UserControl::Prefs::ConvertKey("abc"), "77_abc");
}

TEST_F(UserControlTest, BirthDatesAgainstTheFifteenthOfJune2024) {
  UserControl::Open(APlayer());
  struct Case {
    const char* text;
    bool accepted;
    int ageFlag;  // -1: unchanged
  };
  // The flag follows the calendar year, not the birthday. On 15 June 2024 both 20111231 and
  // 20120101 are 12 years old, yet 2024 - 2011 = 13 gives 1 and 2024 - 2012 = 12 gives 0. The
  // refused texts are a year before 1900, tomorrow, seven characters, a letter among the digits,
  // and a day that February lacks.
  const Case cases[] = {
      {"19000101", true, 1},  {"18991231", false, -1}, {"20240616", false, -1}, {"20240615", true, 0},
      {"20111231", true, 1},  {"20120101", true, 0},   {"2011123", false, -1},  {"2011a231", false, -1},
      {"20110230", false, -1},
  };
  for (const Case& c : cases) {
    // Rewritten for each case because an accepted date leaves 0 or 1 behind; 7 is neither, so a
    // refused date that touched the flag would be noticed.
    UserControl::SetIsAgeLimit(7);
    EXPECT_EQ(UserControl::CheckDateOfBirth(c.text, 2024, 6, 15), c.accepted) << c.text;
    const int expected = c.ageFlag >= 0 ? c.ageFlag : 7;  // 7: nothing stored
    EXPECT_EQ(engine::Preferences::GetInt("age_limit", -1), expected) << c.text;
  }
}

// The player state on a server clock held still: every read of the time in a
// frame answers `now`.
class PlayEnergyTest : public UserControlTest {
 protected:
  static constexpr int64_t kNow = 1'750'000'000'000;
  // Five minutes, equal to the default period in the class; the expected numbers below hold only
  // while the configured period matches it.
  static constexpr int64_t kTerm = 300000;
  void SetUp() override {
    UserControlTest::SetUp();
    // The clock is made manual before the server time is set, so no real time passes between the
    // two; Update then makes the new time the one read in this frame.
    engine::Clock::UseManual(true);
    TimeControl::SetServerTime(kNow);
    TimeControl::Update();
  }
  void TearDown() override {
    TimeControl::Reset();
    engine::Clock::UseManual(false);
    UserControlTest::TearDown();
  }
  // Opens the record as it came; Open's own step runs before the clock is
  // set, so it adds nothing.
  static void Hold(int32_t paid, int32_t free, int64_t lastCharge) {
    Player p = APlayer();
    p.headphone = paid;
    p.freeHeadphone = free;
    p.lastHeadphoneCharge = lastCharge;
    TimeControl::Reset();
    UserControl::Open(p);
    TimeControl::SetServerTime(kNow);
    TimeControl::Update();
  }
};

TEST_F(PlayEnergyTest, RegenerationFillsUpToTheLevelCarryingThePartPeriodOnlyBelowIt) {
  struct Case {
    const char* name;
    int32_t paid, free;
    int64_t elapsed;
    int32_t freeAfter;
    int64_t lastAfter;       // relative to now
    size_t remainingNotices;
  };
  // First case: 650000 ms is two whole periods and 50000 over, so free goes from 2 to 4 and the
  // last charge becomes now - 50000. In the second, 3 + 2 reaches the level of 5 and the last
  // charge becomes now, losing the 50000. The level counts paid and free together, but new units
  // go to free: 4 paid gives room for one. Above the level the step changes and announces nothing.
  const Case cases[] = {
      {"two units below the level", 0, 2, 2 * kTerm + 50000, 4, -50000, 1},
      {"the level reached drops the rest", 0, 3, 2 * kTerm + 50000, 5, 0, 1},
      {"paid only, one period", 4, 0, kTerm, 1, 0, 1},
      {"not yet due", 0, 1, kTerm - 1, 1, -(kTerm - 1), 1},
      {"bought above the level", 7, 0, 10 * kTerm, 0, -10 * kTerm, 0},
      {"a last charge of 0 fills at once", 1, 0, kNow, 4, 0, 1},
  };
  KeyRecorder keys({BroadcastKey::kAccountUserRemainingTime});
  for (const Case& c : cases) {
    Hold(c.paid, c.free, kNow - c.elapsed);
    // Opening the record can announce keys too, so the list is emptied to leave only the step's
    // own notices.
    keys.heard.clear();
    UserControl::UpdateHeadphone(SCENE_TYPE::Lobby, kNow);
    EXPECT_EQ(UserControl::FreeHeadphone(), c.freeAfter) << c.name;
    EXPECT_EQ(UserControl::PaidHeadphone(), c.paid) << c.name;
    EXPECT_EQ(UserControl::LastHeadphoneChargeMs() - kNow, c.lastAfter) << c.name;
    EXPECT_EQ(keys.heard.size(), c.remainingNotices) << c.name;
  }
  Hold(0, 2, kNow - 2 * kTerm - 50000);
  UserControl::UpdateHeadphone(SCENE_TYPE::Lobby, kNow);
  // The second step finds no whole period due and counts down from the last charge the first one
  // left: 300000 - 50000 = 250000.
  UserControl::UpdateHeadphone(SCENE_TYPE::Lobby, kNow);
  EXPECT_EQ(UserControl::HeadphoneRemainingTimeMs(), 250000) << "the countdown goes on from the carried part";
}

TEST_F(PlayEnergyTest, NothingFallsDueInThePlayTheTitlesOrBeforeTheClockIsSet) {
  Hold(0, 1, kNow);
  const int64_t later = kNow + 3 * kTerm + 10;
  KeyRecorder keys({BroadcastKey::kAccountUserRemainingTime, BroadcastKey::kAccountUserHeadphone});
  for (SCENE_TYPE scene : {SCENE_TYPE::Entry, SCENE_TYPE::Title, SCENE_TYPE::IngameLoading, SCENE_TYPE::Ingame}) {
    UserControl::UpdateHeadphone(scene, later);
    EXPECT_TRUE(keys.heard.empty()) << static_cast<int>(scene);
    EXPECT_EQ(UserControl::FreeHeadphone(), 1);
  }
  UserControl::UpdateHeadphone(SCENE_TYPE::Lobby, -1);  // no synchronisation yet
  EXPECT_EQ(UserControl::FreeHeadphone(), 1);
  // The skipped scenes left the last charge at kNow, so 900010 ms have now elapsed: three units, 1
  // to 4, and 10 ms carried because 4 is still below the level.
  UserControl::UpdateHeadphone(SCENE_TYPE::Result, later);
  EXPECT_EQ(UserControl::FreeHeadphone(), 4) << "the due units come at once on return";
  EXPECT_EQ(UserControl::LastHeadphoneChargeMs(), later - 10);
}

TEST_F(PlayEnergyTest, APeriodOfZeroOrLessKeepsTheDefault) {
  for (int64_t configured : {int64_t{0}, int64_t{-5}}) {
    UserControl::ConfiguredHeadphoneChargeTermMs = configured;
    EXPECT_EQ(UserControl::HeadphoneChargeTermMs(), kTerm) << configured;
    // Exactly one default period has elapsed, so the single unit shows that the step itself uses
    // the fallback period and not the configured 0 or -5.
    Hold(0, 0, kNow - kTerm);
    UserControl::UpdateHeadphone(SCENE_TYPE::Lobby, kNow);
    EXPECT_EQ(UserControl::FreeHeadphone(), 1) << configured;
  }
  // The loop leaves -5 in a static value that outlives this test.
  TuningValues::Reset();
}

TEST_F(PlayEnergyTest, APlayAtTheLevelStartsThePeriodAndWithNoEnergyFails) {
  // 2 + 3 is exactly the level, where no period is running. The spend drops below it, so the
  // period starts now; keeping the old last charge would count 7 ms that passed while full.
  Hold(2, 3, kNow - 7);
  UserControl::UseHeadphone(1);
  EXPECT_EQ(UserControl::LastHeadphoneChargeMs(), kNow);
  EXPECT_EQ(UserControl::FreeHeadphone(), 2);
  EXPECT_EQ(UserControl::PaidHeadphone(), 2);

  Hold(7, 0, kNow - 7);  // above the level: the old last charge stays
  UserControl::UseHeadphone(1);
  EXPECT_EQ(UserControl::Headphone(), 6);
  EXPECT_EQ(UserControl::LastHeadphoneChargeMs(), kNow - 7);

  Hold(0, 0, kNow - 7);
  // Caught by hand because the message is checked as well as the type. The checks after it show
  // that the throw comes before the balance or the last charge is changed.
  try {
    UserControl::UseHeadphone(1);
    ADD_FAILURE() << "no failure";
  } catch (const Ext::Collection::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "BAD LOGIC: UserControl.UseMyTicket = 0");
  }
  EXPECT_EQ(UserControl::LastHeadphoneChargeMs(), kNow - 7);
  EXPECT_EQ(UserControl::Headphone(), 0);
}

TEST_F(PlayEnergyTest, RemainingTimeIsNoneWithoutAPlayerAndMinusOneAfterClose) {
  UserControl::Close();
  UserControl::SetHeadphoneRemainingTimeMs(5);
  EXPECT_EQ(UserControl::HeadphoneRemainingTimeMs(), 0);
  EXPECT_EQ(UserControl::LastHeadphoneChargeMs(), 0);
  // One unit below the level, with a countdown of 5 that Close has to replace. The value lives
  // outside the record, so opening the next player does not reset it, and that player must be full
  // or the step would overwrite the -1 with a new countdown.
  Hold(0, 4, kNow);
  UserControl::SetHeadphoneRemainingTimeMs(5);
  UserControl::Close();
  Hold(0, 5, kNow);  // full: the step leaves the value Close set
  UserControl::UpdateHeadphone(SCENE_TYPE::Lobby, kNow);
  EXPECT_EQ(UserControl::HeadphoneRemainingTimeMs(), -1);
}

TEST_F(PlayEnergyTest, PreferenceKeysOfTwoPlayersKeepApartAndDayStampsLastOneServerDay) {
  Player a = APlayer();
  a.objectID = 123;
  Player b = APlayer();
  b.objectID = 456;
  UserControl::Open(a);
  UserControl::Prefs::SetInt("cfg_dif", 2);
  UserControl::SaveDayCheck("Close_AutoPopupStore");
  EXPECT_TRUE(UserControl::SameDayCheck("Close_AutoPopupStore"));
  UserControl::SetLastTimeMembership("42", 99);
  // Opened straight over the first player without a Close. The same key names now resolve under
  // 456, so b sees defaults while a's values stay stored and return when a is reopened.
  UserControl::Open(b);
  EXPECT_EQ(UserControl::Prefs::GetInt("cfg_dif", 7), 7);
  EXPECT_FALSE(UserControl::SameDayCheck("Close_AutoPopupStore"));
  EXPECT_EQ(UserControl::GetLastTimeMembership("42"), 0);
  UserControl::Open(a);
  EXPECT_EQ(UserControl::Prefs::GetInt("cfg_dif", 7), 2);
  EXPECT_EQ(UserControl::GetLastTimeMembership("42"), 99);

  // A full 24 hours changes the server day whatever the hour of kNow.
  TimeControl::SetServerTime(kNow + 24 * 3600 * 1000LL);  // the next server day
  TimeControl::Update();
  EXPECT_FALSE(UserControl::SameDayCheck("Close_AutoPopupStore"));
  EXPECT_EQ(engine::Preferences::GetString("123_Close_AutoPopupStore", "x"), "") << "the stale stamp is cleared";

  UserControl::Close();
  UserControl::Prefs::SetInt("cfg_dif", 5);
  UserControl::Prefs::DeleteKey("cfg_dif");
  EXPECT_EQ(UserControl::Prefs::GetInt("cfg_dif", 7), 7);
  EXPECT_FALSE(UserControl::Prefs::HasKey("cfg_dif"));
  EXPECT_EQ(engine::Preferences::GetInt("123_cfg_dif", 0), 2) << "no player: nothing written or deleted";

  TimeControl::Reset();  // before the first synchronisation no stamp matches
  UserControl::Open(a);
  UserControl::SaveDayCheck("k");
  EXPECT_FALSE(UserControl::SameDayCheck("k"));
}

TEST_F(PlayEnergyTest, TicketsJumpUpsAndMemberships) {
  Hold(0, 0, kNow);
  const auto kSingle = PaymentCategory::SELECT_CARD;
  // The sign is kept only when the code is new. Code 9 below exists with 0, so 0 - 1 is raised to
  // 0. Kinds have separate tables, so code 9 can hold another count under SELECT_GROUP.
  UserControl::AddSelectCardCount(kSingle, 8, -1);
  EXPECT_EQ(UserControl::FindSelectCardCount(kSingle, 8), -1) << "a new entry takes the count as given";
  UserControl::AddSelectCardCount(kSingle, 9, 0);
  UserControl::AddSelectCardCount(kSingle, 9, -1);
  EXPECT_EQ(UserControl::FindSelectCardCount(kSingle, 9), 0) << "a present sum is clamped at 0";
  UserControl::AddSelectCardCount(PaymentCategory::SELECT_GROUP, 9, 3);
  EXPECT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_GROUP, 9), 3);
  EXPECT_EQ(UserControl::GetItemDic(PaymentCategory::JUMPUP_TICKET), nullptr);

  UserControl::AddJumpUpTicketCount(5, 1);
  UserControl::AddJumpUpTicketCount(0, 1);
  EXPECT_EQ(UserControl::FindJumpUpTicketCount(), 1) << "only the held ticket's code (0 before the store's answer)";
  // This overload checks no code and has no lower bound: 1 - 3 gives -2.
  UserControl::AddJumpUpTicketCount(-3);
  EXPECT_EQ(UserControl::FindJumpUpTicketCount(), -2);

  // Current means total minus code is at least 0: 30 - 30 = 0 counts, 30 - 31 = -1 does not, 30 -
  // 2 = 28 does. The index runs over current entries only, so index 1 is product 13, although it
  // was added third.
  UserControl::AddMembershipReward({"30", "11", "30", 0});
  UserControl::AddMembershipReward({"31", "12", "30", 0});
  UserControl::AddMembershipReward({"2", "13", "30", 0});
  EXPECT_EQ(UserControl::GetMembershipRewardCount(), 2);
  ASSERT_NE(UserControl::GetMembershipReward(1), nullptr);
  EXPECT_EQ(UserControl::GetMembershipReward(1)->product, "13");
  EXPECT_EQ(UserControl::GetMembershipReward(2), nullptr);
  EXPECT_EQ(UserControl::FindMembershipReward(12), nullptr) << "past its total";
  ASSERT_NE(UserControl::FindMembershipReward(11), nullptr);

  // Product 13 still has 28 left and would keep the answer true tomorrow, so the list is rebuilt
  // with a single reward on its last day.
  UserControl::ClearMembershipReward();
  UserControl::AddMembershipReward({"30", "11", "30", 0});
  KeyRecorder keys({BroadcastKey::kAccountUserMembership});
  EXPECT_TRUE(UserControl::IsRemainMembership()) << "the last reward came today";
  TimeControl::SetServerTime(kNow + 24 * 3600 * 1000LL);
  TimeControl::Update();
  EXPECT_FALSE(UserControl::IsRemainMembership());
  EXPECT_EQ(UserControl::GetMembershipRewardCount(), 0) << "the list is emptied";
  EXPECT_EQ(keys.heard.size(), 1u);

  UserControl::Close();  // the operations that check answer as if empty
  EXPECT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_GROUP, 9), 0);
  EXPECT_EQ(UserControl::FindJumpUpTicketCount(), 0);
}

TEST_F(UserControlTest, OwnedProfilesNeverHoldMinusOneSurviveCloseAndAreReloadedFromEmpty) {
  RouteFailuresToCallers();
  UserControl::Open(APlayer());
  UserControl::AddOwnProfile(-1);
  EXPECT_FALSE(UserControl::IsOwnProfile(-1));
  UserControl::AddProfile({ProfileContext{1, 77, 301, 0}});
  UserControl::Close();
  EXPECT_TRUE(UserControl::IsOwnProfile(301)) << "kept across logouts";
  UserControl::Open(APlayer());
  // Captured by reference, so one handler can refuse the first reload and answer the second.
  bool fail = true;
  server_.Commands().Add("Account", "getBuyProfileImage", [&fail](const devserver::CommandCall&) {
    devserver::CommandAnswer answer;
    if (fail) answer.code = -1;
    else answer.resultJson = "[302]";
    return answer;
  });
  int32_t result = 0;
  UserControl::GetBuyProfileImage([&result](int32_t code) { result = code; });
  ASSERT_TRUE(Idle());
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(UserControl::IsOwnProfile(301)) << "emptied whatever the answer";
  fail = false;
  // The set ends up holding 302 and Close does not empty it, so a later test must not assume that
  // no profile is owned.
  UserControl::GetBuyProfileImage([&result](int32_t code) { result = code; });
  ASSERT_TRUE(Idle());
  EXPECT_EQ(result, 1000);
  EXPECT_TRUE(UserControl::IsOwnProfile(302));
}

}  // namespace
}  // namespace gn
