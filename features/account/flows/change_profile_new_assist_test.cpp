#include "features/account/flows/change_profile_new_assist.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/rect_transform.h"
#include "features/account/flows/change_profile_new_popup.h"
#include "features/account/flows/profile_flow_test_support.h"
#include "features/account/player/profile.h"
#include "features/card_book/emblem.h"
#include "engine/ui/text.h"
#include "features/store/popup_store/profile_purchase_popup.h"

namespace gn {
namespace {

using Answers = std::vector<std::pair<bool, int32_t>>;

Profile* ViewOf(engine::GameObject* item) {
  engine::Transform* t = item ? item->transform()->Find("Profile/Profile") : nullptr;
  return t ? t->gameObject()->GetComponent<Profile>() : nullptr;
}

engine::Vector2 At(engine::GameObject* object) {
  return dynamic_cast<engine::RectTransform*>(object->transform())->anchoredPosition();
}

class ChangeProfileNewTest : public profiletest::ProfileFlowTest {
 protected:
  ChangeProfileNewPopup* Open(int32_t group, bool cancelable = true) {
    ChangeProfileNewAssist::Open(group, cancelable, [this](bool exit, int32_t code) { answers_.emplace_back(exit, code); });
    return WaitFor<ChangeProfileNewPopup>();
  }
  void Tap(ChangeProfileNewPopup* list, int32_t index) {
    ASSERT_NE(list->ItemAt(index), nullptr);
    list->OnClickProfile(list->ItemAt(index));
  }
  Answers answers_;
};

TEST(ChangeProfileNewText, TheBirthdayReadsWithDots) {
  EXPECT_EQ(ChangeProfileNewAssist::BirthdayText("1999-01-02"), "1999.01.02.");
  EXPECT_EQ(ChangeProfileNewAssist::BirthdayText(""), ".");
}

// Group 1: artist 11 with three pictures (the last an event picture not won),
// artist 12 with two (one on sale). Four columns: the second artist's header
// one artist interval lower, its first picture back at column 0; the
// current picture preselected with OK and X shown.
TEST_F(ChangeProfileNewTest, TwoArtistsInSectionsWithLocksBadgesAndTheCurrentPicture) {
  UserControl::SetProfileCode(1003);
  ChangeProfileNewPopup* list = Open(1);
  ASSERT_NE(list, nullptr);
  const auto offered = ChangeProfileNewAssist::OfferedProfiles(1);
  std::vector<int32_t> codes;
  for (const auto* p : offered) codes.push_back(p->Code());
  EXPECT_EQ(codes, (std::vector<int32_t>{1001, 1002, 1013, 1003, 1004}));
  ASSERT_EQ(list->Items().size(), 5u);
  ASSERT_EQ(list->Headers().size(), 2u);
  EXPECT_EQ(list->Headers()[0]->name(), "EachArtist0");
  EXPECT_EQ(list->Headers()[1]->name(), "EachArtist3");
  const float step = list->itemInterval.x;
  const float artist = list->artistIntervalY;
  const engine::Vector2 expected[] = {{0, 0}, {step, 0}, {2 * step, 0}, {0, -artist}, {step, -artist}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(At(list->Items()[i].get()).x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(At(list->Items()[i].get()).y, expected[i].y) << i;
  }
  EXPECT_FLOAT_EQ(At(list->Headers()[1].get()).y - At(list->Headers()[0].get()).y, -artist);
  EXPECT_FLOAT_EQ(list->ContentsHeightNow(), list->defaultContentsHeight + artist);
  const bool locked[] = {false, false, true, false, true};
  const bool fresh[] = {false, true, false, false, true};
  for (size_t i = 0; i < 5; ++i) {
    Profile* view = ViewOf(list->Items()[i].get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->IsLocking(), locked[i]) << i;
    EXPECT_EQ(view->newItem->gameObject()->activeSelf(), fresh[i]) << i;
  }
  EXPECT_EQ(list->selectedIndex(), 3);
  EXPECT_EQ(ViewOf(list->Items()[3].get())->tier->sprite(), ViewOf(list->Items()[3].get())->tierSprites[1]);
  EXPECT_TRUE(list->BtnOkVisible());
  EXPECT_TRUE(list->BtnXVisible());
  // Closing without a change sends nothing and names no group.
  Cancel(list);
  engine_->RunFrames(3);
  EXPECT_EQ(answers_, (Answers{{false, -1}}));
  EXPECT_EQ(Calls("changeProfileImage"), 0);
}

// Where a text or picture lies on the screen: its world corners' box.
struct Box {
  float left, bottom, right, top;
  bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};
Box BoxOf(const engine::Transform* t) {
  engine::Vector3 c[4];
  dynamic_cast<const engine::RectTransform*>(t)->GetWorldCorners(c);
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// Each artist header shows the name and the birthday whole and apart; the
// LOCK badge leaves the middle of a locked picture in view.
TEST_F(ChangeProfileNewTest, HeadersKeepNameAndDateApartAndALockedPictureStaysInView) {
  ChangeProfileNewPopup* list = Open(1);
  ASSERT_NE(list, nullptr);
  engine_->RunFrames(2);
  ASSERT_EQ(list->Headers().size(), 2u);
  for (const auto& header : list->Headers()) {
    auto* each = header->GetComponent<EachArtist>();
    ASSERT_NE(each, nullptr);
    ASSERT_FALSE(each->artistName->text().empty());
    ASSERT_FALSE(each->groupDate->text().empty());
    EXPECT_FALSE(BoxOf(each->artistName->transform()).Overlaps(BoxOf(each->groupDate->transform())));
    for (const engine::Text* text : {each->artistName.get(), each->groupDate.get()})
      EXPECT_LE(text->preferredWidth(), dynamic_cast<const engine::RectTransform*>(text->transform())->rect().width);
  }
  Profile* locked = ViewOf(list->Items()[2].get());
  ASSERT_TRUE(locked->IsLocking());
  const Box face = BoxOf(locked->face->transform());
  const Box lock = BoxOf(locked->locking->transform());
  const float midX = (face.left + face.right) / 2, midY = (face.bottom + face.top) / 2;
  EXPECT_FALSE(lock.left < midX && midX < lock.right && lock.bottom < midY && midY < lock.top);
  const float faceArea = (face.right - face.left) * (face.top - face.bottom);
  EXPECT_LT((lock.right - lock.left) * (lock.top - lock.bottom), faceArea / 8);
  Cancel(list);
  engine_->RunFrames(3);
}

// The current picture is no longer offered (out of its window, not owned):
// nothing is preselected and X is hidden.
TEST_F(ChangeProfileNewTest, APictureNoLongerOfferedIsNotPreselected) {
  UserControl::SetProfileCode(1020);
  ChangeProfileNewPopup* list = Open(6);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Items().size(), 1u);
  EXPECT_EQ(list->selectedIndex(), -1);
  EXPECT_FALSE(list->BtnOkVisible());
  EXPECT_FALSE(list->BtnXVisible());
}

// A free picture tapped and put on: the list closes as by X, the change
// reaches the server and the flow names the picture's group.
TEST_F(ChangeProfileNewTest, APictureIsPutOnThroughTheServer) {
  UserControl::SetProfileCode(1001);
  ChangeProfileNewPopup* list = Open(1);
  Tap(list, 1);
  auto* equip = WaitFor<ProfileEquipmentPopup>();
  ASSERT_NE(equip, nullptr);
  EXPECT_EQ(equip->MessageString(), T(40504003));
  Ok(equip);
  ASSERT_TRUE(RunUntil([&] { return !answers_.empty(); }, 3000));
  EXPECT_EQ(answers_, (Answers{{true, 1}}));
  EXPECT_EQ(UserControl::ProfileCode(), 1002);
  EXPECT_EQ(ServerWorn(), 1002);
}

// Locked pictures: from a flow without a way back the cannot-buy notice;
// an event picture tells how it is won (its popup text, or text 21 with the
// missing pack's name left empty and an error logged); the list comes back.
TEST_F(ChangeProfileNewTest, LockedPicturesTellWhyAndTheListComesBack) {
  {
    ChangeProfileNewPopup* list = Open(1, false);
    Tap(list, 4);
    Popup* notice = WaitForNotice(T(40504006));
    ASSERT_NE(notice, nullptr);
    Ok(notice);
    engine_->RunFrames(3);
    EXPECT_TRUE(list->IsOpened());
    list->OnBack();  // the list's own back key closes it whatever the lock
    engine_->RunFrames(3);
  }
  engine::devtest::LogRecorder log;
  struct Case {
    int32_t group, index;
    std::string title;
  } cases[] = {{1, 2, T(40507021)}, {5, 2, T(40507021)}};
  for (const Case& c : cases) {
    ChangeProfileNewPopup* list = Open(c.group);
    Tap(list, c.index);
    auto* none = WaitFor<ProfilePurchaseNonePopup>();
    ASSERT_NE(none, nullptr) << c.group;
    EXPECT_EQ(none->TitleString(), c.title);
    EXPECT_EQ(none->MessageString().find("{0}"), std::string::npos) << none->MessageString();
    Ok(none);
    engine_->RunFrames(3);
    EXPECT_TRUE(list->IsOpened());
    Cancel(list);
    engine_->RunFrames(3);
  }
  bool logged = false;
  for (const auto& text : log.texts) logged = logged || text.find("profileData code > 1013") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_EQ(answers_, (Answers{{false, -1}, {false, -1}, {false, -1}}));
}

// A picture bought with leave set: the list closes as by X, the bought
// picture is put on and the flow names its group.
TEST_F(ChangeProfileNewTest, ABoughtPictureWithLeaveIsPutOn) {
  Balances(0, 500);
  UserControl::SetProfileCode(1014);
  ChangeProfileNewPopup* list = Open(4);
  ASSERT_EQ(list->Items().size(), 2u);
  Tap(list, 1);
  Ok(WaitFor<ProfilePurchasePopup>());
  auto* done = WaitFor<ProfilePurchaseCompletePopup>();
  ASSERT_NE(done, nullptr);
  done->OnX();
  Ok(WaitForNotice(T(40504005)));
  ASSERT_TRUE(RunUntil([&] { return !answers_.empty(); }, 3000));
  EXPECT_EQ(answers_, (Answers{{true, 4}}));
  EXPECT_EQ(ServerWorn(), 1015);
  EXPECT_EQ(ServerBalance("diamond"), 0);
  EXPECT_EQ(UserControl::Diamond(), 0);
}

// A change the server refuses starts the game again; the flow ends.
TEST_F(ChangeProfileNewTest, ARefusedChangeRestarts) {
  Serve("Account", "changeProfileImage", -1000);
  ChangeProfileNewPopup* list = Open(1);
  Tap(list, 0);
  Ok(WaitFor<ProfileEquipmentPopup>());
  ASSERT_TRUE(RunUntil([&] { return !ChangeProfileNewAssist::IsOpened(); }, 3000));
  EXPECT_TRUE(answers_.empty());
  EXPECT_EQ(UserControl::ProfileCode(), -1);
}

}  // namespace
}  // namespace gn
