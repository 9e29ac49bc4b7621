// The card catalogue: the rehearsal cards of each group, material cards, the
// lookups by group and theme, the sale window and the catalogue order.

#include "features/card/card_control.h"

#include "features/card/card_test_support.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

using cardtest::CardWorld;
using cardtest::kNow;

// Opens one small catalogue for each test, with cards chosen so that each rule has a case that
// meets it and one that does not.
class CardControlTest : public CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    cardtest::ThemeTypes(R"([{"code":0}])");
    // Neither theme names a type, so the non-null theme type expected of card 12 rests on type
    // code 0 in the table above.
    cardtest::Themes(R"([{"code":1,"rehearsalTheme":true},{"code":2}])");
    // The tests count on artists 50 to 52 having the indexes 0 to 2, and on artist 99 of card 15
    // being unknown.
    cardtest::Artists("[" + cardtest::ArtistsOf(5, 3) + "," + cardtest::ArtistsOf(6, 2) + "]");
    cardtest::Groups(R"([{"code":5,"equipableSlot":3,"localeName":0},{"code":6,"equipableSlot":2}])");
    const std::string now = std::to_string(kNow);
    // The codes are out of order on purpose: a list sorted by code would differ from one in table
    // order. Card 16 stands last, away from the other cards of its group and theme. Cards 20 to 23
    // place their windows around kNow.
    cardtest::Cards(
        R"([{"code":12,"theme":1,"groupID":5,"artistID":51},{"code":11,"theme":2,"groupID":5,"artistID":50},)"
        R"({"code":10,"theme":1,"groupID":5,"artistID":52},{"code":13,"theme":1,"groupID":6,"artistID":60},)"
        R"({"code":14,"material":1,"theme":1,"groupID":5,"artistID":50,"cardImageSmall":"http://cdn.test/14s.png?2"},)"
        R"({"code":15,"groupID":5,"artistID":99},)"
        R"({"code":20,"sellStartAt":)" + now + R"(,"sellEndAt":)" + std::to_string(kNow + 10'000) + R"(},)"
        R"({"code":21,"sellStartAt":)" + std::to_string(kNow - 10'000) + R"(,"sellEndAt":)" + now + R"(},)"
        R"({"code":22,"sellStartAt":)" + std::to_string(kNow - 1) + R"(,"sellEndAt":)" +
        std::to_string(kNow + 1) + R"(},)"
        R"({"code":23,"sellStartAt":)" + std::to_string(kNow + 50'000) + R"(},)"
        R"({"code":16,"theme":2,"groupID":5,"artistID":51}])");
    OpenCatalogue();
  }
};

TEST_F(CardControlTest, RehearsalCardsByGroupKeptAcrossCloseAndRebuiltByOpen) {
  // Group 5 keeps 12 before 10, as in the table. Cards 11 and 16 have theme 2, which is no
  // rehearsal theme, and card 15 names no theme.
  const std::map<int16_t, std::vector<int16_t>> expected = {{5, {12, 10}}, {6, {13}}};
  EXPECT_EQ(CardControl::RehearsalMAP(), expected);  // the material card of theme 1 is not one
  CardControl::Close();
  EXPECT_EQ(CardControl::RehearsalMAP(), expected);
  // Shows that the catalogue really is closed while the map above still answers.
  EXPECT_EQ(CardControl::Find(12), nullptr);
  CardControl::Open();
  EXPECT_EQ(CardControl::RehearsalMAP(), expected);
}

// Card 14 names an existing theme, group and artist, so the nulls below come from its material
// flag and not from failed lookups.
TEST_F(CardControlTest, AMaterialCardHasNoGroupArtistOrThemeYetBothPicturesRegistered) {
  const auto* material = CardControl::Find(14);
  ASSERT_NE(material, nullptr);
  EXPECT_TRUE(material->IsMaterial());
  EXPECT_EQ(material->Group(), nullptr);
  EXPECT_EQ(material->Artist(), nullptr);
  EXPECT_EQ(material->Theme(), nullptr);
  EXPECT_EQ(material->ThemeType(), nullptr);
  EXPECT_TRUE(material->GroupName().empty());
  // The version is the text after the question mark in the picture's address.
  EXPECT_EQ(material->SmallImagePath()->UnsafeAccess_Version(), "2");
  const auto* normal = CardControl::Find(12);
  ASSERT_NE(normal->Group(), nullptr);
  EXPECT_NE(normal->ThemeType(), nullptr);

  // A catalogue of the material card alone registers both its pictures.
  MediaDownload::ClearDownloadPaths();
  // The fixture has already registered the pictures of its own cards. The registered and shared
  // paths are dropped and the card storage is closed, so that the count below covers card 14
  // alone.
  WWWFile::DownloadPath::ClearShared();
  Storage<int16_t, CardData>::Close();
  cardtest::Cards(R"([{"code":14,"material":1,"cardImageSmall":"http://cdn.test/14s.png?2",)"
                  R"("cardImageLarge":"http://cdn.test/14l.png?2"}])");
  CardControl::Open();
  EXPECT_EQ(MediaDownload::DownloadPathCount(), 2u);
  // The file name comes from the card code and the size suffix, not from the name in the address.
  EXPECT_EQ(File(CardControl::Find(14)->SmallImagePath()), "14_s.i.bytes");
  EXPECT_EQ(File(CardControl::Find(14)->LargeImagePath()), "14_l.i.bytes");
}

TEST_F(CardControlTest, ListsByGroupAndThemeInTableOrder) {
  // Dereferences the list unchecked, so it may only be given the result of an open catalogue.
  auto codes = [](const std::optional<std::vector<CardControl::Entry>>& list) {
    std::vector<int16_t> out;
    for (const auto& c : *list) out.push_back(c->model->code);
    return out;
  };
  // Card 14 is listed although its Group() is null, because the filter compares the group code in
  // the record.
  EXPECT_EQ(codes(CardControl::FindToCardList(5)), (std::vector<int16_t>{12, 11, 10, 14, 15, 16}));
  EXPECT_EQ(codes(CardControl::FindThemeToCardList(2)), (std::vector<int16_t>{11, 16}));
  // An unknown group gives an empty list; after Close, the same call gives no list at all.
  EXPECT_TRUE(CardControl::FindToCardList(77)->empty());
  CardControl::Close();
  EXPECT_FALSE(CardControl::FindToCardList(5).has_value());
  EXPECT_FALSE(CardControl::FindThemeToCardList(1).has_value());
}

// Card 22 has the narrowest window that can pass, one millisecond to each side of kNow.
TEST_F(CardControlTest, WithinPeriodExcludesBothInstantsOfAWindow) {
  EXPECT_FALSE(CardControl::Find(20)->WithinPeriod());  // at the start
  EXPECT_FALSE(CardControl::Find(21)->WithinPeriod());  // at the end
  EXPECT_TRUE(CardControl::Find(22)->WithinPeriod());   // inside
  EXPECT_TRUE(CardControl::Find(23)->WithinPeriod());   // no end, a start still to come
  // The term moves both ends inward without a check on length: this 2 ms window starts at kNow +
  // 4999 and ends at kNow - 4999, so its start lies after its end.
  const Term term = CardControl::Find(22)->DisplayTerm();
  EXPECT_EQ(term.StartAt(), TimeExtension::MsToDateTime(kNow - 1 + 5000));
  EXPECT_EQ(term.EndAt(), TimeExtension::MsToDateTime(kNow + 1 - 5000));
}

TEST_F(CardControlTest, CompareToOrdersByArtistThenThemeAndPutsCardsWithoutArtistLast) {
  const auto* c12 = CardControl::Find(12);  // artist index 1, theme 1
  const auto* c11 = CardControl::Find(11);  // artist index 0, theme 2
  const auto* c10 = CardControl::Find(10);  // artist index 2, theme 1
  EXPECT_EQ(c12->CompareTo(nullptr), 1);
  // Index 1 - 0 gives 10000, and theme 1 - 2 takes one off.
  EXPECT_EQ(c12->CompareTo(c11), 10000 - 1);
  // Index 0 - 2 gives -20000, and theme 2 - 1 adds one.
  EXPECT_EQ(c11->CompareTo(c10), -20000 + 1);
  EXPECT_EQ(c12->CompareTo(CardControl::Find(16)), -1);  // one artist: by theme code
  const auto* unknownArtist = CardControl::Find(15);
  const auto* material = CardControl::Find(14);
  // Checked in both directions, since a sort needs the two answers to have opposite signs.
  EXPECT_LT(c12->CompareTo(unknownArtist), 0);
  EXPECT_GT(unknownArtist->CompareTo(c12), 0);
  // Neither card has an artist, so the codes decide: 14 - 15 = -1.
  EXPECT_LT(material->CompareTo(unknownArtist), 0);  // by code between cards without artist
}

}  // namespace
}  // namespace gn
