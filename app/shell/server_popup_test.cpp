#include "app/shell/server_popup.h"

#if defined(GN_SERVER_SELECTABLE)

#include <gtest/gtest.h>

#include "app/shell/debug_popup.h"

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
