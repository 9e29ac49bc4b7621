// The store catalogues: which rows a channel keeps, the display terms with
// both offset kinds, linked rows, the special store's folding lists, the
// purchase events, the expansion steps, image paths and opening errors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/locale_control.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "features/card/card_test_support.h"
#include "features/store/catalogue/catalogue_test_support.h"
#include "features/store/catalogue/popup_store_controls.h"
#include "features/store/catalogue/recommend_store_control.h"
#include "features/store/catalogue/special_store_control.h"
#include "features/store/catalogue/store_catalogues.h"
#include "features/store/store_control.h"

namespace gn {
namespace {

using storetest::OpenTable;
using storetest::ServerMs;
using storetest::SetNow;

// The instant the terms are measured from, in server milliseconds; the fixture also sets the clock
// to it.
const int64_t T = ServerMs(DateTime(2026, 3, 10, 12, 0, 0));

// Keeps the order of the list, so a comparison with its result checks the sorting as well as the
// membership.
template <class List>
std::vector<int32_t> Codes(const List& list) {
  std::vector<int32_t> codes;
  for (const auto& d : list) codes.push_back(d->Code());
  return codes;
}

// A fragment without braces or an outer comma, to be put into a row. Images("a") names a_a and a_b
// as the large pictures and a_c and a_d as the small ones. Two of each are needed because a list
// too short for the chosen language would stop the opening.
std::string Images(const std::string& name) {
  return R"("productImage":["http://cdn.test/)" + name + R"(_a.png?1","http://cdn.test/)" + name +
         R"(_b.png?1"],"productSmallImage":["http://cdn.test/)" + name + R"(_c.png?1","http://cdn.test/)" + name +
         R"(_d.png?1"])";
}

// Shared ground for the catalogue tests: an empty data folder, the Android channel and a clock
// standing at T. Tables and catalogues are opened by each test itself, tables first, because a
// catalogue reads its table only while opening.
class StoreCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.File("data"));
    AssetControl::SetTargetDevice(Channel::ANDROID);
    // Set before any catalogue opens, since the opening already builds display lists from the
    // current time.
    SetNow(T);
  }
  void TearDown() override {
    // The catalogues and tables are static. All of them are closed here, whichever ones the test
    // opened, so that no row reaches the next test.
    RecommendStoreControl::Close();
    SpecialStoreControl::Close();
    DiamondStoreControl::Close();
    CashPurchaseEventDataControl::Close();
    CardInvenExpandStoreControl::Close();
    StoreControl::Close();
    Storage<int16_t, RecommendStoreData>::Close();
    Storage<int16_t, SpecialStoreData>::Close();
    Storage<int16_t, DiamondStoreData>::Close();
    Storage<int16_t, CashPurchaseEventData>::Close();
    Storage<int16_t, CardInvenExpandStoreData>::Close();
    // Opening a catalogue registers its rows' pictures for download, so those entries have to go
    // as well.
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    TimeControl::Reset();
    engine::Clock::UseManual(false);
    engine::Folders::UseDefaultFolders();
  }
  engine::devtest::TempFolder folder_;
};

