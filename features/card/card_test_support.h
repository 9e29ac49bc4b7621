/*
 * Gives card tests a known starting state and puts the process-wide pieces back afterwards. Thin
 * wrappers parse JSON arrays into static typed storages, and the catalogue controls are then
 * opened over them, so a test opens its tables first and calls OpenCatalogue last. CardWorld
 * prepares the clock, folders and player around each test but leaves the catalogue tables, apart
 * from one locale row, to the test. CloseCatalogue undoes both layers, controls first, and BusLog
 * records the inventory notices sent while it is alive.
 */
#pragma once
// The card tests' world: a data folder of its own, a held player, the server
// clock at a fixed instant, and master-data tables opened from JSON text.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/tool/content_builder.h"
#include "app/shell/time_control.h"
#include "client/client.h"
#include "client/command/account_tables.h"
#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "data/asset/records/catalogue_records.h"
#include "data/cdn/download_path.h"
#include "devserver/master_data.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/card/card_control.h"
#include "features/card/card_intensify_control.h"
#include "features/card/inventory_control.h"
#include "features/card/theme_control.h"
#include "features/card/theme_type_control.h"
#include "features/card_book/card_book_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/major_group_control.h"
#include "foundation/broadcast_keys.h"

namespace gn::cardtest {

inline constexpr int64_t kNow = 1'800'000'000'000;  // the server clock of every test
inline constexpr int64_t kUser = 7;

// ASSERT_TRUE returns from this function only, so a table that does not open marks the test failed
// while the caller runs on.
template <class K, class V>
void OpenTable(const std::string& json, K (*key)(const V&), const char* name) {
  TableType<K, V> type(name, key);
  ASSERT_TRUE(AssetControl::OpenStorage(json, type)) << name;
}

// One generic reader serves the tables keyed by a 16-bit code: passing it where OpenTable expects
// a function pointer for V picks the instance for that row type.
inline int16_t Code(const auto& v) { return v.code; }

inline void Themes(const std::string& json) { OpenTable<int16_t, ThemeData>(json, Code, "ThemeData"); }
inline void ThemeTypes(const std::string& json) { OpenTable<int16_t, ThemeTypeData>(json, Code, "ThemeTypeData"); }
inline void Cards(const std::string& json) { OpenTable<int16_t, CardData>(json, Code, "CardData"); }
inline void Artists(const std::string& json) { OpenTable<int16_t, ArtistData>(json, Code, "ArtistData"); }
inline void Groups(const std::string& json) { OpenTable<int16_t, GroupData>(json, Code, "GroupData"); }
inline void MajorGroups(const std::string& json) { OpenTable<int16_t, MajorGroupData>(json, Code, "MajorGroupData"); }
inline void GradeBonus(const std::string& json) {
  OpenTable<int16_t, CardGradeBonusData>(json, Code, "CardGradeBonusData");
}
inline void SellPrices(const std::string& json) { OpenTable<int16_t, CardSellData>(json, Code, "CardSellData"); }
inline void Balance(const std::string& json) { OpenTable<int16_t, CardBalanceData>(json, Code, "CardBalanceData"); }
inline void Intensify(const std::string& json) {
  OpenTable<int16_t, CardIntensifyData>(json, Code, "CardIntensifyData");
}
// Keyed by the 32-bit code32, so Code does not fit; the unary plus turns the captureless lambda
// into a plain function pointer.
inline void Locales(const std::string& json) {
  OpenTable<int32_t, LocaleData>(json, +[](const LocaleData& v) { return v.code32; }, "LocaleData");
}
inline void Config(const std::string& json) {
  OpenTable<int32_t, GameConfigData>(json, +[](const GameConfigData& v) { return v.code32; }, "GameConfigData");
}

// The grade rows of the sample content: values 1 to 5, bounds C (-1, 1.5],
// B (1.5, 2.5], A (2.5, 3.5], S (3.5, 4.5], R (4.5, -1).
inline constexpr const char* kGradeRows =
    R"([{"code":0,"gradeValue":1,"minGradeValue":-1,"maxGradeValue":1.5},)"
    R"({"code":1,"gradeValue":2,"minGradeValue":1.5,"maxGradeValue":2.5},)"
    R"({"code":2,"gradeValue":3,"minGradeValue":2.5,"maxGradeValue":3.5},)"
    R"({"code":3,"gradeValue":4,"minGradeValue":3.5,"maxGradeValue":4.5},)"
    R"({"code":4,"gradeValue":5,"minGradeValue":4.5,"maxGradeValue":-1}])";

// A group of `members` artists coded group x 10 + slot, slots 0 up.
inline std::string ArtistsOf(int16_t group, int32_t members) {
  std::string out;
  for (int32_t i = 0; i < members; ++i) {
    if (!out.empty()) out += ",";
    // Group 3 with 2 members yields rows coded 30 and 31. The rows come without enclosing
    // brackets, so a caller can join several groups into one array. More than ten members would
    // run into the next group's codes: group 3, slot 10 gives 40, as does group 4, slot 0.
    out += R"({"code":)" + std::to_string(group * 10 + i) + R"(,"group":)" + std::to_string(group) +
           R"(,"orderIndex":)" + std::to_string(i) + "}";
  }
  return out;
}

inline Card Owned(int64_t id, int16_t cardID, CardGrade grade, int16_t level, bool equip = false) {
  Card c;
  c.objectID = id;
  c.cardID = cardID;
  c.grade = grade;
  c.level = level;
  c.isEquip = equip;
  return c;
}

// Records the inventory notices heard, in order, while it lives.
class BusLog {
 public:
  BusLog() {
    for (std::string_view key : {BroadcastKey::kInventoryCardGet, BroadcastKey::kInventoryCardCount,
                                 BroadcastKey::kInventoryCardEquip, BroadcastKey::kInventoryCardUnequip}) {
      ears_.push_back(Ear{&heard, std::string(key)});
      StringArrayTunnel::Add(key, BroadcastReceiver<BroadcastArray>::Of<&Ear::On>(&ears_.back()));
    }
  }
  ~BusLog() {
    // Unregisters with a receiver built from the same method and the same Ear address as in the
    // constructor, so the two match.
    for (Ear& ear : ears_) StringArrayTunnel::Remove(ear.key, BroadcastReceiver<BroadcastArray>::Of<&Ear::On>(&ear));
  }
  std::vector<std::string> heard;

