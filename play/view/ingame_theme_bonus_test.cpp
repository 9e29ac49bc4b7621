// The deck intro on the real play screen: the play view opens it at its
// reset, the Intro state waits for it, and its ending sets the fever state
// the song starts in.

#include "play/view/ingame_theme_bonus.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "play/render/ingame_renderer.h"
#include "play/render/render_test_support.h"
#include "play/view/ingame_view.h"

namespace gn {
namespace {

using FEVER = IngameView::FEVER;
using STATE = IngameThemeBonus::STATE;
using Card = IngameView::IngameCard;

Card Themed(bool themed) {
  Card c;
  c.Grade = 2;
  c.Level = 3;
  c.IsRaveBonusEffect = themed;
  return c;
}

class IngameThemeBonusTest : public render_test::PlayScreenWorld {
 protected:
  void SetUp() override {
    PlayScreenWorld::SetUp();
    IngameView::EnableThemeBonus = true;
    IngameView::IsCustomMode = false;
    IngameView::EnableRaveAndGauge = true;
    view_ = std::make_unique<IngameView>();
    view_->Renderer = renderer_;
    view_->FeverTable = std::make_shared<IngameView::FeverTableData>(200);
    IngameView::Instance = view_.get();
  }
  void TearDown() override {
    IngameView::Instance = nullptr;
    view_.reset();
    PlayScreenWorld::TearDown();
  }

  // The deck, then the view's last loading step (which finds the popup and
  // resets), then the start of the play.
  void Start(std::vector<std::optional<Card>> cards, std::vector<int32_t> order, int32_t level) {
    view_->Cards = std::move(cards);
    view_->CardRandomList = std::move(order);
    view_->LoadedRaveBonus = level;
    view_->LoadLastSetup();
    popup_ = view_->PopupThemeBonus.get();
    ASSERT_NE(popup_, nullptr);
    feverBefore_ = IngameView::CurrentFeverState;
    view_->outbox = {};
    view_->GameStart();
  }
  // Frames until the view leaves its Intro state, noting each popup state
  // entered, in order.
  std::vector<STATE> RunIntro(int maxFrames = 600) {
    std::vector<STATE> seen{popup_->State};
    for (int f = 0; f < maxFrames && view_->State == IngameView::STATE::Intro; ++f) {
      RunFrames(1);
      view_->Update();
      if (popup_->State != seen.back()) seen.push_back(popup_->State);
    }
    return seen;
  }
  bool Shown(const IngameThemeBonus::UICache& c) const { return c.gameObject && c.gameObject->activeSelf(); }

  std::unique_ptr<IngameView> view_;
  IngameThemeBonus* popup_ = nullptr;
  FEVER feverBefore_ = FEVER::LifeGauge;
};

TEST_F(IngameThemeBonusTest, NoThemePlaysTheShortEndingAndLeavesTheFeverAlone) {
  Start({Themed(false), Themed(false)}, {1, 0}, 0);
  EXPECT_EQ(view_->State, IngameView::STATE::Intro);
  EXPECT_TRUE(popup_->IsOpened());
  EXPECT_TRUE(Shown(popup_->NoTheme));
  EXPECT_FALSE(Shown(popup_->Theme));
  for (const auto& level : popup_->Levels) EXPECT_FALSE(Shown(level));

  const std::vector<STATE> seen = RunIntro();
  EXPECT_EQ(seen, (std::vector<STATE>{STATE::Intro, STATE::OutroNoTheme}));
  EXPECT_EQ(view_->State, IngameView::STATE::DelayTime);
  EXPECT_FALSE(popup_->IsOpened());
  EXPECT_EQ(IngameView::CurrentFeverState, feverBefore_);
  EXPECT_EQ(view_->outbox.sfxPlayed, 0);
}

TEST_F(IngameThemeBonusTest, ThemedCardsAreHighlightedAndTheSongStartsInTheLevelsFever) {
  // Five slots: members 0, 2 and 4 share the theme; the play order is shuffled.
  Start({Themed(true), Themed(false), Themed(true), Themed(false), Themed(true)}, {3, 0, 4, 1, 2}, 2);
  for (size_t i = 0; i < popup_->Layouts.size(); ++i) EXPECT_EQ(Shown(popup_->Layouts[i].Base), i == 4) << i;
  EXPECT_TRUE(Shown(popup_->Theme));
  EXPECT_TRUE(Shown(popup_->Levels[1]));
  EXPECT_FALSE(Shown(popup_->Levels[0]));
  ASSERT_EQ(popup_->Cards.size(), 5u);
  // The highlighted objects are those at positions 1, 2 and 4 of the play order.
  ASSERT_EQ(popup_->ThemeFxs.size(), 3u);
  const size_t positions[3] = {1, 2, 4};
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(popup_->ThemeFxs[k].get(), popup_->Cards[positions[k]].get());
  EXPECT_EQ(popup_->Cards[0]->transform()->parent(), popup_->Layouts[4].Transes[0].get());
  EXPECT_FLOAT_EQ(popup_->Cards[0]->transform()->localScale().x, 0.9f);

  const std::vector<STATE> seen = RunIntro();
  EXPECT_EQ(seen, (std::vector<STATE>{STATE::Intro, STATE::ThemeCardScale, STATE::ThemeCardLoop1,
                                      STATE::ThemeCardLoop2, STATE::ThemeCardLoop3, STATE::Outro}));
  EXPECT_EQ(view_->State, IngameView::STATE::DelayTime);
  EXPECT_EQ(IngameView::CurrentFeverState, FEVER::FeverEx2);
  EXPECT_EQ(view_->outbox.lastSfx, IngameView::INGAME_SFX::RAVE3);
  EXPECT_EQ(view_->outbox.gaugeState, FEVER::FeverEx2);
}

TEST_F(IngameThemeBonusTest, EmptySlotsShowEmptyCardsInThePlayOrder) {
  Start({Themed(false), std::nullopt, Themed(false)}, {1, 2, 0}, 1);
  ASSERT_EQ(popup_->Cards.size(), 3u);
  const bool empty[3] = {true, false, false};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Shown(popup_->Cards[i]->TierEmpty), empty[i]) << i;
    EXPECT_EQ(Shown(popup_->Cards[i]->Tier), !empty[i]) << i;
  }
}

