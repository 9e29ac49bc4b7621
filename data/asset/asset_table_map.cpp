/*
 * Builds the ordered list of tables to load and how each is keyed. Each entry pairs a server key
 * and a local file name with a table type behind a common interface; its key width and key reader
 * are picked at compile time from the record's base class. The entries are plain except the
 * diamond store's, which adds a row filter for the channel and is marked as cached.
 */
#include "data/asset/asset_table_map.h"

#include "data/asset/records/catalogue_records.h"
#include "data/asset/records/store_event_records.h"

namespace gn {
namespace {

template <class V>
int16_t Code16(const V& v) {
  return v.code;
}
template <class V>
int32_t Code32(const V& v) {
  return v.code32;
}
template <class V>
int64_t Code64(const V& v) {
  return v.code64;
}

// The key width follows the record's key base.
template <class V>
std::unique_ptr<ITableType> TypeOf(const std::string& name) {
  // The widest base is tested first, so a record with both bases would get the 64-bit key. A
  // record with neither falls through to the 16-bit key and must have a `code` that converts to
  // int16_t.
  if constexpr (std::is_base_of_v<IAsset64, V>) {
    return std::make_unique<TableType<int64_t, V>>(name, &Code64<V>);
  } else if constexpr (std::is_base_of_v<IAsset32, V>) {
    return std::make_unique<TableType<int32_t, V>>(name, &Code32<V>);
  } else {
    return std::make_unique<TableType<int16_t, V>>(name, &Code16<V>);
  }
}

template <class V>
void Put(std::vector<AssetTableEntry>& map, const char* name, const char* file) {
  map.push_back(AssetTableEntry{name, file, TypeOf<V>(name), false});
}

}  // namespace

std::vector<AssetTableEntry> AssetTableMap::Build(Channel channel) {
  std::vector<AssetTableEntry> map;
  // 49 GN_PUT lines plus the diamond store and the point rewards make 51. The number only spares
  // reallocations, so the list may outgrow it.
  map.reserve(51);
// #Type turns the class name into the server key, so renaming a record class also changes the key
// its table goes by.
#define GN_PUT(Type, file) Put<Type>(map, #Type, file)
  GN_PUT(URLs, "url.bin");
  GN_PUT(ComebackAttendanceData, "cad.bin");
  GN_PUT(GameConfigData, "gcd.bin");
  GN_PUT(LanguageData, "lgd.bin");
  GN_PUT(LocaleData, "lcd.bin");
  GN_PUT(LocalePopupData, "lpd.bin");
  GN_PUT(ExtraResourceData, "erd.bin");
  GN_PUT(ThemeData, "tmd.bin");
  GN_PUT(ThemeTypeData, "ttd.bin");
  GN_PUT(ArtistData, "atd.bin");
  GN_PUT(MajorGroupData, "mgd.bin");
  GN_PUT(GroupData, "grd.bin");
  GN_PUT(ProfileData, "prd.bin");
  GN_PUT(MusicData, "msd.bin");
  GN_PUT(CardGradeBonusData, "cgd.bin");
  GN_PUT(CardBalanceData, "cbd.bin");
  GN_PUT(CardData, "cdd.bin");
  GN_PUT(CardSellData, "csd.bin");
  GN_PUT(CardIntensifyData, "cid.bin");
  GN_PUT(SelectCardData, "scd.bin");
  GN_PUT(CommonData, "cmm.bin");
  GN_PUT(InputCharRangeData, "icd.bin");
  GN_PUT(HiddenGameData, "hgd.bin");
  GN_PUT(LeagueWeeklyInfoData, "lwi.bin");
  GN_PUT(LeagueWeeklyRewardData, "lwr.bin");
  GN_PUT(VintreStageRewardData, "nlr.bin");
  GN_PUT(NpcData, "npd.bin");
  GN_PUT(AttendanceData, "add.bin");
  GN_PUT(AttendanceConsecutiveData, "acd.bin");
  GN_PUT(SpecialUserData, "sur.bin");
  GN_PUT(MyRecordData, "mrc.bin");
  GN_PUT(WorldRecordData, "wrc.bin");
  GN_PUT(CardPackYearData, "cpy.bin");
  GN_PUT(CardStoreData, "cds.bin");
  GN_PUT(CardInvenExpandStoreData, "ces.bin");
  GN_PUT(HeadphoneStoreData, "hps.bin");
  GN_PUT(RhythmPointStoreData, "rps.bin");
  GN_PUT(RecommendStoreData, "rcs.bin");
  GN_PUT(SpecialStoreData, "dcs.bin");
  GN_PUT(CashPurchaseEventData, "ced.bin");
  GN_PUT(UpdateNoticeData, "und.bin");
  GN_PUT(WordFilterData, "wfd.bin");
  GN_PUT(PopupStoreData, "sts.bin");
  GN_PUT(CollectEventData, "cet.bin");
  GN_PUT(MissionDetailData, "mdd.bin");
  GN_PUT(MissionData, "mss.bin");
  GN_PUT(EventMissionData, "emd.bin");
  GN_PUT(EventManagementData, "emt.bin");
  GN_PUT(PopupHelpData, "php.bin");
#undef GN_PUT
  // The diamond store keeps the rows of the build's channel only; rows that
  // name no channel are dropped.
  map.push_back(AssetTableEntry{
      "DiamondStoreData", "dis.bin",
      std::make_unique<TableType<int16_t, DiamondStoreData>>(
          "DiamondStoreData", &Code16<DiamondStoreData>,
          [channel](const DiamondStoreData& row) { return row.targetDevice.has_value() && *row.targetDevice == channel; }),
      true});
  // GN_PUT is no longer defined here, so the key is spelled out by hand and must match the class
  // name.
  Put<PointRewardData>(map, "PointRewardData", "pre.bin");
  return map;
}

}  // namespace gn
