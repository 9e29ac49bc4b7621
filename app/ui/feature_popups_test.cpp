/*
 * Opens each feature popup through ViewControl, as the game does, and checks what its template
 * shows after the build. Static hooks on ViewControl and its Features stand in for the game's
 * data, and a test sets the ones it needs before opening. Shown() runs the frame that builds the
 * popup and returns the latest one, which the tests cast to its own class to reach rows and
 * labels.
 */
#include "app/ui/feature_popups.h"

#include <gtest/gtest.h>

#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/text.h"

namespace gn {
namespace {

using F = ViewControl::Features;

// The feature popups on the game's own templates.
class FeatureTemplateTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    // Turns a text code into "#" and its number, so the expected strings name the code and don't
    // depend on a language.
    ViewControl::LocaleText = [](int32_t code) { return "#" + std::to_string(code); };
  }
  // The hooks are static and would outlive the test. One of them captures a local of its test by
  // reference, which is already gone at this point.
  void TearDown() override {
    ViewControl::LocaleText = nullptr;
    F::MembershipRewards = nullptr;
    F::FindCardPackYear = nullptr;
    F::CardBookGroups = nullptr;
    F::BuildGradeUpRow = nullptr;
    PersistentUiTest::TearDown();
  }
  // The popup last opened, after its build.
  Popup* Shown() {
    Frame();
    return Popup::OpenCount() > 0 ? Popup::Opened().back() : nullptr;
  }
};

TEST_F(FeatureTemplateTest, EachFeaturePopupShowsItsTemplateAndTexts) {
  struct Row {
    std::string_view name;
    std::function<void()> open;
    std::string title;
  } rows[] = {
      {"Custom/Popup_Inventory_Full", [] { ViewControl::OpenInventoryFullPopup(); }, "#100602001"},
      {"Custom/Popup_Refund", [] { ViewControl::OpenRefundPopup(); }, "#50000000"},
      {"Custom/Popup_Store_Buy", [] { ViewControl::OpenStoreBuyPopup(1, "p", "i", true, {}); }, "#62702001"},
      {"Custom/Popup_Info_Membership", [] { ViewControl::OpenMembershipPopup(); }, "#70001004"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name));
    row.open();
    Popup* pop = Shown();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->gameObject()->name(), row.name);
    EXPECT_EQ(pop->TitleString(), row.title);
    // Closed before the next one opens, so the popups don't pile up across the table.
    pop->Close();
  }
}

TEST_F(FeatureTemplateTest, RefundShowsBothLinesAndHidesOkWithoutPaidDiamonds) {
  ViewControl::OpenRefundPopup();
  Popup* pop = Shown();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->GetMessageString(0), "#50000001");
  EXPECT_EQ(pop->GetMessageString(1), "#50000002");
  EXPECT_FALSE(pop->BtnOkVisible());
}

TEST_F(FeatureTemplateTest, StoreBuyShowsTheGiftTextAndTheMessageHeight) {
  ViewControl::OpenStoreBuyPopup(1, "p", "i", false, {});
  auto* pop = dynamic_cast<StoreBuyPopup*>(Shown());
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->giftLabel->text(), "#61404002");
  EXPECT_EQ(pop->BtnOkString(), "#61404001");
  auto* rt = dynamic_cast<engine::RectTransform*>(pop->messageBase->transform());
  ASSERT_NE(rt, nullptr);
  // The height comes from the opener's parameters, applied by StoreBuyPopup::OnBuild().
  EXPECT_EQ(rt->sizeDelta().y, 178);
}

