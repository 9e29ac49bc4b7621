// Themes and theme types: the frame, background and animation files, the
// positions, and the card-book marks with their badge flags.

#include "features/card/theme_control.h"

#include "features/card/card_test_support.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "features/card/theme_type_control.h"

namespace gn {
namespace {

using cardtest::CardWorld;

// Five grades of three keys make 15 images per record. The text has neither braces nor outer
// commas, so each record below splices it between its own fields.
constexpr const char* kGrades =
    R"("gradeC":["u0","u1","u2"],"gradeB":["u3","u4","u5"],"gradeA":["u6","u7","u8"],)"
    R"("gradeS":["u9","u10","u11"],"gradeR":["u12","u13","u14"])";

class ThemeTypeTest : public CardWorld {};

// Three records cover a full theme type, one with grades only and one with almost nothing. The
// expected file names come from the record's code, grade letter and size suffix, not from keys
// such as "u0".
TEST_F(ThemeTypeTest, FrameFilesBackgroundAnimationAndRegisteredPaths) {
  cardtest::ThemeTypes(std::string("[") +
                       R"({"code":12,)" + kGrades +
                       R"(,"backgroundImage":"bg","backgroundAnimation":["f0","f1","f2","f3"],"animationCount":3,)"
                       R"("emblemPosition":"{\"x\":4,\"y\":-2.5}","namePosition":"","themePosition":"oops"},)"
                       R"({"code":1000,)" + kGrades + R"(},)"
                       R"({"code":5,"gradeC":["only"],"backgroundAnimation":[],"animationCount":2}])");
  // Opening also registers the download paths that are counted at the end.
  ThemeTypeControl::Open();
  using TYPE = ThemeTypeControl::TYPE;
  const auto* t12 = ThemeTypeControl::Find(12);
  ASSERT_NE(t12, nullptr);
  // The grade index follows the order C, B, A, S, R, so 4 gives "r" and 0 gives "c".
  EXPECT_EQ(File(t12->GetGradeImagePath(4, TYPE::Collection)), "12_r_c.i.bytes");
  EXPECT_EQ(File(t12->GetGradeImagePath(0, TYPE::Large)), "12c_l.i.bytes");
  EXPECT_EQ(File(t12->GetGradeImagePath(1, TYPE::Small)), "12b_s.i.bytes");
  // Valid grades are 0 to 4, and one step outside on either side gives null.
  EXPECT_EQ(t12->GetGradeImagePath(-1, TYPE::Large), nullptr);
  EXPECT_EQ(t12->GetGradeImagePath(5, TYPE::Large), nullptr);
  // Compares the pointers themselves, so equal file names from two separate path objects would not
  // pass.
  EXPECT_EQ(t12->GetGradeImagePath(2, TYPE::Large), t12->GetGradeImagePath(2, TYPE::Large));  // made once
  EXPECT_EQ(File(t12->BackgroundImagePath()), "12.i.bytes");
  ASSERT_TRUE(t12->BackgroundAnimImagePath().has_value());
  std::vector<std::string> frames;
  for (const auto& f : *t12->BackgroundAnimImagePath()) frames.push_back(File(f));
  // The record has four animation keys but an animationCount of 3, so "f3" gets no frame.
  EXPECT_EQ(frames, (std::vector<std::string>{"12_0.i.bytes", "12_1.i.bytes", "12_2.i.bytes"}));
  // The position is itself JSON inside a string, hence the escaped quotes in the record.
  EXPECT_EQ(t12->EmblemPosition().x, 4.0f);
  EXPECT_EQ(t12->EmblemPosition().y, -2.5f);
  EXPECT_EQ(t12->NamePosition().x, 0.0f);   // empty text
  EXPECT_EQ(t12->ThemePosition().y, 0.0f);  // not JSON: the default, with a warning

  const auto* plain = ThemeTypeControl::Find(1000);
  // Without a backgroundImage or backgroundAnimation field there is no path and no frame list,
  // rather than a path named after the code.
  EXPECT_EQ(plain->BackgroundImagePath(), nullptr);
  EXPECT_FALSE(plain->BackgroundAnimImagePath().has_value());
  // Only the grade images are left: 5 grades times 3 sizes.
  EXPECT_EQ(plain->DownloadPaths().size(), 15u);

