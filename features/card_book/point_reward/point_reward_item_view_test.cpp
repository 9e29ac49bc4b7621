// The store's point gauge: its slots for one and two rewards, and the
// half-second walk over the remaining times.
#include "features/card_book/point_reward/point_reward_item_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/ui/ui_builder.h"
#include "features/card_book/point_reward/point_reward_test_support.h"

namespace gn {
namespace {

using namespace pointrewardtest;

// The instant the row bounds are written against; a test moves time by calling SetNow with an
// offset from it.
const DateTime kNow(2026, 3, 10, 12, 0, 0);

// Each test gets a new canvas and view and a refresh count of zero. No rewards are opened here, so
// a test calls OpenRewards and, if it wants slots filled, SetParam.
class PointRewardItemViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::ManualEngine>(60);
    // The clock and the texts are set before a test opens its rewards, because opening them splits
    // the rows by the current server time.
    SetNow(kNow);
    OpenLocale();
    root_ = engine::GameObject::Create("Canvas");
    engine::ui::MakeCanvasRoot(*root_);
    view_ = PointRewardItemView::Build(*root_);
    // The handler only counts. It does not call SetParam again, so the view keeps its old
    // parameters and an ended reward can raise the event again on the next walk.
    view_->BindEvent(PointRewardItemView::EVENT::REFRESH, [this] { ++refreshes_; });
  }
  void TearDown() override {
    // The canvas goes first, while the tables and the engine still exist. The rewards, texts and
    // clock are static and would otherwise carry over into the next test.
    engine::Object::DestroyImmediate(root_);
    CloseAll();
    engine_.reset();
  }
  bool SlotShown(size_t i) const { return view_->pointRewardList[i].obj->activeSelf(); }
  std::string Time(size_t i) const { return view_->pointRewardList[i].timeText->text(); }

  std::unique_ptr<engine::ManualEngine> engine_;
  engine::GameObject* root_ = nullptr;
  PointRewardItemView* view_ = nullptr;
  int refreshes_ = 0;
};

TEST_F(PointRewardItemViewTest, OneRewardTakesSlotZeroAndTwoTakeSlotsOneAndTwo) {
  const struct {
    std::vector<Row> rows;
    std::vector<size_t> shownSlots, hiddenSlots;
    std::string rewardText;
  } cases[] = {
      {{{1, std::nullopt, kNow.AddHours(1)}}, {0}, {1, 2}, "<color=#FF8800CC>Gold Pack</color>"},
      {{{1, std::nullopt, kNow.AddHours(1)}, {2, kNow.AddDays(-1), kNow.AddHours(3), "00FF00FF"}},
       {1, 2},
       {0},
       "<color=#FF8800CC>Gold Pack</color>\n<color=#00FF00FF>Card Pick</color>"},
  };
  // Both cases use the same view, so the second also checks that slot 0, shown by the first, is
  // hidden again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows.size());
    OpenRewards(c.rows);
    // This has to follow OpenRewards, because opening the control clears the points. Points match
    // rewards by position: 30 of 100 fills 0.3 and 50 of 200 fills 0.25.
    PointRewardControl::SetPointRewardInfo({30, 50}, {}, {});
    view_->SetParam(PointRewardControl::PointRewardGagueParamsSetting());
    EXPECT_EQ(view_->ItemCount(), static_cast<int32_t>(c.rows.size()));
    for (size_t s : c.shownSlots) EXPECT_TRUE(SlotShown(s)) << s;
    for (size_t s : c.hiddenSlots) EXPECT_FALSE(SlotShown(s)) << s;
    EXPECT_EQ(view_->rewardText->text(), c.rewardText);
    EXPECT_EQ(view_->titleText->text(), "Points");
    EXPECT_EQ(view_->rewardTitleText->text(), "Rewards");
    const auto& first = view_->pointRewardList[c.shownSlots[0]];
    EXPECT_EQ(first.maxPointText->text(), "/100");
    EXPECT_EQ(first.currentPointText->text(), "30");
    EXPECT_FLOAT_EQ(first.gauge->fillAmount(), 0.3f);
    // The row names no colour, so it takes the default FF8800CC, whose green byte is 0x88.
    EXPECT_FLOAT_EQ(first.gauge->color().g, 0x88 / 255.0f);
    EXPECT_EQ(Time(c.shownSlots[0]), "0d 01:00:00");
    if (c.shownSlots.size() == 2) {
      const auto& second = view_->pointRewardList[2];
      EXPECT_EQ(second.maxPointText->text(), "/200");
      EXPECT_FLOAT_EQ(second.gauge->fillAmount(), 0.25f);
      EXPECT_FLOAT_EQ(second.gauge->color().r, 0.0f);
      EXPECT_EQ(Time(2), "0d 03:00:00");
    }
  }
}

