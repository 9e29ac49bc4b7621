#include "features/store/popup_store/membership_popup.h"

#include <gtest/gtest.h>

#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"

namespace gn {
namespace {

class MembershipPopupTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterMembershipTemplate();
  }
  void TearDown() override {
    ViewControl::Features::MembershipRewards = nullptr;
    ViewControl::Features::FindCardPackYear = nullptr;
    PersistentUiTest::TearDown();
  }
  MembershipPopup* Shown() {
    for (Popup* p : Popup::Opened())
      if (auto* m = dynamic_cast<MembershipPopup*>(p); m && m->IsOpened()) return m;
    return nullptr;
  }
};

// The slots fill in order up to the smaller of the slots and the names; the
// rest are hidden. Opened through the facade as the top bar does.
TEST_F(MembershipPopupTest, SlotsFillInOrderAndTheRestHide) {
  struct Case {
    size_t slots, memberships, shown;
  } cases[] = {{2, 3, 2}, {3, 1, 1}, {3, 3, 3}};
  for (const Case& c : cases) {
    ViewControl::Features::MembershipRewards = [n = c.memberships] {
      std::vector<MembershipRewardInfo> out;
      for (size_t i = 0; i < n; ++i) out.push_back({std::to_string(700 + i), "30", "28"});
      return out;
    };
    ViewControl::Features::FindCardPackYear = [](int32_t code) {
      return std::optional<CardPackYearInfo>(CardPackYearInfo{std::to_string(code + 100), ""});
    };
    ViewControl::OpenMembershipPopup();
    Frame(2);
    MembershipPopup* pop = Shown();
    ASSERT_NE(pop, nullptr);
    // A narrower layout: only the first `slots` slots are there.
    pop->Close();
    pop->membership.resize(c.slots);
    ViewControl::OpenMembershipPopup();
    Frame(2);
    pop = Shown();
    ASSERT_NE(pop, nullptr);
    size_t active = 0;
    for (size_t i = 0; i < pop->membership.size(); ++i) {
      if (!pop->membership[i]->activeSelf()) continue;
      ++active;
      EXPECT_EQ(pop->textName[i]->text(), ViewControl::Text(static_cast<int32_t>(800 + i))) << i;
      EXPECT_NE(pop->textRemainDays[i]->text(), "");
    }
    EXPECT_EQ(active, c.shown) << c.slots << " slots, " << c.memberships << " memberships";
    pop->Close();
    Frame(2);
    Popup::Purge();
  }
}

}  // namespace
}  // namespace gn
