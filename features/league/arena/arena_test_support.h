/*
 * Fills the arena, reward and popup tables from JSON and the locale table from CSV text built in
 * memory. Each opener loads the storage first and then opens the control that reads it;
 * CloseTables takes the tables and the view hooks down again. A failed ASSERT_TRUE leaves only the
 * helper it stands in, so the test itself runs on with that control unopened.
 */
#pragma once
// What the arena's screen and flow tests share: the arena tables opened from
// fixture rows the way the loader opens a table, the texts the screens show
// (English in the display language) and the popup hooks the game installs.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "data/storage/storage.h"
#include "features/league/arena/arena_tables.h"

namespace gn::arenatest {

// A fixed moment in milliseconds, so that times derived from it are the same on every run.
constexpr int64_t kNow = 1790000000000;
// 3600 seconds of 1000 milliseconds, the unit of startAt and endAt.
constexpr int64_t kHour = 3600'000;

inline void OpenArenas(const std::string& json) {
  // Closing both the control and the storage first lets a test call this again with other rows,
  // without those of the earlier call.
  ArenaInfoControl::Close();
  Storage<int16_t, ArenaInfoData>::Close();
  // The function passed here gives the key of a row, its code, which must have the storage's key
  // type.
  TableType<int16_t, ArenaInfoData> t("ArenaInfoData", [](const ArenaInfoData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(json, t));
  ArenaInfoControl::Open();
}

inline void OpenRewards(const std::string& json) {
  // The same order as for the arenas: control and storage closed, storage filled, control opened.
  ArenaRewardControl::Close();
  Storage<int16_t, ArenaRewardData>::Close();
  TableType<int16_t, ArenaRewardData> t("ArenaRewardData", [](const ArenaRewardData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(json, t));
  ArenaRewardControl::Open();
}

inline void CloseTables() {
  ArenaInfoControl::Close();
  ArenaRewardControl::Close();
  LocalePopupControl::Close();
  Storage<int16_t, ArenaInfoData>::Close();
  Storage<int16_t, ArenaRewardData>::Close();
  Storage<int32_t, LocalePopupData>::Close();
  // The hooks are cleared along with the tables, as the popup hook would otherwise look into a
  // closed one.
  ViewControl::LocaleText = nullptr;
  ViewControl::FindPopupText = nullptr;
}

// The running arena of the top class (code 0): fees of 100 diamonds and 30
// coins, gifts of 5 and 2 with icons 700 and 701; the help texts 900..905.
inline std::string RunningArena(int64_t now, const std::string& fees = R"("payment1":4,"entryFeeValue1":100,"entryFeeIcon1":600,"payment2":12,"entryFeeValue2":30,"entryFeeIcon2":601)") {
  // The fees are spliced between two other members, so they must be at least one JSON member
  // without a comma at either end. The arena began one hour before now and ends 48 hours after it:
  // for kNow that is 1789996400000 to 1790172800000, which makes it open at now itself.
  return R"([{"code":0,"entryLeague":14,"arenaLocale":43003012,"arenaIcon":700,)" + fees +
         R"(,"entryRewardValue1":5,"entryRewardIcon1":700,"entryRewardValue2":2,"entryRewardIcon2":701,)"
         R"("helpLocale1":900,"helpLocale2":901,"helpLocale3":902,"helpLocale4":903,"helpLocale5":904,"helpLocale6":905,)"
         R"("startAt":)" +
         std::to_string(now - kHour) + R"(,"endAt":)" + std::to_string(now + 48 * kHour) + "}]";
}

// The texts, in the display language (English), and the popup texts 74, 75
// and 82; the facade's hooks read them.
inline void OpenTexts() {
  // Pairs of locale code and English text. The texts go into the CSV unquoted, so a comma inside
  // one would shift the columns after it.
  const char* rows[][2] = {
      {"43000001", "MASTER"},
      {"43003000", "Overview"},
      {"43003001", "Basics"},
      {"43003002", "Entry"},
      {"43003003", "Play"},
      {"43003004", "Rewards"},
      {"43003005", "{0} entry score"},
      {"43003006", "Who may enter {0}"},
      {"43003007", "{0} benefits"},
      {"43003008", "{0} place rewards"},
      {"43003011", "Rewards arrive in the mail box when the arena ends."},
      {"43003012", "{0} ARENA"},
      {"43003015", "Last week's league"},
      {"43003016", "{0} arena entry"},
      {"43003017", "Only {0} players may enter"},
      {"43003018", "Entry fee"},
      {"43003019", "Entry gift"},
      {"43003022", "Enter {0}? The fee is charged on entry."},
      {"43003023", "You entered the {0} arena! Gifts {1} and {2} received."},
      {"43003035", "1st place"},
      {"43003036", "2nd place"},
      {"43003037", "3rd place"},
      {"43003038", "Place {0}"},
      {"43003039", "Score {0}"},
      {"43003040", "ARENA"},
      {"43003053", "Being counted"},
      {"40404105", "Cancel"},
      {"40404106", "Enter"},
      {"120104001", "OK"},
      {"30101", "Top 4 to 10"},
      {"30102", "11th and below"},
      {"900", "Players of the top class with last week's score at or above the average."},
      {"901", "Entry gifts and a ranking of their own."},
      {"902", "The arena runs for two days; entry closes 30 minutes before its end."},
      {"903", "Enter once and pay the fee once."},
      {"904", "Up to eight songs count toward your arena score."},
      {"905", "Places 1 to 3 get medals; the rest by range."},
      {"10600230", "Master 3"},
      {"19907401", "Not enough"},
      {"19907402", "{0}: not enough for the fee. To the store?"},
      {"19907403", "Cancel"},
      {"19907404", "Store"},
      {"19908201", "Arena"},
      {"19908202", "No arena is running. Next: {0}"},
      {"19908203", "OK"},
      {"19908204", "No arena is running."},
  };
  std::string locale =
      "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n";
  // Each line needs the nine columns of the header: an empty first one, the code, an empty koKR,
  // the text under enUS and five empty languages. That makes eight commas.
  for (const auto& row : rows) locale += std::string(",") + row[0] + ",," + row[1] + ",,,,,\n";
  ASSERT_TRUE(LocaleControl::OpenFromTexts(locale, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                           "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
  // Only the enUS column is filled, so the texts are found only with this language chosen.
  LocaleControl::SetLanguageCode(Language::enUS);
  TableType<int32_t, LocalePopupData> t("LocalePopupData", [](const LocalePopupData& v) { return v.code32; });
  // A popup holds locale codes, not texts: the title 19908201 of popup 82 becomes "Arena" through
  // the rows above. Its two messages cover a known next arena and none at all.
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":74,"title":19907401,"msgs":[19907402],"btns":[19907403,19907404]},)"
      R"({"code":82,"title":19908201,"msgs":[19908202,19908204],"btns":[19908203]}])",
      t));
  LocalePopupControl::Open();
  ViewControl::LocaleText = [](int32_t code) { return LocaleControl::GetString(code); };
  // An unknown popup code gives no record instead of an empty one, so the caller can tell the two
  // apart.
  ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
    const LocalePopupControl::Data* data = LocalePopupControl::Find(code);
    if (!data) return std::nullopt;
    const LocalePopupData& m = data->model();
    return PopupTextRecord{m.icon, m.title, m.messages, m.buttons};
  };
}

}  // namespace gn::arenatest
