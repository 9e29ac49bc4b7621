// Every protocol record bound from a JSON fixture, its fields checked, then
// written with the compact writer and read back to the same record.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "client/model/account_records.h"
#include "client/model/arena_records.h"
#include "client/model/card_records.h"
#include "client/model/event_records.h"
#include "client/model/league_records.h"
#include "client/model/mail_records.h"
#include "client/model/notice_records.h"
#include "client/model/nova_league_records.h"
#include "client/model/play_records.h"
#include "client/model/recent_provide.h"
#include "client/model/store_records.h"
#include "client/model/user.h"

namespace gn {
namespace {

// One row of the parameterised suite. The record type is hidden inside run, which lets rows for
// different types share one vector. GoogleTest makes name part of the test's name, so it must be
// unique within the suite and hold just letters, digits and underscores.
struct BindCase {
  std::string name;
  std::function<void()> run;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// output would be a dump of the struct's bytes instead of the row's name.
void PrintTo(const BindCase& c, std::ostream* os) { *os << c.name; }

// Reads `json` as T and checks it, then checks the record that the compact
// writer's text reads back to, and that writing it again gives the same text.
template <class T>
BindCase Bind(std::string name, std::string json, std::function<void(const T&)> check) {
  // The lambda owns the text and the check by move, because it runs long after Bind has returned.
  // It returns void, as the ASSERT macros inside it require.
  return {std::move(name), [json = std::move(json), check = std::move(check)] {
            // Starts as a default-constructed record, so a member whose key is missing from the
            // fixture keeps its initial value. Rows that expect zeros or nullopt depend on this.
            T first;
            std::string error;
            ASSERT_TRUE(Json::TryRead(json, first, &error)) << error;
            {
              // The same check runs twice, so this trace is what tells the two runs apart in a
              // failure message. The braces end it before the second one starts. An ASSERT that
              // fails inside check leaves just check, and the round trip below still goes on.
              SCOPED_TRACE("read from the fixture");
              check(first);
            }
            const std::string compact = Json::Write(first);
            // A fresh record rather than first again: a member that the writer left out would
            // otherwise keep its old value and hide the loss.
            T second;
            ASSERT_TRUE(Json::TryRead(compact, second, &error)) << error << " in " << compact;
            {
              SCOPED_TRACE("read back from " + compact);
              check(second);
            }
            // Compares the two texts, so the record types need no equality operator. It also
            // covers members that a row's check doesn't look at, since a value changed by the
            // second read would be written differently here.
            EXPECT_EQ(Json::Write(second), compact);
          }};
}

// Uses EXPECT throughout, so a wrong id still lets a wrong grade or level be reported in the same
// run.
void ExpectLeader(const LeaderCard& card, int16_t id, CardGrade grade, int16_t level) {
  EXPECT_EQ(card.cardID, id);
  EXPECT_EQ(card.grade, grade);
  EXPECT_EQ(card.level, level);
}

// The IUser getters against the values the row was given.
void ExpectUser(const IUser& user, int64_t id, int16_t special, const std::string& nickname,
                std::optional<int32_t> profile) {
  // The parameter is the interface type, so these calls go through IUser whichever record is
  // passed. GetLeaderCard is left out; a row that wants it checked calls ExpectLeader as well.
  EXPECT_EQ(user.GetObjectID(), id);
  EXPECT_EQ(user.GetSpecialUserCode(), special);
  EXPECT_EQ(user.GetNickname(), nickname);
  // Compares optionals: std::nullopt means no code was received, while 0 is a code like any other.
  EXPECT_EQ(user.GetProfileCode(), profile);
}

// A leader card with its one-letter wire keys: c fills cardID, g fills grade (3 is CardGrade::S)
// and l fills level. The ExpectLeader calls below that expect 1203, CardGrade::S and 5 must change
// together with these numbers.
constexpr const char* kLeader = R"({"c":1203,"g":3,"l":5})";

// Replaces the first occurrence alone and works on its own copy of the text. The caller must pass
// a from that occurs in it: otherwise find returns npos and replace throws std::out_of_range.
std::string With(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// Builds the rows without parsing anything; the JSON is read when a row's test runs. Many fixtures
// carry an extra key with a different value, often the C++ member's own name beside the real wire
// key. That value must not appear in the record, so a member bound to the wrong key fails its
// check.
std::vector<BindCase> Cases() {
  std::vector<BindCase> cases;
  auto add = [&](BindCase c) { cases.push_back(std::move(c)); };
  // A std::string, so that the raw literals around it can be joined with +; two character pointers
  // can't be added.
  const std::string leader = kLeader;

  // --- user and account ---
  add(Bind<LeaderCard>("LeaderCard_ShortKeys", R"({"c":1203,"g":3,"l":5,"cardID":9,"grade":1,"level":2})",
                       [](const LeaderCard& r) { ExpectLeader(r, 1203, CardGrade::S, 5); }));
  // The id is 2^53 + 1, the first whole number that a double can't hold. A reader or writer that
  // passed it through a double would yield 9007199254740992, so the value is used for 64-bit
  // members in many rows below.
  add(Bind<User>("User_AllMembers",
                 R"({"objectID":9007199254740993,"nickname":"Mina","specialUserCode":3,"profileImage":12,"leaderCard":)" +
                     leader + "}",
                 [](const User& r) {
                   EXPECT_EQ(r.objectID, 9007199254740993);  // above 2^53: exact
                   EXPECT_EQ(r.nickname, "Mina");
                   EXPECT_EQ(r.specialUserCode, 3);
                   EXPECT_EQ(r.profileCode, 12);
                   ExpectLeader(r.leaderCard, 1203, CardGrade::S, 5);
                   // Repeats the values through the interface, which shows that GetProfileCode
                   // returns what came in under profileImage.
                   ExpectUser(r, 9007199254740993, 3, "Mina", 12);
                   // Called through the base reference, so it is the interface's getter that is
                   // tested and not just the field read above.
                   ExpectLeader(static_cast<const IUser&>(r).GetLeaderCard(), 1203, CardGrade::S, 5);
                 }));
  // The member is called profileCode but its wire key is profileImage. The 7 under the member's
  // own name must be ignored, which leaves the optional empty.
  add(Bind<User>("User_ProfileImageAbsent_ProfileCodeFillsNothing", R"({"objectID":1,"profileCode":7})",
                 [](const User& r) { EXPECT_EQ(r.profileCode, std::nullopt); }));
  // For an optional member an explicit null ends the same way as an absent key, and null doesn't
  // make the reader fall back to profileCode. A null for a plain member is an error instead, as
  // the HighscoreNull row shows.
  add(Bind<User>("User_ProfileImageNull", R"({"profileImage":null,"profileCode":7})",
                 [](const User& r) { EXPECT_EQ(r.profileCode, std::nullopt); }));
  // Zero must arrive as a present value. The comparison would fail for an empty optional, so this
  // keeps code 0 apart from no code.
  add(Bind<User>("User_ProfileImageZero", R"({"profileImage":0})", [](const User& r) { EXPECT_EQ(r.profileCode, 0); }));
  // Case is ignored inside nested objects too: C fills the leader card's cardID just as c does.
  add(Bind<User>("User_KeysWithoutRegardToCase", R"({"OBJECTID":5,"NickName":"x","ProfileImage":4,"LEADERCARD":{"C":7}})",
                 [](const User& r) {
                   EXPECT_EQ(r.objectID, 5);
                   EXPECT_EQ(r.nickname, "x");
                   EXPECT_EQ(r.profileCode, 4);
                   EXPECT_EQ(r.leaderCard.cardID, 7);
                 }));
  // An unknown key is skipped with its whole value, however deeply nested. User has no level here,
  // so the text under that key raises no type error.
  add(Bind<User>("User_UnknownKeysIgnored",
                 R"({"objectID":2,"unknown":{"deep":[1,{"x":null}]},"level":"text","nickname":"n"})", [](const User& r) {
                   EXPECT_EQ(r.objectID, 2);
                   EXPECT_EQ(r.nickname, "n");
                 }));
  // Pins the initial values that other rows lean on. The leader card's grade starts as C, which is
  // 0, and not as EMPTY, which is -1.
  add(Bind<User>("User_EmptyObjectLeavesInitialValues", "{}", [](const User& r) {
    EXPECT_EQ(r.objectID, 0);
    EXPECT_TRUE(r.nickname.empty());
    EXPECT_EQ(r.profileCode, std::nullopt);
    ExpectLeader(r.leaderCard, 0, CardGrade::C, 0);
  }));

  // Two pairs of keys disagree on purpose: device is 2 while channel is 1, and profileImage is
  // null while profileCode is 5. Reading either member from the wrong key would give IOS instead
  // of ANDROID, or 5 instead of nullopt.
  const std::string player =
      R"({"objectID":77,"nickname":"Kai","specialUserCode":0,"profileImage":null,"profileCode":5,"leaderCard":)" +
      leader +
      R"(,"device":2,"channel":1,"language":2,"tutorialStep":-1,"cardInvenExpandCount":3,"maxCardInvenCount":200,)"
      R"("diamond":10,"freeDiamond":11,"rhythmPoint":12,"freeRhythmPoint":13,"headphone":14,"freeHeadphone":15,)"
      R"("nicknameChanger":1,"lastHeadphoneCharge":1700000000123,"vintreCoin":16,"freeVintreCoin":17,)"
      R"("themeChanger":2,"lastLogin":9007199254740993})";
  add(Bind<Player>("Player_DeviceIsTheChannel", player, [](const Player& r) {
    EXPECT_EQ(r.channel, Channel::ANDROID);  // "channel":1 in the same object is not its key
    EXPECT_EQ(r.language, Language::esES);
    // The -1 on the wire is a real member of the enum, so a negative step must be accepted and
    // must survive the round trip.
    EXPECT_EQ(r.tutorialStep, TutorialStep::NONE);
    EXPECT_EQ(r.cardInvenExpandCount, 3);
    EXPECT_EQ(r.maxCardInvenCount, 200);
    // The paid and free balances hold eight different numbers, 10 to 17, so a member bound to its
    // neighbour's key can't pass.
    EXPECT_EQ(r.diamond, 10);
    EXPECT_EQ(r.freeDiamond, 11);
    EXPECT_EQ(r.rhythmPoint, 12);
    EXPECT_EQ(r.freeRhythmPoint, 13);
    EXPECT_EQ(r.headphone, 14);
    EXPECT_EQ(r.freeHeadphone, 15);
    EXPECT_EQ(r.nicknameChanger, 1);
    EXPECT_EQ(r.lastHeadphoneCharge, 1700000000123);
    EXPECT_EQ(r.vintreCoin, 16);
    EXPECT_EQ(r.freeVintreCoin, 17);
    EXPECT_EQ(r.themeChanger, 2);
    EXPECT_EQ(r.lastLogin, 9007199254740993);
    // No profile code is expected, because profileImage is null in the fixture and the 5 under
    // profileCode isn't read.
    ExpectUser(r, 77, 0, "Kai", std::nullopt);
    ExpectLeader(r.leaderCard, 1203, CardGrade::S, 5);
  }));
  // Neither spelling may match, since ignoring case doesn't turn channel into device. The member
  // keeps its initial value, QUARN3D, which is 0.
  add(Bind<Player>("Player_ChannelKeyAloneFillsNothing", R"({"channel":2,"Channel":3})",
                   [](const Player& r) { EXPECT_EQ(r.channel, Channel::QUARN3D); }));
  // The player member is filled from the key user. The object under player holds id 5, so finding
  // 77 proves which of the two was read. The outer nickname and specialUserCode belong to the
  // response itself; the nested object has none here.
  add(Bind<LoginResponse>(
      "LoginResponse_PlayerUnderUser",
      R"({"specialUserCode":2,"nickname":"Kai","authObjectID":9007199254740993,"createdAt":1,)"
      R"("user":{"objectID":77,"device":1},"player":{"objectID":5}})",
      [](const LoginResponse& r) {
        EXPECT_EQ(r.specialUserCode, 2);
        EXPECT_EQ(r.nickname, "Kai");
        EXPECT_EQ(r.authObjectID, 9007199254740993);
        EXPECT_EQ(r.createdAt, 1);
        EXPECT_EQ(r.player.objectID, 77);
        // The nested player follows the same rule as a Player read alone: its channel comes from
        // device, and 1 is IOS.
        EXPECT_EQ(r.player.channel, Channel::IOS);
      }));
  add(Bind<Authentication>("Authentication_AllMembers",
                           R"({"userObjectID":42,"provider":1,"userID":"G-1","localPassword":"pw"})",
                           [](const Authentication& r) {
                             EXPECT_EQ(r.userObjectID, 42);
                             // The provider is an AuthProvider here, with 1 as MEMBERSHIP.
                             // DisconnectResponse below holds the same key as a plain number, so
                             // the two can't be compared without a cast.
                             EXPECT_EQ(r.provider, AuthProvider::MEMBERSHIP);
                             EXPECT_EQ(r.userID, "G-1");
                             EXPECT_EQ(r.localPassword, "pw");
                           }));
  // Two members take keys that don't resemble their names: accountCode is read from userID and
  // accessToken from localPassword. The fixture puts "no" under the members' own names, and that
  // text must not show up.
  add(Bind<DisconnectResponse>(
      "DisconnectResponse_OwnKeys",
      R"({"provider":1,"accountCode":"no","accessToken":"no","userID":"G-2","localPassword":"pw2"})",
      [](const DisconnectResponse& r) {
        EXPECT_EQ(r.provider, 1);
        EXPECT_EQ(r.accountCode, "G-2");
        EXPECT_EQ(r.accessToken, "pw2");
      }));
  // The id is 2^64 - 1, the largest value of uint64_t, and would not fit a signed member. The
  // TicketIdNegative row covers the other end of the range.
  add(Bind<SequentialLoginEntity>("SequentialLoginEntity_UnsignedId",
                                  R"({"id":18446744073709551615,"wait_milliseconds":1500,"count":3})",
                                  [](const SequentialLoginEntity& r) {
                                    EXPECT_EQ(r.id, std::numeric_limits<uint64_t>::max());
                                    EXPECT_EQ(r.wait_milliseconds, 1500);
                                    EXPECT_EQ(r.count, 3);
                                  }));
  // Three members are strings although they hold digits, so the fixture quotes them and the round
  // trip must keep the quotes. The lastUpdate member is a real number in the same object.
  add(Bind<MembershipReward>("MembershipReward_NumbersAsText",
                             R"({"code":"3","product":"100","totalCount":"3","lastUpdate":1700000000000})",
                             [](const MembershipReward& r) {
                               EXPECT_EQ(r.code, "3");
                               EXPECT_EQ(r.product, "100");
                               EXPECT_EQ(r.totalCount, "3");
                               EXPECT_EQ(r.lastUpdate, 1700000000000);
                               // Pins the answer for a code equal to totalCount: both are the text
                               // 3, and a reward still counts as remaining.
                               EXPECT_TRUE(r.HasRemainingReward());
                             }));

  // --- grants and their context records ---
  add(Bind<RecentProvide>("RecentProvide_ContextKeptUnparsed",
                          R"({"tag":"clearReward","item":0,"quantity":5,"context":[ {"objectID":1} ]})",
                          [](const RecentProvide& r) {
                            EXPECT_EQ(r.tag, "clearReward");
                            // Item 0 is a real kind of grant, so zero can't be taken to mean that
                            // no item was sent.
                            EXPECT_EQ(r.item, PaymentCategory::CARD_PACK_NORMAL);
                            EXPECT_EQ(r.quantity, 5);
                            // The context is kept as JSON text and not turned into objects, but
                            // the spaces just inside the brackets are gone. The text is therefore
                            // the same after the second read, which this check also sees.
                            EXPECT_EQ(r.context.text, R"([{"objectID":1}])");
                          }));
  // The objectID in this context is text that would not fit a number. The record must still read
  // without error, because the context isn't interpreted at that stage.
  add(Bind<RecentProvide>("RecentProvide_DiamondContextNotParsed",
                          R"({"tag":"adminReward","item":4,"quantity":30,"context":[{"objectID":"not a number"}]})",
                          [](const RecentProvide& r) {
                            EXPECT_EQ(r.item, PaymentCategory::DIAMOND);
                            EXPECT_EQ(r.quantity, 30);
                            std::string error;
                            // For a DIAMOND grant both accessors return false and leave error
                            // empty. A caller must therefore look at error as well as the result:
                            // false with no error means the context isn't of that kind, not that
                            // it failed to parse.
                            EXPECT_FALSE(r.ContextCards(&error));
                            EXPECT_FALSE(r.ContextConsumableItems(&error));
                            EXPECT_TRUE(error.empty()) << error;
                          }));
  // With no context key the member stays empty, and what the writer produces for it must read back
  // as empty too.
  add(Bind<RecentProvide>("RecentProvide_NoContext", R"({"tag":"t","item":9,"quantity":1})",
                          [](const RecentProvide& r) { EXPECT_TRUE(r.context.empty()); }));
  add(Bind<Card>("Card_AllMembers",
                 R"({"objectID":9007199254740993,"energy":120,"score":340,"level":7,"cardID":1203,"grade":4,)"
                 R"("isEquip":true,"isLock":false})",
                 [](const Card& r) {
                   EXPECT_EQ(r.objectID, 9007199254740993);
                   EXPECT_EQ(r.energy, 120);
                   EXPECT_EQ(r.score, 340);
                   EXPECT_EQ(r.level, 7);
                   EXPECT_EQ(r.cardID, 1203);
                   EXPECT_EQ(r.grade, CardGrade::R);
                   // The two flags have opposite values, so swapping their keys would be noticed.
                   EXPECT_TRUE(r.isEquip);
                   EXPECT_FALSE(r.isLock);
                 }));
  // The kind is read from category, where 32 is SELECT_ARTIST. The 16 under paymentCategory would
  // have given SELECT_CARD, so the two possible sources can be told apart.
  add(Bind<ConsumableItemCount>("ConsumableItemCount_KindUnderCategory",
                                R"({"paymentCategory":16,"category":32,"code":2,"count":9007199254740993})",
                                [](const ConsumableItemCount& r) {
                                  EXPECT_EQ(r.paymentCategory, PaymentCategory::SELECT_ARTIST);
                                  EXPECT_EQ(r.code, 2);
                                  EXPECT_EQ(r.count, 9007199254740993);
                                }));
  // Here profileCode is read under its own name, unlike in User, where the value comes from
  // profileImage.
  add(Bind<ProfileContext>("ProfileContext_AllMembers",
                           R"({"objectID":5,"owner":77,"profileCode":3001,"createdAt":1700000000000})",
                           [](const ProfileContext& r) {
                             EXPECT_EQ(r.objectID, 5);
                             EXPECT_EQ(r.owner, 77);
                             EXPECT_EQ(r.profileCode, 3001);
                             EXPECT_EQ(r.createdAt, 1700000000000);
                           }));
  add(Bind<PointRewardSelectContext>("PointRewardSelectContext_AllMembers",
                                     R"({"grade":3,"themeList":["spring","neon"],"isLimited":true})",
                                     [](const PointRewardSelectContext& r) {
                                       // The grade is a plain number in this record; a CardGrade
                                       // would not compare with 3 without a cast.
                                       EXPECT_EQ(r.grade, 3);
                                       // The outer parentheses are needed because the preprocessor
                                       // would split the macro's arguments at the comma inside the
                                       // braces. The comparison also covers the order of the
                                       // themes.
                                       EXPECT_EQ(r.themeList, (std::vector<std::string>{"spring", "neon"}));
                                       EXPECT_TRUE(r.isLimited);
                                     }));

  // --- nova league and world records ---
  add(Bind<GlintnovaLeagueRank>(
      "GlintnovaLeagueRank_Rows",
      R"({"rank":4,"totalScore":1234567.5,"rate":0.25,"isReceived":true,"rankList":[)"
      R"({"totalScore":99.5,"rank":1,"shardID":9007199254740993,"profileImage":12,"profileCode":7,"objectID":8,)"
      R"("specialUserCode":2,"nickname":"Top","leaderCard":)" +
          leader + R"(},{"rank":2,"objectID":9}]})",
      [](const GlintnovaLeagueRank& r) {
        EXPECT_EQ(r.rank, 4);
        // The fractions in this fixture, such as .5 and .25, are exact in binary, so plain
        // equality is enough. A value like 0.1 would call for more care.
        EXPECT_EQ(r.totalScore, 1234567.5);
        EXPECT_EQ(r.rate, 0.25);
        EXPECT_TRUE(r.isReceived);
        // ASSERT rather than EXPECT, because the lines below index the list and must not run on a
        // shorter one.
        ASSERT_EQ(r.rankList.size(), 2u);
        // The rows are held through pointers that can be null, so both are tested before they are
        // dereferenced.
        ASSERT_TRUE(r.rankList[0] && r.rankList[1]);
        const auto& top = *r.rankList[0];
        EXPECT_EQ(top.totalScore, 99.5);
        EXPECT_EQ(top.rank, 1);
        EXPECT_EQ(top.shardID, 9007199254740993);
        // The fixture has profileImage 12 and profileCode 7; ranking rows take the former, as User
        // does.
        EXPECT_EQ(top.profileCode, 12);
        ExpectUser(top, 8, 2, "Top", 12);
        ExpectLeader(top.GetLeaderCard(), 1203, CardGrade::S, 5);
        // This row holds just a rank and an id. Its empty name and missing profile show that a row
        // starts from initial values and takes nothing over from the row before it.
        ExpectUser(*r.rankList[1], 9, 0, "", std::nullopt);
      }));
  add(Bind<GlintnovaLeagueReward>(
      "GlintnovaLeagueReward_AllMembers",
      R"({"turn":5,"rank":9007199254740993,"score":123456789012,"rate":0.125,"leaderCard":)" + leader +
          R"(,"reward":[{"tag":"novaReward","item":9,"quantity":100},{"tag":"novaReward","item":27,"quantity":1}]})",
      [](const GlintnovaLeagueReward& r) {
        EXPECT_EQ(r.turn, 5);
        EXPECT_EQ(r.rank, 9007199254740993);
        // Larger than 32 bits can hold, so the score must be a 64-bit member.
        EXPECT_EQ(r.score, 123456789012);
        EXPECT_EQ(r.rate, 0.125);
        ExpectLeader(r.leaderCard, 1203, CardGrade::S, 5);
        // The list as a whole can be missing, so its presence is tested before its size. Its
        // elements, by contrast, are plain values.
        ASSERT_TRUE(r.reward);
        ASSERT_EQ(r.reward->size(), 2u);
        EXPECT_EQ((*r.reward)[0].item, PaymentCategory::FREE_DIAMOND);
        EXPECT_EQ((*r.reward)[1].item, PaymentCategory::PROFILE);
      }));
  add(Bind<GlintnovaLeagueMusic>(
      "GlintnovaLeagueMusic_DaysInOrder",
      R"({"curday":2,"musicList":[{"music":101,"score":9007199254740993,"count":3,"changeCount":1},{"music":102}]})",
      [](const GlintnovaLeagueMusic& r) {
        EXPECT_EQ(r.curday, 2);
        ASSERT_EQ(r.musicList.size(), 2u);
        EXPECT_EQ(r.musicList[0].music, 101);
        EXPECT_EQ(r.musicList[0].score, 9007199254740993);
        EXPECT_EQ(r.musicList[0].count, 3);
        EXPECT_EQ(r.musicList[0].changeCount, 1);
        // The day number counts from 1 while the list counts from 0. With curday 2 the index is 1,
        // which is music 102. A curday of 0 would index out of range, so code that looks up the
        // day's song must rule it out first.
        EXPECT_EQ(r.musicList[r.curday - 1].music, 102);
      }));
  // Carries the same four values as an entry of musicList, plus the day they belong to.
  add(Bind<ChangeMusic>("ChangeMusic_AllMembers",
                        R"({"day":3,"music":105,"score":800000,"count":2,"changeCount":1})", [](const ChangeMusic& r) {
                          EXPECT_EQ(r.day, 3);
                          EXPECT_EQ(r.music, 105);
                          EXPECT_EQ(r.score, 800000);
                          EXPECT_EQ(r.count, 2);
                          EXPECT_EQ(r.changeCount, 1);
                        }));
  add(Bind<WorldRecord>("WorldRecord_AllMembers", R"({"musicID":101,"highscore":999999,"updatedAt":1700000000000})",
                        [](const WorldRecord& r) {
                          EXPECT_EQ(r.musicID, 101);
                          EXPECT_EQ(r.highscore, 999999);
                          EXPECT_EQ(r.updatedAt, 1700000000000);
                        }));

  // --- play and records ---
  add(Bind<Record>("Record_OptionalGrades",
                   R"({"musicID":101,"highscore":987654,"easyScoreGrade":2,"normalScoreGrade":null,)"
                   R"("updatedAt":1700000000000,"isForceUnlock":true})",
                   [](const Record& r) {
                     EXPECT_EQ(r.musicID, 101);
                     EXPECT_EQ(r.highscore, 987654);
                     EXPECT_EQ(r.easyScoreGrade, ScoreGrade::EASY_THREE_STAR);
                     // An explicit null and a missing key both leave the grade empty: the normal
                     // grade is null in the fixture and the hard grade isn't there at all.
                     EXPECT_EQ(r.normalScoreGrade, std::nullopt);
                     EXPECT_EQ(r.hardScoreGrade, std::nullopt);
                     EXPECT_EQ(r.updatedAt, 1700000000000);
                     EXPECT_TRUE(r.isForceUnlock);
                   }));
  add(Bind<MyRecord>("MyRecord_AllMembers",
                     R"({"musicID":7,"highscore":5000,"easyScoreGrade":-1,"normalScoreGrade":4,"hardScoreGrade":8,)"
                     R"("updatedAt":12,"yearMonth":"202612"})",
                     [](const MyRecord& r) {
                       EXPECT_EQ(r.musicID, 7);
                       EXPECT_EQ(r.highscore, 5000);
                       // The wire value -1 gives an optional that is present and holds
                       // ScoreGrade::None. That differs from the empty optional in the Record row
                       // above, so code that tests whether a grade exists must handle both.
                       EXPECT_EQ(r.easyScoreGrade, ScoreGrade::None);
                       // The wire value 4 is the second of the three NORMAL grades, which start at
                       // 3.
                       EXPECT_EQ(r.normalScoreGrade, ScoreGrade::NORMAL_TWO_STAR);
                       EXPECT_EQ(r.hardScoreGrade, ScoreGrade::HARD_THREE_STAR);
                       EXPECT_EQ(r.updatedAt, 12);
                       // Year and month travel together as text, not as a number.
                       EXPECT_EQ(r.yearMonth, "202612");
                     }));
  // The remaining count sits at 255, the top of an unsigned 8-bit member. The
  // RemainingCountAbove8Bits and RemainingCountNegative rows show that 256 and -1 are refused
  // instead of being wrapped.
  add(Bind<Challenge>("Challenge_RemainingCountUnsigned",
                      R"({"musicID":101,"difficult":2,"missionType":1,"achieveReference":800000,"rewardItem":4,)"
                      R"("quantity":10,"remainingCount":255})",
                      [](const Challenge& r) {
                        EXPECT_EQ(r.musicID, 101);
                        EXPECT_EQ(r.difficult, 2);
                        EXPECT_EQ(r.missionType, 1);
                        EXPECT_EQ(r.achieveReference, 800000);
                        // A plain number here, although the same 4 is read as
                        // PaymentCategory::DIAMOND in a RecentProvide.
                        EXPECT_EQ(r.rewardItem, 4);
                        EXPECT_EQ(r.quantity, 10);
                        EXPECT_EQ(r.remainingCount, 255);
                      }));
  add(Bind<StageStart>("StageStart_Notices",
                       R"({"simpleNotice":[{"code":1,"commentKR":"k","commentEN":"e","intervalTime":5,"isEnable":true}],)"
                       R"("version":7})",
                       [](const StageStart& r) {
                         ASSERT_EQ(r.simpleNotice.size(), 1u);
                         // The two comments hold different letters, so reading the Korean key into
                         // the English member would fail.
                         EXPECT_EQ(r.simpleNotice[0].commentEN, "e");
                         EXPECT_EQ(r.version, 7);
                       }));
  // The wire keys and members differ throughout the lists: linkeds fills favoriteMusics, groups
  // fills favoriteGroups, plays fills playCount, prevPlayGroups fills oftenPlayGroups, prevPlays
  // fills oftenPlayMusics, prevPlayAlls fills worldOftenPlayCount and prevLinkedAlls fills
  // worldFavoriteCount.
  add(Bind<FavoriteInfo>(
      "FavoriteInfo_WireKeys",
      R"({"code":1,"linkeds":[3,9],"groups":[],"favoriteMusics":[1,2,3],"favoriteGroups":[4],)"
      R"("plays":[{"musicID":3,"count":10}],"prevPlayGroups":[{"groupID":2,"count":4}],)"
      R"("prevPlays":[{"musicID":9,"count":2}],"prevPlayAlls":[{"musicID":3,"count":1000}],)"
      R"("prevLinkedAlls":[{"musicID":9,"count":55},{"musicID":3,"count":54}]})",
      [](const FavoriteInfo& r) {
        EXPECT_EQ(r.code, 1);
        // Comes from linkeds. The longer list 1, 2, 3 under the member's own name must not be
        // used.
        EXPECT_EQ(r.favoriteMusics, (std::vector<int16_t>{3, 9}));
        // An empty array under groups gives an empty list; the 4 under favoriteGroups would have
        // made it one entry long.
        EXPECT_TRUE(r.favoriteGroups.empty());
        ASSERT_EQ(r.playCount.size(), 1u);
        // The entry's code comes from musicID in the lists of songs and from groupID in the list
        // of groups below.
        EXPECT_EQ(r.playCount[0].code, 3);
        EXPECT_EQ(r.playCount[0].count, 10);
        ASSERT_EQ(r.oftenPlayGroups.size(), 1u);
        EXPECT_EQ(r.oftenPlayGroups[0].code, 2);
        EXPECT_EQ(r.oftenPlayGroups[0].count, 4);
        ASSERT_EQ(r.oftenPlayMusics.size(), 1u);
        EXPECT_EQ(r.oftenPlayMusics[0].code, 9);
        ASSERT_EQ(r.worldOftenPlayCount.size(), 1u);
        EXPECT_EQ(r.worldOftenPlayCount[0].count, 1000);
        ASSERT_EQ(r.worldFavoriteCount.size(), 2u);
        // Looks at the second entry to show that the list keeps the order it arrived in, 55 before
        // 54.
        EXPECT_EQ(r.worldFavoriteCount[1].count, 54);
      }));
  // This record and the next both have code and count, but differ in the key that fills code:
  // musicID here, groupID there. That is why one type can't stand in for the other. The 99 under
  // code must be ignored in both.
  add(Bind<MusicCountInfo>("MusicCountInfo_CodeUnderMusicID", R"({"code":99,"musicID":3,"count":10})",
                           [](const MusicCountInfo& r) {
                             EXPECT_EQ(r.code, 3);
                             EXPECT_EQ(r.count, 10);
                           }));
  add(Bind<GroupCountInfo>("GroupCountInfo_CodeUnderGroupID", R"({"code":99,"groupID":2,"count":4})",
                           [](const GroupCountInfo& r) {
                             EXPECT_EQ(r.code, 2);
                             EXPECT_EQ(r.count, 4);
                           }));

  // --- cards and mail ---
  add(Bind<CardBookInfo>("CardBookInfo_AllMembers", R"({"cardID":1203,"grade":5,"createdAt":1700000000000})",
                         [](const CardBookInfo& r) {
                           EXPECT_EQ(r.cardID, 1203);
                           // The grade 5 is NON, a member of its own and not the same as EMPTY,
                           // which is -1.
                           EXPECT_EQ(r.grade, CardGrade::NON);
                           EXPECT_EQ(r.createdAt, 1700000000000);
                         }));
  // One response joins a list of numbers, a card and a grant. The card is sent with three of its
  // members, and the others keep their initial values.
  add(Bind<CardIntensify>("CardIntensify_CardAndGrant",
                          R"({"intensifyResult":[1,0,2],"card":{"objectID":11,"level":8,"grade":2},)"
                          R"("provide":{"tag":"intensify","item":10,"quantity":50}})",
                          [](const CardIntensify& r) {
                            // The results are compared as a whole list, so their number and order
                            // count as well as their values.
                            EXPECT_EQ(r.intensifyResult, (std::vector<int32_t>{1, 0, 2}));
                            EXPECT_EQ(r.card.objectID, 11);
                            EXPECT_EQ(r.card.level, 8);
                            EXPECT_EQ(r.card.grade, CardGrade::A);
                            EXPECT_EQ(r.provide.tag, "intensify");
                            EXPECT_EQ(r.provide.item, PaymentCategory::FREE_RHYTHM_POINT);
                            EXPECT_EQ(r.provide.quantity, 50);
                          }));
  add(Bind<Message>("Message_WithAttachment",
                    R"({"objectID":9007199254740993,"provideItem":16,"quantity":1,"sender":"Ops","type":3,)"
                    R"("subject":"Locale@1201","description":"body","status":1,"expiredAt":1700000000000,)"
                    R"("provideItemSub":"S","isLimited":true})",
                    [](const Message& r) {
                      EXPECT_EQ(r.objectID, 9007199254740993);
                      // The kind is optional in this record; the comparison holds only if it is
                      // present and equal to 16, SELECT_CARD.
                      EXPECT_EQ(r.provideItem, PaymentCategory::SELECT_CARD);
                      EXPECT_EQ(r.quantity, 1);
                      EXPECT_EQ(r.sender, "Ops");
                      EXPECT_EQ(r.type, MessageType::GIFT);
                      // The subject is kept exactly as sent, with the @ and the number after it;
                      // reading the record doesn't replace it with other text.
                      EXPECT_EQ(r.subject, "Locale@1201");
                      EXPECT_EQ(r.description, "body");
                      EXPECT_EQ(r.status, MessageStatus::OPENED);
                      EXPECT_EQ(r.expiredAt, 1700000000000);
                      EXPECT_EQ(r.provideItemSub, "S");
                      EXPECT_TRUE(r.isLimited);
                    }));
  // A message with nothing attached: the kind is null and the quantity is missing, and both end as
  // empty optionals. Code that hands out an attachment must test them before use.
  add(Bind<Message>("Message_WithoutAttachment", R"({"objectID":3,"provideItem":null,"sender":null,"type":1})",
                    [](const Message& r) {
                      EXPECT_EQ(r.provideItem, std::nullopt);
                      EXPECT_EQ(r.quantity, std::nullopt);
                      // A null sender must be told apart from an empty name, so this tests for
                      // presence and not for an empty string.
                      EXPECT_FALSE(r.sender.has_value());
                      EXPECT_EQ(r.type, MessageType::NOTICE);
                    }));

  // --- store ---
  add(Bind<RecommendBuyCount>("RecommendBuyCount_WireKeys",
                              R"({"code":5,"buyCount":1,"recommendStoreCode":12,"buyCnt":9007199254740993})",
                              [](const RecommendBuyCount& r) {
                                // The code comes from recommendStoreCode and the count from
                                // buyCnt. The 5 and the 1 under the members' own names are there
                                // to be ignored.
                                EXPECT_EQ(r.code, 12);
                                EXPECT_EQ(r.buyCount, 9007199254740993);
                              }));
  // The code is read from storeCode, while remainCount keeps its own name on the wire.
  add(Bind<LimitedBuyCount>("LimitedBuyCount_WireKeys", R"({"code":1,"storeCode":4,"remainCount":2})",
                            [](const LimitedBuyCount& r) {
                              EXPECT_EQ(r.code, 4);
                              EXPECT_EQ(r.remainCount, 2);
                            }));
  add(Bind<PurchaseEventStatus>("PurchaseEventStatus_AllMembers", R"({"code":3,"count":2})",
                                [](const PurchaseEventStatus& r) {
                                  EXPECT_EQ(r.code, 3);
                                  EXPECT_EQ(r.count, 2);
                                }));
  // Both grade and category are plain numbers in this record and not enum members, so a value
  // unknown to the client's enums would still be read.
  add(Bind<PointRewardInfo>(
      "PointRewardInfo_AllMembers",
      R"({"pointDataCode":70001,"point":450,"isAvailable":true,"grade":3,"themeList":["a"],"category":62})",
      [](const PointRewardInfo& r) {
        EXPECT_EQ(r.pointDataCode, 70001);
        EXPECT_EQ(r.point, 450);
        EXPECT_TRUE(r.isAvailable);
        EXPECT_EQ(r.grade, 3);
        EXPECT_EQ(r.themeList, (std::vector<std::string>{"a"}));
        EXPECT_EQ(r.category, 62);
      }));
  // The two codes differ, 40 and 7, so exchanging itemCode and code would fail.
  add(Bind<pushed::SelectCardItem>("SelectCardItem_AllMembers", R"({"itemCode":40,"code":7})",
                                   [](const pushed::SelectCardItem& r) {
                                     EXPECT_EQ(r.itemCode, 40);
                                     EXPECT_EQ(r.code, 7);
                                   }));

  // --- missions, events, attendance, ads ---
  add(Bind<MissionInfo>("MissionInfo_ConditionKeptRaw",
                        R"({"code":12,"category":2,"status":1,"progress":3,"progressId":900,"createdAt":5,)"
                        R"("conditionScript":{"type":"clear", "count":3},"eventCode":4,"groupCode":6})",
                        [](const MissionInfo& r) {
                          EXPECT_EQ(r.code, 12);
                          EXPECT_EQ(r.category, 2);
                          EXPECT_EQ(r.status, 1);
                          EXPECT_EQ(r.progress, 3);
                          EXPECT_EQ(r.progressId, 900);
                          EXPECT_EQ(r.createdAt, 5);
                          // Kept as JSON text in the same way as a grant's context: the space
                          // after the comma is dropped, while the keys keep their order.
                          EXPECT_EQ(r.conditionScript.text, R"({"type":"clear","count":3})");
                          EXPECT_EQ(r.eventCode, 4);
                          EXPECT_EQ(r.groupCode, 6);
                        }));
  // The refreshAt member is filled from endAt. The 5 under refreshAt is small enough to stand out
  // if the wrong key were read.
  add(Bind<EventStatus>("EventStatus_RefreshAtUnderEndAt",
                        R"({"eventID":9007199254740993,"value":4,"isTakeReward1":true,"isTakeReward7":true,)"
                        R"("refreshAt":5,"endAt":1700000000000})",
                        [](const EventStatus& r) {
                          EXPECT_EQ(r.eventID, 9007199254740993);
                          EXPECT_EQ(r.value, 4);
                          EXPECT_TRUE(r.isTakeReward1);
                          // Flags 1 and 7 are set and 2 is absent. A missing flag must stay false,
                          // and a numbered flag must not pick up another one's key.
                          EXPECT_FALSE(r.isTakeReward2);
                          EXPECT_TRUE(r.isTakeReward7);
                          EXPECT_EQ(r.refreshAt, 1700000000000);
                        }));
  add(Bind<CollectEventInfo>("CollectEventInfo_PremiumNeverOpened",
                             R"({"ticketCount":8,"normalCreatedAt":1700000000000,"premiumTodayCount":2})",
                             [](const CollectEventInfo& r) {
                               EXPECT_EQ(r.ticketCount, 8);
                               // The time is read from normalCreatedAt, and the count two lines
                               // down from premiumTodayCount.
                               EXPECT_EQ(r.normalBoxLastOpenTime, 1700000000000);
                               // The premium time has no key in the fixture and stays empty. Code
                               // that works out a waiting time must handle this case and not take
                               // it for time 0.
                               EXPECT_EQ(r.premiumBoxLastOpenTime, std::nullopt);
                               EXPECT_EQ(r.premiumBoxOpenCount, 2);
                             }));
  add(Bind<PlayGotcha>("PlayGotcha_Grants",
                       R"({"receiveItem":[{"tag":"gotcha","item":28,"quantity":1}],"ticketCount":7})",
                       [](const PlayGotcha& r) {
                         ASSERT_EQ(r.receiveItem.size(), 1u);
                         // The grant's item 28 is RANDOM_BOX. The grants here are held by value,
                         // so there is no pointer to test.
                         EXPECT_EQ(r.receiveItem[0].item, PaymentCategory::RANDOM_BOX);
                         EXPECT_EQ(r.ticketCount, 7);
                       }));
  add(Bind<AttendanceInfo>("AttendanceInfo_OnlyDay31",
                           R"({"day31":true,"consecutiveCount":12,"replenishmentCount":1})",
                           [](const AttendanceInfo& r) {
                             // The record has one flag for each day from day1 to day31, and the
                             // array puts them in order with day n at index n - 1.
                             const std::array<bool, 31> days = r.GetTakeRewardArray();
                             for (size_t i = 0; i < 30; ++i) EXPECT_FALSE(days[i]) << "day " << i + 1;
                             // Index 30 is day 31. Checking the last day by itself catches an
                             // array that is shifted by one or stops a day early.
                             EXPECT_TRUE(days[30]);
                             EXPECT_EQ(r.consecutiveCount, 12);
                             EXPECT_EQ(r.replenishmentCount, 1);
                           }));
  add(Bind<AttendanceInfo>("AttendanceInfo_DaysInOrder", R"({"day1":true,"day2":false,"day17":true})",
                           [](const AttendanceInfo& r) {
                             const std::array<bool, 31> days = r.GetTakeRewardArray();
                             // Indexes 0 and 16 stand for day1 and day17. The fixture sends day2
                             // as false and leaves out the remaining days, and the two must look
                             // the same in the array.
                             for (size_t i = 0; i < 31; ++i) EXPECT_EQ(days[i], i == 0 || i == 16) << "day " << i + 1;
                           }));
  add(Bind<ComebackStatus>("ComebackStatus_AllMembers",
                           R"({"comebackAttendanceID":3,"isTakeReward1":true,"isTakeReward2":true,"endAt":99})",
                           [](const ComebackStatus& r) {
                             EXPECT_EQ(r.comebackAttendanceID, 3);
                             EXPECT_TRUE(r.isTakeReward1);
                             EXPECT_TRUE(r.isTakeReward2);
                             EXPECT_FALSE(r.isTakeReward3);
                             // The end time keeps its own name here, unlike in EventStatus, where
                             // endAt fills refreshAt.
                             EXPECT_EQ(r.endAt, 99);
                           }));
  add(Bind<ADInfo>("ADInfo_AllMembers", R"({"code":3,"isEnable":true,"dateTime":1700000000000,"coolTimeHour":4})",
                   [](const ADInfo& r) {
                     // The code is a 16-bit number and not an ADType, so the enum member has to be
                     // cast for the comparison. Reward is 3.
                     EXPECT_EQ(r.code, static_cast<int16_t>(ADType::Reward));
                     EXPECT_TRUE(r.isEnable);
                     EXPECT_EQ(r.dateTime, 1700000000000);
                     EXPECT_EQ(r.coolTimeHour, 4);
                   }));
  // The check is empty on purpose: the row relies on the steps in Bind, which still require that
  // an object is read, written and written again with the same text.
  add(Bind<AdRate>("AdRate_AnyObject", R"({"rate":3})", [](const AdRate&) {}));

  // --- weekly league ---
  add(Bind<LeagueWeeklyInfo>(
      "LeagueWeeklyInfo_RowWithThreeSongs",
      R"({"leagueClass":14,"lastWeekAverage":[800000,750000],"endAt":1700000000000,"ranking":[)"
      R"({"objectID":21,"specialUserCode":1,"nickname":"Row","profileImage":12,"profileCode":7,"level":30,)"
      R"("leaderCard":)" +
          leader +
          R"(,"updatedAt":1700000000001,"music1ID":101,"score1":900000,"music2ID":102,"score2":800000,)"
          R"("music3ID":103,"score3":700000,"isArenaMember":true}]})",
      [](const LeagueWeeklyInfo& r) {
        // The wire value 14 is the last of the fifteen classes.
        EXPECT_EQ(r.leagueClass, LeagueWeeklyClass::CLASS_M3);
        EXPECT_EQ(r.lastWeekAverage, (std::vector<int32_t>{800000, 750000}));
        EXPECT_EQ(r.endAt, 1700000000000);
        ASSERT_EQ(r.ranking.size(), 1u);
        // Rows are held through pointers here, so the first is tested before it is dereferenced.
        ASSERT_TRUE(r.ranking[0]);
        const auto& row = *r.ranking[0];
        ExpectUser(row, 21, 1, "Row", 12);
        ExpectLeader(row.GetLeaderCard(), 1203, CardGrade::S, 5);
        EXPECT_EQ(row.level, 30);
        EXPECT_EQ(static_cast<const IUpdatedAt&>(row).GetUpdatedAt(), 1700000000001);
        // The interface has five song slots, while this row is sent with three songs. Going
        // through the base reference checks the mapping from slot number to member.
        const IRecord& songs = row;
        EXPECT_EQ(songs.GetMusic1ID(), 101);
        EXPECT_EQ(songs.GetScore1(), 900000);
        EXPECT_EQ(songs.GetMusic2ID(), 102);
        EXPECT_EQ(songs.GetScore2(), 800000);
        EXPECT_EQ(songs.GetMusic3ID(), 103);
        EXPECT_EQ(songs.GetScore3(), 700000);
        // Slots four and five answer 0 for both song and score instead of failing. Code that walks
        // the five slots must treat a song id of 0 as an empty slot.
        EXPECT_EQ(songs.GetMusic4ID(), 0);
        EXPECT_EQ(songs.GetScore4(), 0);
        EXPECT_EQ(songs.GetMusic5ID(), 0);
        EXPECT_EQ(songs.GetScore5(), 0);
        EXPECT_TRUE(row.isArenaMember);
      }));
  add(Bind<LeagueWeeklyReward>(
      "LeagueWeeklyReward_RankingUnderRankInfo",
      R"({"leagueClass":3,"updateClass":4,"jumpedClass":6,"reward":[{"tag":"leagueReward","item":4,"quantity":50}],)"
      R"("ranking":[{"objectID":1},{"objectID":2}],)"
      R"("rankInfo":[{"objectID":31,"nickname":"Win","profileImage":2,"updateAt":1700000000002,"updatedAt":5,)"
      R"("totalScore":2400000}]})",
      [](const LeagueWeeklyReward& r) {
        EXPECT_EQ(r.leagueClass, LeagueWeeklyClass::CLASS_S1);
        EXPECT_EQ(r.updateClass, LeagueWeeklyClass::CLASS_S2);
        // The three classes in the fixture, 3, 4 and 6, are all different, so a mix-up between
        // old, updated and jumped class would be seen.
        EXPECT_EQ(r.jumpedClass, LeagueWeeklyClass::CLASS_G1);
        ASSERT_EQ(r.reward.size(), 1u);
        ASSERT_TRUE(r.reward[0]);
        EXPECT_EQ(r.reward[0]->quantity, 50);
        // The list is filled from rankInfo. The array under ranking has two entries, so a size of
        // 1 already shows that the right key was read.
        ASSERT_EQ(r.ranking.size(), 1u);
        ASSERT_TRUE(r.ranking[0]);
        const auto& row = *r.ranking[0];
        ExpectUser(row, 31, 0, "Win", 2);
        // In this row the time's wire key is updateAt, without the d. The fixture also has a 5
        // under updatedAt, which must not be used.
        EXPECT_EQ(row.updatedAt, 1700000000002);
        // The getter must give the same value as the field, since callers that hold an IUpdatedAt
        // don't see which key the row was filled from.
        EXPECT_EQ(static_cast<const IUpdatedAt&>(row).GetUpdatedAt(), 1700000000002);
        EXPECT_EQ(row.totalScore, 2400000);
      }));
  add(Bind<GiveSendHeadphone>("GiveSendHeadphone_AllMembers", R"({"senderID":21,"quantity":2,"provideItem":11})",
                              [](const GiveSendHeadphone& r) {
                                EXPECT_EQ(r.senderID, 21);
                                EXPECT_EQ(r.quantity, 2);
                                EXPECT_EQ(r.provideItem, PaymentCategory::FREE_HEADPHONE);
                              }));
  // Without a kind the optional stays empty. A plain member would have been 0, which is
  // CARD_PACK_NORMAL, a real kind.
  add(Bind<GiveSendHeadphone>("GiveSendHeadphone_NoKind", R"({"senderID":21,"quantity":1})",
                              [](const GiveSendHeadphone& r) { EXPECT_EQ(r.provideItem, std::nullopt); }));

  // --- arena ---
  std::string arenaRow =
      R"({"objectID":41,"specialUserCode":0,"nickname":"Arena","profileImage":5,"level":50,"leaderCard":)" + leader +
      R"(,"firstPlayAt":1700000000003,"updatedAt":9)";
  // Adds eight pairs of song and score by formula: for i = 3 the text is
  // "music3ID":103,"score3":3000. Each piece starts with a comma because the row already has
  // members before it.
  for (int i = 1; i <= 8; ++i) {
    arenaRow += ",\"music" + std::to_string(i) + "ID\":" + std::to_string(100 + i) + ",\"score" + std::to_string(i) +
                "\":" + std::to_string(i * 1000);
  }
  // Closes the object, so it must come after the loop has added the songs.
  arenaRow += R"(,"sortId":9007199254740993})";
  // The row text is used twice. With returns a copy whose nickname is First, so the leading row
  // can be told apart from the first entry of ranking.
  add(Bind<ArenaWeeklyInfo>(
      "ArenaWeeklyInfo_EightSongs",
      R"({"leagueClass":0,"lastWeekAverage":[1],"arenaEndAt":77,"ranking":[)" + arenaRow + R"(],"rankingTop1":)" +
          With(arenaRow, "\"Arena\"", "\"First\"") +
          R"(,"myRank":3,"lastMicCharged":1700000000004,"micChargeEndAt":1700000000005})",
      [](const ArenaWeeklyInfo& r) {
        EXPECT_EQ(r.leagueClass, ArenaWeeklyClass::CLASS_M);
        EXPECT_EQ(r.lastWeekAverage, (std::vector<int32_t>{1}));
        EXPECT_EQ(r.arenaEndAt, 77);
        ASSERT_EQ(r.ranking.size(), 1u);
        const auto& row = r.ranking[0];
        ExpectUser(row, 41, 0, "Arena", 5);
        EXPECT_EQ(row.level, 50);
        // The interface's updated time comes from firstPlayAt in arena rows. The 9 under updatedAt
        // must be ignored.
        EXPECT_EQ(static_cast<const IUpdatedAt&>(row).GetUpdatedAt(), 1700000000003);
        // Samples of the eight slots, including the first and the last. The values follow the
        // loop's formula: song 100 + i, score i * 1000.
        const IArenaRecord& songs = row;
        EXPECT_EQ(songs.GetMusic1ID(), 101);
        EXPECT_EQ(songs.GetScore1(), 1000);
        EXPECT_EQ(songs.GetMusic5ID(), 105);
        EXPECT_EQ(songs.GetScore6(), 6000);
        EXPECT_EQ(songs.GetMusic8ID(), 108);
        EXPECT_EQ(songs.GetScore8(), 8000);
        EXPECT_EQ(row.sortId, 9007199254740993);
        EXPECT_EQ(r.rankingTop1.nickname, "First");
        EXPECT_EQ(r.myRank, 3);
        EXPECT_EQ(r.lastMicCharged, 1700000000004);
        EXPECT_EQ(r.micChargeEndAt, 1700000000005);
      }));
  add(Bind<ArenaLeagueReward>(
      "ArenaLeagueReward_Rankings",
      R"({"myRank":2,"reward":[{"tag":"arenaReward","item":36,"quantity":10}],)"
      R"("ranking":[{"objectID":51,"firstPlayAt":1700000000006,"totalScore":5,"sortId":2}],)"
      R"("rankingTop3":[{"objectID":52},{"objectID":53},{"objectID":54}]})",
      [](const ArenaLeagueReward& r) {
        EXPECT_EQ(r.myRank, 2);
        ASSERT_EQ(r.reward.size(), 1u);
        // The wire value 36 is ARENACOIN. The grants are held by value here, while
        // LeagueWeeklyReward holds its own through pointers.
        EXPECT_EQ(r.reward[0].item, PaymentCategory::ARENACOIN);
        ASSERT_EQ(r.ranking.size(), 1u);
        EXPECT_EQ(r.ranking[0].objectID, 51);
        // Reward rows use the same source as ArenaWeeklyInfo rows for the time, firstPlayAt.
        EXPECT_EQ(static_cast<const IUpdatedAt&>(r.ranking[0]).GetUpdatedAt(), 1700000000006);
        EXPECT_EQ(r.ranking[0].totalScore, 5);
        EXPECT_EQ(r.ranking[0].sortId, 2);
        ASSERT_EQ(r.rankingTop3.size(), 3u);
        // Reading the third id confirms that the order is kept, which matters because position is
        // what gives the place.
        EXPECT_EQ(r.rankingTop3[2].objectID, 54);
      }));
  add(Bind<ArenaAvgScore>("ArenaAvgScore_AllMembers", R"({"grade":14,"score":9007199254740993})",
                          [](const ArenaAvgScore& r) {
                            // A plain number and not a CardGrade, whose highest value is 5.
                            EXPECT_EQ(r.grade, 14);
                            EXPECT_EQ(r.score, 9007199254740993);
                          }));
  // Three different numbers keep the paid, free and counted values from being confused.
  add(Bind<DailyMic>("DailyMic_AllMembers", R"({"mic":3,"freeMic":4,"count":5})", [](const DailyMic& r) {
    EXPECT_EQ(r.mic, 3);
    EXPECT_EQ(r.freeMic, 4);
    EXPECT_EQ(r.count, 5);
  }));

  // --- notices and news ---
  add(Bind<SimpleNotice>("SimpleNotice_TermUnderStartAtEndAt",
                         R"({"code":4,"commentKR":"kr","commentEN":"en","intervalTime":15,"isEnable":true,)"
                         R"("startAt":1700000000000,"endAt":null,"timeStartAt":1})",
                         [](const SimpleNotice& r) {
                           EXPECT_EQ(r.code, 4);
                           EXPECT_EQ(r.commentKR, "kr");
                           EXPECT_EQ(r.commentEN, "en");
                           EXPECT_EQ(r.intervalTime, 15);
                           EXPECT_TRUE(r.isEnable);
                           // The term is read from startAt and endAt, although the getters speak
                           // of TimeStartAt and TimeEndAt. The 1 under timeStartAt must be
                           // ignored, and the null end becomes an empty optional.
                           const ITiming& term = r;
                           EXPECT_EQ(term.GetTimeStartAt(), 1700000000000);
                           EXPECT_EQ(term.GetTimeEndAt(), std::nullopt);
                         }));
  // Two members have wire keys unlike their names: index is read from orderIndex, and external
  // from externalUrl. The keys index and external are also sent, with 9 and 0, and must have no
  // effect.
  add(Bind<News>("News_WireKeys",
                 R"({"objectID":9007199254740993,"targetLanguage":1,"image":"https://cdn/b.png","uri":"gn://popupbanner",)"
                 R"("orderIndex":3,"index":9,"externalUrl":1,"external":0,"textColor":"ff8800","bannerLocate":1,)"
                 R"("bannerPosition":2,"startAtuse":true,"endAtuse":false,"newIconUse":true,"popularIconUse":true,)"
                 R"("deadlineIconUse":false,"startAt":10,"endAt":20})",
                 [](const News& r) {
                   EXPECT_EQ(r.ObjectID, 9007199254740993);  // "objectID" found without regard to case
                   EXPECT_EQ(r.targetLanguage, Language::enUS);
                   EXPECT_EQ(r.image, "https://cdn/b.png");
                   EXPECT_EQ(r.uri, "gn://popupbanner");
                   EXPECT_EQ(r.index, 3);
                   // The interface must return the value taken from orderIndex, 3, because that is
                   // what code sorting through ISorted sees.
                   EXPECT_EQ(static_cast<const ISorted&>(r).GetIndex(), 3);
                   EXPECT_EQ(r.external, 1);
                   EXPECT_EQ(r.textColor, "ff8800");
                   EXPECT_EQ(r.bannerLocate, 1);
                   EXPECT_EQ(r.bannerPosition, 2);
                   EXPECT_TRUE(r.startAtuse);
                   // This flag is false while the fixture still sends an end time, to see how the
                   // record treats the two together.
                   EXPECT_FALSE(r.endAtuse);
                   EXPECT_TRUE(r.newIconUse);
                   EXPECT_TRUE(r.popularIconUse);
                   EXPECT_FALSE(r.deadlineIconUse);
                   const ITiming& term = r;
                   EXPECT_EQ(term.GetTimeStartAt(), 10);
                   // The end time is kept at 20 even though endAtuse is false. The record stores
                   // both and doesn't apply the flag, so whoever reads the term has to look at the
                   // flag as well.
                   EXPECT_EQ(term.GetTimeEndAt(), 20);
                 }));
  // The start time's wire key is starAt, with a single t, and must be kept in that spelling. The
  // picture comes from imageUrl; the text under image is there to be ignored.
  add(Bind<UpdateNoticeInfo>("UpdateNoticeInfo_StartUnderStarAt",
                             R"({"code":6,"targetLanguage":2,"orderIndex":1,"imageUrl":"https://cdn/n.png",)"
                             R"("image":"no","clickUrl":"c","btnImage":"b","title":"T","description":"D",)"
                             R"("starAt":1700000000000,"endAt":1700000009999})",
                             [](const UpdateNoticeInfo& r) {
                               EXPECT_EQ(r.code, 6);
                               EXPECT_EQ(r.targetLanguage, Language::esES);
                               EXPECT_EQ(static_cast<const ISorted&>(r).GetIndex(), 1);
                               EXPECT_EQ(r.image, "https://cdn/n.png");
                               EXPECT_EQ(r.clickUrl, "c");
                               EXPECT_EQ(r.btnImage, "b");
                               EXPECT_EQ(r.title, "T");
                               EXPECT_EQ(r.description, "D");
                               EXPECT_EQ(static_cast<const ITiming&>(r).GetTimeStartAt(), 1700000000000);
                               EXPECT_EQ(r.timeEndAt, 1700000009999);
                             }));
  // The usual spelling must not fill the start time for this record. SimpleNotice and News do use
  // startAt, so their keys can't be copied here.
  add(Bind<UpdateNoticeInfo>("UpdateNoticeInfo_StartAtFillsNothing", R"({"code":6,"startAt":1700000000000})",
                             [](const UpdateNoticeInfo& r) { EXPECT_EQ(r.timeStartAt, std::nullopt); }));
  add(Bind<UpdateNotice>("UpdateNotice_Wrapper", R"({"noticeInfo":[{"code":1},{"code":2}],"version":0})",
                         [](const UpdateNotice& r) {
                           ASSERT_EQ(r.noticeInfo.size(), 2u);
                           EXPECT_EQ(r.noticeInfo[1].code, 2);
                           // Version 0 is sent explicitly and equals what an unset number would
                           // hold, so this line alone doesn't show that the key was read.
                           EXPECT_EQ(r.version, 0);
                         }));
  // Events use the key starAt as well. The first entry has it and the second has startAt instead,
  // so one fixture covers both outcomes.
  add(Bind<GameEventInfo>(
      "GameEventInfo_EventsUnderStarAt",
      R"({"gmEventList":[{"code":9007199254740993,"type":1,"isEnable":true,"value":150,"starAt":10,"endAt":20},)"
      R"({"code":2,"type":2,"value":80,"startAt":30}],"version":4})",
      [](const GameEventInfo& r) {
        ASSERT_EQ(r.gmEventList.size(), 2u);
        const auto& first = r.gmEventList[0];
        EXPECT_EQ(first.code, 9007199254740993);
        EXPECT_EQ(first.type, 1);
        EXPECT_TRUE(first.isEnable);
        EXPECT_EQ(first.value, 150);
        EXPECT_EQ(first.timeStartAt, 10);
        EXPECT_EQ(first.timeEndAt, 20);
        EXPECT_EQ(r.gmEventList[1].timeStartAt, std::nullopt);  // "startAt" is not its key
        EXPECT_EQ(r.version, 4);
      }));
  return cases;
}

// Needs no members, because a row brings its JSON and its check along inside run.
class ProtocolRecordBinding : public testing::TestWithParam<BindCase> {};

// The rows are separate tests, so a fatal failure in one ends that row and the rest still run.
TEST_P(ProtocolRecordBinding, ReadsChecksAndRoundTrips) { GetParam().run(); }

// The last argument turns the row's name into the end of the test's name. A failing row then shows
// up, and can be filtered, as User_AllMembers and not as a bare index.
INSTANTIATE_TEST_SUITE_P(Fixtures, ProtocolRecordBinding, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BindCase>& info) { return info.param.name; });

// Widths and kinds on the wire: a value the member cannot hold is an error
// that names the member, and the record is left as it was.
struct RejectCase {
  const char* name;
  // Makes the read with its record type hidden and returns whether it succeeded; the message goes
  // into the string passed in.
  std::function<bool(std::string&)> read;
  // Text that the error message must contain: the member's name, or the path to it when it lies
  // deeper.
  const char* place;
};
// Does for this suite what the overload above does for BindCase: a failure prints the row's name
// instead of raw bytes.
void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

// The lambda keeps the pointer and not a copy of the text, so json must outlive the test; the
// string literals used below do. T has to be written out by the caller, since no argument mentions
// it.
template <class T>
std::function<bool(std::string&)> Reads(const char* json) {
  return [json](std::string& error) {
    T record;
    return Json::TryRead(json, record, &error);
  };
}

class ProtocolRecordRejects : public testing::TestWithParam<RejectCase> {};

// Two things are required: the read fails, and its message says where.
TEST_P(ProtocolRecordRejects, NamesThePlace) {
  std::string error;
  EXPECT_FALSE(GetParam().read(error));
  // Looks for the place inside the message and doesn't compare the whole of it, so the wording
  // around it is free to change. The message is printed when the search fails.
  EXPECT_NE(error.find(GetParam().place), std::string::npos) << error;
}

// The first rows go beyond a member's width: 256 for unsigned 8 bits, 32768 for signed 16,
// 2147483648 for signed 32 and 2^64 - 1 for signed 64. The later ones send the wrong kind: a
// fraction, a null, a number for a flag, a text for a score. In a path a dot enters an object and
// the index counts from 0, so ranking[1].score2 is the second row.
INSTANTIATE_TEST_SUITE_P(
    Widths, ProtocolRecordRejects,
    testing::Values(
        RejectCase{"RemainingCountAbove8Bits", Reads<Challenge>(R"({"remainingCount":256})"), "remainingCount"},
        RejectCase{"RemainingCountNegative", Reads<Challenge>(R"({"remainingCount":-1})"), "remainingCount"},
        RejectCase{"SpecialUserCodeAbove16Bits", Reads<User>(R"({"specialUserCode":32768})"), "specialUserCode"},
        RejectCase{"CardEnergyAbove16Bits", Reads<Card>(R"({"energy":40000})"), "energy"},
        RejectCase{"DiamondAbove32Bits", Reads<Player>(R"({"diamond":2147483648})"), "diamond"},
        RejectCase{"TicketIdNegative", Reads<SequentialLoginEntity>(R"({"id":-1})"), "id"},
        RejectCase{"ObjectIDAboveSigned64Bits", Reads<User>(R"({"objectID":18446744073709551615})"), "objectID"},
        RejectCase{"GrantKindAbove32Bits", Reads<RecentProvide>(R"({"item":2147483648})"), "item"},
        RejectCase{"LeaderCardFraction", Reads<User>(R"({"leaderCard":{"c":1203.5}})"), "leaderCard.c"},
        RejectCase{"HighscoreNull", Reads<Record>(R"({"highscore":null})"), "highscore"},
        RejectCase{"FlagAsNumber", Reads<Card>(R"({"isLock":1})"), "isLock"},
        RejectCase{"DeepRowField", Reads<LeagueWeeklyInfo>(R"({"ranking":[{},{"score2":"x"}]})"), "ranking[1].score2"}),
    [](const testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gn