// A deck of fewer than five cards shows only its cards: the buffer's other
// card objects, which stay where they were made (the centre), are hidden
// and cover nothing; a larger deck later shows them again.
TEST_F(IngameThemeBonusTest, AFewCardDeckHidesTheUnusedCardsOverTheMiddle) {
  Start({Themed(false), Themed(false), Themed(true)}, {2, 0, 1}, 1);
  ASSERT_EQ(popup_->CardBuffer.size(), 5u);
  for (size_t i = 0; i < popup_->CardBuffer.size(); ++i) {
    EXPECT_EQ(popup_->CardBuffer[i]->gameObject()->activeInHierarchy(), i < 3) << "card " << i;
  }
  // The three used cards sit on the three-card layout's places.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(popup_->CardBuffer[i]->transform()->parent(), popup_->Layouts[2].Transes[i].get()) << i;
  popup_->Close();
  popup_->IsFirst = true;
  view_->Cards = {Themed(false), Themed(false), Themed(false), Themed(false), Themed(false)};
  view_->CardRandomList = {0, 1, 2, 3, 4};
  popup_->Open(0);
  for (size_t i = 0; i < popup_->CardBuffer.size(); ++i)
    EXPECT_TRUE(popup_->CardBuffer[i]->gameObject()->activeInHierarchy()) << "card " << i;
}

// A theme level with no card to animate (the rehearsal's special deck), and
// a deck of no slots, both reach the ending and raise the level's fever.
TEST_F(IngameThemeBonusTest, ThemeLevelsWithNothingToAnimateStillEnd) {
  struct Case {
    const char* name;
    std::vector<std::optional<Card>> cards;
    std::vector<int32_t> order;
  };
  const Case cases[] = {
      {"no themed card", {Themed(false), Themed(false), Themed(false)}, {0, 1, 2}},
      {"no slots", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.cards, c.order, 3);
    const std::vector<STATE> seen = RunIntro();
    EXPECT_EQ(seen.back(), STATE::Outro);
    EXPECT_EQ(view_->State, IngameView::STATE::DelayTime);
    EXPECT_EQ(IngameView::CurrentFeverState, FEVER::FeverFinal);
    EXPECT_FALSE(popup_->IsOpened());
    popup_->IsFirst = true;  // the next case opens it again
  }
}

TEST_F(IngameThemeBonusTest, OpensOncePerPlayViewAndNotUnderAnotherController) {
  Start({Themed(true)}, {0}, 1);
  RunIntro();
  ASSERT_EQ(view_->State, IngameView::STATE::DelayTime);
  view_->Reset();  // a replay in the same view
  EXPECT_FALSE(view_->IsUsingThemeBonus);
  EXPECT_FALSE(popup_->IsOpened());
  view_->GameStart();
  EXPECT_EQ(view_->State, IngameView::STATE::DelayTime);

  popup_->IsFirst = true;
  IngameView::IsCustomMode = true;
  view_->Reset();
  EXPECT_FALSE(view_->IsUsingThemeBonus);
  IngameView::IsCustomMode = false;
}

}  // namespace
}  // namespace gn