TEST_F(FeatureTemplateTest, MembershipShowsOneLinePerReward) {
  F::MembershipRewards = [] { return std::vector<MembershipRewardInfo>{{"7", "30", "28"}}; };
  F::FindCardPackYear = [](int32_t) { return std::optional<CardPackYearInfo>(CardPackYearInfo{"900", "icon"}); };
  ViewControl::OpenMembershipPopup();
  auto* pop = dynamic_cast<MembershipListPopup*>(Shown());
  ASSERT_NE(pop, nullptr);
  ASSERT_EQ(pop->nameTexts.size(), 1u);
  // The name's code 900 comes from the card pack hook and reaches the label through LocaleText.
  EXPECT_EQ(pop->nameTexts[0]->text(), "#900");
  EXPECT_EQ(pop->dayTexts[0]->text(), "#70001005");
  EXPECT_TRUE(pop->nameTexts[0]->gameObject()->activeInHierarchy());
  pop->Close();

  // Six memberships: six lines, inside the list and apart.
  F::MembershipRewards = [] { return std::vector<MembershipRewardInfo>(6, {"7", "30", "28"}); };
  // Six lines are past the four that keep the template's height, so they are spaced a sixth of the
  // list apart and the last sits at five sixths of its height.
  ViewControl::OpenMembershipPopup();
  pop = dynamic_cast<MembershipListPopup*>(Shown());
  ASSERT_NE(pop, nullptr);
  ASSERT_EQ(pop->rows.size(), 6u);
  ASSERT_EQ(pop->dayTexts.size(), 6u);
  const float listHeight = dynamic_cast<engine::RectTransform*>(pop->rowParent->transform())->sizeDelta().y;
  // The first line is at y 0, so the start value has to lie above that for the strict comparison
  // to hold.
  float lastY = 1;
  for (const auto& row : pop->rows) {
    const float y = dynamic_cast<engine::RectTransform*>(row->transform())->anchoredPosition().y;
    EXPECT_LT(y, lastY);
    EXPECT_GT(y, -listHeight);
    lastY = y;
  }
  EXPECT_EQ(pop->dayTexts[5]->text(), "#70001005");
}

TEST_F(FeatureTemplateTest, GradeUpMakesOneRowPerGroupAndLetsTheBuilderFillIt) {
  // The third group carries false and gets no row, so two rows are expected from three groups.
  F::CardBookGroups = [] { return std::vector<GradeUpGroupInfo>{{1, true, {}}, {2, true, {}}, {3, false, {}}}; };
  std::vector<std::pair<int32_t, int32_t>> built;
  F::BuildGradeUpRow = [&](int32_t code, int32_t index, engine::GameObject* row) {
    built.emplace_back(code, index);
    // A failed ASSERT leaves only this lambda, so the test body runs on and has to check the
    // result itself.
    ASSERT_NE(row, nullptr);
    auto* view = row->GetComponent<GradeUpView>();
    ASSERT_NE(view, nullptr);
    view->Set("emblem" + std::to_string(code), 3);
  };
  ViewControl::OpenCardBookGradeupPopup({}, true);
  auto* pop = dynamic_cast<GradeUpPopup*>(Shown());
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->gameObject()->name(), "Custom/Popup_CardBook_GradeUp");
  // Codes and row indices are separate: code 1 fills row 0 and code 2 fills row 1.
  EXPECT_EQ(built, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 1}}));
  ASSERT_EQ(pop->rows.size(), 2u);
  auto* second = pop->rows[1]->GetComponent<GradeUpView>();
  EXPECT_EQ(second->EmblemPath(), "emblem2");
  // The builder passed grade 3, which the view shows as "S".
  EXPECT_EQ(second->gradeLabel->text(), "S");
  // Each row shows its emblem in its own image, not the template's.
  ASSERT_NE(second->emblem.get(), nullptr);
  // The copy's reference has to point into the copy; if it still led to the template, each row
  // would write to the same hidden image.
  EXPECT_NE(second->emblem.get(), pop->rowTemplate->GetComponent<GradeUpView>()->emblem.get());
  EXPECT_EQ(second->emblem->gameObject()->transform()->parent(), pop->rows[1]->transform());
  EXPECT_TRUE(pop->rows[1]->activeSelf());
  EXPECT_FALSE(pop->rowTemplate->activeSelf());
  pop->OnOk();
  // OnClose() clears the list at once, even though the row objects themselves are destroyed later.
  EXPECT_TRUE(pop->rows.empty());
}

}  // namespace
}  // namespace gn