  // An empty animation list has no frames whatever the count; a one-key
  // grade array has its first frame only.
  const auto* thin = ThemeTypeControl::Find(5);
  EXPECT_FALSE(thin->BackgroundAnimImagePath().has_value());
  // The first key of a grade array belongs to Large, so the single key "only" yields that size and
  // the other two stay null.
  EXPECT_NE(thin->GetGradeImagePath(0, TYPE::Large), nullptr);
  EXPECT_EQ(thin->GetGradeImagePath(0, TYPE::Small), nullptr);
  EXPECT_EQ(thin->GetGradeImagePath(0, TYPE::Collection), nullptr);
  // Grade S is in range here, but the record has no array for it.
  EXPECT_EQ(thin->GetGradeImagePath(3, TYPE::Large), nullptr);

  // 15 + background + 3 frames, 15, and one.
  EXPECT_EQ(MediaDownload::DownloadPathCount(), 19u + 15u + 1u);
  EXPECT_EQ(ThemeTypeControl::Find(99), nullptr);
  ThemeTypeControl::Close();
  // Closing empties the lookup, so a code found earlier now gives null.
  EXPECT_EQ(ThemeTypeControl::Find(12), nullptr);
}

class ThemeTest : public CardWorld {};

TEST_F(ThemeTest, MarksFollowTheBadgeCodesAndNameImagesAreMadeOnce) {
  // Only 901 gets an extra resource. Code 5 is left out on purpose, to show a mark without an
  // image.
  cardtest::OpenTable<int16_t, ExtraResourceData>(R"([{"code":901,"url":"http://cdn.test/901.png?1"}])", cardtest::Code,
                                        "ExtraResourceData");
  // Must come before the themes open, because each theme looks up its mark paths while it is being
  // built.
  ExtraResourceControl::Open();
  cardtest::Themes(R"([{"code":3,"cardbookMarkCode":"[901,5]","nameImageSmall":"s","nameImageLarge":"l"},)"
                   R"({"code":4,"cardbookMarkCode":"not a list"},{"code":6}])");
  ThemeControl::Open();
  const auto* theme = ThemeControl::Find(3);
  ASSERT_NE(theme, nullptr);
  // 901 is in the badge list {901, 902} and 5 is not. The flag depends on that list alone, not on
  // whether an image was found.
  EXPECT_EQ(theme->CardBookGoList(), (std::vector<bool>{true, false}));
  // Asserted before indexing: the code without an image still has its slot.
  ASSERT_EQ(theme->CardBookMarkList().size(), 2u);
  EXPECT_NE(theme->CardBookMarkList()[0], nullptr);
  EXPECT_EQ(theme->CardBookMarkList()[1], nullptr);  // not among the extra resources
  EXPECT_EQ(File(theme->SmallNameImagePath()), "3_s.i.bytes");
  EXPECT_EQ(File(theme->LargeNameImagePath()), "3_l.i.bytes");
  EXPECT_TRUE(ThemeControl::Find(4)->CardBookMarkList().empty());  // junk reads as no codes
  // Theme 6 has no cardbookMarkCode at all, which ends in the same empty lists as the junk text of
  // theme 4.
  EXPECT_TRUE(ThemeControl::Find(6)->CardBookGoList().empty());
  EXPECT_EQ(CardBookControl::BadgeGoList(), (std::vector<int16_t>{901, 902}));
  // This test opened the extra resources itself, so it closes both the control and the table
  // behind it.
  ExtraResourceControl::Close();
  Storage<int16_t, ExtraResourceData>::Close();
}

TEST_F(ThemeTest, TheNameFollowsTheChosenLanguage) {
  // Closes the locale table first, so that the records of this test are the ones in use.
  Storage<int32_t, LocaleData>::Close();
  cardtest::Locales(R"([{"code":4011,"koKR":"데뷔","enUS":"デビュー","esES":"出道"}])");
  cardtest::Themes(R"([{"code":11,"localeName":4011}])");
  ThemeControl::Open();
  // Chosen after the themes were opened, so the name cannot have been fixed when the theme was
  // built.
  LocaleControl::SetLanguageCode(Language::enUS);
  EXPECT_EQ(ThemeControl::Find(11)->Name(), "デビュー");
  LocaleControl::SetLanguageCode(Language::esES);  // no reopening
  EXPECT_EQ(ThemeControl::Find(11)->Name(), "出道");
}

TEST_F(ThemeTest, AJunkBadgeSettingReadsAsTheDefaultList) {
  // An array that is never closed: the 901 before the break must not survive as a list of one.
  CardBookControl::SetBadgeGo("[901,");
  // Called directly, since no theme is opened here to trigger the parse.
  CardBookControl::ParseBadgeGoList();
  EXPECT_EQ(CardBookControl::BadgeGoList(), (std::vector<int16_t>{901, 902}));
}

}  // namespace
}  // namespace gn
