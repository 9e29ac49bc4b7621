#include "app/shell/server_popup.h"

#if defined(GN_SERVER_SELECTABLE)

#include <gtest/gtest.h>

#include "app/shell/debug_popup.h"
#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"

namespace gn {
namespace {

using Kind = ServerPopup::SERVER_TYPE;

TEST(ServerPopup, NothingSelectedDisablesOkAndHidesTheOptions) {
  ServerPopup popup;
  popup.Refresh(Kind::Real);
  const ServerPopup::Look& look = popup.GetLook();
  EXPECT_FALSE(look.okEnabled);
  EXPECT_FALSE(look.closeButtonShown);
  EXPECT_FALSE(look.maintenanceOptionShown);
  for (const ServerPopup::Server& s : look.servers) {
    EXPECT_FALSE(s.selectedBoxShown);
    EXPECT_EQ(s.labelColor, ServerPopup::kLabelGrey);
  }
}

TEST(ServerPopup, SelectingHighlightsTheServerAndOffersTheBypassOnlyForReviewAndReal) {
  struct Case {
    Kind tapped;
    Kind chosen;  // DevBeta keeps the earlier choice (Qa here)
    bool bypassShown;
  };
  const Case cases[] = {{Kind::Dev, Kind::Dev, false},       {Kind::Qa, Kind::Qa, false},
                        {Kind::QaBeta, Kind::QaBeta, false}, {Kind::Review, Kind::Review, true},
                        {Kind::Real, Kind::Real, true},      {Kind::DevBeta, Kind::Qa, false}};
  for (const Case& c : cases) {
    ServerPopup popup;
    popup.Refresh(Kind::Dev);
    popup.OnSelect(Kind::Qa, "", "");
    popup.OnSelect(c.tapped, "https://api.example/", "https://rank.example/");
    const ServerPopup::Look& look = popup.GetLook();
    EXPECT_EQ(popup.SelectServer(), c.chosen) << static_cast<int>(c.tapped);
    EXPECT_TRUE(look.okEnabled);
    EXPECT_EQ(look.maintenanceOptionShown, c.bypassShown) << static_cast<int>(c.tapped);
    for (size_t i = 0; i < ServerPopup::kServerCount; ++i) {
      const bool lit = static_cast<size_t>(c.chosen) == i;
      EXPECT_EQ(look.servers[i].selectedBoxShown, lit) << i;
      EXPECT_EQ(look.servers[i].labelColor, lit ? ServerPopup::kLabelWhite : ServerPopup::kLabelGrey) << i;
    }
    EXPECT_EQ(popup.ServerUrlText(), "https://api.example/");
    EXPECT_EQ(popup.RankingUrlText(), "https://rank.example/");
  }
}

TEST(ServerPopup, ChecksToggleAndASelectionClearsTheBypass) {
  ServerPopup popup;
  popup.Refresh(Kind::Dev);
  popup.OnSelect(Kind::Review, "", "");
  popup.OnCheckMusicRanking();
  popup.OnCheckServerMaintenance();
  EXPECT_EQ(popup.CheckInfo(), (std::array<bool, 2>{true, true}));
  EXPECT_TRUE(popup.GetLook().musicRankingCheckShown);
  popup.OnSelect(Kind::Real, "", "");
  EXPECT_EQ(popup.CheckInfo(), (std::array<bool, 2>{true, false}));
  popup.OnCheckMusicRanking();
  EXPECT_EQ(popup.CheckInfo(), (std::array<bool, 2>{false, false}));
  EXPECT_FALSE(popup.GetLook().musicRankingCheckShown);
}

class ServerPopupFacadeTest : public ui_test::PersistentUiTest {
 protected:
  struct Choice {
    int32_t server;
    std::string serverUrl, rankingUrl;
    std::array<bool, 2> checkInfo;
  };
  ServerPopup* Open() {
    Popup* pop = ViewControl::OpenSeverPopup([this](int32_t server, std::string url, std::string ranking,
                                                    std::array<bool, 2> check) {
      choices.push_back({server, std::move(url), std::move(ranking), check});
    });
    Frame();
    return dynamic_cast<ServerPopup*>(pop);
  }
  std::vector<Choice> choices;
};

TEST_F(ServerPopupFacadeTest, OkHandsOnTheChoiceAndOtherClosesCallNothing) {
  ServerPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->gameObject()->name(), ViewControl::kServer);
  EXPECT_EQ(pop->BtnOkString(), "OK");
  EXPECT_FALSE(pop->BtnOkEnable());
  pop->serverUrlText->SetText("https://qa.example/");
  pop->rankingUrlText->SetText("https://rank.example/");
  pop->servers[static_cast<size_t>(Kind::Qa)].button.button->onClick().Invoke();
  pop->musicRankingButton.button->onClick().Invoke();
  EXPECT_TRUE(pop->IsOpened());  // choosing keeps the popup open
  EXPECT_TRUE(pop->BtnOkEnable());
  EXPECT_TRUE(pop->servers[static_cast<size_t>(Kind::Qa)].selectedBox->activeSelf());
  EXPECT_TRUE(pop->musicRankingImageCheck->activeSelf());
  EXPECT_FALSE(pop->maintenanceGameobject->activeSelf());
  pop->btnOk.button->onClick().Invoke();
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].server, 2);
  EXPECT_EQ(choices[0].serverUrl, "https://qa.example/");
  EXPECT_EQ(choices[0].rankingUrl, "https://rank.example/");
  EXPECT_EQ(choices[0].checkInfo, (std::array<bool, 2>{true, false}));

  // Opened again at once, the closed popup is reused and starts afresh.
  ServerPopup* first = pop;
  pop = Open();
  ASSERT_EQ(pop, first);
  EXPECT_FALSE(pop->IsSelected());
  EXPECT_FALSE(pop->BtnOkEnable());
  EXPECT_EQ(pop->CheckInfo(), (std::array<bool, 2>{false, false}));
  pop->servers[static_cast<size_t>(Kind::Real)].button.button->onClick().Invoke();
  pop->OnX();
  EXPECT_EQ(choices.size(), 1u);
}

TEST(DebugPopup, TallLinesGrowTheContentsAndStackBelowLineZero) {
  const auto fits = DebugPopup::ResizeBackground({300, 400, {100, 100, 100}, -20});
  ASSERT_TRUE(fits);
  EXPECT_FALSE(fits->scrollEnabled);
  EXPECT_EQ(fits->contentsHeight, 400);
  EXPECT_FALSE(fits->line1Y);

  const auto tall = DebugPopup::ResizeBackground({300, 400, {120, 200, 80}, -20});
  ASSERT_TRUE(tall);
  EXPECT_TRUE(tall->scrollEnabled);
  EXPECT_EQ(tall->contentsHeight, 500);
  EXPECT_EQ(tall->line1Y, -140);
  EXPECT_EQ(tall->line2Y, -340);
  EXPECT_EQ(tall->verticalNormalizedPosition, 1.0f);

  EXPECT_FALSE(DebugPopup::ResizeBackground({0, 400, {120, 200, 80}, -20}));
}

}  // namespace
}  // namespace gn

#endif  // GN_SERVER_SELECTABLE
