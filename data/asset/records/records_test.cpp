// Every master-data record type against a fixture row that names each of its
// JSON keys with a value of its own: reading and writing it back must give the
// same object, so a misnamed, missing or mistyped field shows up by name.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/records/store_event_records.h"
#include "foundation/json/json.h"

namespace gn {
namespace {

// Reads the whole fixture file into a string. The path is relative, so the tests depend on the
// working directory. A file that cannot be opened raises no error here; the text comes back empty
// and the caller's parse check fails.
std::string FixtureText() {
  std::ifstream in("asset/records/fixtures/full_records.json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads the fixture row named after the type into R, writes R back to JSON and compares the two as
// parsed values, so whitespace and key order do not matter.
template <class R>
void ExpectRoundTrip(const rapidjson::Document& fixtures, const char* name) {
  SCOPED_TRACE(name);
  // Checked first because indexing a rapidjson object with a missing name is not allowed. A failed
  // ASSERT leaves only this helper, so the remaining types are still tested.
  ASSERT_TRUE(fixtures.HasMember(name));
  const rapidjson::Value& row = fixtures[name];
  R record;
  std::string error;
  ASSERT_TRUE(Json::TryReadValue(row, record, &error)) << error;
  rapidjson::Document written;
  ASSERT_TRUE(Json::ParseDocument(Json::Write(record), written));
  // Finds keys the record does not know, or whose value changed on the way through.
  for (auto it = row.MemberBegin(); it != row.MemberEnd(); ++it)
    EXPECT_TRUE(written.HasMember(it->name) && written[it->name] == it->value) << "key " << it->name.GetString();
  // The opposite direction finds keys the record writes but the row lacks, so a newly bound field
  // needs a fixture value as well.
  for (auto it = written.MemberBegin(); it != written.MemberEnd(); ++it)
    EXPECT_TRUE(row.HasMember(it->name)) << "unexpected key " << it->name.GetString();
}

// Turns the type name into the fixture key, so both must be spelled alike. It expects a local
// variable called fixtures.
#define GN_ROUND_TRIP(Type) ExpectRoundTrip<Type>(fixtures, #Type)

// The list is kept by hand: a new record type is tested only after it gets a line here and a row
// in the fixture file.
TEST(MasterRecords, EveryTypeReadsAndWritesEachOfItsKeys) {
  rapidjson::Document fixtures;
  ASSERT_TRUE(Json::ParseDocument(FixtureText(), fixtures));
  GN_ROUND_TRIP(GameConfigData);
  GN_ROUND_TRIP(LocaleData);
  GN_ROUND_TRIP(LanguageData);
  GN_ROUND_TRIP(LocalePopupData);
  GN_ROUND_TRIP(PopupHelpData);
  GN_ROUND_TRIP(WordFilterData);
  GN_ROUND_TRIP(InputCharRangeData);
  GN_ROUND_TRIP(CommonData);
  GN_ROUND_TRIP(ExtraResourceData);
  GN_ROUND_TRIP(URLs);
  GN_ROUND_TRIP(ArtistData);
  GN_ROUND_TRIP(MajorGroupData);
  GN_ROUND_TRIP(GroupData);
  GN_ROUND_TRIP(MusicData);
  GN_ROUND_TRIP(HiddenGameData);
  GN_ROUND_TRIP(ThemeTypeData);
  GN_ROUND_TRIP(ThemeData);
  GN_ROUND_TRIP(CardData);
  GN_ROUND_TRIP(CardGradeBonusData);
  GN_ROUND_TRIP(CardBalanceData);
  GN_ROUND_TRIP(CardSellData);
  GN_ROUND_TRIP(CardIntensifyData);
  GN_ROUND_TRIP(CardPackYearData);
  GN_ROUND_TRIP(SelectCardData);
  GN_ROUND_TRIP(ProfileData);
  GN_ROUND_TRIP(SpecialUserData);
  GN_ROUND_TRIP(NpcData);
  GN_ROUND_TRIP(CardStoreData);
  GN_ROUND_TRIP(CardInvenExpandStoreData);
  GN_ROUND_TRIP(HeadphoneStoreData);
  GN_ROUND_TRIP(RhythmPointStoreData);
  GN_ROUND_TRIP(DiamondStoreData);
  GN_ROUND_TRIP(PopupStoreData);
  GN_ROUND_TRIP(RecommendStoreData);
  GN_ROUND_TRIP(SpecialStoreData);
  GN_ROUND_TRIP(CashPurchaseEventData);
  GN_ROUND_TRIP(EventManagementData);
  GN_ROUND_TRIP(EventMissionData);
  GN_ROUND_TRIP(MissionData);
  GN_ROUND_TRIP(MissionDetailData);
  GN_ROUND_TRIP(CollectEventData);
  GN_ROUND_TRIP(AttendanceData);
  GN_ROUND_TRIP(AttendanceConsecutiveData);
  GN_ROUND_TRIP(ComebackAttendanceData);
  GN_ROUND_TRIP(PointRewardData);
  GN_ROUND_TRIP(UpdateNoticeData);
  GN_ROUND_TRIP(LeagueWeeklyInfoData);
  GN_ROUND_TRIP(LeagueWeeklyRewardData);
  GN_ROUND_TRIP(VintreStageRewardData);
  GN_ROUND_TRIP(MyRecordData);
  GN_ROUND_TRIP(WorldRecordData);
  GN_ROUND_TRIP(ArenaInfoData);
  GN_ROUND_TRIP(ArenaRewardData);
  GN_ROUND_TRIP(ExtraNewsData);
  GN_ROUND_TRIP(IntensifyEventData);
}

TEST(MasterRecords, KeysTravelUnderCodeAtTheirWidth) {
  // Checked at compile time, so changing a record's key base breaks the build of this test.
  static_assert(std::is_same_v<decltype(MusicData::code), int16_t>);
  static_assert(std::is_same_v<decltype(LocaleData::code32), int32_t>);
  static_assert(std::is_same_v<decltype(CollectEventData::code64), int64_t>);
  // 70000 does not fit in 16 bits, so the value also proves the wider key.
  auto locale = Json::Read<LocaleData>(R"({"code":70000,"code32":5})");
  EXPECT_EQ(locale.code32, 70000);  // "code32" is no key of its own
  // Nine thousand million is more than 32 bits can hold, signed or unsigned.
  EXPECT_EQ(Json::Read<CollectEventData>(R"({"code":9000000000})").code64, 9000000000);
  // A 16-bit key out of range is an error, not a cut value.
  MusicData music;
  // The 16-bit limit is 32767; cut to 16 bits, 40000 would turn into -25536.
  EXPECT_FALSE(Json::TryRead(R"({"code":40000})", music));
}

TEST(MasterRecords, RenamedKeysAnswerOnlyToTheirOwnNames) {
  // Offers both the member name "group" and the real key "groupData" with different values, to
  // show which one counts.
  auto music = Json::Read<MusicData>(R"({"orderIndex":3,"secondOrderIndex":4,"group":7,"groupData":9})");
  EXPECT_EQ(music.index, 3);
  EXPECT_EQ(music.index2, 4);
  EXPECT_EQ(music.group, 9);
  EXPECT_EQ(music.GetIndex(), 3);

  auto group = Json::Read<GroupData>(R"({"displayStartAt":1000,"memberCount":5})");
  EXPECT_FALSE(group.majorGroupCode.has_value());
  EXPECT_EQ(group.memberCount, 0);  // only "equipableSlot" fills it
  EXPECT_EQ(group.GetTimeStartAt(), 1000);
  EXPECT_FALSE(group.GetTimeEndAt().has_value());

  auto common = Json::Read<CommonData>(R"({"iV01":1,"isEnable":true})");
  EXPECT_EQ(common.value1, 1);
  EXPECT_FALSE(common.value2.has_value());
  EXPECT_TRUE(common.enable);

  // The member's own name is not its key, so the 6 is ignored and the default category remains.
  // The same 6 under "itemCategory" below does arrive.
  auto special = Json::Read<SpecialStoreData>(R"({"paymentCategory":6})");
  EXPECT_EQ(special.paymentCategory, PaymentCategory::CARD_PACK_NORMAL);
  special = Json::Read<SpecialStoreData>(R"({"itemCategory":6})");
  EXPECT_EQ(special.paymentCategory, PaymentCategory::HEADPHONE);

  // "iconCode2" is a member name and not a key, so iconCode2 stays without a value, whereas
  // "icon1" and "rewardName1" reach their members.
  auto reward = Json::Read<VintreStageRewardData>(R"({"icon1":11,"rewardName1":12,"iconCode2":5})");
  EXPECT_EQ(reward.iconCode1, 11);
  EXPECT_EQ(reward.itemValue1, 12);
  EXPECT_FALSE(reward.iconCode2.has_value());

  auto pack = Json::Read<CardStoreData>(R"({"price":50,"orderIndex":2,"quantity":3})");
  EXPECT_FALSE(pack.timeStartAt.has_value());
  EXPECT_FALSE(pack.timeEndAt.has_value());
  EXPECT_EQ(pack.price, 50);
  EXPECT_EQ(pack.GetIndex(), 2);

  // The number 2 selects the enum value ANDROID, and "sellEndAt" is what GetTimeEndAt returns.
  auto diamond = Json::Read<DiamondStoreData>(R"({"targetDevice":2,"sellEndAt":5})");
  EXPECT_EQ(diamond.targetDevice, Channel::ANDROID);
  EXPECT_EQ(diamond.GetTimeEndAt(), 5);
}

TEST(MasterRecords, CardIntensifyHasItsFieldsInOrder) {
  // Fields lists the bindings in order, with the code from the base at position 0.
  const auto& fields = Json::detail::BindingOf<CardIntensifyData>().Fields();
  // An ASSERT, since the fixed positions below would run past the end of a shorter list.
  ASSERT_EQ(fields.size(), 241u);  // the code and 240 values and prices
  EXPECT_EQ(fields[1]->key, "R1");
  EXPECT_EQ(fields[100]->key, "R100");
  EXPECT_EQ(fields[101]->key, "R1Price");
  EXPECT_EQ(fields[200]->key, "R100Price");
  EXPECT_EQ(fields[201]->key, "S1");
  EXPECT_EQ(fields[202]->key, "S1Price");
  // Each grade takes ten positions, five pairs, so A starts at 201 + 10 and C5Price ends the list
  // at 240.
  EXPECT_EQ(fields[211]->key, "A1");
  EXPECT_EQ(fields[240]->key, "C5Price");
  // Samples a pasted two-digit step and a grade price, to show that the generated names also work
  // as keys.
  auto row = Json::Read<CardIntensifyData>(R"({"R57":1.5,"R57Price":300,"B3Price":7})");
  EXPECT_EQ(row.R57, 1.5);
  EXPECT_EQ(row.R57Price, 300);
  EXPECT_EQ(row.B3Price, 7);
}

TEST(MasterRecords, HiddenGameToStringIsIndentedJson) {
  HiddenGameData game;
  game.code = 4;
  game.forceDifficult = Difficult::HARD;
  const std::string text = game.ToString();
  // The space after the colon comes from the indented form, and HARD appears as its number 2, not
  // as a name.
  EXPECT_NE(text.find("\"forceDifficult\": 2"), std::string::npos) << text;
  EXPECT_NE(text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace gn