// Two clocks are at work: the number given to Tick decides whether a walk is due, and the server
// clock decides the text. The walk at 1000 makes 1499 too early and 1500 just due, when 3600 - 20
// = 3580 seconds read 00:59:40.
TEST_F(PointRewardItemViewTest, TheTimesRefreshEveryHalfSecond) {
  OpenRewards({{1, std::nullopt, kNow.AddHours(1)}});
  view_->SetParam(PointRewardControl::PointRewardGagueParamsSetting());
  SetNow(kNow.AddSeconds(10));
  view_->Tick(1000);
  EXPECT_EQ(Time(0), "0d 00:59:50");
  SetNow(kNow.AddSeconds(20));
  view_->Tick(1499);
  EXPECT_EQ(Time(0), "0d 00:59:50") << "within half a second of the last walk";
  view_->Tick(1500);
  EXPECT_EQ(Time(0), "0d 00:59:40");
  EXPECT_EQ(refreshes_, 0);
  EXPECT_TRUE(view_->gameObject()->activeSelf());
}

TEST_F(PointRewardItemViewTest, AnEndedRewardRaisesRefreshOnceATickAndNeverLoops) {
  // Reward 1 has no period at all: its time text stays empty after every
  // rebuild. Reward 2 has no start and ends in a minute.
  OpenRewards({{1, std::nullopt, std::nullopt}, {2, std::nullopt, kNow.AddMinutes(1)}});
  view_->SetParam(PointRewardControl::PointRewardGagueParamsSetting());
  // The first tick walks at once, even at time 0. Reward 1 has no end, which reads as 0, so its
  // remaining time is negative and it counts as ended, yet the split keeps it shown because it has
  // no start either.
  view_->Tick(0);
  EXPECT_EQ(refreshes_, 1);
  EXPECT_EQ(Time(2), "0d 00:01:00");
  view_->Tick(500);
  EXPECT_EQ(refreshes_, 2);

  // Reward 2 is now a minute past its end, so two rewards have no time left, but the count rises
  // by one only.
  SetNow(kNow.AddMinutes(2));
  view_->Tick(1000);
  EXPECT_EQ(refreshes_, 3);
  ASSERT_EQ(PointRewardControl::DisplayList().size(), 1u) << "the ended reward left the lists";
  EXPECT_EQ(PointRewardControl::DisplayList()[0].Code(), 1);
}

// The reward starts tomorrow, so it goes to the waiting list and the display list is empty. Hiding
// the view raises no event.
TEST_F(PointRewardItemViewTest, HidesItselfWhenNoRewardIsShown) {
  OpenRewards({{1, kNow.AddDays(1), kNow.AddDays(2)}});
  view_->Tick(0);
  EXPECT_FALSE(view_->gameObject()->activeSelf());
  EXPECT_EQ(refreshes_, 0);
}

TEST_F(PointRewardItemViewTest, ItsButtonsRaiseTheirEvents) {
  std::vector<int32_t> raised;
  // The event is captured by value, since the loop variable is gone by the time a handler runs.
  // The index given to OnClickDetail is the number of the enum entry.
  for (auto e : {PointRewardItemView::EVENT::TITLE_DETAIL, PointRewardItemView::EVENT::ITEM_DEC_FIRST,
                 PointRewardItemView::EVENT::ITEM_DEC_SECOND})
    view_->BindEvent(e, [&raised, e] { raised.push_back(static_cast<int32_t>(e)); });
  for (int32_t i : {0, 1, 2}) view_->OnClickDetail(i);
  EXPECT_EQ(raised, (std::vector<int32_t>{0, 1, 2}));
}

}  // namespace
}  // namespace gn