TEST_F(StoreCatalogueTest, TheChannelFilterKeepsThisBuildsRowsAndThoseForAll) {
  // targetDevice 0, 1, 2, 3 and none, in the recommended and the diamond catalogues.
  std::string rows = "[";
  const char* devices[] = {"0", "1", "2", "3", "null"};
  // The code is the position plus one: codes 1 to 5 stand for devices 0, 1, 2, 3 and null.
  for (int i = 0; i < 5; ++i)
    rows += std::string(i ? "," : "") + R"({"code":)" + std::to_string(i + 1) + R"(,"targetDevice":)" + devices[i] +
            "," + Images("r") + "}";
  rows += "]";
  ASSERT_TRUE(OpenTable<RecommendStoreData>("RecommendStoreData", rows));
  ASSERT_TRUE(OpenTable<DiamondStoreData>("DiamondStoreData", rows));
  RecommendStoreControl::Open();
  DiamondStoreControl::Open();
  // Codes 3 and 4 carry devices 2 and 3. The row without a device is dropped like those for 0 and
  // 1, so a missing value does not mean every channel.
  EXPECT_EQ(Codes(RecommendStoreControl::Map()), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(Codes(DiamondStoreControl::Map()), (std::vector<int32_t>{3, 4}));
}

TEST_F(StoreCatalogueTest, TermsHoldBothEndsWithTheCatalogueOffsets) {
  // Row 1 ends at T, row 2 starts at T (both catalogues: no offsets for the
  // recommended items, +5/-5 s for the diamonds).
  const std::string rows = R"([{"code":1,"targetDevice":2,"sellEndAt":)" + std::to_string(T) + "," + Images("a") +
                           R"(},{"code":2,"targetDevice":2,"sellStartAt":)" + std::to_string(T) + "," + Images("b") +
                           R"(},{"code":3,"targetDevice":2,)" + Images("c") + "}]";
  ASSERT_TRUE(OpenTable<RecommendStoreData>("RecommendStoreData", rows));
  ASSERT_TRUE(OpenTable<DiamondStoreData>("DiamondStoreData", rows));
  RecommendStoreControl::Open();
  DiamondStoreControl::Open();
  // References to the wrappers stay good while the catalogues are open, and a rebuild of the lists
  // does not replace the wrappers.
  const auto& ending = *RecommendStoreControl::Find(1);
  const auto& starting = *RecommendStoreControl::Find(2);
  const auto& diamondEnding = *DiamondStoreControl::Find(1);
  const auto& diamondStarting = *DiamondStoreControl::Find(2);
  const auto at = [](int64_t ms) { return TimeExtension::MsToDateTime(ms); };
  // Both ends belong to the term. The recommended row 1 is shown at T and gone at T + 1. The
  // diamond row ends 5 s early, so it is shown at T - 5000 and gone at T - 4999, and the one
  // starting at T appears at T + 5000.
  const struct {
    int64_t ms;
    bool ending, starting, diamondEnding, diamondStarting;
  } cases[] = {
      {T - 5001, true, false, true, false},
      {T - 5000, true, false, true, false},
      {T - 4999, true, false, false, false},
      {T, true, true, false, false},
      {T + 1, false, true, false, false},
      {T + 5000, false, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms - T);
    // The time is passed in, so the cases need neither the clock nor a rebuild of the lists.
    EXPECT_EQ(ending.IsDisplayed(at(c.ms)), c.ending);
    EXPECT_EQ(starting.IsDisplayed(at(c.ms)), c.starting);
    EXPECT_EQ(diamondEnding.IsDisplayed(at(c.ms)), c.diamondEnding);
    EXPECT_EQ(diamondStarting.IsDisplayed(at(c.ms)), c.diamondStarting);
  }
  // Before the first synchronisation only rows without a start are shown.
  TimeControl::Reset();
  // A reset of the time does not touch the lists, so they must be rebuilt. Row 2 has a start and
  // moves to the hidden list; row 1 has only an end and stays shown.
  RecommendStoreControl::UpdateDisplayList();
  EXPECT_EQ(Codes(RecommendStoreControl::DisplayList()), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(Codes(RecommendStoreControl::HideList()), (std::vector<int32_t>{2}));
}

// Row 5 is linked to the codes 2 and 7, row 6 has an empty link list and row 2 has none at all.
// What counts is the purchase count of a linked code in StoreControl, not whether a row with that
// code is on show here.
TEST_F(StoreCatalogueTest, ALinkedRowShowsOnceALinkedItemWasBought) {
  ASSERT_TRUE(OpenTable<RecommendStoreData>(
      "RecommendStoreData",
      R"([{"code":5,"targetDevice":2,"orderIndex":2,"linkData":"[2,7]",)" + Images("a") +
          R"(},{"code":6,"targetDevice":2,"orderIndex":1,"linkData":"[]",)" + Images("b") +
          R"(},{"code":2,"targetDevice":3,"orderIndex":1,)" + Images("c") + "}]"));
  // Opened first, because opening the recommended items builds their lists at once and asks
  // StoreControl for the counts of row 5's links.
  StoreControl::Open();
  RecommendStoreControl::Open();
  // An empty array is stored as no links. Kept as an empty list, it would hide the row for good,
  // as no code in it could ever have been bought.
  EXPECT_EQ(RecommendStoreControl::Find(6)->LinkCodes(), std::nullopt);
  EXPECT_EQ(Codes(RecommendStoreControl::DisplayList()), (std::vector<int32_t>{6, 2}));  // equal orders keep map order
  EXPECT_EQ(Codes(RecommendStoreControl::HideList()), (std::vector<int32_t>{5}));
  // Row 5 is hidden but neither of its links has been bought, so there is no reason to rebuild.
  EXPECT_FALSE(RecommendStoreControl::IsUpdateDisplayList());

  (*StoreControl::CountMap())[7] = 1;
  // One bought link is enough: 7 now has a count while 2 still has none. The question leaves the
  // lists alone, so row 5 stays in the hidden one until the rebuild below.
  EXPECT_TRUE(RecommendStoreControl::IsUpdateDisplayList());
  RecommendStoreControl::UpdateDisplayList();
  // Row 5 comes last because its orderIndex is 2 and the other two have 1.
  EXPECT_EQ(Codes(RecommendStoreControl::DisplayList()), (std::vector<int32_t>{6, 2, 5}));
  EXPECT_TRUE(RecommendStoreControl::HideList().empty());
}

// The row leaves out every optional field, so the readers answer with their own defaults instead
// of failing.
TEST_F(StoreCatalogueTest, RecommendedDefaultsAndTheVersionWhileClosed) {
  ASSERT_TRUE(OpenTable<RecommendStoreData>("RecommendStoreData",
                                            R"([{"code":1,"targetDevice":2,)" + Images("a") + "}]"));
  EXPECT_EQ(RecommendStoreControl::Version(), -1);
  RecommendStoreControl::SetVersion(4);  // ignored while closed
  RecommendStoreControl::Open();
  // The 4 set before the opening was dropped, not kept for later. Opening does not reset the
  // version either, so the 0 relies on no earlier test in the same process having set one.
  EXPECT_EQ(RecommendStoreControl::Version(), 0);
  RecommendStoreControl::SetVersion(7);
  EXPECT_EQ(RecommendStoreControl::Version(), 7);
  const auto& row = *RecommendStoreControl::Find(1);
  EXPECT_EQ(row.PaymentCat(), PaymentCategory::CARD_PACK_SPECIAL);
  EXPECT_EQ(row.PointRewardCode(), -1);
  EXPECT_EQ(row.ProductCode(), 0);
  EXPECT_EQ(row.TotalBuyCount(), 0);
  EXPECT_EQ(row.GetPoint(), 0);
  RecommendStoreControl::Close();
  // The stored 7 is not visible while closed; the closed state answers before the value is looked
  // at.
  EXPECT_EQ(RecommendStoreControl::Version(), -1);
}

// Checks the three ways to build the lists on one table: nothing folded out, the rows under 51
// folded out, and a single kind.
TEST_F(StoreCatalogueTest, TheSpecialStoreFoldsOutItsLargeRowsAndNarrowsToOneKind) {
  // Large rows 51 to 53, children under 51 and 52, a jump-up ticket, a theme changer.
  const struct {
    int code, kind, parent, index;
  } rows[] = {{1, 51, -2, 1}, {2, 52, -2, 2}, {3, 53, -2, 3}, {4, 32, 51, 4},
              {5, 33, 52, 5}, {6, 25, -2, 6}, {7, 14, -2, 7}};
  std::string json = "[";
  for (const auto& r : rows) {
    json += std::string(json.size() > 1 ? "," : "") + R"({"code":)" + std::to_string(r.code) + R"(,"itemCategory":)" +
            std::to_string(r.kind) + R"(,"orderIndex":)" + std::to_string(r.index) + "," + Images("s");
    // In this table -2 marks a row whose JSON gets no parentsID at all, so the constructor's own
    // default of -1 is what the test sees.
    if (r.parent != -2) json += R"(,"parentsID":)" + std::to_string(r.parent);
    json += "}";
  }
  json += "]";
  ASSERT_TRUE(OpenTable<SpecialStoreData>("SpecialStoreData", json));
  SpecialStoreControl::Open();
  EXPECT_EQ(SpecialStoreControl::Find(7)->ParentsID(), -1);
  // The large rows 1 to 3 have no parent and are drawn as top-level rows. Rows 4 and 5 have one
  // and stay folded in.
  EXPECT_EQ(Codes(SpecialStoreControl::DisplayList()), (std::vector<int32_t>{1, 2, 3, 6, 7}));
  // The other way round: the large rows are left out and their children are in, folded or not.
  EXPECT_EQ(Codes(SpecialStoreControl::DisplayListAll()), (std::vector<int32_t>{4, 5, 6, 7}));

  SpecialStoreControl::UpdateDisplayList(PaymentCategory::MAX, true, 51);
  // Row 4 lies under 51 and joins at its own index, between 3 and 6. Row 5 lies under 52 and stays
  // out.
  EXPECT_EQ(Codes(SpecialStoreControl::DisplayList()), (std::vector<int32_t>{1, 2, 3, 4, 6, 7}));

  SpecialStoreControl::UpdateDisplayList(PaymentCategory::JUMPUP_TICKET, false, -1);
  EXPECT_EQ(Codes(SpecialStoreControl::DisplayList()), (std::vector<int32_t>{6}));
  EXPECT_EQ(Codes(SpecialStoreControl::DisplayListAll()), (std::vector<int32_t>{6}));
  // The lists are still narrowed to the ticket, yet row 5 is found, because the key is looked up
  // in the map. No row has the kind SELECT_CARD, hence -1.
  EXPECT_EQ(SpecialStoreControl::GetSelectMapKey(PaymentCategory::SELECT_GROUP), 5);
  EXPECT_EQ(SpecialStoreControl::GetSelectMapKey(PaymentCategory::SELECT_CARD), -1);
  // A row without a required field fails the reader, not the opening.
  EXPECT_THROW(SpecialStoreControl::Find(7)->Quantity(), CatalogueError);
}

// The event may be used twice and names the diamond pack with code 3. The pack has no such limit
// in its own row, so its answer has to come from the event.
TEST_F(StoreCatalogueTest, AnEventEndsAtItsCountAndBelongsToItsDiamondPack) {
  ASSERT_TRUE(OpenTable<CashPurchaseEventData>(
      "CashPurchaseEventData",
      R"([{"code":1,"diamondStoreCode":3,"buyCount":2,"productImage":["http://cdn.test/e.png?1","http://cdn.test/f.png?1"]}])"));
  ASSERT_TRUE(OpenTable<DiamondStoreData>("DiamondStoreData", R"([{"code":3,"targetDevice":2,)" + Images("d") + "}]"));
  CashPurchaseEventDataControl::Open();
  DiamondStoreControl::Open();
  // There is no event with code 0, and none for a pack with code -1; the two readers report that
  // as a null pointer and as an empty optional.
  EXPECT_EQ(CashPurchaseEventDataControl::GetData(0), nullptr);
  EXPECT_EQ(CashPurchaseEventDataControl::GetDataWithDiamondCode(-1), std::nullopt);
  auto* event = CashPurchaseEventDataControl::GetData(1);
  ASSERT_NE(event, nullptr);
  const auto& pack = *DiamondStoreControl::Find(3);
  const DateTime now = TimeControl::CurrentTime();
  // The limit is exclusive: counts 0 and 1 are below 2 and valid, and at 2 the event is over. The
  // pack follows each new count without either catalogue being opened again.
  for (const auto& [count, valid] : {std::pair{0, true}, std::pair{1, true}, std::pair{2, false}}) {
    event->SetPaymentCount(count);
    EXPECT_EQ(event->IsValid(now), valid) << count;
    EXPECT_EQ(pack.IsEvent(now), valid) << count;
  }
}

// Steps are filed under the expansion count they start from, not under their code. Row 1 starts at
// 0 and adds 10 + 5, which leads to row 2 at 15; that adds another 15, so the maximum is 30.
TEST_F(StoreCatalogueTest, ExpansionStepsByCountAndTheirSum) {
  ASSERT_TRUE(OpenTable<CardInvenExpandStoreData>(
      "CardInvenExpandStoreData",
      R"([{"code":1,"currentExpandCount":0,"quantity":10,"bonusQuantity":5,)" + Images("x") +
          R"(},{"code":2,"currentExpandCount":15,"quantity":10,"bonusQuantity":5,)" + Images("y") + "}]"));
  CardInvenExpandStoreControl::Open();
  EXPECT_EQ(CardInvenExpandStoreControl::MaxExpandCount(), 30);
  EXPECT_EQ(CardInvenExpandStoreControl::DisplayCount(), 1);
  ASSERT_NE(CardInvenExpandStoreControl::First(), nullptr);
  EXPECT_EQ(CardInvenExpandStoreControl::First()->Code(), 1);
  EXPECT_EQ(CardInvenExpandStoreControl::Find(15)->Code(), 2);
  // At the maximum of 30 no further step starts, so nothing is found.
  EXPECT_EQ(CardInvenExpandStoreControl::Find(30), nullptr);

  ASSERT_TRUE(OpenTable<CardInvenExpandStoreData>("CardInvenExpandStoreData", "[]"));
  // No Close is needed in between: Open drops the old rows itself before it reads the new table,
  // here an empty one.
  CardInvenExpandStoreControl::Open();
  EXPECT_EQ(CardInvenExpandStoreControl::MaxExpandCount(), 0);
  EXPECT_EQ(CardInvenExpandStoreControl::DisplayCount(), 0);
  EXPECT_EQ(CardInvenExpandStoreControl::First(), nullptr);
}

// English and Korean share the _ja file name and Spanish gets _zh. The recommended items take the
// first URL for _ja and the second for _zh, while the expansion steps take them the other way
// round.
TEST_F(StoreCatalogueTest, ImagePathsPerMemberAndLanguage) {
  ASSERT_TRUE(OpenTable<RecommendStoreData>("RecommendStoreData",
                                            R"([{"code":4,"targetDevice":2,)" + Images("r") + "}]"));
  ASSERT_TRUE(OpenTable<CardInvenExpandStoreData>("CardInvenExpandStoreData",
                                                  R"([{"code":2,"currentExpandCount":0,)" + Images("x") + "}]"));
  RecommendStoreControl::Open();
  CardInvenExpandStoreControl::Open();
  const auto& recommend = *RecommendStoreControl::Find(4);
  // Found by its expansion count 0, though its files are named after its code 2.
  const auto& expand = *CardInvenExpandStoreControl::Find(0);
  const std::string store = folder_.File("data") + "/gn/image/store/";
  // The accessor may hold no path; an empty string then fails the comparison instead of the test
  // reading an absent value.
  const auto file = [](const StoreImage::PathPtr& p) { return p->UnsafeAccess_FilePath().value_or(""); };
  const auto url = [](const StoreImage::PathPtr& p) { return p->UnsafeAccess_Url(); };
  const struct {
    Language language;
    std::string recommendFile, recommendUrl, smallFile, expandFile, expandUrl;
  } cases[] = {
      {Language::enUS, "recommend/4_ja.i.bytes", "r_a", "recommend/4_ja_s.i.bytes", "cardInvenExpand/2_ja.i.bytes", "x_b"},
      {Language::esES, "recommend/4_zh.i.bytes", "r_b", "recommend/4_zh_s.i.bytes", "cardInvenExpand/2_zh.i.bytes", "x_a"},
      {Language::koKR, "recommend/4_ja.i.bytes", "r_a", "recommend/4_ja_s.i.bytes", "cardInvenExpand/2_ja.i.bytes", "x_b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    // The language changes while the catalogues are open: the picture is chosen at each call, so
    // no reopening is needed.
    LocaleControl::SetLanguageCode(c.language);
    EXPECT_EQ(file(recommend.ProductImagePath()), store + c.recommendFile);
    EXPECT_NE(url(recommend.ProductImagePath()).find(c.recommendUrl), std::string::npos);
    EXPECT_EQ(file(recommend.ProductSmallImagePath()), store + c.smallFile);
    EXPECT_EQ(file(expand.ProductImagePath()), store + c.expandFile);
    EXPECT_NE(url(expand.ProductImagePath()).find(c.expandUrl), std::string::npos);
  }
  // Each variant is made once and kept.
  EXPECT_EQ(recommend.ProductImagePath(), recommend.ProductImagePath());
  // TearDown does not restore the language, so a test that changes it has to put it back for the
  // next one.
  LocaleControl::SetLanguageCode(Language::enUS);
}

// The sample expansion rows list their large pictures in the order the
// expansion's reversed rule reads them: each language gets its own picture.
TEST_F(StoreCatalogueTest, TheSampleExpansionPicturesAreThoseOfTheLanguageShown) {
  ASSERT_TRUE(OpenTable<CardInvenExpandStoreData>("CardInvenExpandStoreData",
                                                  cardtest::ContentTable("CardInvenExpandStoreData")));
  CardInvenExpandStoreControl::Open();
  // With no steps the loops below would check nothing and the test would still pass.
  ASSERT_FALSE(CardInvenExpandStoreControl::Map().empty());
  const std::pair<Language, const char*> cases[] = {
      {Language::koKR, "_ja."}, {Language::enUS, "_ja."}, {Language::esES, "_zh."}};
  for (const auto& step : CardInvenExpandStoreControl::Map()) {
    for (const auto& [language, marker] : cases) {
      SCOPED_TRACE(std::to_string(step->Code()) + " " + std::to_string(static_cast<int>(language)));
      LocaleControl::SetLanguageCode(language);
      // Looks at the URL, not the file name: the file name follows from the language alone, while
      // the URL shows which entry of the row's list was taken.
      EXPECT_NE(step->ProductImagePath()->UnsafeAccess_Url().find(marker), std::string::npos)
          << step->ProductImagePath()->UnsafeAccess_Url();
    }
  }
  LocaleControl::SetLanguageCode(Language::enUS);
}

// Each case breaks one row in a different way. In the first, "{}" is valid JSON but no array, so
// row 2 fails and row 3, though sound, is never read. In the other two the only row fails and
// nothing is kept.
TEST_F(StoreCatalogueTest, AnOpeningErrorStopsAtItsRowAndKeepsTheRowsBefore) {
  const struct {
    const char* name;
    std::string rows;
    std::vector<int32_t> kept;
  } cases[] = {
      {"links are no array", R"([{"code":1,"targetDevice":2,)" + Images("a") +
                                  R"(},{"code":2,"targetDevice":2,"linkData":"{}",)" + Images("b") +
                                  R"(},{"code":3,"targetDevice":2,)" + Images("c") + "}]",
       {1}},
      {"a link is no number", R"([{"code":1,"targetDevice":2,"linkData":"[1,\"x\"]",)" + Images("a") + "}]", {}},
      {"one image name only", R"([{"code":1,"targetDevice":2,"productImage":["http://cdn.test/a.png?1"],)"
                              R"("productSmallImage":["http://cdn.test/a.png?1"]}])",
       {}},
  };
  // Spanish reads the second picture, which the row with one picture lacks. English reads the
  // first, so that row would not fail under it.
  LocaleControl::SetLanguageCode(Language::esES);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(OpenTable<RecommendStoreData>("RecommendStoreData", c.rows));
    RecommendStoreControl::Open();
    // The catalogue counts as opened before its first row is read, and a failing row does not take
    // that back.
    EXPECT_TRUE(RecommendStoreControl::IsOpened());
    EXPECT_EQ(Codes(RecommendStoreControl::Map()), c.kept);
    // The error leaves Open before the lists are built, so they are empty even where row 1 was
    // kept.
    EXPECT_TRUE(RecommendStoreControl::DisplayList().empty());
  }
  LocaleControl::SetLanguageCode(Language::enUS);
  // A mistyped field never reaches the catalogue: the table does not open.
  EXPECT_FALSE(OpenTable<RecommendStoreData>("RecommendStoreData", R"([{"code":1,"buyCount":"three"}])"));
}

}  // namespace
}  // namespace gn
