#include "features/store/popup_store/profile_purchase_assist.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "features/account/flows/profile_flow_test_support.h"
#include "features/store/popup_store/profile_purchase_popup.h"

namespace gn {
namespace {

using Answers = std::vector<std::pair<bool, bool>>;

class ProfilePurchaseTest : public profiletest::ProfileFlowTest {
 protected:
  // A picture checked in diamonds though its kind is neither 1 nor 3.
  std::string ProfileRows() override {
    std::string rows = storetest::SampleRows("ProfileData.json");
    rows.pop_back();
    return rows +
           R"(,{"code":1099,"groupID":4,"artistID":43,"purchase":1,"paymentType":2,"price":300,)"
           R"("profileImage":"cdn:image/profile/1099.i.bytes?1"}])";
  }
  void Open(int32_t code) {
    ProfilePurchaseAssist::Open(code, [this](bool success, bool exit) { answers_.emplace_back(success, exit); });
  }
  Answers answers_;
};

// The confirmation shows the group, the artist and the price comma-grouped
// in its currency's look.
TEST_F(ProfilePurchaseTest, TheConfirmationShowsThePriceInItsCurrency) {
  struct Case {
    int32_t code;
    const char* price;
    size_t look;
  } cases[] = {{1015, "500", 0}, {1017, "2,000", 1}, {1099, "300", 0}};
  for (const Case& c : cases) {
    Open(c.code);
    auto* pop = WaitFor<ProfilePurchasePopup>();
    ASSERT_NE(pop, nullptr) << c.code;
    EXPECT_EQ(pop->priceText->text(), c.price) << c.code;
    EXPECT_EQ(pop->cashTypeImage->sprite(), pop->cashTypeSprites[c.look]) << c.code;
    EXPECT_EQ(pop->groupText->text(), GroupControl::Find(ProfileControl::Find(c.code)->GroupCode())->Name());
    // The back key leaves without buying.
    pop->OnBack();
    engine_->RunFrames(2);
  }
  EXPECT_EQ(answers_, (Answers{{false, false}, {false, false}, {false, false}}));
  EXPECT_EQ(Calls("buyProfileImage"), 0);
}

// A balance below the price: the two-button shortage of that currency and
// no request; its cancel ends the flow, and so does the store it opens.
TEST_F(ProfilePurchaseTest, AShortBalanceOffersTheStoreWithoutARequest) {
  struct Case {
    const char* name;
    int32_t code;
    int32_t diamonds, rhythmPoints;
    std::string notice;
    bool okToStore;
  } cases[] = {
      {"499 of 500 diamonds", 1015, 499, 5000, T(60403001), false},
      {"kind 2 is paid in diamonds", 1099, 299, 5000, T(60403001), false},
      {"rhythm points short", 1017, 5000, 1999, T(60403002), false},
      {"the store, then the end", 1015, 499, 0, T(60403001), true},
  };
  for (const Case& c : cases) {
    answers_.clear();
    Balances(0, c.diamonds, 0, c.rhythmPoints);
    Open(c.code);
    Ok(WaitFor<ProfilePurchasePopup>());
    Popup* shortage = WaitForNotice(c.notice);
    ASSERT_NE(shortage, nullptr) << c.name;
    EXPECT_TRUE(answers_.empty()) << c.name;
    if (c.okToStore)
      Ok(shortage);
    else
      Cancel(shortage);
    ASSERT_TRUE(RunUntil([&] {
      if (Popup* top = Popup::Focused(); top && c.okToStore && top != shortage && top->IsOpened()) top->Close();
      return !answers_.empty();
    }, 3000)) << c.name;
    EXPECT_EQ(answers_, (Answers{{false, false}})) << c.name;
  }
  EXPECT_EQ(Calls("buyProfileImage"), 0);
  EXPECT_FALSE(UserControl::IsOwnProfile(1015));
}

// A purchase: free diamonds first on both sides, the picture owned, the
// completion popup and its notice; exit tells whether the completion popup
// was left otherwise than by OK.
TEST_F(ProfilePurchaseTest, APurchaseTakesFreeFirstAndExitFollowsTheCompletionPopup) {
  struct Case {
    const char* name;
    bool byOk;
  } cases[] = {{"closed by OK", true}, {"closed by the back key", false}};
  for (const Case& c : cases) {
    answers_.clear();
    Balances(100, 450);
    Open(1015);
    Ok(WaitFor<ProfilePurchasePopup>());
    auto* done = WaitFor<ProfilePurchaseCompletePopup>();
    ASSERT_NE(done, nullptr) << c.name;
    EXPECT_EQ(UserControl::FreeDiamond(), 0) << c.name;
    EXPECT_EQ(UserControl::PaidDiamond(), 50) << c.name;
    EXPECT_EQ(ServerBalance("freeDiamond"), 0) << c.name;
    EXPECT_EQ(ServerBalance("diamond"), 50) << c.name;
    EXPECT_TRUE(UserControl::IsOwnProfile(1015)) << c.name;
    if (c.byOk)
      Ok(done);
    else
      done->OnBack();
    Ok(WaitForNotice(T(40504005)));
    ASSERT_TRUE(RunUntil([&] { return !answers_.empty(); }, 2000));
    EXPECT_EQ(answers_, (Answers{{true, !c.byOk}})) << c.name;
    // The second round buys it again: the server's table is fresh per case.
    devserver::Wallet(server_.State().db()).Set(me_.objectId, "diamond", 0);
    sqlite3_exec(server_.State().db(), "DELETE FROM profile_owned", nullptr, nullptr, nullptr);
  }
}

// A picture the server will not sell any more: the item-update notice, one
// completion, nothing taken.
TEST_F(ProfilePurchaseTest, ARefusedPurchaseShowsItsNoticeAndCompletesOnce) {
  Balances(0, 1000);
  ServerWorn();  // the server's profile tables exist from here
  sqlite3_exec(server_.State().db(),
               ("INSERT INTO profile_owned (object_id, code, bought_at) VALUES (" + std::to_string(me_.objectId) +
                ", 1015, 0)")
                   .c_str(),
               nullptr, nullptr, nullptr);
  Open(1015);
  Ok(WaitFor<ProfilePurchasePopup>());
  Ok(WaitForNotice(T(21700020)));
  ASSERT_TRUE(RunUntil([&] { return !answers_.empty(); }, 2000));
  EXPECT_EQ(answers_, (Answers{{false, false}}));
  EXPECT_EQ(UserControl::Diamond(), 1000);
  EXPECT_EQ(ServerBalance("diamond"), 1000);
}

// A second Open while one runs answers the first caller at once.
TEST_F(ProfilePurchaseTest, ASecondOpenAnswersTheFirstCaller) {
  Answers first, second;
  ProfilePurchaseAssist::Open(1015, [&](bool s, bool e) { first.emplace_back(s, e); });
  WaitFor<ProfilePurchasePopup>();
  ProfilePurchaseAssist::Open(1017, [&](bool s, bool e) { second.emplace_back(s, e); });
  EXPECT_EQ(first, (Answers{{false, false}}));
  engine_->RunFrames(4);
  for (Popup* p : Popup::Opened())
    if (p->IsOpened()) p->OnBack();
  engine_->RunFrames(4);
  EXPECT_EQ(first.size(), 1u);
  EXPECT_EQ(second, (Answers{{false, false}}));
}

}  // namespace
}  // namespace gn
