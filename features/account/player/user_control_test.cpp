#include "features/account/player/user_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/command/account_tables.h"
#include "client/command/command_test_support.h"
#include "data/locale_control.h"
#include "engine/device/preferences.h"
#include "foundation/broadcast_keys.h"

namespace gn {
namespace {

// Records, in order, the keys announced on the string bus.
class KeyRecorder {
 public:
  explicit KeyRecorder(std::vector<std::string_view> keys) {
    ears_.reserve(keys.size());
    for (auto key : keys) {
      ears_.push_back(Ear{std::string(key), &heard});
      StringArrayTunnel::Add(key, StringArrayTunnel::Receiver::Of<&Ear::On>(&ears_.back()));
    }
  }
  ~KeyRecorder() {
    for (auto& ear : ears_) StringArrayTunnel::RemoveAllByKey(ear.key);
  }
  size_t Count(std::string_view key) const { return static_cast<size_t>(std::count(heard.begin(), heard.end(), key)); }
  std::vector<std::string> heard;

 private:
  struct Ear {
    std::string key;
    std::vector<std::string>* out;
    void On(const BroadcastArray&) { out->push_back(key); }
  };
  std::vector<Ear> ears_;
};

class UserControlTest : public test::CommandTest {
 protected:
  void TearDown() override {
    UserControl::Close();
    CommandTest::TearDown();
  }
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
  other.language = LocaleControl::LanguageCode() == 1 ? Language::esES : Language::enUS;
  UserControl::Open(other);
  EXPECT_EQ(AccountTables::Cards().Count(), 0u) << "the previous player's cards are gone";
  EXPECT_TRUE(AccountTables::Cards().IsOpened());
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
  const Case cases[] = {
      {"19000101", true, 1},  {"18991231", false, -1}, {"20240616", false, -1}, {"20240615", true, 0},
      {"20111231", true, 1},  {"20120101", true, 0},   {"2011123", false, -1},  {"2011a231", false, -1},
      {"20110230", false, -1},
  };
  for (const Case& c : cases) {
    UserControl::SetIsAgeLimit(7);
    EXPECT_EQ(UserControl::CheckDateOfBirth(c.text, 2024, 6, 15), c.accepted) << c.text;
    const int expected = c.ageFlag >= 0 ? c.ageFlag : 7;  // 7: nothing stored
    EXPECT_EQ(engine::Preferences::GetInt("age_limit", -1), expected) << c.text;
  }
}

}  // namespace
}  // namespace gn
