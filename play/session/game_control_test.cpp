/*
 * The tests drive GameControl's static interface and check both sides of it: what a getter returns
 * and what ends up in Preferences under the literal key. Because the modes and selections outlive
 * a single test, the fixture puts the modes back after each one. Player options are stored under a
 * key that starts with the player's id, while device properties use the bare key. Several tests
 * write damaged or odd values straight into Preferences, then check that a read falls back without
 * repairing the store. The rest cover the override by a hidden game, the league predicates, the
 * analytics category and the leader card.
 */
#include "play/session/game_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/broadcast_keys.h"
#include "play/play_test_support.h"

namespace gn {
namespace {

using GC = GameControl;
using engine::Preferences;

// The play and league modes are static state, so a value left by one test would change the
// predicates seen by the next. They go back to Game and Weekly before the base class takes its
// world down.
class GameControlTest : public playtest::PlayWorld {
 protected:
  void TearDown() override {
    GC::SetPlayMode(GC::PLAYMODE_TYPE::Game);
    GC::SetLeagueMode(GC::LEAGUE_TYPE::Weekly);
    GC::SetLeagueModeSelect(GC::LEAGUE_TYPE::Weekly);
    PlayWorld::TearDown();
  }
  // Builds the stored form of a per-user key. For a player id of 7, "cfg_dif" becomes "7_cfg_dif".
  static std::string UserKey(const char* key) { return std::to_string(playtest::kPlayer) + "_" + key; }
};

// Each per-user option: its key, a write of a value other than the default and its read.
struct UserOption {
  const char* key;
  std::function<void()> write;   // writes the value 1
  std::function<int32_t()> read;
};

// Enum getters are cast to int32_t so that one loop can check options of different types. An
// enumerator added here must have the value 1, since the loop expects to read 1 after the write.
std::vector<UserOption> UserOptions() {
  return {
      {"cfg_dif", [] { GC::SetSelectedDifficult(Difficult::NORMAL); },
       [] { return static_cast<int32_t>(GC::SelectedDifficult()); }},
      {"flgjtjf_ahem", [] { GC::SetSelectedRehearsal(Rehearsal::REHEARSAL); },
       [] { return static_cast<int32_t>(GC::SelectedRehearsal()); }},
      {"rlgjtjf_epr", [] { GC::SetSelectedRehearsalDeck(RehearsalDeck::SPECIAL); },
       [] { return static_cast<int32_t>(GC::SelectedRehearsalDeck()); }},
      {"flgjtjf_flfflwm", [] { GC::SetSelectedRehearsalRelease(RehearsalRelease::RELEASE_OFF); },
       [] { return static_cast<int32_t>(GC::SelectedRehearsalRelease()); }},
      {"flgjtjf_toddlf", [] { GC::SetSelectedRehearsalBirthday(RehearsalBirthday::BIRTHDAY_OFF); },
       [] { return static_cast<int32_t>(GC::SelectedRehearsalBirthday()); }},
      {"flgjtjf_tkdnsem", [] { GC::SetSelectedRehearsalSE(RehearsalSoundEffect::SE_OFF); },
       [] { return static_cast<int32_t>(GC::SelectedRehearsalSE()); }},
      {"flgjtjf_gusghkd", [] { GC::SetSelectedRehearsalHUD(RehearsalHUD::HUD_OFF); },
       [] { return static_cast<int32_t>(GC::SelectedRehearsalHUD()); }},
  };
}

// Every pass starts logged out and ends with LogOut, so the next option again meets the case
// without a player. Dropping that last step would make the first write of the next pass succeed.
TEST_F(GameControlTest, PerUserOptionsLiveUnderThePlayersKeyAndNeedAPlayer) {
  for (const auto& option : UserOptions()) {
    SCOPED_TRACE(option.key);
    option.write();  // no player: dropped
    EXPECT_EQ(option.read(), 0);
    EXPECT_FALSE(Preferences::HasKey(option.key));
    LogIn();
    // Logging in must not bring the dropped write back: the option still reads as its default, 0.
    EXPECT_EQ(option.read(), 0);
    option.write();
    EXPECT_EQ(option.read(), 1);
    // The default of -9 differs from both 0 and 1, so a missing key can't pass for a stored value.
    EXPECT_EQ(Preferences::GetInt(UserKey(option.key), -9), 1);
    EXPECT_FALSE(Preferences::HasKey(option.key));
    // Replaces the stored 1 with text, to show that the getter answers 0 for a value of the wrong
    // type rather than the last good one.
    Preferences::SetString(UserKey(option.key), "junk");  // a text under an int key
    EXPECT_EQ(option.read(), 0);
    EXPECT_EQ(Preferences::GetString(UserKey(option.key)), "junk");  // not rewritten
    LogOut();
    EXPECT_EQ(option.read(), 0);
  }
  EXPECT_TRUE(GC::RehearsalModeState() == false);
}

TEST_F(GameControlTest, DevicePropertiesAndTheirStrictReads) {
  EXPECT_EQ(GC::SelectedMusicCode(), -1);
  GC::SetSelectedMusicCode(10);
  EXPECT_EQ(Preferences::GetInt("bcpcttiruwydqhmf", 0), 10);
  // The code is cut to 16 bits on reading: 70000 - 65536 = 4464.
  Preferences::SetInt("bcpcttiruwydqhmf", 70000);  // stored wider than the code
  EXPECT_EQ(GC::SelectedMusicCode(), 4464);

  EXPECT_FALSE(GC::IsBluetooth());
  GC::SetIsBluetooth(true);
  // The switch is stored as the text "True" or "False", not as an int, so a reader of this key has
  // to use GetString.
  EXPECT_EQ(Preferences::GetString("BLUETOOTHEARPHONES_SWITCH"), "True");
  EXPECT_TRUE(GC::IsBluetooth());
  GC::SetIsBluetooth(false);
  EXPECT_EQ(Preferences::GetString("BLUETOOTHEARPHONES_SWITCH"), "False");
  // Text other than the two written forms reads as off, and the read leaves it in place.
  Preferences::SetString("BLUETOOTHEARPHONES_SWITCH", "yes");
  EXPECT_FALSE(GC::IsBluetooth());
  EXPECT_EQ(Preferences::GetString("BLUETOOTHEARPHONES_SWITCH"), "yes");

  GC::SetBluetoothEarphonesDelayTime(0.25f);
  EXPECT_FLOAT_EQ(GC::BluetoothEarphonesDelayTime(), 0.25f);
  // A negative delay is stored as 0. The default of 9 in the next line proves that a zero was
  // really written, as a missing key would give 9.
  GC::SetBluetoothEarphonesDelayTime(-0.1f);
  EXPECT_EQ(Preferences::GetFloat("BluetoothEarphones_time", 9), 0.0f);

  GC::SetPlayCount(12);
  EXPECT_EQ(Preferences::GetInt("Once_PlayCount", 0), 12);
  EXPECT_EQ(GC::PlayCount(), 12);

  struct Case {
    const char* stored;
    int64_t read;
  };
  // The play time is a 64-bit number kept as text. 1234567890123 doesn't fit in 32 bits, "12a"
  // gives 0 rather than 12, and a negative number is accepted as it stands.
  for (const Case& c : {Case{"1234567890123", 1234567890123}, Case{"", 0}, Case{"12a", 0}, Case{"-5", -5}}) {
    Preferences::SetString("Once_PlayTime", c.stored);
    EXPECT_EQ(GC::PlayTime(), c.read) << c.stored;
    EXPECT_EQ(Preferences::GetString("Once_PlayTime"), c.stored);
  }
  GC::SetPlayTime(99);
  EXPECT_EQ(Preferences::GetString("Once_PlayTime"), "99");
}

// The counter lives outside the test because the receiver is built from a plain function named as
// a template argument, which can't capture a local.
int notices = 0;
void CountNotice(const BroadcastArray&) { ++notices; }

TEST_F(GameControlTest, EverySwitchWriteBroadcastsAlsoWhenUnchanged) {
  notices = 0;
  const auto receiver = StringArrayTunnel::Receiver::Of<&CountNotice>();
  // The same receiver value is used for Add and Remove. Without the removal, CountNotice would
  // stay registered after the test.
  StringArrayTunnel::Add(BroadcastKey::kUpdateBluetooth, receiver);
  GC::SetIsBluetooth(true);
  GC::SetIsBluetooth(true);
  StringArrayTunnel::Remove(BroadcastKey::kUpdateBluetooth, receiver);
  EXPECT_EQ(notices, 2);
}

TEST_F(GameControlTest, AHiddenGameOverridesTheSelectionWithoutTouchingIt) {
  LogIn();
  GC::SetSelectedMusicCode(10);
  GC::SetSelectedDifficult(Difficult::EASY);
  auto game = std::make_shared<HiddenGameData>();
  // The stored selection is 10 and EASY, so 77 and HARD can come only from the hidden game.
  game->musicCode = 77;
  game->forceDifficult = Difficult::HARD;
  GC::SetSelectedHiddenGame(game);
  EXPECT_EQ(GC::SelectedMusicCode(), 77);
  EXPECT_EQ(GC::SelectedDifficult(), Difficult::HARD);
  // The change is made through the test's own pointer and shows in the next read, so GameControl
  // shares the object rather than keeping a copy.
  game->forceDifficult.reset();  // a game without a forced difficulty
  EXPECT_EQ(GC::SelectedDifficult(), Difficult::EASY);
  // The override works on reading: the stored code is still 10 while the getter answers 77.
  EXPECT_EQ(Preferences::GetInt("bcpcttiruwydqhmf", 0), 10);
  GC::SetSelectedHiddenGame(nullptr);
  EXPECT_EQ(GC::SelectedMusicCode(), 10);

  GC::SetSelectedHiddenGame(game);
  GC::Close();  // a close forgets the hidden game
  EXPECT_EQ(GC::SelectedHiddenGame(), nullptr);
}

TEST_F(GameControlTest, LeaguePredicatesAreFalseInTheCalibrationPlay) {
  struct Case {
    GC::PLAYMODE_TYPE play;
    GC::LEAGUE_TYPE league, select;
    bool nova, arena, arenaSelect;
  };
  using P = GC::PLAYMODE_TYPE;
  using L = GC::LEAGUE_TYPE;
  // The first three rows show that the predicates follow their own mode, in a hidden game as well.
  // The last two repeat league settings that would give true elsewhere, and AutoSync turns the
  // answers to false.
  for (const Case& c : {Case{P::Game, L::Glintnova, L::Arena, true, false, true},
                        Case{P::Game, L::Arena, L::Weekly, false, true, false},
                        Case{P::HiddenGame, L::Arena, L::Arena, false, true, true},
                        Case{P::AutoSync, L::Glintnova, L::Arena, false, false, false},
                        Case{P::AutoSync, L::Arena, L::Arena, false, false, false}}) {
    GC::SetPlayMode(c.play);
    GC::SetLeagueMode(c.league);
    GC::SetLeagueModeSelect(c.select);
    EXPECT_EQ(GC::IsGlintnovaLeague(), c.nova);
    EXPECT_EQ(GC::IsArenaLeague(), c.arena);
    EXPECT_EQ(GC::IsArenaLeagueSelect(), c.arenaSelect);
  }
  // The view mode is a setting of its own. The loop ends in AutoSync, so IsArenaView is true even
  // in that mode.
  GC::SetLeagueViewMode(L::Arena);
  EXPECT_TRUE(GC::IsArenaView());
}

TEST_F(GameControlTest, AnalyticsCategoryAndLeaderCard) {
  EXPECT_EQ(GC::IngameAnalyticsCategory(), "Play");  // no song
  auto hidden = std::make_shared<MusicData>();
  hidden->isHidden = true;
  GC::SetSelectedMusic(std::make_shared<MusicControl::Data>(hidden));
  EXPECT_EQ(GC::IngameAnalyticsCategory(), "HiddenPlay");
  GC::SetSelectedMusic(std::make_shared<MusicControl::Data>(std::make_shared<MusicData>()));
  EXPECT_EQ(GC::IngameAnalyticsCategory(), "Play");

  Card card;
  // The two ids differ on purpose: the leader card must take cardID, 31, and not objectID, 5.
  card.objectID = 5;
  card.cardID = 31;
  card.grade = static_cast<CardGrade>(2);
  card.level = 7;
  const LeaderCard leader = GC::ToLeaderCard(card);
  EXPECT_EQ(leader.cardID, 31);
  EXPECT_EQ(leader.grade, static_cast<CardGrade>(2));
  EXPECT_EQ(leader.level, 7);
}

}  // namespace
}  // namespace gn
