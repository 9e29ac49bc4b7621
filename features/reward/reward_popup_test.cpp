/*
 * Drives the reward popup through its public surface with simulated frames and checks texts,
 * buttons, locks and close results. Each test fills a Params, opens the popup through the fixture
 * and steps frames, because amounts and button locks change over time. Close results gather in the
 * fixture's closes list, which starts empty at each opening. The sound and inventory hooks belong
 * to the classes and not to a popup, so tests that set them put them back to null at their end.
 */
#include "features/reward/reward_popup.h"

#include <gtest/gtest.h>

#include "app/ui/view_control.h"
#include "engine/ui/animation.h"
#include "engine/ui/text.h"
#include "features/reward/reward_test_support.h"

namespace gn {
namespace {

using RT = RewardPopup::TYPE;

class RewardPopupTest : public rewardtest::RewardWorld {
 protected:
  // Forgets earlier close results, opens the popup and runs one frame before looking it up. The
  // result is null when nothing is shown or the newest popup is of another class, so callers
  // assert on it before use.
  RewardPopup* Open(std::shared_ptr<RewardPopup::Params> p) {
    closes.clear();
    // The callback records whether the close counted as ok, so an empty list means that no close
    // has been reported yet.
    ViewControl::OpenPopup(RewardPopup::kName, std::move(p),
                           [this](Popup*, Popup::Result& r) { closes.push_back(r.isOk); });
    Frame();
    return Reward();
  }
  static std::shared_ptr<RewardPopup::Params> Of(RT type, int32_t value) {
    auto p = std::make_shared<RewardPopup::Params>();
    p->type = type;
    p->value = value;
    return p;
  }
  // One entry for each reported close, true for ok; comparing the whole list also catches a second
  // close.
  std::vector<bool> closes;
};

// The two rhythm bonuses of 300 are added to 1200 and the amount climbs to 1800. The league bonus
// of 50 has its own line, so a final 1850 would mean it had leaked into the sum.
TEST_F(RewardPopupTest, RhythmBonusesCountTheAmountUpWhileTheLeagueLineStaysApart) {
  std::vector<std::string> sounds;
  Popup::PlaySound = [&](std::string_view s) { sounds.emplace_back(s); };
  auto p = Of(RT::RhythmPoint, 1200);
  p->burningTime = {"burning", true, 300, 0, {}};
  p->comeback = {"comeback", true, 300, 0, {}};
  p->leagueBonus = {"gold", true, 50, 2, {1, 0.8f, 0, 1}};
  RewardPopup* pop = Open(p);
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->BonusClipIndex(), RewardPopup::ANIM_ALL);
  // Two active bonuses select the x4 sprite; the comeback alone selects x2 in the next test.
  EXPECT_EQ(pop->BonusSpriteIndex(), RewardPopup::SPRITE_BONUS_X4);
  EXPECT_EQ(sounds, std::vector<std::string>{AssetControl::SOUND_BOUNS});
  EXPECT_EQ(pop->AmountText(), "+1,200");
  EXPECT_EQ(pop->leagueBonusPoint->text(), "+ 50");
  EXPECT_EQ(pop->leagueBonusText->text(), "gold");
  EXPECT_TRUE(pop->leagueBonus->activeInHierarchy());
  // Open has already run one frame, so this stands at frame 22 of the 42 that 0.7 s takes. The
  // text must then be neither the start nor the end value, and back is still locked.
  Frame(21);  // about half of 0.7 s at 60 frames a second
  const std::string half = pop->AmountText();
  EXPECT_NE(half, "+1,200");
  EXPECT_NE(half, "+1,800");
  EXPECT_TRUE(pop->GetParam()->backBtnLock);
  // Brings the total to 52 frames, past the 42 needed, so the amount is final and the lock is
  // gone.
  Frame(30);
  EXPECT_EQ(pop->AmountText(), "+1,800");  // the league bonus is never counted in
  EXPECT_FALSE(pop->GetParam()->backBtnLock);
  EXPECT_TRUE(pop->BtnOkEnable());
  // The hook refers to the local vector, so it is cleared before that vector goes out of scope.
  Popup::PlaySound = nullptr;
}

TEST_F(RewardPopupTest, TheCountUpEndsWithTheBonusClipAndWithoutBonusesTheAmountStays) {
  auto p = Of(RT::RhythmPoint, 100);
  p->comeback = {"comeback", true, 20, 0, {}};
  RewardPopup* pop = Open(p);
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->BonusClipIndex(), RewardPopup::ANIM_COMEBACK);
  EXPECT_EQ(pop->BonusSpriteIndex(), RewardPopup::SPRITE_BONUS_X2);
  // Only a frame or so of the count has passed, so the jump to 100 + 20 = 120 within two frames
  // can come only from the clip having ended.
  pop->bonusAnim->Stop();  // the clip ends before 0.7 s
  Frame(2);
  EXPECT_EQ(pop->AmountText(), "+120");
  pop->OnOk();
  Frame(30);