 private:
  struct Ear {
    std::vector<std::string>* log;
    std::string key;
    // Keeps the part after the key's last dot, so "a.b" is logged as "b"; without a dot, npos + 1
    // wraps to 0 and the whole key is kept.
    void On(const BroadcastArray&) { log->push_back(key.substr(key.find_last_of('.') + 1)); }
  };
  // A deque, because push_back leaves its existing elements where they are; a vector could move
  // them and break the addresses the receivers are bound to.
  std::deque<Ear> ears_;
};

// The catalogue controls in the master data's order.
inline void OpenCatalogue() {
  ThemeTypeControl::Open();
  ThemeControl::Open();
  ArtistControl::Open();
  MajorGroupControl::Open();
  GroupControl::Open();
  CardIntensifyControl::Open();
  CardControl::Open();
}
inline void CloseCatalogue() {
  // Controls close in the reverse of their opening order, before the storages under them. Each
  // table the wrappers above can open has its Close here, so a new wrapper needs a new line.
  CardControl::Close();
  CardIntensifyControl::Close();
  GroupControl::Close();
  MajorGroupControl::Close();
  ArtistControl::Close();
  ThemeControl::Close();
  ThemeTypeControl::Close();
  Storage<int16_t, CardData>::Close();
  Storage<int16_t, ThemeData>::Close();
  Storage<int16_t, ThemeTypeData>::Close();
  Storage<int16_t, ArtistData>::Close();
  Storage<int16_t, GroupData>::Close();
  Storage<int16_t, MajorGroupData>::Close();
  Storage<int16_t, CardGradeBonusData>::Close();
  Storage<int16_t, CardSellData>::Close();
  Storage<int16_t, CardBalanceData>::Close();
  Storage<int16_t, CardIntensifyData>::Close();
  Storage<int32_t, GameConfigData>::Close();
  Storage<int32_t, LocaleData>::Close();
  AccountTables::Close();
}

// A source table of the sample master data.
inline std::string ContentTable(const std::string& name) {
  std::stringstream text;
  text << content::ReadSampleFile("data/" + name + ".json");
  // Times written as "now+Nd" become today's start moved by N days, as the
  // content tool and the stand-in server read them.
  rapidjson::Document doc;
  doc.Parse(text.str().c_str());
  // Text that does not parse is handed back unchanged, which leaves it to the opening of the table
  // to deal with it.
  if (doc.HasParseError()) return text.str();
  devserver::ResolveRelativeDays(doc);
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  doc.Accept(writer);
  return out.GetString();
}

// The card catalogue opened from the sample master data, the tables the
// stand-in server reads too.
inline void OpenContentCatalogue() {
  Locales(ContentTable("LocaleData"));
  Config(ContentTable("GameConfigData"));
  ThemeTypes(ContentTable("ThemeTypeData"));
  Themes(ContentTable("ThemeData"));
  Artists(ContentTable("ArtistData"));
  MajorGroups(ContentTable("MajorGroupData"));
  Groups(ContentTable("GroupData"));
  Cards(ContentTable("CardData"));
  GradeBonus(ContentTable("CardGradeBonusData"));
  SellPrices(ContentTable("CardSellData"));
  Balance(ContentTable("CardBalanceData"));
  Intensify(ContentTable("CardIntensifyData"));
  OpenCatalogue();
}

class CardWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::ManualEngine>(60);
    engine::Folders::SetFolders(folder_.File("data"));
    TimeControl::SetServerTime(kNow);
    TimeControl::Update();
    InventoryControl::ResetConfig();
    CardBookControl::ResetConfig();
    UserControl::Open(test::PlayerInDisplayLanguage());
    Client::SetUserObjectID(kUser);
    Locales(R"([{"code":0,"enUS":""}])");
  }
  void TearDown() override {
    // Works back from the inventory through the catalogue to the player. CloseCatalogue runs even
    // when a test never opened the catalogue, so the controls' Close has to cope with that.
    InventoryControl::Close();
    CloseCatalogue();
    UserControl::Close();
    Client::SetUserObjectID(0);
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    InventoryControl::ResetConfig();
    CardBookControl::ResetConfig();
    // Preferences are deleted and closed while the folders still point at the test's own;
    // UseDefaultFolders must stay after them.
    engine::Preferences::DeleteAll();
    engine::Preferences::Close();
    TimeControl::Reset();
    engine::Folders::UseDefaultFolders();
    engine_.reset();
  }
  // The namespace qualifier is needed: inside the class the bare name would find this member and
  // call itself without end.
  static void OpenCatalogue() { cardtest::OpenCatalogue(); }
  static void CloseCatalogue() { cardtest::CloseCatalogue(); }
  static void OwnedCards(std::vector<Card> cards) { AccountTables::Cards().Open(std::move(cards)); }
  static std::string File(const std::shared_ptr<WWWFile::DownloadPath>& path) {
    // Gives the last component of the file path, "x/y.png" becoming "y.png"; a missing path or an
    // unset file path gives an empty string.
    if (!path || !path->UnsafeAccess_FilePath()) return {};
    const std::string& full = *path->UnsafeAccess_FilePath();
    return full.substr(full.find_last_of('/') + 1);
  }

  engine::devtest::TempFolder folder_;
  std::unique_ptr<engine::ManualEngine> engine_;  // the manual clock
};

}  // namespace gn::cardtest