  std::vector<std::string> sounds;
  Popup::PlaySound = [&](std::string_view s) { sounds.emplace_back(s); };
  pop = Open(Of(RT::RhythmPoint, 2500));
  // With no bonus there is no clip (-1) and no sound, and the amount is still the plain value
  // after 60 frames, longer than a count would last.
  EXPECT_EQ(pop->BonusClipIndex(), -1);
  EXPECT_TRUE(sounds.empty());
  Frame(60);
  EXPECT_EQ(pop->AmountText(), "+2,500");
  Popup::PlaySound = nullptr;
}

// Up to five profiles keep full size in a single row. Above that they shrink to 0.72 and a row
// takes half of them, rounded up: 6 gives 3 and 7 gives 4.
TEST_F(RewardPopupTest, ProfilesAboveFiveShrinkIntoTwoRows) {
  struct Row {
    size_t images;
    float scale;
    int32_t perRow;
  };
  // The list of 5 comes after the list of 6, so a shrunken scale carried over from the earlier
  // opening would show up here.
  for (const Row row : {Row{6, 0.72f, 3}, Row{5, 1.0f, 5}, Row{7, 0.72f, 4}}) {
    SCOPED_TRACE(row.images);
    auto p = Of(RT::Profile, 0);
    p->profileList.resize(row.images);
    p->profileMsg = "new profiles";
    RewardPopup* pop = Open(p);
    ASSERT_NE(pop, nullptr);
    ASSERT_EQ(pop->items.size(), row.images);
    EXPECT_FLOAT_EQ(pop->profileItemScale, row.scale);
    EXPECT_EQ(pop->gridConstraintCount, row.perRow);
    EXPECT_EQ(pop->items[1]->name(), "1");
    EXPECT_EQ(pop->profileText->text(), "new profiles");
    Frame(30);
    pop->OnOk();
    EXPECT_TRUE(pop->items.empty());  // destroyed on close
    Frame(30);
  }
}

// Back is tried twice: during the appearance it does nothing, and after 30 frames it closes with a
// result that is not ok. The single false in closes shows that the first attempt reported nothing.
TEST_F(RewardPopupTest, OkAndBackStayLockedUntilTheItemHasAppearedAndBackIsNotOk) {
  RewardPopup* pop = Open(Of(RT::Headphone, 3));
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->AmountText(), "+3");
  EXPECT_FALSE(pop->BtnOkEnable());
  pop->OnBack();
  EXPECT_TRUE(pop->IsOpened());
  Frame(30);
  EXPECT_TRUE(pop->BtnOkEnable());
  pop->OnBack();
  EXPECT_EQ(closes, std::vector<bool>{false});
}

TEST_F(RewardPopupTest, UseButtonsLeadToTheInventoryOrCloseAsOk) {
  std::vector<std::string> steps;
  std::function<void()> finishOpening;
  RewardPopup::IsInventoryScene = [] { return false; };
  // Keeps the completion callback instead of running it, so the test can look at the popup while
  // the inventory is still opening.
  RewardPopup::OpenInventoryScene = [&](std::function<void()> opened) {
    steps.push_back("inventory");
    finishOpening = std::move(opened);
  };
  auto p = Of(RT::MaterialCard, 2);
  p->isStore = true;
  p->btnUseText = "use";
  RewardPopup* pop = Open(p);
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->btnUse.label->text(), "use");
  Frame(30);
  pop->OnClick(pop->btnUse.button.get());
  EXPECT_EQ(steps, std::vector<std::string>{"inventory"});
  EXPECT_TRUE(pop->IsOpened());  // open until the inventory is there
  finishOpening();
  EXPECT_EQ(closes, std::vector<bool>{true});

  Frame(30);
  // A select card closes as ok on the click itself, with no callback to wait for. Open emptied
  // closes, so the single true belongs to this popup.
  auto ticket = Of(RT::SelectCard, 1);
  ticket->isStore = true;
  pop = Open(ticket);
  Frame(30);
  pop->OnClick(pop->btnUse.button.get());
  EXPECT_EQ(closes, std::vector<bool>{true});
  RewardPopup::IsInventoryScene = nullptr;
  RewardPopup::OpenInventoryScene = nullptr;
}

TEST_F(RewardPopupTest, TheOfferwallButtonRunsItsCallbackBeforeTheClose) {
  std::vector<std::string> steps;
  auto p = Of(RT::Diamond, 50);
  p->showAd = true;
  p->adText = "free diamonds";
  // Notes the popup's state at the moment of the call, which proves the order: the callback runs
  // first, then the close, which is reported as not ok.
  p->callbackClickedAd = [&](RewardPopup* pop) { steps.push_back(pop->IsOpened() ? "ad while open" : "ad after"); };
  RewardPopup* pop = Open(p);
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->btnAdDiamond.label->text(), "free diamonds");
  EXPECT_TRUE(pop->btnAdDiamond.gameObject->activeSelf());
  Frame(30);
  pop->OnClick(pop->btnAdDiamond.button.get());
  EXPECT_EQ(steps, std::vector<std::string>{"ad while open"});
  EXPECT_EQ(closes, std::vector<bool>{false});
}

// In the store only some kinds swap the ok button for cancel and use: the theme changer and the
// material card do, while diamonds, jump-up tickets and mics keep ok alone.
TEST_F(RewardPopupTest, ButtonSetsFollowTheKindAndTheStore) {
  struct Row {
    RT type;
    bool store, ok, cancel, use;
  };
  const Row rows[] = {
      {RT::ThemeChanger, false, true, false, false}, {RT::ThemeChanger, true, false, true, true},
      {RT::Diamond, true, true, false, false},       {RT::JumpUpTicket, true, true, false, false},
      {RT::MaterialCard, true, false, true, true},   {RT::Mic, true, true, false, false},
  };
  for (const Row& row : rows) {
    // Puts kind and store flag in one number: kind 4 in the store would read 41, outside it 40.
    SCOPED_TRACE(static_cast<int>(row.type) * 10 + row.store);
    auto p = Of(row.type, 1);
    p->isStore = row.store;
    // Set for every row, also those that must hide the button, so visibility cannot simply follow
    // from the text being present.
    p->btnCancelText = "cancel";
    RewardPopup* pop = Open(p);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->BtnOkVisible(), row.ok);
    EXPECT_EQ(pop->BtnCancelVisible(), row.cancel);
    EXPECT_EQ(pop->BtnUseVisible(), row.use);
    Frame(30);
    // Called directly and not through a button, so it also closes the rows whose ok button is
    // hidden before the next one opens.
    pop->OnOk();
    Frame(30);
  }
}

}  // namespace
}  // namespace gn
